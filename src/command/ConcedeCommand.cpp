/*
 * Asks the player to confirm giving up and, on an OK, raises the concede event and ends the
 * battle. execute notes where the request came from and picks the plain question for the
 * preparation screen or the battle-bound one for other origins. The base class calls confirmed
 * only for an OK that still counts, and the noted origin then decides whether an end of battle
 * follows.
 */
#include "command/ConcedeCommand.h"

#include "config/CommandConfig.h"
#include "controller/battleScene/BattleSceneController.h"
#include "events/CustomEventDispatcher.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "view/popup/GenericPopup.h"

namespace vortalis {

ConcedeCommand::ConcedeCommand(Confirmation confirmation) : ConfirmedCommand("Concede", std::move(confirmation)) {}

engine::Value ConcedeCommand::confirmationData() {
    // Enter does not concede: a duel lost by a stray key cannot be taken back. Escape keeps on
    // playing.
    return engine::Value::object({{std::string(GenericPopup::TYPE_ID), std::string(CONFIRMATION_TYPE_ID)},
                                  {"header", "END-GAME-CONCEDE-CONFIRM-HEADER"},
                                  {"message", "END-GAME-CONCEDE-CONFIRM-MESSAGE"},
                                  {"okBtnText", "BUTTON-OK"},
                                  {"cancelBtnText", "BUTTON-CANCEL"},
                                  {"useHeaderX", false},
                                  {"footerCancel", true}});
}

void ConcedeCommand::execute(const engine::Value& args) {
    // Kept because the answer comes later, when the arguments are gone. A missing origin becomes
    // empty text and is handled as a battle.
    _from = DataUtils::safeValue(args, "from").toTextOrNull().value_or(std::string());
    Debug::log("Concede asked from: " + _from);
    if (_from == FROM_PREPARATION)
        ask(confirmationData());
    else
        askAboutBattle(confirmationData());
}

void ConcedeCommand::confirmed() {
    auto& bus = CustomEventDispatcher::instance();
    bus.dispatchEventWith(BattleSceneController::SEND_CONCEDE);
    if (_from == FROM_PREPARATION) return;
    bus.executeCommand(CommandConfig::END_GAME_COMMAND, engine::Value::object({{"won", false}, {"concede", true}}));
}

}  // namespace vortalis
