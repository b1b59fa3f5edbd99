/*
 * Sends leaderboard scores to the master server as one-off commands and tells whether the player
 * is signed in there. submitScore does not ask signedIn itself and executes its command in either
 * case. The outcome of a submission goes to the log and is not handed back to the caller.
 */
#include "server/ServerGameService.h"

#include <memory>

#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "server/ServerConnection.h"
#include "server/commands/SingleCallCommand.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

constexpr std::string_view LOG_CHANNEL = "gameCenter";

class SubmitScoreCommand : public SingleCallCommand {
public:
    SubmitScoreCommand(const std::string& leaderboard, std::int32_t value)
        : SingleCallCommand("SubmitScore", std::string(RemotingManager::MASTER_SERVER),
                            engine::Value::object({{"leaderboard", leaderboard}, {"score", value}}), true) {}

protected:
    std::string_view className() const override { return "server::ServerGameService::SubmitScoreCommand"; }
};

}  // namespace

bool ServerGameService::signedIn() const {
    auto& remoting = RemotingManager::instance();
    // Checked first, so that getServer is asked only for a role the manager has.
    if (!RemoteUserData::userId || !remoting.hasServer(RemotingManager::MASTER_SERVER)) return false;
    const auto master = remoting.getServer(RemotingManager::MASTER_SERVER);
    return master && master->connected();
}

// The command is not kept here; the manager holds it until it is answered. Both callbacks copy the
// board's name, because the reply can arrive after the caller's string is gone.
void ServerGameService::submitScore(const std::string& leaderboard, std::int32_t value) {
    std::make_shared<SubmitScoreCommand>(leaderboard, value)
        ->execute(
            [leaderboard](const engine::Value& reply) {
                Debug::log("Leaderboard " + leaderboard + " holds " + engine::Json::stringify(reply.get("score")), LOG_CHANNEL);
            },
            [leaderboard](const engine::Value& reply) {
                Debug::warning("Leaderboard " + leaderboard + " refused the score: " + engine::Json::stringify(reply));
            });
}

}  // namespace vortalis
