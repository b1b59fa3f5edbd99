#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "minigames/MinigameManager.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace engine

namespace vortalis {

class BaseView;
class Player;

// The battle scene view as the battle host drives it: its layers, the pieces it builds for the
// host in the start's order, and the end and clean-up. The view raises on its base view
// "triggerAbility" (data: the released key's code), "backToMenu" and "popupHidden".
class IBattleSceneView {
public:
    static constexpr std::string_view TRIGGER_ABILITY = "triggerAbility";
    static constexpr std::string_view BACK_TO_MENU = "backToMenu";
    static constexpr std::string_view POPUP_HIDDEN = "popupHidden";

    virtual ~IBattleSceneView() = default;

    // The display object that goes on the minigame layer and hears the view's events.
    virtual std::shared_ptr<BaseView> baseView() = 0;
    // Arms the view: its static layers, the black cover, the keyboard.
    virtual void createView() = 0;
    virtual engine::DisplayObjectContainer* boardContainer() = 0;
    virtual engine::DisplayObjectContainer* dynamicTopContainer() = 0;
    // Where the tutorial's coach draws: over everything of the battle but the fade cover.
    virtual engine::DisplayObjectContainer* tutorialContainer() { return dynamicTopContainer(); }
    virtual engine::DisplayObjectContainer* dynamicBottomContainer() = 0;
    // What the board instance takes from the view: its effects and floating texts (empty
    // entries: the headless defaults).
    virtual MinigameManager::Services boardServices() = 0;
    // The backing behind the board, at (x, y) with that size.
    virtual void createBoard(double x, double y, double width, double height) = 0;
    virtual void createAvatar(const std::shared_ptr<Player>& player, bool leftSide, bool solo, const std::string& avatarId) = 0;
    // The turn timer's graphics, which the HUD's timer takes.
    virtual std::shared_ptr<engine::DisplayObject> createTimer(std::int32_t moves, std::int32_t time, bool solo) = 0;
    virtual std::vector<std::shared_ptr<engine::DisplayObject>> createSettings() = 0;
    virtual void addEffectLayers(MinigameManager* board) = 0;
    // The start: the static layers are flattened and the black cover fades out.
    virtual void flattenOnStart() = 0;
    virtual void fadeOut() = 0;
    // The end: the HUD layers fade out.
    virtual void switchToEndGameView() = 0;
    virtual void hideAvatar(bool isPlayer) = 0;
    virtual void clean() = 0;
};

}  // namespace vortalis
