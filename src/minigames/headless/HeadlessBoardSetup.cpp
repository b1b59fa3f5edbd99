#include "minigames/headless/HeadlessBoardSetup.h"

#include "minigames/headless/HeadlessInputController.h"

#include "minigames/data/GameData.h"
#include "minigames/match3/animations/Animation.h"
#include "minigames/match3/animations/AnimationController.h"
#include "minigames/match3/animations/AnimationFactory.h"
#include "minigames/match3/animations/AnimationID.h"
#include "minigames/match3/data/LevelParser.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/IUserActionController.h"
#include "minigames/match3/managers/logic/Match3LogicManager.h"
#include "minigames/match3/managers/logic/Match3RefillLogic.h"
#include "minigames/match3/managers/objects/BlockFactory.h"
#include "minigames/match3/matchingRules/VerticalAndHorizontalStrict.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "utils/Random.h"

namespace vortalis {

namespace {

// Shows a gem where its cell is; holds no layers.
class HeadlessDisplayManager : public IDisplayManager {
public:
    void addBlockToLayer(const BlockPtr&) override {}
    // Cell coordinates serve directly as the position, with no cell size applied: a gem with
    // coordinates (3, 2) is placed at (3, 2).
    void displayBlock(const BlockPtr& block) override {
        block->setPosition(block->coordinates().x, block->coordinates().y);
        block->setVisible(true);
    }
    void setTopLayer(const BlockPtr&) override {}
    void removeBlock(const BlockPtr&) override {}
    void disableDisplay() override {}
    void dimDisplay(double) override {}
    const std::shared_ptr<engine::DisplayObjectContainer>& layer() const override { return _layer; }
    const std::shared_ptr<engine::DisplayObjectContainer>& layerBottom() const override { return _layer; }
    const std::shared_ptr<engine::DisplayObjectContainer>& layerTop() const override { return _layer; }
    void setEngine(IGameEngine*) override {}
    void enableDisplay() override {}
    void undimDisplay() override {}
    void clean() override {}
    void init() override {}

private:
    // Never assigned, so all three layer getters return a null pointer, which a caller must test
    // before use.
    std::shared_ptr<engine::DisplayObjectContainer> _layer;
};

}  // namespace

// The settings are read from the engine once and kept as a plain pointer; neither they nor the
// engine are owned, so both must stay alive until the last step has run.
HeadlessBoardSetup::HeadlessBoardSetup(IGameEngine& engine, MinigameSettings&, ObserverFactory observers)
    : _engine(&engine), _settings(engine.engineSettings()), _observers(std::move(observers)) {}

HeadlessBoardSetup::~HeadlessBoardSetup() = default;

BoardSetupFactory HeadlessBoardSetup::factory(ObserverFactory observers) {
    // The capture is a copy, so the factory can be kept and called repeatedly after the argument
    // is gone, each set-up getting its own copy of the function.
    return [observers](IGameEngine& engine, MinigameSettings& settings) -> std::unique_ptr<IBoardSetup> {
        return std::make_unique<HeadlessBoardSetup>(engine, settings, observers);
    };
}

void HeadlessBoardSetup::registerBoardAnimations(AnimationController& controller) {
    AnimationFactory& prototypes = controller.animationFactory();
    prototypes.registerAnimation(AnimationID::INITIAL_DROP_ANIMATION,
                                 Animation::create(AnimationID::INITIAL_DROP_ANIMATION, 1, 0, "easeOut"));
    prototypes.registerAnimation(AnimationID::DROP_ANIMATION, Animation::create(AnimationID::DROP_ANIMATION, 0.18, 0, "easeAccel"));
    prototypes.registerAnimation(AnimationID::SHUFFLE_ANIMATION,
                                 Animation::create(AnimationID::SHUFFLE_ANIMATION, 1.5, 0, "linear"));
    prototypes.registerAnimation(AnimationID::SWAP_ANIMATION, Animation::create(AnimationID::SWAP_ANIMATION, 0.2, 0, "easeInOut"));
}

void HeadlessBoardSetup::setupServices(const GameData& gameData) {
    setupAnimations();
    setupBlockFactory(gameData);
    setupLogicManager();
    setupRefillLogic();
    setupActionController();
    setupDisplayManager();
}

void HeadlessBoardSetup::setupAnimations() {
    auto controller = std::make_shared<AnimationController>(_settings, "leftToRight", "topToBottom");
    registerBoardAnimations(*controller);
    _settings->setAnimationController(controller);
}

void HeadlessBoardSetup::setupBlockFactory(const GameData& gameData) {
    // One generator serves both the settings and the gem factory, so their draws form a single
    // sequence: the same seed with the same order of draws repeats the same results, and one extra
    // draw anywhere shifts those after it.
    auto random = std::make_shared<Random>(gameData.seed);
    _settings->setRandomGenerator(random);
    auto factory = std::make_shared<AtlasBlockFactory>();
    factory->setEngineSettings(_settings);
    factory->setRandomGenerator(random);
    for (const auto& type : gameData.blockList)
        if (type) factory->registerTypeByData(type);
    // Must follow the loop, so that the table covers every registered type; null entries of the
    // list are skipped there.
    factory->normalizeProbTable();
    factory->checkDrawnMatchTypes(gameData.currentLevelName);
    _settings->setBlockFactory(factory);
}

void HeadlessBoardSetup::setupLogicManager() {
    _settings->setLogicManager(std::make_shared<Match3LogicManager>());
    // As the game's set-up: the rule of a level that names none.
    _settings->setMatchingRules(std::make_shared<VerticalAndHorizontalStrict>());
}

void HeadlessBoardSetup::setupRefillLogic() { _settings->setRefillLogic(std::make_shared<Match3RefillLogic>()); }

void HeadlessBoardSetup::setupActionController() {
    _settings->setUserActionController(std::make_shared<HeadlessInputController>());
}

void HeadlessBoardSetup::setupDisplayManager() { _settings->setDisplayManager(std::make_shared<HeadlessDisplayManager>()); }

void HeadlessBoardSetup::setupDisplay(engine::DisplayObjectContainer*) {}

void HeadlessBoardSetup::createLevel(IGameEngine& engine, GameData& gameData) {
    // GameData::clean leaves this pointer null, and the parser takes the settings by reference, so
    // an object has to exist before the call below.
    if (!gameData.minigameSettings) gameData.minigameSettings = std::make_shared<MinigameSettings>();
    // No playability check here, unlike the game's set-up: tests draw boards of two by two
    // cells to put one action on; LevelTrial asks for the check itself.
    LevelParser(gameData.currentLevelName).createLevel(gameData.currentLevel.get(), engine, *gameData.minigameSettings);
}

DestroyedGroupObserverList HeadlessBoardSetup::setupDestroyObservers(MinigameManager* minigame) {
    // Calling an empty std::function throws std::bad_function_call, so without a function, or
    // after clean, the result is an empty list.
    return _observers ? _observers(minigame) : DestroyedGroupObserverList{};
}

void HeadlessBoardSetup::setupEngineObservers(MinigameManager*) {}

void HeadlessBoardSetup::initalizeBlockPool() {
    // Does nothing until setupBlockFactory has put a factory in the settings.
    if (_settings->blockFactory()) _settings->blockFactory()->initializeBlockPool();
}

void HeadlessBoardSetup::addBlocksToLayer() {}

void HeadlessBoardSetup::setupAbilitiesController(const std::shared_ptr<AbilitiesController>& controller) {
    _settings->setAbilitesController(controller);
}

// Lets go of the pointers and of whatever the observer function captured; the services stay in the
// engine's settings. The set-up steps use _settings untested, so none of them may run afterwards.
void HeadlessBoardSetup::clean() {
    _engine = nullptr;
    _settings = nullptr;
    _observers = nullptr;
}

}  // namespace vortalis
