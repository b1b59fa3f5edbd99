#pragma once

#include <functional>
#include <memory>

#include "minigames/interfaces/IBoardSetup.h"

namespace vortalis {

class AnimationController;
class AtlasBlockFactory;
class IEngineSettings;
class Random;

// The board set-up of a battle without a window (the headless runner, the battle tests): the
// real logic manager, refill logic, animation controller and gem factory, wired in the board
// set-up's order, with input and display stand-ins that show nothing. The destroyed-group
// observers come from the function given (none without one): the gem observers of the game
// plug in there.
class HeadlessBoardSetup : public IBoardSetup {
public:
    using ObserverFactory = std::function<DestroyedGroupObserverList(MinigameManager* minigame)>;

    HeadlessBoardSetup(IGameEngine& engine, MinigameSettings& settings, ObserverFactory observers = {});
    ~HeadlessBoardSetup() override;

    // A factory of set-ups for MinigameManager::Services.
    static BoardSetupFactory factory(ObserverFactory observers = {});

    // The board set-up's steps up to the engine's own init, in their order: animations, gem
    // factory (seeded from the data), logic manager, refill logic, input and display.
    void setupServices(const GameData& gameData);

    void setupAnimations() override;
    void setupBlockFactory(const GameData& gameData) override;
    void setupLogicManager() override;
    void setupRefillLogic() override;
    void setupActionController() override;
    void setupDisplayManager() override;
    void setupDisplay(engine::DisplayObjectContainer* container) override;
    void createLevel(IGameEngine& engine, GameData& gameData) override;
    DestroyedGroupObserverList setupDestroyObservers(MinigameManager* minigame) override;
    void setupEngineObservers(MinigameManager* minigame) override;
    void initalizeBlockPool() override;
    void addBlocksToLayer() override;
    void setupAbilitiesController(const std::shared_ptr<AbilitiesController>& controller) override;
    void clean() override;

    // The timings of the four board animations: the initial drop 1 s, a drop step 0.18 s, the
    // shuffle 1.5 s, a swap 0.2 s.
    static void registerBoardAnimations(AnimationController& controller);

private:
    IGameEngine* _engine;
    IEngineSettings* _settings;
    ObserverFactory _observers;
};

}  // namespace vortalis
