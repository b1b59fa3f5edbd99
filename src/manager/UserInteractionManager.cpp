/*
 * Matches reported occurrences against a small table of triggers and opens a popup the first time
 * one matches. Bus events and manualTrigger() all end in fire(), which checks the saved flags,
 * marks the trigger and has the player state flushed. init() builds the table and the listeners
 * but leaves the flags alone, so flags loaded beforehand still hold back hints already seen.
 */
#include "manager/UserInteractionManager.h"

#include <memory>
#include <stdexcept>

#include "config/AppConstants.h"
#include "events/CustomEventDispatcher.h"
#include "manager/ServerPushes.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/events/InterfaceEvent.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

namespace {

bool& constructed() {
    static bool made = false;
    return made;
}

}  // namespace

UserInteractionManager::UserInteractionManager() {
    if (constructed()) throw std::logic_error("Singleton!");
    constructed() = true;
}

UserInteractionManager::~UserInteractionManager() { constructed() = false; }

void UserInteractionManager::resetInstance() {
    // The listeners capture this, so they must leave the bus before the object is destroyed.
    if (storage()) storage()->clean();
    storage().reset();
}

void UserInteractionManager::deserialize(const Value& flags) {
    if (flags.isObject()) _flags = flags.clone();
}

void UserInteractionManager::init() {
    _triggers = {{"friendsShown", std::string(SCENE_SHOWN), "friendsScene", "popup-friendsScreenIntro"}};
    if (AppConstants::platform != AppConstants::PLATFORM_STEAM)
        _triggers.push_back({"facebookConnect", std::string(FACEBOOK_CONNECT), "", "popup-facebookConnect"});
    auto& bus = CustomEventDispatcher::instance();
    // init() may run again at a later sign-in; without this removal each event would be handled
    // once per sign-in.
    for (auto id : _listeners) bus.removeEventListener(id);
    _listeners.clear();
    _listeners.push_back(bus.addEventListener(SCENE_INIT, [this](engine::Event& event) {
        fire(SCENE_SHOWN, event.data().toTextOrNull().value_or(std::string()));
    }));
    _listeners.push_back(bus.addEventListener(REWARDS_ADDED, [this](engine::Event& event) {
        const auto* rewards = dynamic_cast<const InterfaceEvent*>(&event);
        const std::string joined = rewards ? rewards->parameter : event.data().toTextOrNull().value_or(std::string());
        // Splits the list at each bar: "a|b" fires "a", then "b", and stops once from is 4, past
        // the length 3. An empty text fires once with an empty part.
        for (std::size_t from = 0; from <= joined.size();) {
            const std::size_t bar = std::min(joined.find('|', from), joined.size());
            fire(RESOURCE_CHANGE, std::string_view(joined).substr(from, bar - from));
            from = bar + 1;
        }
    }));
    AccountCache::instance().userInteractionRecordSource([] { return instance().serialize(); });
}

void UserInteractionManager::manualTrigger(std::string_view type, std::string_view param) { fire(type, param); }

Value UserInteractionManager::getData(std::string_view triggerId) const { return _flags.get(triggerId); }

Value UserInteractionManager::serialize() const { return _flags.clone(); }

void UserInteractionManager::clean() {
    auto& bus = CustomEventDispatcher::instance();
    for (auto id : _listeners) bus.removeEventListener(id);
    _listeners.clear();
    _triggers.clear();
    _flags = Value::object();
}

void UserInteractionManager::fire(std::string_view type, std::string_view param) {
    bool fired = false;
    for (const auto& trigger : _triggers) {
        // Type and parameter must both match exactly; a trigger with an empty parameter matches a
        // manualTrigger() call that gives none.
        if (_flags.get(trigger.id).toBoolean() || trigger.type != type || trigger.param != param) continue;
        // Marked before the popup opens, so an occurrence reported during the opening cannot fire
        // the same trigger again.
        _flags.set(trigger.id, true);
        fired = true;
        Debug::log("Trigger fired: " + trigger.id, Debug::LOG_CHANNEL_USER_INTERACTION);
        if (!trigger.popup.empty()) openProgressionPopup(trigger.popup);
    }
    // One flush after the loop covers all the triggers that fired, and none is made when nothing
    // matched.
    if (fired) AccountCache::instance().forceFlushData();
}

}  // namespace vortalis
