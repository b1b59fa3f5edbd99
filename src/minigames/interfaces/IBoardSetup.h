#pragma once

#include <functional>
#include <memory>

#include "minigames/interfaces/IDestroyedGroupObserver.h"

namespace engine {
class DisplayObjectContainer;
}

namespace vortalis {

class AbilitiesController;
class IGameEngine;
class MinigameManager;
struct GameData;
struct MinigameSettings;

// The board set-up as the board instance runs it: it builds the engine's components into the
// engine's settings record, in the order the board instance calls the steps (see
// MinigameManager::init), and is cleaned right after. Made for one engine and one battle's
// board settings.
class IBoardSetup {
public:
    virtual ~IBoardSetup() = default;

    virtual void setupAnimations() = 0;
    // Registers the gem types and seeds the board's one seeded generator from gameData.seed.
    virtual void setupBlockFactory(const GameData& gameData) = 0;
    virtual void setupLogicManager() = 0;
    virtual void setupRefillLogic() = 0;
    virtual void setupActionController() = 0;
    virtual void setupDisplayManager() = 0;
    virtual void setupDisplay(engine::DisplayObjectContainer* container) = 0;
    virtual void createLevel(IGameEngine& engine, GameData& gameData) = 0;
    // The destroyed-group observers in the order the board instance calls them. They reach the
    // battle's services through the board instance when they run, never at creation.
    virtual DestroyedGroupObserverList setupDestroyObservers(MinigameManager* minigame) = 0;
    virtual void setupEngineObservers(MinigameManager* minigame) = 0;
    virtual void initalizeBlockPool() = 0;
    virtual void addBlocksToLayer() = 0;
    virtual void setupAbilitiesController(const std::shared_ptr<AbilitiesController>& controller) = 0;
    virtual void clean() = 0;
};

using BoardSetupFactory = std::function<std::unique_ptr<IBoardSetup>(IGameEngine& engine, MinigameSettings& settings)>;

}  // namespace vortalis
