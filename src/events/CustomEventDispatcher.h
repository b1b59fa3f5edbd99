#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

#include "engine/core/Singleton.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

// The one global event bus. Subsystems announce named events on it and ask for work through it:
// a command request travels as the event "updateGameManager", which the game manager turns into
// a call of the named command.
//
// While paused (the app in the background) the bus holds events back in a first-in-first-out
// queue and delivers them in order on resume. The flush takes one event at a time and tests the
// paused flag after each, so a listener that pauses again stops it, and an event raised during
// the flush while running overtakes the older ones still waiting.
//
// A listener removed during a delivery, before its turn, is not called in that delivery: the
// remover has usually cleaned (often destroyed) its owner.
class CustomEventDispatcher : public engine::Singleton<CustomEventDispatcher>, public engine::EventDispatcher {
public:
    static constexpr std::string_view UPDATE_GAME_MANAGER = "updateGameManager";
    static constexpr std::string_view LOCK_SCREEN = "LOCK_SCREEN";
    static constexpr std::string_view UNLOCK_SCREEN = "UNLOCK_SCREEN";

    // Keys of a command request's data.
    static constexpr std::string_view ACTION_NAME = "actionName";
    static constexpr std::string_view COMMAND_NAME = "commandName";
    static constexpr std::string_view LAYER_NAME = "layerName";
    static constexpr std::string_view CONTROLLER_NAME = "controllerName";
    static constexpr std::string_view SCENE_NAME = "sceneName";
    static constexpr std::string_view STATUS = "status";
    static constexpr std::string_view BATTLE_MODE = "battleMode";
    static constexpr std::string_view BATTLE_TYPE = "battleType";

    explicit CustomEventDispatcher(Token) {}

    // Delivers now, or holds the event back while paused (a copy of it is queued).
    void dispatchEvent(engine::Event& event) override;
    // Delivers now; while paused holds the event back only when it bubbles or the name has a
    // listener at this moment, and otherwise drops it.
    void dispatchEventWith(std::string_view type, bool bubbles = false, engine::Value data = {});

    void pause();
    // Delivers the held-back events in order until the queue is empty or a listener pauses again.
    void resume();
    bool isPaused() const noexcept { return _paused; }
    std::size_t queuedEventCount() const noexcept { return _queue.size(); }

    void lockScreen();
    void unlockScreen();

    // Runs the command commandName with a new object holding "actionName" = "executeCommand",
    // "commandName" = commandName and a one-level copy of the keys of data (when it is an
    // object). The two routing keys always come from this call's own arguments: a copied
    // "actionName" or "commandName" (say from a server reply passed along) is ignored, so outside
    // data can never choose which command runs.
    void executeCommand(std::string_view commandName, const engine::Value& data = {});

    // The requests below write their keys into the caller's object when one is given (the caller
    // sees them afterwards) and into a new object otherwise, then run their command.
    void executeShowViewCommand(std::string_view controllerName, std::string_view layerName,
                                const engine::Value& additionalData = {});
    void executeChangeOverlaySceneCommand(std::string_view sceneName, const engine::Value& data = {});
    void executeChangeSceneCommand(std::string_view sceneName, const engine::Value& data = {});
    void executeCleanControllerCommand(std::string_view controllerName);
    void executeRemoveSceneCommand(std::string_view sceneName);
    // An empty controller name is a programming error: "ControllerName is not set.", nothing runs.
    void executeInitSceneCommand(std::string_view controllerName, const engine::Value& data = {});
    void executePushStateCommand(std::int32_t battleType, std::int32_t battleMode, std::string_view status);

private:
    void enqueue(const engine::Event& event);

    bool _paused = false;
    std::deque<std::unique_ptr<engine::Event>> _queue;
};

}  // namespace vortalis
