#include "controller/scene/BackNavigationKeys.h"

#include "config/CommandConfig.h"
#include "config/SceneConfig.h"
#include "controller/scene/SceneController.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/ui/input/TextInputHub.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/interfaces/IHud.h"
#include "view/popup/PopUpManager.h"

namespace vortalis {

BackNavigationKeys::BackNavigationKeys(engine::EventDispatcher& stage, std::weak_ptr<SceneController> scenes)
    : _stage(&stage), _scenes(std::move(scenes)) {
    _keyDown = stage.addEventListener(engine::KeyboardEvent::KEY_DOWN,
                                      [this](engine::KeyboardEvent& event) { onKeyDownHandler(event); });
    _keyUp = stage.addEventListener(engine::KeyboardEvent::KEY_UP,
                                    [this](engine::KeyboardEvent& event) { onKeyUpHandler(event); });
}

BackNavigationKeys::~BackNavigationKeys() { clean(); }

void BackNavigationKeys::clean() {
    if (!_stage) return;
    _stage->removeEventListener(_keyDown);
    _stage->removeEventListener(_keyUp);
    _stage = nullptr;
}

bool BackNavigationKeys::isBackKey(std::uint32_t keyCode) {
    return keyCode == engine::KeyCode::ESCAPE || keyCode == engine::KeyCode::BACK;
}

bool BackNavigationKeys::isEnterKey(std::uint32_t keyCode) {
    return keyCode == engine::KeyCode::ENTER || keyCode == engine::KeyCode::NUMPAD_ENTER;
}

void BackNavigationKeys::onEnterDown(engine::KeyboardEvent& event, SceneController& scenes) {
    if (_enterHeld || scenes.screenLock() > 0) return;
    if (engine::TextInputHub::instance().focus()) return;
    if (!PopUpManager::topPopUp()) return;
    _enterHeld = true;
    if (PopUpManager::answerTopPopUpOnEnter()) event.preventDefault();
}

void BackNavigationKeys::onKeyDownHandler(engine::KeyboardEvent& event) {
    const bool enter = isEnterKey(event.keyCode());
    if (!enter && !isBackKey(event.keyCode())) return;
    auto scenes = _scenes.lock();
    if (!scenes) return;
    if (enter) {
        onEnterDown(event, *scenes);
        return;
    }
    if (_held) return;
    // A locked screen is mid-transition.
    if (scenes->screenLock() > 0) return;
    // The player answers what is on top first, on every screen: the top popup answers the key
    // as it says, and one that wants an answer keeps the key from everything under it. Either
    // way the key is taken, so no screen's own back handling (the preparation screen's) steps
    // back from under a popup.
    if (PopUpManager::topPopUp()) {
        PopUpManager::answerTopPopUpOnBack();
        _held = true;
        event.preventDefault();
        return;
    }
    // Nothing to go back to before the menu; the preparation screen steps back through its own
    // phases.
    const std::string& current = scenes->currentSceneId();
    // A battle is left only through its own concede, so a stray key never walks out of a match:
    // the key opens the battle's settings, where the concede is.
    if (current == SceneConfig::BATTLE_SCENE) {
        _held = true;
        event.preventDefault();
        CustomEventDispatcher::instance().dispatchEventWith(IHud::SETTINGS_KEY);
        return;
    }
    if (current.empty() || current == SceneConfig::START_SCENE || current == SceneConfig::MAIN_MENU_SCENE ||
        current == SceneConfig::PREPARATION_SCENE)
        return;
    _held = true;
    // The key is ours now: the window must not treat it as "leave the app".
    event.preventDefault();
    CustomEventDispatcher::instance().executeCommand(CommandConfig::GO_BACK_COMMAND,
                                                     engine::Value::object({{"transition", false}}));
}

void BackNavigationKeys::onKeyUpHandler(engine::KeyboardEvent& event) {
    if (isBackKey(event.keyCode())) _held = false;
    if (isEnterKey(event.keyCode())) _enterHeld = false;
}

}  // namespace vortalis
