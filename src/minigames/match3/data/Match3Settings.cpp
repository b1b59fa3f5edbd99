/*
 * Installs the board's components and takes them down again. The setters here store a component,
 * then hand it the engine pointer held at that moment, so setEngine has to come before them.
 * Take-down has two stages: clean() lets the components finish while the settings still hold the
 * others and the engine, then cleanReferences() lets go of them.
 */
#include "minigames/match3/data/Match3Settings.h"

#include "minigames/match3/animations/AnimationController.h"

#include "minigames/match3/interfaces/IAnimator.h"
#include "minigames/match3/interfaces/IBlockFactory.h"
#include "minigames/match3/interfaces/IDestroyBlocksObserver.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/interfaces/IMatchingRules.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/interfaces/ISwapBlocksObserver.h"
#include "minigames/match3/interfaces/IUserActionController.h"
#include "minigames/match3/managers/objects/Area.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/managers/objects/Path.h"
#include "minigames/match3/matchingRules/Default.h"
#include "utils/Random.h"


namespace vortalis {

// A new record has a usable rule before any level or caller picks one. cleanReferences() drops it,
// and nothing here puts it back.
Match3Settings::Match3Settings() : _matchingRules(std::make_shared<Default>()) {}

Match3Settings::~Match3Settings() = default;

// Null is accepted and empties the slot. Replacing a manager releases the old one without calling
// its clean().
void Match3Settings::setLogicManager(std::shared_ptr<ILogicManager> manager) {
    _logicManager = std::move(manager);
    if (_logicManager) _logicManager->setEngine(_engine);
}

void Match3Settings::setDisplayManager(std::shared_ptr<IDisplayManager> manager) {
    _displayManager = std::move(manager);
    if (_displayManager) _displayManager->setEngine(_engine);
}

void Match3Settings::setRefillLogic(std::shared_ptr<IRefillLogic> logic) {
    _refillLogic = std::move(logic);
    if (_refillLogic) _refillLogic->setEngine(_engine);
}

void Match3Settings::setUserActionController(std::shared_ptr<IUserActionController> controller) {
    _userActionController = std::move(controller);
    if (_userActionController) _userActionController->setEngine(_engine);
}

void Match3Settings::setAnimator(std::shared_ptr<IAnimator> animator) {
    _animator = std::move(animator);
    if (_animator) _animator->setEngine(_engine);
}

void Match3Settings::clean() {
    // The input controller goes first and lets go of every gem's touches while the logic
    // manager still holds the gems.
    if (_userActionController) {
        // Without a logic manager there is no block list to release, but the controller is still
        // cleaned.
        if (_logicManager) _userActionController->makeUnclickable(_logicManager->blockList());
        _userActionController->clean();
    }
    if (_logicManager) _logicManager->clean();
    if (_displayManager) _displayManager->clean();
    if (_blockFactory) _blockFactory->clean();
    if (_refillLogic) _refillLogic->clean();
    if (_animationController) _animationController->clean();
    // Walks the live list, so an observer's clean() must not add or remove entries. An object in
    // both lists is cleaned twice.
    for (const auto& observer : _swapObservers)
        if (observer) observer->clean();
    for (const auto& observer : _destroyObservers)
        if (observer) observer->clean();

    // Last, the animator is cleaned and dropped.
    std::shared_ptr<IAnimator> animator = std::move(_animator);
    // The local keeps the animator alive through this call, so its clean() runs when the settings
    // hold no components and a null engine.
    cleanReferences();
    if (animator) animator->clean();
}

// Sizes, flags, lock counts, random generator, move order, board revision and grid helper keep
// their values.
void Match3Settings::cleanReferences() {
    _userActionController.reset();
    _logicManager.reset();
    _displayManager.reset();
    _blockFactory.reset();
    _refillLogic.reset();
    _animationController.reset();
    _soundProxy.reset();
    _swapObservers.clear();
    _destroyObservers.clear();
    _nodes.clear();
    _paths.clear();
    _areas.clear();
    _generators.clear();
    _engine = nullptr;
    _abilitesController.reset();
    _generatorDropParameters = nullptr;
    _dropParameters = nullptr;
    _destroyParameters = nullptr;
    _shuffleParameters = nullptr;
    _matchingRules.reset();
    _animator.reset();
}

}  // namespace vortalis
