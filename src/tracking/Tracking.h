#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "tracking/TrackingAdjust.h"
#include "tracking/TrackingDeltaDNA.h"

namespace vortalis {

class ITrackingService;

// Everything the program reports about its use: a log line on "tracking", then the
// event-collection service and the attribution SDK. Also keeps the persistent tracking id
// (local storage "trackingid"), named timestamps for durations, and the device questions.
class Tracking {
public:
    Tracking() = delete;

    static constexpr std::string_view STORAGE_KEY = "trackingid";

    static constexpr std::string_view GAME_STARTED = "gameStarted";
    static constexpr std::string_view CLIENT_DEVICE = "clientDevice";
    static constexpr std::string_view CHANGE_SCENE = "changescreen";
    static constexpr std::string_view NEW_PLAYER = "newPlayer";
    static constexpr std::string_view LOAD_TIME = "loadtime";
    static constexpr std::string_view LOGIN = "login";
    static constexpr std::string_view LOGIN_EXTERNAL = "loginExternal";
    static constexpr std::string_view REGISTER = "register";
    static constexpr std::string_view REGISTER_EXTERNAL = "registerExternal";
    static constexpr std::string_view LOGIN_SHARDS = "loginshards";
    static constexpr std::string_view RESOURCE_ADDED = "additem";
    static constexpr std::string_view RESOURCE_REMOVED = "removeitem";
    static constexpr std::string_view REWARD_ITEM = "rewarditem";
    static constexpr std::string_view PLAYER_LEVEL_UP = "playerlevelup";
    static constexpr std::string_view HERO_LEVEL_UP = "herolevelup";
    static constexpr std::string_view WAIT_TIME = "waittime";
    static constexpr std::string_view BATTLE_ENTER_TIME = "battleentertime";
    static constexpr std::string_view BATTLE_BEGIN = "battlebegin";
    static constexpr std::string_view BATTLE_TYPE_BEGIN = "battletypebegin";
    static constexpr std::string_view BATTLE_WIN = "battlewin";
    static constexpr std::string_view BATTLE_LOSE = "battlelose";
    static constexpr std::string_view BATTLE_FORFEIT = "battleforfeit";
    static constexpr std::string_view BATTLE_TYPE_FORFEIT = "battletypeforfeit";
    static constexpr std::string_view FIRST_PLAYER_WON = "firstplayerwon";
    static constexpr std::string_view BATTLE_TYPE_END = "battletypeend";
    static constexpr std::string_view BATTLE_TIME = "battletime";
    static constexpr std::string_view BATTLE_DISCONNECT = "battledisconnect";
    static constexpr std::string_view BATTLE_CANCELED = "battlecancel";
    static constexpr std::string_view BATTLE_REJECT = "battlereject";
    static constexpr std::string_view BATTLE_POWER_GEM = "battlepowergem";
    static constexpr std::string_view BATTLE_AMP_GEM = "battleampgem";
    static constexpr std::string_view BATTLE_BOMB = "battlebomb";
    static constexpr std::string_view ABILITY_ACTIVATE = "abilityactivate";
    static constexpr std::string_view QUEST_COMPLETE = "questcomplete";
    static constexpr std::string_view QUEST_REROLL = "questreroll";
    static constexpr std::string_view FB_CONNECT = "fbconnect";
    static constexpr std::string_view FRIEND_ADD = "friendadd";
    static constexpr std::string_view PURCHASE = "purchase";
    static constexpr std::string_view CRAFT = "craft";
    static constexpr std::string_view ADVENURE_LEVEL_START = "adventurelevelstart";
    static constexpr std::string_view ADVENURE_LEVEL_END = "adventurelevelend";
    static constexpr std::string_view ADVENURE_TIER_START = "adventuretierstart";
    static constexpr std::string_view ADVENURE_REPLAY = "adventurereplay";
    static constexpr std::string_view ADVENURE_RESTART = "adventurerestart";
    static constexpr std::string_view ADVENURE_START = "adventurestart";
    static constexpr std::string_view FRIEND_REMOVE = "friendremove";
    static constexpr std::string_view QUEST_START = "queststart";
    static constexpr std::string_view TUTORIAL_COMPLETE = "tutorialComplete";

    // One name/value pair of an event; a pair without a name is left out.
    struct Pair {
        std::optional<std::string> name;
        engine::Value value;
    };

    // Loads or makes the tracking id, then makes both clients (live unless useTestServer); the
    // clock times the sending again of events the collection service did not take.
    static void init(bool useTestServer, std::weak_ptr<engine::Juggler> retryClock = {});
    static bool initialized() noexcept { return _deltaDNA != nullptr; }
    static std::int32_t trackingId() noexcept { return _trackingId; }

    // value: undefined or null for none; any other value is sent as a 32-bit integer.
    static void trackEvent(std::string_view eventName, const Pair& subtype1 = {}, const Pair& subtype2 = {},
                           const Pair& subtype3 = {}, const engine::Value& value = {});
    // The same with the pairs as the entries of a key-value object, in order (at most three);
    // fits the scene controller's analytics hook.
    static void trackValues(std::string_view eventName, const engine::Value& pairs, double value);
    static void trackPurchase(std::string_view transactionName, std::string_view transactionID,
                              std::string_view transactorID, std::string_view productID,
                              std::string_view transactionReceipt, const engine::Value& recvdObj = {},
                              const engine::Value& spentObj = {});
    static void trackRevenue(double value, const engine::Value& params = {});
    static void trackAdjustFakeRevenue(std::string_view eventName, double revenue);
    static void trackAppAdded(const engine::Value& params = {});
    static void trackUserSource(std::string_view type, const engine::Value& params = {});
    static void trackUserInformation(const engine::Value& params = {});
    static void trackPageRequest(const engine::Value& params = {});

    // With a name: the value saved under it (NaN when none); without: now, in ms since 1970.
    static double getTimestamp(std::string_view timestampId = {});
    static void saveTimestamp(std::string_view timestampId, double timestamp);
    // Removes the name unless its value is zero or NaN.
    static void deleteTimestamp(std::string_view timestampId);

    static std::string getOS() { return TrackingDeltaDNA::GetOS(); }
    static std::string getDeviceType() { return TrackingDeltaDNA::GetDeviceType(); }
    static std::string getDeviceRatio() { return TrackingDeltaDNA::GetDeviceRatio(); }

    // The facade as the resource store's and purchase flows' analytics.
    static std::shared_ptr<ITrackingService> service();

    // Back to the state at program start (tests).
    static void reset();

private:
    static bool ready(std::string_view operation);

    static inline std::int32_t _trackingId = 0;
    static inline std::unique_ptr<TrackingDeltaDNA> _deltaDNA;
    static inline std::unique_ptr<TrackingAdjust> _adjust;
    static inline std::map<std::string, double, std::less<>> _timestamps;
};

}  // namespace vortalis
