/*
 * Builds a chat-server lookup of users by their ids at outside services, grouped by service under
 * one "users" object.
 */
#include "server/commands/LookupUsersExternal.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

LookupUsersExternal::LookupUsersExternal(const std::vector<std::string>& facebookIds, const std::vector<std::string>& gameCenterIds, const std::vector<std::string>& steamIds)
    : SingleCallCommand("LookupUsersExternal", std::string(RemotingManager::CHAT_SERVER), makeArgs(facebookIds, gameCenterIds, steamIds), true) {}

engine::Value LookupUsersExternal::makeArgs(const std::vector<std::string>& facebookIds, const std::vector<std::string>& gameCenterIds, const std::vector<std::string>& steamIds) {
    engine::Value a = engine::Value::object();
    engine::Value users = engine::Value::object();
    // Copies the ids in their given order, duplicates included.
    const auto list = [](const std::vector<std::string>& ids) {
        engine::Value out = engine::Value::array();
        for (const auto& id : ids) out.push(id);
        return out;
    };
    // A service without ids gets no key: Facebook ids "1" and "2" with Steam id "9" give
    // {"facebook": ["1","2"], "steam": ["9"]}.
    if (!facebookIds.empty()) users.set("facebook", list(facebookIds));
    if (!gameCenterIds.empty()) users.set("gamecenter", list(gameCenterIds));
    if (!steamIds.empty()) users.set("steam", list(steamIds));
    // Set even when all three lists are empty, then as an empty object.
    a.set("users", users);
    return a;
}

}  // namespace vortalis
