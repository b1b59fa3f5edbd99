#include "command/ConcedeCommand.h"

#include "config/CommandConfig.h"
#include "controller/battleScene/BattleSceneController.h"
#include "events/CustomEventDispatcher.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

ConcedeCommand::ConcedeCommand(Confirmation confirmation) : _confirmation(std::move(confirmation)) {}

engine::Value ConcedeCommand::confirmationData() {
    return engine::Value::object({{"header", "END-GAME-CONCEDE-CONFIRM-HEADER"},
                                  {"message", "END-GAME-CONCEDE-CONFIRM-MESSAGE"},
                                  {"okBtnText", "BUTTON-OK"},
                                  {"cancelBtnText", "BUTTON-CANCEL"},
                                  {"useHeaderX", false},
                                  {"footerCancel", true},
                                  {"hideOnBackEvent", true}});
}

void ConcedeCommand::execute(const engine::Value& args) {
    _from = DataUtils::safeValue(args, "from").toTextOrNull().value_or(std::string());
    const std::uint64_t request = ++_request;
    Debug::log("Concede asked from: " + _from);
    if (!_confirmation) {
        Debug::warning("concede: no confirmation can be shown; nothing is given up");
        return;
    }
    std::weak_ptr<ConcedeCommand> weak = weak_from_this();
    _confirmation(confirmationData(), [weak, request](const std::string& exitBy) {
        if (auto self = weak.lock()) self->answered(request, exitBy);
    });
}

void ConcedeCommand::answered(std::uint64_t request, const std::string& exitBy) {
    Debug::log("Concede answered: " + exitBy);
    if (request != _request || exitBy != EXIT_OK) return;
    // Invalidates the answer: a popup that calls back twice concedes once.
    ++_request;
    auto& bus = CustomEventDispatcher::instance();
    bus.dispatchEventWith(BattleSceneController::SEND_CONCEDE);
    if (_from == FROM_PREPARATION) return;
    bus.executeCommand(CommandConfig::END_GAME_COMMAND, engine::Value::object({{"won", false}, {"concede", true}}));
}

}  // namespace vortalis
