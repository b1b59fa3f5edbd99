#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "controller/mainMenu/ScreenController.h"
#include "engine/core/Value.h"
#include "view/leaderboards/LeaderboardsSceneView.h"

namespace vortalis {

// The leaderboards "leaderboardsScene" beside the side bar. Each choice of a tab asks the master
// server for that tab's standings ("ListNearRankings", "ListFriendRankings", "ListRankings"),
// and each reply replaces its tab's rows and rebuilds the list from them, with the player's own
// row always shown (appended, without a place, when the server did not list it). A failed
// request changes nothing; a reply after the screen was left is dropped.
class LeaderboardsSceneController : public ScreenController<LeaderboardsSceneView> {
public:
    static constexpr std::string_view NAME = "leaderboardsSceneController";
    static constexpr std::array<std::string_view, 3> STORE_KEYS = {"global", "friends", "top"};
    static constexpr std::int32_t TOP_COUNT = 100;
    static constexpr std::int32_t RANKED_TYPE = 2;
    static constexpr std::int32_t RANKED_MODE = 0;

    // Sends the request of a tab and hands its reply (or nothing, on failure) back.
    using Request = std::function<void(int tab, std::function<void(const engine::Value& reply)> onReply)>;
    // The default sends the server commands through the server link.
    static void setRequest(Request request);

    void init(const engine::Value& data = engine::Value()) override;
    void setSceneAsset(std::shared_ptr<engine::Image> image) override;
    double transintonIn() override { return 0; }
    double transintonOut() override { return 0; }
    void clean() override;

    // A reply to the request of `tab` (0 near, 1 friends, 2 top 100).
    void onRankings(int tab, const engine::Value& reply);
    // The server rows last received for a tab.
    const engine::Value& storedRows(int tab) const;
    // The row records the list was last filled with.
    const std::vector<engine::Value>& shownRows() const { return _shown; }

private:
    void requestTab(int tab);

    std::array<engine::Value, 3> _rows;
    std::vector<engine::Value> _shown;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vortalis
