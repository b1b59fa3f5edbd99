/*
 * Carries events and command requests to their listeners, at once or after a pause. Events given
 * to dispatchEvent are either queued as copies or passed to the base dispatcher, depending on the
 * paused flag, and resume empties that queue. The command helpers write their keys into a request
 * object and meet in executeCommand, which adds the routing keys and sends one event through the
 * same path, so commands are held back by a pause too.
 */
#include "events/CustomEventDispatcher.h"

#include <stdexcept>
#include <string>

#include "config/CommandConfig.h"
#include "events/ActionConfig.h"
#include "utils/Debug.h"
#include "utils/ObjectTracer.h"

namespace vortalis {

namespace {

// The caller's own object when it gave one, so that it sees the keys written for it.
engine::Value callerObjectOrNew(const engine::Value& data) {
    // The returned value refers to the same object as the caller's, so a set on it reaches the
    // caller although data is const here.
    return data.isObject() ? data : engine::Value::object();
}

}  // namespace

void CustomEventDispatcher::enqueue(const engine::Event& event) {
    Debug::log("CED: enqueue " + event.type() + " data: " + ObjectTracer::toStringObject(event.data()));
    // The queue needs its own copy, since the event passed in is often a local variable of the
    // sender, as in dispatchEventWith.
    _queue.push_back(event.clone());
}

void CustomEventDispatcher::dispatchEvent(engine::Event& event) {
    if (_paused) {
        enqueue(event);
        return;
    }
    engine::EventDispatcher::dispatchEvent(event);
}

void CustomEventDispatcher::dispatchEventWith(std::string_view type, bool bubbles, engine::Value data) {
    // While paused, an event nobody listens to is not worth keeping: a listener added before the
    // resume does not get it.
    if (_paused && !bubbles && !hasEventListener(type)) return;
    engine::Event event{type, bubbles, std::move(data)};
    dispatchEvent(event);
}

void CustomEventDispatcher::pause() { _paused = true; }

void CustomEventDispatcher::resume() {
    // Cleared before the loop, which tests it. With A, B and C queued, a listener of A that pauses
    // leaves B and C waiting; a D dispatched then goes behind C, and the next resume delivers B,
    // C, D.
    _paused = false;
    while (!_paused && !_queue.empty()) {
        // Taken off the queue before delivery: an error in a listener ends the flush without
        // delivering that event twice, and the rest wait for the next resume.
        std::unique_ptr<engine::Event> event = std::move(_queue.front());
        _queue.pop_front();
        Debug::log("CED: release from queue " + event->type() + " data: " + ObjectTracer::toStringObject(event->data()));
        engine::EventDispatcher::dispatchEvent(*event);
    }
}

// Takes the ordinary path, so during a pause the request is queued if something listens for it and
// dropped otherwise.
void CustomEventDispatcher::lockScreen() { dispatchEventWith(LOCK_SCREEN); }

void CustomEventDispatcher::unlockScreen() { dispatchEventWith(UNLOCK_SCREEN); }

void CustomEventDispatcher::executeCommand(std::string_view commandName, const engine::Value& data) {
    // A new object keeps the routing keys out of the caller's data. Only the top level is copied,
    // so the request holds the caller's own values under the other keys.
    engine::Value request = engine::Value::object({
        {std::string(ACTION_NAME), engine::Value(ActionConfig::EXECUTE_COMMAND)},
        {std::string(COMMAND_NAME), engine::Value(commandName)},
    });
    if (data.isObject()) {
        for (const auto& [key, value] : data.asObject()) {
            // For example, data with "sceneName" and "commandName" passes on its "sceneName",
            // while "commandName" stays the one given as argument.
            if (key == ACTION_NAME || key == COMMAND_NAME) {
                Debug::log("executeCommand " + std::string(commandName) + ": the argument key \"" + key +
                               "\" is ignored; the request names its command itself.",
                           Debug::LOG_CHANNEL_DEFAULT, Debug::LOG_LEVEL_INFO);
                continue;
            }
            request.set(key, value);
        }
    }
    // Goes to dispatchEvent directly and not through dispatchEventWith, so a command issued during
    // a pause is queued even if nobody listens for it yet.
    engine::Event event{UPDATE_GAME_MANAGER, false, request};
    dispatchEvent(event);
}

void CustomEventDispatcher::executeShowViewCommand(std::string_view controllerName, std::string_view layerName,
                                                   const engine::Value& additionalData) {
    engine::Value data = callerObjectOrNew(additionalData);
    // Written after the caller's keys, so the arguments replace a "layerName" or "controllerName"
    // already in the object. The caller sees these two keys afterwards, but not the routing keys,
    // which executeCommand puts into its own copy.
    data.set(std::string(LAYER_NAME), engine::Value(layerName));
    data.set(std::string(CONTROLLER_NAME), engine::Value(controllerName));
    executeCommand(CommandConfig::SHOW_VIEW_COMMAND, data);
}

void CustomEventDispatcher::executeChangeOverlaySceneCommand(std::string_view sceneName, const engine::Value& data) {
    engine::Value request = callerObjectOrNew(data);
    request.set(std::string(SCENE_NAME), engine::Value(sceneName));
    executeCommand(CommandConfig::CHANGE_OVERLAY_SCENE_COMMAND, request);
}

void CustomEventDispatcher::executeChangeSceneCommand(std::string_view sceneName, const engine::Value& data) {
    engine::Value request = callerObjectOrNew(data);
    // The argument wins over a "sceneName" already in the data.
    request.set(std::string(SCENE_NAME), engine::Value(sceneName));
    executeCommand(CommandConfig::CHANGE_SCENE_COMMAND, request);
}

void CustomEventDispatcher::executeCleanControllerCommand(std::string_view controllerName) {
    executeCommand(CommandConfig::CLEAN_CONTROLLER_COMMAND,
                   engine::Value::object({{std::string(CONTROLLER_NAME), engine::Value(controllerName)}}));
}

void CustomEventDispatcher::executeRemoveSceneCommand(std::string_view sceneName) {
    executeCommand(CommandConfig::REMOVE_SCENE_COMMAND,
                   engine::Value::object({{std::string(SCENE_NAME), engine::Value(sceneName)}}));
}

void CustomEventDispatcher::executeInitSceneCommand(std::string_view controllerName, const engine::Value& data) {
    // Checked before anything is written, so on this error the caller's object stays unchanged.
    if (controllerName.empty()) throw std::invalid_argument("ControllerName is not set.");
    engine::Value request = callerObjectOrNew(data);
    request.set(std::string(CONTROLLER_NAME), engine::Value(controllerName));
    executeCommand(CommandConfig::INIT_SCENE_COMMAND, request);
}

void CustomEventDispatcher::executePushStateCommand(std::int32_t battleType, std::int32_t battleMode,
                                                    std::string_view status) {
    // Both numbers are stored under named keys; note that the parameters take the type before the
    // mode, and swapping them would compile unnoticed.
    executeCommand(CommandConfig::PUSH_STATE_COMMAND, engine::Value::object({
                                                          {std::string(STATUS), engine::Value(status)},
                                                          {std::string(BATTLE_MODE), engine::Value(battleMode)},
                                                          {std::string(BATTLE_TYPE), engine::Value(battleType)},
                                                      }));
}

}  // namespace vortalis
