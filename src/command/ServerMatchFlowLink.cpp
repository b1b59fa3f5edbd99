/*
 * Carries the end-of-battle flow into the running game by forwarding calls to the server link, the
 * popup classes, the trial and tutorial managers and the log. Reports go out as command objects
 * chosen by function name, while pushes come back through listeners on RemotingManager. The only
 * state held here is the map of listener ids, from which the destructor removes those not stopped
 * earlier.
 */
#include "command/ServerMatchFlowLink.h"

#include <algorithm>

#include "command/EndGameCommand.h"
#include "engine/core/Json.h"
#include "manager/TrialManager.h"
#include "manager/TutorialManager.h"
#include "manager/UserInteractionManager.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "server/commands/BotBattleCompleteCommand.h"
#include "server/commands/GameEndCommand.h"
#include "server/commands/TutorialCompleteCommand.h"
#include "utils/Debug.h"
#include "view/popup/BasePopup.h"
#include "view/popup/MerchantFacePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

namespace vortalis {

namespace {

constexpr std::string_view CHAT_SERVER = "CS";

// The local shared_ptr is released on return, so a command that has to outlive execute must be
// held elsewhere.
template <class Command, class... Args>
void send(Args&&... args) {
    auto command = std::make_shared<Command>(std::forward<Args>(args)...);
    command->execute();
}

}  // namespace

// RemotingManager is a shared instance, so handlers left registered could still be called after
// this link is gone.
ServerMatchFlowLink::~ServerMatchFlowLink() {
    for (const auto& [id, function] : _listeners) RemotingManager::instance().removeEventListener(id);
}

engine::Value ServerMatchFlowLink::userId() const {
    const std::string id = RemoteUserData::userId.value_or(std::string());
    // An id of digits only goes out as a number, "1234" as 1234; other text stays text and no id
    // becomes null. The empty check matters because all_of accepts an empty string, on which stod
    // would throw.
    if (!id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::stod(id);
    return id.empty() ? engine::Value(nullptr) : engine::Value(id);
}

// The function name decides which fields are read and how: "winner" is an unsigned number for
// "GameEnd" but text for "CompleteBotMatch". An unknown name is logged and nothing is sent.
void ServerMatchFlowLink::callServer(std::string_view role, std::string_view function, const engine::Value& args) {
    (void)role;
    const engine::Value battleData = args.get("battleData");
    if (function == "GameEnd") {
        send<GameEndCommand>(args.get("winner").toUint32(), battleData);
    } else if (function == "CompleteBotMatch") {
        send<BotBattleCompleteCommand>(args.get("concede").toBoolean(), args.get("winner").toText(), battleData);
    } else if (function == "TutorialCompletion") {
        send<TutorialCompleteCommand>(args.get("id").toTextOrNull().value_or(std::string()));
    } else {
        Debug::warning("ServerMatchFlowLink: no server command for " + std::string(function));
    }
}

engine::ListenerId ServerMatchFlowLink::listenToPush(std::string_view function, PushHandler handler) {
    const engine::ListenerId id = RemotingManager::instance().addEventListener(
        function, [handler = std::move(handler)](engine::Event& event) { handler(event.data()); });
    _listeners.emplace(id, std::string(function));
    return id;
}

void ServerMatchFlowLink::stopListening(engine::ListenerId id) {
    // Only an id still in the map is removed, so a second stop, or an id that this link did not
    // hand out, does nothing.
    if (_listeners.erase(id)) RemotingManager::instance().removeEventListener(id);
}

void ServerMatchFlowLink::dropGameServer() { RemotingManager::instance().clearServer(RemotingManager::GAME_SERVER); }

// Null without a game server. The const void type lets a caller hold or compare the connection but
// call nothing on it.
std::shared_ptr<const void> ServerMatchFlowLink::gameServerConnection() const {
    auto& link = RemotingManager::instance();
    return link.hasServer(RemotingManager::GAME_SERVER) ? link.getServer(RemotingManager::GAME_SERVER) : nullptr;
}

bool ServerMatchFlowLink::hasChatConnection() const { return RemotingManager::instance().hasServer(CHAT_SERVER); }

void ServerMatchFlowLink::queuePopup(std::string_view popupTypeId, const engine::Value& data, std::string_view layer) {
    // Not a queued popup: the merchant's overlay lies over everything at once.
    if (popupTypeId == EndGameCommand::TUTORIAL_RESULT) {
        if (!PopUpManager::addOverAllLayers(MerchantFacePopup::create(data)))
            Debug::error("ServerMatchFlowLink: no root view for the tutorial's end");
        return;
    }
    auto popup = PopupFactory::createPopupByTypeId(popupTypeId, data);
    if (!popup) {
        Debug::error("ServerMatchFlowLink: no popup of type " + std::string(popupTypeId));
        return;
    }
    PopUpManager::addPopUp(popup, layer, false);
}

void ServerMatchFlowLink::trackEvent(std::string_view name, const engine::Value& parameters, std::optional<double> value) {
    std::string line = std::string(name) + " " + engine::Json::stringify(parameters);
    // The test is for presence, so a value of 0 is still written.
    if (value) line += " " + engine::Value(*value).toText();
    Debug::log(line, "tracking");
}

void ServerMatchFlowLink::completeTrialLevel(const std::string& trialId, const std::string& levelId, bool won,
                                             const engine::Value& battleData) {
    TrialManager::completeLevel(trialId, levelId, won, battleData);
}

bool ServerMatchFlowLink::isTutorialLevel(const std::string& levelTypeId) const {
    return TutorialManager::isTutorialLevel(levelTypeId);
}

void ServerMatchFlowLink::tutorialLevelWon(const std::string& levelTypeId) {
    auto& tutorial = TutorialManager::instance();
    // With no current level there is nothing to advance, so a win changes nothing. The level id
    // passed in is only logged, not compared with the current one.
    if (!tutorial.getCurrentLevelId()) return;
    Debug::log("Tutorial level won: " + levelTypeId, Debug::LOG_CHANNEL_TUTORIAL);
    tutorial.shwitchToNextIndex();
    // Asked again after the step: no level now means that the last one was just won. Later wins
    // return at the check above, so they do not fire the trigger again.
    if (!tutorial.getCurrentLevelId()) UserInteractionManager::instance().manualTrigger("tutorialComplete");
}

}  // namespace vortalis
