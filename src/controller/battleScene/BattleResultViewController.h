#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controller/BaseController.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

class GameConfig;
class IBattleResultView;

// The controller of "battleResultScene", the screen after the result popups of a lobby battle
// (trials go on to their next step instead). Its buttons lead back to the play screen, to a
// rematch (a challenge to a friend after an unranked battle; otherwise matchmaking again with
// the same choices; a practice battle is replayed at once against a newly drawn computer hero)
// or to a new preparation with the same hero. After the first press that starts something, no
// other button takes effect.
class BattleResultViewController : public BaseController, public std::enable_shared_from_this<BattleResultViewController> {
public:
    static constexpr std::string_view CHALLENGE_REQUEST = "challengeRequest";

    struct Services {
        std::function<std::shared_ptr<IBattleResultView>()> makeView;
        // Whether a user id is one of the player's friends; none: nobody is.
        std::function<bool(const engine::Value& userId)> isFriend;
        // Drops the downloaded pictures that are not cached (the result's background).
        std::function<void()> purgeNotCached;
    };

    explicit BattleResultViewController(Services services = {});
    ~BattleResultViewController() override;

    void init(const engine::Value& data = engine::Value()) override;
    void setSceneAsset(std::shared_ptr<engine::Image> image) override;
    std::shared_ptr<BaseView> currentView() const override;
    void clean() override;

    const std::shared_ptr<GameConfig>& gameConfig() const { return _gameConfig; }
    bool purgesBackground() const { return _purgeBackground; }

private:
    void nextHandler();
    void rematchHandler(const engine::Value& data);
    void startBattle(bool rematch);
    void removeViewListeners();

    Services _services;
    std::shared_ptr<IBattleResultView> _view;
    engine::Value _data;
    std::shared_ptr<GameConfig> _gameConfig;
    bool _purgeBackground = true;
    std::vector<engine::ListenerId> _viewListeners;
};

}  // namespace vortalis
