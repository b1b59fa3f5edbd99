/*
 * Holds the state of one match-3 board that its components share: the components themselves, the
 * cell graph, sizes, flags and animation parameters. A set-up stores the engine first, then
 * installs components, which receive that engine and can read the rest through the IEngineSettings
 * interface. Getters for components and lists return references into this record, so a change made
 * through a setter is seen at once by whoever holds such a reference. Components are owned jointly
 * through shared pointers, while the engine is only pointed to. clean() ends the board's life,
 * after which the rule and components must be installed anew.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/utils/GridHelper.h"
#include "minigames/match3/managers/objects/BoardRevision.h"
#include "minigames/match3/utils/MoveOrder.h"

namespace vortalis {

// The only settings record: plain stored values, except that installing a component hands it
// the engine, the locks count, and the two board flags are fixed.
class Match3Settings : public IEngineSettings {
public:
    Match3Settings();
    // Releases the members only. No component's clean() is called from here, so a board that needs
    // an orderly take-down has to go through clean() first.
    ~Match3Settings() override;

    // The reference is to the member itself, not to a copy: it turns null when the slot is
    // emptied. Copy the shared pointer to keep a manager alive across a setter or
    // cleanReferences(). The same holds for the other shared-pointer getters.
    const std::shared_ptr<ILogicManager>& logicManager() const override { return _logicManager; }
    void setLogicManager(std::shared_ptr<ILogicManager> manager) override;
    const std::shared_ptr<IDisplayManager>& displayManager() const override { return _displayManager; }
    void setDisplayManager(std::shared_ptr<IDisplayManager> manager) override;
    // Callers may edit the list in place. A null entry is tolerated by clean(), which skips it.
    std::vector<std::shared_ptr<ISwapBlocksObserver>>& swapObserversList() override { return _swapObservers; }
    void setSwapObserversList(std::vector<std::shared_ptr<ISwapBlocksObserver>> observers) override {
        _swapObservers = std::move(observers);
    }
    std::vector<std::shared_ptr<IDestroyBlocksObserver>>& destroyObservers() override { return _destroyObservers; }
    void setDestroyObservers(std::vector<std::shared_ptr<IDestroyBlocksObserver>> observers) override {
        _destroyObservers = std::move(observers);
    }
    // Locks nest: after two setLockMatching(true) calls and one setLockMatching(false) the count
    // is 1 and matching is still locked. Each holder must therefore release exactly once.
    bool lockMatching() const override { return _lockMatchingCount != 0; }
    void setLockMatching(bool lock) override { countLock(_lockMatchingCount, lock); }
    bool lockRefill() const override { return _lockRefillCount != 0; }
    void setLockRefill(bool lock) override { countLock(_lockRefillCount, lock); }
    std::int32_t minimumGroupSize() const override { return _minimumGroupSize; }
    void setMinimumGroupSize(std::int32_t size) override { _minimumGroupSize = size; }
    double blockWidth() const override { return _blockWidth; }
    void setBlockWidth(double width) override { _blockWidth = width; }
    double blockHeight() const override { return _blockHeight; }
    void setBlockHeight(double height) override { _blockHeight = height; }
    bool FLAG_gridMode() const override { return _gridMode; }
    void setFLAG_gridMode(bool gridMode) override { _gridMode = gridMode; }
    // Fixed, as is FLAG_mirrored below; the two values equal the defaults of the matching
    // parameters of LevelParser::createLevel.
    bool FLAG_top2bottom() const override { return true; }
    std::int32_t minimumInitialGroups() const override { return _minimumInitialGroups; }
    void setMinimumInitialGroups(std::int32_t groups) override { _minimumInitialGroups = groups; }
    const std::shared_ptr<IRefillLogic>& refillLogic() const override { return _refillLogic; }
    void setRefillLogic(std::shared_ptr<IRefillLogic> logic) override;
    bool frozenUndestroyable() const override { return _frozenUndestroyable; }
    void setFrozenUndestroyable(bool value) override { _frozenUndestroyable = value; }
    bool blockClicksOnDestroy() const override { return _blockClicksOnDestroy; }
    void setBlockClicksOnDestroy(bool value) override { _blockClicksOnDestroy = value; }
    bool blockClicksOnRefill() const override { return _blockClicksOnRefill; }
    void setBlockClicksOnRefill(bool value) override { _blockClicksOnRefill = value; }
    // The cell graph is handed out for editing in place. setNodesList replaces the contents of
    // this same vector, so a held reference stays valid but iterators and element references do
    // not.
    NodeList& nodesList() override { return _nodes; }
    void setNodesList(NodeList nodes) override { _nodes = std::move(nodes); }
    std::vector<PathPtr>& pathsList() override { return _paths; }
    void setPathsList(std::vector<PathPtr> paths) override { _paths = std::move(paths); }
    std::vector<AreaPtr>& areasList() override { return _areas; }
    void setAreasList(std::vector<AreaPtr> areas) override { _areas = std::move(areas); }
    IGameEngine* engine() const override { return _engine; }
    // Only stores the pointer. Components installed earlier are not told and keep the engine they
    // were given, so a later change of engine means installing them again.
    void setEngine(IGameEngine* engine) override { _engine = engine; }
    NodeList& generatorsList() override { return _generators; }
    void setGeneratorsList(NodeList generators) override { _generators = std::move(generators); }
    const std::shared_ptr<IUserActionController>& userActionController() const override { return _userActionController; }
    void setUserActionController(std::shared_ptr<IUserActionController> controller) override;
    const std::shared_ptr<IBlockFactory>& blockFactory() const override { return _blockFactory; }
    // Unlike the logic manager, the factory is not handed the engine here.
    void setBlockFactory(std::shared_ptr<IBlockFactory> factory) override { _blockFactory = std::move(factory); }
    const engine::Value& generatorDropAnimationParameters() const override { return _generatorDropParameters; }
    void setGeneratorDropAnimationParameters(engine::Value parameters) override {
        _generatorDropParameters = std::move(parameters);
    }
    const engine::Value& dropAnimationParameters() const override { return _dropParameters; }
    void setDropAnimationParameters(engine::Value parameters) override { _dropParameters = std::move(parameters); }
    const engine::Value& destroyAnimationParameters() const override { return _destroyParameters; }
    void setDestroyAnimationParameters(engine::Value parameters) override { _destroyParameters = std::move(parameters); }
    const engine::Value& shuffleAnimationParameters() const override { return _shuffleParameters; }
    void setShuffleAnimationParameters(engine::Value parameters) override { _shuffleParameters = std::move(parameters); }
    const std::shared_ptr<IMatchingRules>& matchingRules() const override { return _matchingRules; }
    // Stored as given, so passing null removes the rule, including the one the constructor
    // installed.
    void setMatchingRules(std::shared_ptr<IMatchingRules> rules) override { _matchingRules = std::move(rules); }
    const std::shared_ptr<IAnimator>& animator() const override { return _animator; }
    void setAnimator(std::shared_ptr<IAnimator> animator) override;
    double boardWidth() const override { return _boardWidth; }
    void setBoardWidth(double width) override { _boardWidth = width; }
    double boardHeight() const override { return _boardHeight; }
    void setBoardHeight(double height) override { _boardHeight = height; }
    const std::shared_ptr<SoundProxy>& soundProxy() const override { return _soundProxy; }
    void setSoundProxy(std::shared_ptr<SoundProxy> proxy) override { _soundProxy = std::move(proxy); }
    const std::shared_ptr<AnimationController>& animationController() const override { return _animationController; }
    void setAnimationController(std::shared_ptr<AnimationController> controller) override {
        _animationController = std::move(controller);
    }
    bool FLAG_mirrored() const override { return false; }
    // Null until a set-up installs one. ProbabilityTable::drawType takes an unseeded draw when
    // handed a null generator, so two devices would then no longer draw the same types.
    const std::shared_ptr<Random>& randomGenerator() const override { return _randomGenerator; }
    void setRandomGenerator(std::shared_ptr<Random> generator) override { _randomGenerator = std::move(generator); }
    // Created with the record and without a setter here, as is the board revision. Both pointers
    // stay non-null and name the same object for the record's whole life, even after
    // cleanReferences().
    const std::shared_ptr<MoveOrder>& moveOrder() const override { return _moveOrder; }
    const std::shared_ptr<BoardRevision>& boardRevision() const override { return _boardRevision; }
    bool forceCompleteAnimations() const override { return _forceCompleteAnimations; }
    void setForceCompleteAnimations(bool force) override { _forceCompleteAnimations = force; }
    bool boardDrawn() const override { return _boardDrawn; }
    void setBoardDrawn(bool drawn) override { _boardDrawn = drawn; }
    // Held by value, so the helper lives exactly as long as the settings; a const record gives out
    // only the read-only form.
    GridHelper& gridHelper() override { return _gridHelper; }
    const GridHelper& gridHelper() const override { return _gridHelper; }
    bool drainColor() const override { return _drainColor; }
    void setDrainColor(bool drain) override { _drainColor = drain; }
    bool freeMoves() const override { return _freeMoves; }
    void setFreeMoves(bool free) override { _freeMoves = free; }
    const std::shared_ptr<AbilitiesController>& abilitesController() const override { return _abilitesController; }
    void setAbilitesController(std::shared_ptr<AbilitiesController> controller) override {
        _abilitesController = std::move(controller);
    }

    // May be called again: by then the slots are empty and the null checks skip them.
    void clean() override;
    // Drops references without calling any component's clean(). Use it alone only when that work
    // is already done or not wanted.
    void cleanReferences() override;

private:
    // The count stops at 0, so a stray unlock is ignored. Without that floor, an unlock followed
    // by a lock would go 0, -1, 0 and read as unlocked; here it goes 0, 0, 1 and the lock holds.
    static void countLock(std::int32_t& count, bool lock) {
        if (lock)
            ++count;
        else if (count > 0)
            --count;
    }

    std::shared_ptr<ILogicManager> _logicManager;
    std::shared_ptr<IDisplayManager> _displayManager;
    std::vector<std::shared_ptr<ISwapBlocksObserver>> _swapObservers;
    std::vector<std::shared_ptr<IDestroyBlocksObserver>> _destroyObservers;
    std::int32_t _lockMatchingCount = 0;
    std::int32_t _lockRefillCount = 0;
    // With 3, five match types can fill 10 cells without three alike; an eleventh cell forces a
    // third of some type.
    std::int32_t _minimumGroupSize = 3;
    // NaN marks a size not yet set. It carries through any arithmetic and fails every ordering
    // test, so a forgotten size does not pass as 0. Check it with std::isnan, since comparing NaN
    // with itself using == gives false.
    double _blockWidth = std::numeric_limits<double>::quiet_NaN();
    double _blockHeight = std::numeric_limits<double>::quiet_NaN();
    bool _gridMode = false;
    std::int32_t _minimumInitialGroups = 0;
    std::shared_ptr<IRefillLogic> _refillLogic;
    bool _frozenUndestroyable = false;
    bool _blockClicksOnDestroy = false;
    bool _blockClicksOnRefill = false;
    NodeList _nodes;
    std::vector<PathPtr> _paths;
    std::vector<AreaPtr> _areas;
    // Not owned: the engine must outlive its use through this record, or the pointer be cleared
    // first.
    IGameEngine* _engine = nullptr;
    NodeList _generators;
    std::shared_ptr<IUserActionController> _userActionController;
    std::shared_ptr<IBlockFactory> _blockFactory;
    engine::Value _generatorDropParameters = nullptr;
    engine::Value _dropParameters = nullptr;
    engine::Value _destroyParameters = nullptr;
    engine::Value _shuffleParameters = nullptr;
    std::shared_ptr<IMatchingRules> _matchingRules;
    std::shared_ptr<IAnimator> _animator;
    double _boardWidth = std::numeric_limits<double>::quiet_NaN();
    double _boardHeight = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<SoundProxy> _soundProxy;
    std::shared_ptr<AnimationController> _animationController;
    std::shared_ptr<Random> _randomGenerator;
    std::shared_ptr<MoveOrder> _moveOrder = std::make_shared<MoveOrder>();
    std::shared_ptr<BoardRevision> _boardRevision = std::make_shared<BoardRevision>();
    bool _forceCompleteAnimations = false;
    // The one flag that starts true, so a set-up that wants it off has to say so.
    bool _boardDrawn = true;
    GridHelper _gridHelper;
    bool _drainColor = false;
    bool _freeMoves = false;
    std::shared_ptr<AbilitiesController> _abilitesController;
};

}  // namespace vortalis
