#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/events/EventDispatcher.h"

namespace engine {
class KeyboardEvent;
}

namespace vortalis {

class SceneController;

// Escape and the window's back button take the player one step back ("GO_BACK_COMMAND"), as
// the side bar's back button does. One rule for every screen: while a popup is shown the key is
// the popup's, never the screen's: it closes the top popup when that popup closes on the back
// event and does nothing else (a popup that wants an answer keeps it from the screen under it);
// the key is taken either way. With no popup shown, the key is left alone where a step back
// makes no sense: before the menu (no scene, "startScene"), on the main menu and on the
// preparation screen (which steps back through its own phases). In a battle (left only by
// conceding) it raises "battleSettingsKey" on the bus instead, and the HUD opens the battle's
// settings as its button does.
// Enter is the popups' only: it answers the top popup where that popup has a default that can
// do no harm (BasePopup::answerEnterKey), and does nothing on the screens or while a text
// field has the keyboard (the field takes its own Enter).
// While the screen is locked the keys do nothing. A held key acts once: the next needs a
// release first.
class BackNavigationKeys {
public:
    // Listens to "keyDown" and "keyUp" on the stage until clean (or destruction). The scene
    // controller is held weakly: once it is gone, the keys do nothing.
    BackNavigationKeys(engine::EventDispatcher& stage, std::weak_ptr<SceneController> scenes);
    ~BackNavigationKeys();
    BackNavigationKeys(const BackNavigationKeys&) = delete;
    BackNavigationKeys& operator=(const BackNavigationKeys&) = delete;

    void clean();

    static bool isBackKey(std::uint32_t keyCode);
    static bool isEnterKey(std::uint32_t keyCode);

private:
    void onKeyDownHandler(engine::KeyboardEvent& event);
    void onKeyUpHandler(engine::KeyboardEvent& event);
    void onEnterDown(engine::KeyboardEvent& event, SceneController& scenes);

    engine::EventDispatcher* _stage;
    std::weak_ptr<SceneController> _scenes;
    engine::ListenerId _keyDown = 0;
    engine::ListenerId _keyUp = 0;
    bool _held = false;
    bool _enterHeld = false;
};

}  // namespace vortalis
