/*
 * Packs the presence values into JSON text and sends that to the chat server as the single
 * argument "state".
 */
#include "server/commands/SetUserStateCommand.h"

#include "engine/core/Json.h"

namespace vortalis {

SetUserStateCommand::SetUserStateCommand() : SingletonCommand("SetUserState", std::string(RemotingManager::CHAT_SERVER)) {}

void SetUserStateCommand::pushState(std::string_view status, std::int32_t battleType, std::int32_t battleMode,
                                    std::int32_t accountLevel, std::int32_t rating, bool requestable) {
    engine::Value state = engine::Value::object(
        {{"accountLevel", accountLevel}, {"rating", rating}, {"status", status}, {"requestable", requestable}});
    // With the default -1 the key is left out rather than sent as -1; rating has no such test, so
    // its -1 does go out.
    if (battleMode != -1) state.set("battleMode", battleMode);
    if (battleType != -1) state.set("battleType", battleType);
    send(engine::Value::object({{"state", engine::Json::stringify(state)}}));
}

}  // namespace vortalis
