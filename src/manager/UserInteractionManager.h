#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

// One-shot interface triggers: hints shown once per player and never again. Each trigger waits
// for an occurrence (a scene shown, a reward given, or a named occurrence a screen reports),
// fires once, opens its popup, and is remembered in the player state under "userInteraction"
// ({trigger id: true} for each fired one), which the player cache saves at once. The triggers:
//   "friendsShown"    "SCENE_SHOWN" of "friendsScene"  opens "popup-friendsScreenIntro"
//   "facebookConnect" "FACEBOOK_CONNECT"               opens "popup-facebookConnect"
//                                                      (not on the desktop-store edition)
// A single instance; a second construction throws "Singleton!".
class UserInteractionManager : public engine::Singleton<UserInteractionManager> {
public:
    static constexpr std::string_view SCENE_SHOWN = "SCENE_SHOWN";
    static constexpr std::string_view RESOURCE_CHANGE = "RESOURCE_CHANGE";
    static constexpr std::string_view FACEBOOK_CONNECT = "FACEBOOK_CONNECT";
    static constexpr std::string_view SCENE_INIT = "SCENE_INIT";
    static constexpr std::string_view REWARDS_ADDED = "REWARDS_ADDED";
    static constexpr std::string_view PLAYER_STATE_KEY = "userInteraction";

    UserInteractionManager();
    ~UserInteractionManager();
    UserInteractionManager(const UserInteractionManager&) = delete;
    UserInteractionManager& operator=(const UserInteractionManager&) = delete;

    static void resetInstance();

    // A returning player's saved "userInteraction" (an object becomes the fired flags; anything
    // else leaves them), before init.
    void deserialize(const engine::Value& flags);
    // Each sign-in: registers the triggers and starts hearing the bus.
    void init();
    void manualTrigger(std::string_view type, std::string_view param = {});
    // The fired flag of a trigger, or undefined.
    engine::Value getData(std::string_view triggerId) const;
    engine::Value serialize() const;
    // Logout: the bus no longer heard, the flags forgotten.
    void clean();

private:
    struct Trigger {
        std::string id;
        std::string type;
        std::string param;
        std::string popup;
    };
    void fire(std::string_view type, std::string_view param);

    std::vector<Trigger> _triggers;
    engine::Value _flags = engine::Value::object();
    std::vector<engine::ListenerId> _listeners;
};

}  // namespace vortalis
