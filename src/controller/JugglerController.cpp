/*
 * Creates, wires and tears down the clocks that drive animation. The menu clock is added straight
 * to the root clock, while the battle clocks are added to one fixed-step clock that itself sits on
 * the root. Pausing therefore takes single clocks off the stepper and leaves the others running.
 * Before init and after clean, the attach and detach calls do nothing.
 */
#include "controller/JugglerController.h"

namespace vortalis {

void JugglerController::init() {
    _gameplay = std::make_shared<engine::Juggler>();
    _gameplayAnim = std::make_shared<engine::Juggler>();
    _tutorial = std::make_shared<engine::Juggler>();
    _menu = std::make_shared<engine::Juggler>();
    _battleSteps = std::make_shared<engine::FixedStepClock>(BATTLE_STEP);
}

void JugglerController::clean() {
    for (auto* clock : {&_gameplay, &_gameplayAnim, &_tutorial, &_menu}) {
        // Emptied before being released, because another holder, such as the root clock, may keep
        // the clock alive and running.
        if (*clock) (*clock)->purge();
        clock->reset();
    }
    if (_battleSteps) _battleSteps->steps()->purge();
    _battleSteps.reset();
}

void JugglerController::attach(engine::Juggler& rootClock, const std::shared_ptr<engine::Juggler>& clock) {
    // Before init there is nothing to attach; the root clock ignores null all the same.
    if (clock) rootClock.add(clock);
}

void JugglerController::attachStepped(engine::Juggler& rootClock, const std::shared_ptr<engine::Juggler>& clock) {
    if (!clock || !_battleSteps) return;
    // Repeated for each battle clock, so whichever is attached first also brings the stepper onto
    // the root.
    rootClock.add(_battleSteps);
    _battleSteps->steps()->add(clock);
}

void JugglerController::detachStepped(const std::shared_ptr<engine::Juggler>& clock) {
    if (_battleSteps) _battleSteps->steps()->remove(clock);
}

void JugglerController::attachMenu(engine::Juggler& rootClock) { attach(rootClock, _menu); }

void JugglerController::attachTutorial(engine::Juggler& rootClock) { attachStepped(rootClock, _tutorial); }

void JugglerController::attachBattleClocks(engine::Juggler& rootClock) {
    attachStepped(rootClock, _gameplay);
    attachStepped(rootClock, _gameplayAnim);
    attachStepped(rootClock, _tutorial);
}

void JugglerController::pauseBattleClocks(engine::Juggler&) {
    // Off the stepper a clock receives no time, so its tweens and delayed calls keep their
    // progress until resume adds it back.
    detachStepped(_gameplay);
    detachStepped(_gameplayAnim);
}

void JugglerController::resumeBattleClocks(engine::Juggler& rootClock) {
    attachStepped(rootClock, _gameplay);
    attachStepped(rootClock, _gameplayAnim);
}

void JugglerController::cleanBattleClocks(engine::Juggler&) {
    // The tutorial clock is not touched here, so its pending calls outlast the battle.
    detachStepped(_gameplayAnim);
    if (_gameplayAnim) _gameplayAnim->purge();
    if (_gameplay) _gameplay->purge();
}

}  // namespace vortalis
