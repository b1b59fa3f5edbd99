#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class IGameEngine;
class ILogicManager;
class IDisplayManager;
class ISwapBlocksObserver;
class IDestroyBlocksObserver;
class IRefillLogic;
class IUserActionController;
class IBlockFactory;
class IMatchingRules;
class IAnimator;
class AnimationController;  // minigames/match3/animations/AnimationController.h
class GridHelper;
class BoardRevision;
class MoveOrder;
class Random;
class SoundProxy;
class AbilitiesController;

// The settings record of one board: every engine component finds the others through it.
//
// Installing the logic manager, display manager, refill logic, input controller or animator
// hands the component the record's current engine, so the engine must be given the record
// first.
//
// The two locks are counters behind a flag: setting true adds one, setting false takes one
// away but never below 0, and reading gives true while the count is not 0. A release starts
// nothing; whoever releases asks for the refill or the validation afterwards.
class IEngineSettings {
public:
    virtual ~IEngineSettings() = default;

    virtual const std::shared_ptr<ILogicManager>& logicManager() const = 0;
    virtual void setLogicManager(std::shared_ptr<ILogicManager> manager) = 0;
    virtual const std::shared_ptr<IDisplayManager>& displayManager() const = 0;
    virtual void setDisplayManager(std::shared_ptr<IDisplayManager> manager) = 0;
    virtual std::vector<std::shared_ptr<ISwapBlocksObserver>>& swapObserversList() = 0;
    virtual void setSwapObserversList(std::vector<std::shared_ptr<ISwapBlocksObserver>> observers) = 0;
    virtual std::vector<std::shared_ptr<IDestroyBlocksObserver>>& destroyObservers() = 0;
    virtual void setDestroyObservers(std::vector<std::shared_ptr<IDestroyBlocksObserver>> observers) = 0;
    virtual bool lockMatching() const = 0;
    virtual void setLockMatching(bool lock) = 0;
    virtual bool lockRefill() const = 0;
    virtual void setLockRefill(bool lock) = 0;
    virtual std::int32_t minimumGroupSize() const = 0;
    virtual void setMinimumGroupSize(std::int32_t size) = 0;
    // Cell size in pixels; NaN until the level is parsed.
    virtual double blockWidth() const = 0;
    virtual void setBlockWidth(double width) = 0;
    virtual double blockHeight() const = 0;
    virtual void setBlockHeight(double height) = 0;
    virtual bool FLAG_gridMode() const = 0;
    virtual void setFLAG_gridMode(bool gridMode) = 0;
    // Gems always fall from the top to the bottom.
    virtual bool FLAG_top2bottom() const = 0;
    virtual std::int32_t minimumInitialGroups() const = 0;
    virtual void setMinimumInitialGroups(std::int32_t groups) = 0;
    virtual const std::shared_ptr<IRefillLogic>& refillLogic() const = 0;
    virtual void setRefillLogic(std::shared_ptr<IRefillLogic> logic) = 0;
    virtual bool frozenUndestroyable() const = 0;
    virtual void setFrozenUndestroyable(bool value) = 0;
    virtual bool blockClicksOnDestroy() const = 0;
    virtual void setBlockClicksOnDestroy(bool value) = 0;
    virtual bool blockClicksOnRefill() const = 0;
    virtual void setBlockClicksOnRefill(bool value) = 0;
    // Every cell in board order; the order of refill and of the board checksum.
    virtual NodeList& nodesList() = 0;
    virtual void setNodesList(NodeList nodes) = 0;
    virtual std::vector<PathPtr>& pathsList() = 0;
    virtual void setPathsList(std::vector<PathPtr> paths) = 0;
    virtual std::vector<AreaPtr>& areasList() = 0;
    virtual void setAreasList(std::vector<AreaPtr> areas) = 0;
    // Not owned: the engine owns the record.
    virtual IGameEngine* engine() const = 0;
    virtual void setEngine(IGameEngine* engine) = 0;
    // The cells that create new gems.
    virtual NodeList& generatorsList() = 0;
    virtual void setGeneratorsList(NodeList generators) = 0;
    virtual const std::shared_ptr<IUserActionController>& userActionController() const = 0;
    virtual void setUserActionController(std::shared_ptr<IUserActionController> controller) = 0;
    virtual const std::shared_ptr<IBlockFactory>& blockFactory() const = 0;
    virtual void setBlockFactory(std::shared_ptr<IBlockFactory> factory) = 0;
    virtual const engine::Value& generatorDropAnimationParameters() const = 0;
    virtual void setGeneratorDropAnimationParameters(engine::Value parameters) = 0;
    virtual const engine::Value& dropAnimationParameters() const = 0;
    virtual void setDropAnimationParameters(engine::Value parameters) = 0;
    virtual const engine::Value& destroyAnimationParameters() const = 0;
    virtual void setDestroyAnimationParameters(engine::Value parameters) = 0;
    virtual const engine::Value& shuffleAnimationParameters() const = 0;
    virtual void setShuffleAnimationParameters(engine::Value parameters) = 0;
    virtual const std::shared_ptr<IMatchingRules>& matchingRules() const = 0;
    virtual void setMatchingRules(std::shared_ptr<IMatchingRules> rules) = 0;
    virtual const std::shared_ptr<IAnimator>& animator() const = 0;
    virtual void setAnimator(std::shared_ptr<IAnimator> animator) = 0;
    // Board span in pixels; NaN until set.
    virtual double boardWidth() const = 0;
    virtual void setBoardWidth(double width) = 0;
    virtual double boardHeight() const = 0;
    virtual void setBoardHeight(double height) = 0;
    virtual const std::shared_ptr<SoundProxy>& soundProxy() const = 0;
    virtual void setSoundProxy(std::shared_ptr<SoundProxy> proxy) = 0;
    virtual const std::shared_ptr<AnimationController>& animationController() const = 0;
    virtual void setAnimationController(std::shared_ptr<AnimationController> controller) = 0;
    // The board is never mirrored.
    virtual bool FLAG_mirrored() const = 0;
    // The board's one seeded generator, shared with the gem factory.
    virtual const std::shared_ptr<Random>& randomGenerator() const = 0;
    virtual void setRandomGenerator(std::shared_ptr<Random> generator) = 0;
    // The board's move-order numbers, shared with every gem made for it (see MoveOrder).
    virtual const std::shared_ptr<MoveOrder>& moveOrder() const = 0;
    // The board's count of changes its searches read (see BoardRevision).
    virtual const std::shared_ptr<BoardRevision>& boardRevision() const = 0;
    // True makes destroyed gems vanish at once, ignoring their destroy delay.
    virtual bool forceCompleteAnimations() const = 0;
    virtual void setForceCompleteAnimations(bool force) = 0;
    // False when nothing draws the board (a headless battle, a server's replay): its gems' tweens
    // then write only at their ends, and take just as long.
    virtual bool boardDrawn() const = 0;
    virtual void setBoardDrawn(bool drawn) = 0;
    virtual GridHelper& gridHelper() = 0;
    virtual const GridHelper& gridHelper() const = 0;
    virtual bool drainColor() const = 0;
    virtual void setDrainColor(bool drain) = 0;
    // Any two gems may be swapped.
    virtual bool freeMoves() const = 0;
    virtual void setFreeMoves(bool free) = 0;
    virtual const std::shared_ptr<AbilitiesController>& abilitesController() const = 0;
    virtual void setAbilitesController(std::shared_ptr<AbilitiesController> controller) = 0;

    // Releases every component in a fixed order (see Match3Settings).
    virtual void clean() = 0;
    // Drops the references without cleaning anything.
    virtual void cleanReferences() = 0;
};

}  // namespace vortalis
