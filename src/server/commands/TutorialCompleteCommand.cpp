/*
 * Reports a tutorial to the master server in a one-shot request without a command id. The argument
 * named "id" is the tutorial's own id, not the request id used to route replies.
 */
#include "server/commands/TutorialCompleteCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

TutorialCompleteCommand::TutorialCompleteCommand(const std::string& tutorialId)
    : SingleCallCommand("TutorialCompletion", std::string(RemotingManager::MASTER_SERVER), makeArgs(tutorialId), false) {}

engine::Value TutorialCompleteCommand::makeArgs(const std::string& tutorialId) {
    engine::Value a = engine::Value::object();
    a.set("id", tutorialId);
    return a;
}

}  // namespace vortalis
