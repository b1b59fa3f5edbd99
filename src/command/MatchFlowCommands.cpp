#include "command/MatchFlowCommands.h"

#include "command/ConcedeCommand.h"
#include "command/EndGameCommand.h"
#include "command/InitBattleSceneCommand.h"
#include "command/ServerMatchFlowLink.h"
#include "command/SkipTutorialCommand.h"
#include "command/TutorialCommand.h"
#include "config/CommandConfig.h"
#include "manager/CommandFactory.h"
#include "utils/DataUtils.h"
#include "view/popup/BasePopup.h"
#include "view/popup/GenericPopup.h"
#include "view/popup/PopUpManager.h"

namespace vortalis {

namespace {

// A generic popup asking a question; its answer once, when it closes.
void confirmWithGenericPopup(const engine::Value& data, std::function<void(const std::string&)> answer) {
    auto popup = std::make_shared<GenericPopup>(data);
    std::weak_ptr<GenericPopup> weak = popup;
    auto listener = std::make_shared<engine::ListenerId>(0);
    *listener = popup->addEventListener(BasePopup::CLOSE, [weak, listener, answer](engine::Event& event) {
        if (auto shown = weak.lock()) shown->removeEventListener(*listener);
        answer(DataUtils::safeValue(event.data(), BasePopup::EXIT_BY).toTextOrNull().value_or(std::string()));
    });
    PopUpManager::addPopUp(popup);
}

}  // namespace

void MatchFlowCommands::registerCommands(CommandFactory& factory, std::shared_ptr<IMatchFlowLink> link) {
    if (!link) link = std::make_shared<ServerMatchFlowLink>();
    factory.registerCommand(CommandConfig::END_GAME_COMMAND, [link] { return std::make_shared<EndGameCommand>(link); });
    factory.registerCommand(CommandConfig::CONCEDE_COMMAND,
                            [] { return std::make_shared<ConcedeCommand>(confirmWithGenericPopup); });
    factory.registerCommand<InitBattleSceneCommand>(CommandConfig::INIT_BATTLE_SCENE_COMMAND);
    factory.registerCommand<TutorialCommand>(CommandConfig::TUTORIAL_COMMAND);
    factory.registerCommand(CommandConfig::SKIP_TUTORIAL_COMMAND,
                            [] { return std::make_shared<SkipTutorialCommand>(confirmWithGenericPopup); });
}

}  // namespace vortalis
