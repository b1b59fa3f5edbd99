/*
 * Fills the command factory with creators for the match flow, so a command object is made when its
 * creator is called, not at registration.
 */
#include "command/MatchFlowCommands.h"

#include "command/ConcedeCommand.h"
#include "command/EndGameCommand.h"
#include "command/InitBattleSceneCommand.h"
#include "command/ServerMatchFlowLink.h"
#include "command/SkipTutorialCommand.h"
#include "command/TutorialCommand.h"
#include "config/CommandConfig.h"
#include "manager/CommandFactory.h"
#include "view/popup/GenericPopup.h"

namespace vortalis {

void MatchFlowCommands::registerCommands(CommandFactory& factory, std::shared_ptr<IMatchFlowLink> link) {
    // The default must be chosen before the lambda below copies the pointer; every EndGameCommand
    // made from this registration then shares that one link, which the stored lambda keeps alive.
    if (!link) link = std::make_shared<ServerMatchFlowLink>();
    factory.registerCommand(CommandConfig::END_GAME_COMMAND, [link] { return std::make_shared<EndGameCommand>(link); });
    // The popup question is passed in as a function and is not called here.
    factory.registerCommand(CommandConfig::CONCEDE_COMMAND,
                            [] { return std::make_shared<ConcedeCommand>(GenericPopup::question); });
    factory.registerCommand<InitBattleSceneCommand>(CommandConfig::INIT_BATTLE_SCENE_COMMAND);
    factory.registerCommand<TutorialCommand>(CommandConfig::TUTORIAL_COMMAND);
    factory.registerCommand(CommandConfig::SKIP_TUTORIAL_COMMAND,
                            [] { return std::make_shared<SkipTutorialCommand>(GenericPopup::question); });
}

}  // namespace vortalis
