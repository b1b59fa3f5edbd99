#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Value.h"

namespace vortalis {

// What the program knows of the signed-in account for the whole run: ids, name, the credential
// of the current sign-in (kept in memory only, for the re-login and the chat login; never logged
// or stored here), the sign-in service, the launch referral and the chat lobby. The login and
// the logout are its main writers.
struct RemoteUserData {
    RemoteUserData() = delete;

    static inline std::optional<std::string> userId;
    static inline std::optional<std::string> userLogin;
    static inline std::optional<std::string> userPass;
    static inline std::optional<std::string> userEmail;
    static inline std::optional<std::string> service;
    static inline std::optional<std::string> serviceId;
    static inline bool loginExternal = false;
    static inline std::optional<std::string> ref;
    static inline std::int32_t refuid = 0;
    static inline bool reffriend = false;
    static inline std::optional<std::string> userHash;
    static inline std::int32_t lobbyId = 0;
    static inline std::optional<std::string> reputation;
    static inline std::optional<std::string> fbId;
    static inline std::optional<std::string> gameCenterId;
    static inline std::optional<std::string> googlePlayId;
    static inline bool requestable = false;
    // user id -> {"username"}
    static inline engine::Value sentrequests = engine::Value::object();

    // What a logout forgets; the service, its id, the lobby and the referral stay.
    static void clearForLogout();
    // Everything back to its start value (tests).
    static void reset();
};

// One value shared between the battle and the reward popups.
struct GlobalData {
    GlobalData() = delete;
    static inline std::int32_t preBattleShards = 0;
};

}  // namespace vortalis
