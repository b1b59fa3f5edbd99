/*
 * Tears the signed-in session down in one pass, then leaves the rest to two later answers of the
 * sign-in run it starts. The announced login reply reaches onDataLoaded, which applies it to the
 * emptied game data; the run's callback reaches ready, which opens the main menu. The listener id
 * and the lifetime token are the state that ties these steps together.
 */
#include "command/LogoutCommand.h"

#include "command/InitRemotingManagerCommand.h"
#include "command/UpdateRemoteDataCommand.h"
#include "config/CommandConfig.h"
#include "config/ControllerConfig.h"
#include "events/CustomEventDispatcher.h"
#include "manager/AuraUpgradeManager.h"
#include "manager/ChallengeManager.h"
#include "manager/DailyRewardManager.h"
#include "manager/QuestManager.h"
#include "manager/UserInteractionManager.h"
#include "manager/RankingManager.h"
#include "manager/XpManager.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

// Its bus listener holds it weakly and does nothing once it is gone: the bus may already be
// gone itself when the program ends.
LogoutCommand::~LogoutCommand() = default;

void LogoutCommand::execute(const Value&) {
    auto& bus = CustomEventDispatcher::instance();
    auto& remoting = RemotingManager::instance();
    remoting.close();
    bus.executeCleanControllerCommand(MAIN_HUD_CONTROLLER);
    bus.executeShowViewCommand(ControllerConfig::PRELOADER_CONTROLLER, PRELOADER_LAYER);
    bus.executeChangeSceneCommand(START_SCENE, Value::object({{"transition", false}}));

    remoting.clearServer(RemotingManager::MASTER_SERVER);
    remoting.clearServer(RemotingManager::CHAT_SERVER);
    RemoteUserData::clearForLogout();
    DailyRewardManager::instance().clean();
    QuestManager::clean();
    XpManager::clean();
    RankingManager::clean();
    AuraUpgradeManager::clean();
    UserInteractionManager::instance().clean();
    ChallengeManager::instance().clean();

    // The cache learns of the logout before the store is emptied, so the rebuild below already
    // happens in its logged-out state. With no store the rebuild is skipped.
    AccountCache::instance().onLogout();
    if (auto* store = ResourceManager::instance()) store->removeAllAndRecreateFromBackup();

    // One application per login: a listener left from a logout whose login never answered is
    // replaced, not doubled.
    if (_dataLoadedListener) bus.removeEventListener(_dataLoadedListener);
    // Both lambdas hold a raw this and may outlive the command, so each checks this token first;
    // it expires together with the command's _alive member.
    std::weak_ptr<int> alive = _alive;
    // Added before the sign-in is started, so a reply announced while that command is still
    // executing is not missed.
    _dataLoadedListener = bus.addEventListener(InitRemotingManagerCommand::DATA_LOADED, [this, alive](engine::Event& event) {
        if (!alive.expired()) onDataLoaded(event.data());
    });
    bus.executeCommand(CommandConfig::INIT_REMOTING_MANAGER_COMMAND,
                       Value::object({{"callback", Value::function([this, alive](const std::vector<Value>&) {
                                           if (!alive.expired()) ready();
                                           return Value();
                                       })}}));
}

void LogoutCommand::onDataLoaded(const Value& reply) {
    // Dropping the listener before applying the reply keeps a later login's announcement from
    // being applied here again. The zero id tells the next execute that there is nothing to
    // remove.
    CustomEventDispatcher::instance().removeEventListener(_dataLoadedListener);
    _dataLoadedListener = 0;
    UpdateRemoteDataCommand().execute(reply);
}

void LogoutCommand::ready() {
    // Counterpart of the clean() in execute: the challenges are set up again before the menu scene
    // is requested.
    ChallengeManager::instance().init();
    CustomEventDispatcher::instance().executeChangeSceneCommand(MAIN_MENU_SCENE, Value::object({{"transition", false}}));
}

}  // namespace vortalis
