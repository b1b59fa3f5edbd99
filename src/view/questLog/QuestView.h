#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "view/base/BaseView.h"
#include "view/mainMenu/MenuKeyNavigation.h"
#include "view/profile/AchievementParts.h"

namespace engine {
class Image;
class LayoutGroup;
class List;
class ToggleButton;
}  // namespace engine

namespace vortalis {

// The quest log "questLog": the player's achievements, once as a grid of badges and once as a
// row of cards, right of the main side bar. The grid button switches between the two (exactly
// one shows); picking a badge opens the row at that achievement's card. The records are read
// once, when the view is built: progress that arrives while it is open shows next time.
// Daily quests are not part of it, and it sends nothing to the server.
class QuestView : public BaseView {
public:
    static constexpr std::string_view LAYOUT_ID = AchievementParts::LAYOUT_ID;
    static constexpr std::string_view SCENE_GROUP = "mainMenuScene";
    static constexpr std::string_view TITLE_KEY = "BUTTON-QUEST";

    // One record per achievement item of the player's store, in the store's order: "typeId",
    // "name", "desc", "current", "required", "badgeID", "isComplete", "badgeRGB" and "reward"
    // ([{"typeId", "value"}]: the reward list of the sign-in record; without one, read from the
    // description's server row, where each key holding "reward" pairs with "ramt" and the key's
    // characters after its sixth, and a key without a number there is left out).
    static std::vector<engine::Value> buildData();

    void createView();
    void updateToScreenRatio(bool fullScreenChange = true) override;
    void clean() override;

    const std::shared_ptr<engine::LayoutGroup>& layout() const { return _layout; }
    const std::shared_ptr<engine::ToggleButton>& gridButton() const { return _gridButton; }
    const std::shared_ptr<engine::List>& gridList() const { return _gridList; }
    const std::shared_ptr<engine::List>& cardList() const { return _cardList; }
    bool showsGrid() const;
    const MenuKeyNavigation& keys() const { return _keys; }

private:
    void showGrid(bool grid);
    void onGridChangeHandler();
    void attachKeys();
    void refreshKeys();

    std::shared_ptr<engine::Image> _backdrop;
    std::shared_ptr<engine::LayoutGroup> _layout;
    std::shared_ptr<engine::ToggleButton> _gridButton;
    std::shared_ptr<engine::List> _gridList;
    std::shared_ptr<engine::List> _cardList;
    MenuKeyNavigation _keys;
    engine::ListenerId _stageListener = 0;
    bool _clearingSelection = false;
};

}  // namespace vortalis
