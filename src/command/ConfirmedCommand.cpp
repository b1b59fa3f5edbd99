/*
 * Runs one question at a time from request to answer, with a request number that tells the open
 * question from older ones. open takes the previous question down, draws the next number, shows
 * the popup and keeps the function that removes it; answered accepts only the open number and
 * forgets the question before acting. A battle question also holds a weak reference to its battle
 * and a bus listener, both released by forget. The callbacks hold the command weakly, so it has to
 * be owned by a shared_ptr.
 */
#include "command/ConfirmedCommand.h"

#include "command/EndGameCommand.h"
#include "config/CommandConfig.h"
#include "controller/battleScene/BattleSceneController.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
bool runs(const std::shared_ptr<BattleSceneController>& battle) {
    return battle && battle->battleManager() && !battle->battleManager()->gameEnded();
}
}  // namespace

ConfirmedCommand::ConfirmedCommand(std::string logName, Confirmation confirmation)
    : _logName(std::move(logName)), _confirmation(std::move(confirmation)) {}

ConfirmedCommand::~ConfirmedCommand() {
    if (_busListener) CustomEventDispatcher::instance().removeEventListener(_busListener);
}

void ConfirmedCommand::clean() {
    withdraw();
    _controllerFactory.reset();
}

void ConfirmedCommand::ask(const engine::Value& popupData) { open(popupData, nullptr); }

void ConfirmedCommand::askAboutBattle(const engine::Value& popupData) {
    auto battle = EndGameCommand::liveBattle(_controllerFactory.get());
    if (!runs(battle)) {
        // The new request replaces an older question even when it cannot be asked itself.
        withdraw();
        Debug::log(_logName + ": no battle runs; nothing is asked");
        return;
    }
    open(popupData, std::move(battle));
}

void ConfirmedCommand::open(const engine::Value& popupData, std::shared_ptr<BattleSceneController> battle) {
    withdraw();
    if (!_confirmation) {
        Debug::warning(_logName + ": no confirmation can be shown; nothing is done");
        return;
    }
    // Numbers start at 1, which leaves 0 free for "none open". If question 1 is replaced by
    // question 2, a late answer carrying 1 no longer matches and is dropped.
    const std::uint64_t request = ++_lastRequest;
    _openRequest = request;
    std::weak_ptr<ConfirmedCommand> weak = weak_from_this();
    if (battle) {
        _aboutBattle = true;
        _battle = battle;
        _busListener = CustomEventDispatcher::instance().addEventListener(
            CustomEventDispatcher::UPDATE_GAME_MANAGER, [weak](engine::Event& event) {
                if (auto self = weak.lock()) self->onBusRequest(event.data());
            });
    }
    Withdraw withdraw = _confirmation(popupData, [weak, request](const std::string& exitBy) {
        if (auto self = weak.lock()) self->answered(request, exitBy);
    });
    // A confirmation may answer before it returns; then there is nothing left to take down.
    if (_openRequest == request) _withdraw = std::move(withdraw);
}

void ConfirmedCommand::answered(std::uint64_t request, const std::string& exitBy) {
    Debug::log(_logName + " answered: " + exitBy);
    if (request != _openRequest) return;
    // Worked out before forget, which clears the flag and the battle this reads.
    const bool stillApplies = !_aboutBattle || battleStillRuns();
    // The popup closes by itself as it answers; forgetting it makes a second call back count
    // for nothing.
    forget();
    if (exitBy != EXIT_OK) return;
    if (!stillApplies) {
        Debug::log(_logName + ": the battle it was asked in no longer runs; nothing is done");
        return;
    }
    // The bus listener is gone by now, so an end of battle sent from confirmed does not come back
    // as a withdrawal.
    confirmed();
}

ConfirmedCommand::Withdraw ConfirmedCommand::forget() {
    if (_busListener) CustomEventDispatcher::instance().removeEventListener(_busListener);
    _busListener = 0;
    _openRequest = 0;
    _aboutBattle = false;
    _battle.reset();
    // The exchange empties the member as it hands the function over, so a question is taken down
    // at most once.
    return std::exchange(_withdraw, nullptr);
}

void ConfirmedCommand::withdraw() {
    // Forgotten first: the popup's own answer as it is taken down must not count.
    if (auto takeDown = forget()) takeDown();
}

void ConfirmedCommand::onBusRequest(const engine::Value& request) {
    const std::string name = request.get(CustomEventDispatcher::COMMAND_NAME).toText();
    if (name != CommandConfig::END_GAME_COMMAND && name != CommandConfig::CHANGE_SCENE_COMMAND) return;
    Debug::log(_logName + ": the battle ends or is left (" + name + "); the question is taken down");
    withdraw();
}

bool ConfirmedCommand::battleStillRuns() const {
    auto battle = _battle.lock();
    // Compared with the active battle as well, because another owner could keep the old battle
    // object alive after it was left.
    return runs(battle) && battle == EndGameCommand::liveBattle(_controllerFactory.get());
}

}  // namespace vortalis
