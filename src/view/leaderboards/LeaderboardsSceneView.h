#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "view/base/BaseView.h"

namespace engine {
class DisplayObjectContainer;
class Image;
class LayoutGroup;
class List;
class TabBar;
class TextField;
}  // namespace engine

namespace vortalis {

// The leaderboards "leaderboards" right of the side bar: three tabs (near the player, friends,
// the best 100), the rows of the chosen tab, and the player's own rank badge with name, rank
// name and points. It asks for nothing itself: it tells "tabChanged" and is handed its rows.
class LeaderboardsSceneView : public BaseView {
public:
    static constexpr std::string_view LAYOUT_ID = "leaderboards";
    static constexpr std::string_view SCENE_GROUP = "common";
    static constexpr std::string_view TAB_CHANGED = "tabChanged";
    static constexpr std::string_view SELECTED_TAB = "selectedTab";
    static constexpr std::string_view TITLE_KEY = "LEADERBOARDS-TITLE";
    static constexpr std::string_view TAB_KEYS[] = {"TAB-CHAT-GLOBAL", "TAB-CHAT-FRIENDS", "TAB-CHAT-TOP-100"};
    static constexpr double ROW_GAP = 10;
    static constexpr double TAB_GAP = 30;

    void createView();
    void showPlayerBadge(std::int32_t battlePoints, const std::string& userName, const std::string& rankName);
    void clearList();
    // Appends one row record ("position", "name", "uid", "raiting") and shows the first row.
    void addPlayerToList(const engine::Value& row);
    void refreshTopList();
    void updateToScreenRatio(bool fullScreenChange = true) override;
    void clean() override;

    const std::shared_ptr<engine::LayoutGroup>& layout() const { return _layout; }
    const std::shared_ptr<engine::List>& list() const { return _list; }
    const std::shared_ptr<engine::TabBar>& tabBar() const { return _tabs; }
    const std::shared_ptr<engine::DisplayObjectContainer>& badge() const { return _badge; }
    std::string badgeText(std::string_view name) const;

private:
    void buildList(const engine::Value& layoutData);
    void buildTabs();
    void styleTabs();

    std::shared_ptr<engine::Image> _backdrop;
    std::shared_ptr<engine::LayoutGroup> _layout;
    std::shared_ptr<engine::List> _list;
    std::shared_ptr<engine::TabBar> _tabs;
    std::shared_ptr<engine::DisplayObjectContainer> _badge;
};

}  // namespace vortalis
