#include "controller/JugglerController.h"

namespace vortalis {

void JugglerController::init() {
    _gameplay = std::make_shared<engine::Juggler>();
    _gameplayAnim = std::make_shared<engine::Juggler>();
    _tutorial = std::make_shared<engine::Juggler>();
    _menu = std::make_shared<engine::Juggler>();
}

void JugglerController::clean() {
    for (auto* clock : {&_gameplay, &_gameplayAnim, &_tutorial, &_menu}) {
        if (*clock) (*clock)->purge();
        clock->reset();
    }
}

void JugglerController::attach(engine::Juggler& rootClock, const std::shared_ptr<engine::Juggler>& clock) {
    // Before init there is nothing to attach; the root clock ignores null all the same.
    if (clock) rootClock.add(clock);
}

void JugglerController::attachMenu(engine::Juggler& rootClock) { attach(rootClock, _menu); }

void JugglerController::attachTutorial(engine::Juggler& rootClock) { attach(rootClock, _tutorial); }

void JugglerController::attachBattleClocks(engine::Juggler& rootClock) {
    attach(rootClock, _gameplay);
    attach(rootClock, _gameplayAnim);
    attach(rootClock, _tutorial);
}

void JugglerController::pauseBattleClocks(engine::Juggler& rootClock) {
    rootClock.remove(_gameplay);
    rootClock.remove(_gameplayAnim);
}

void JugglerController::resumeBattleClocks(engine::Juggler& rootClock) {
    attach(rootClock, _gameplay);
    attach(rootClock, _gameplayAnim);
}

void JugglerController::cleanBattleClocks(engine::Juggler& rootClock) {
    rootClock.remove(_gameplayAnim);
    if (_gameplayAnim) _gameplayAnim->purge();
    if (_gameplay) _gameplay->purge();
}

}  // namespace vortalis
