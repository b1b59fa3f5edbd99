#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/interfaces/IBoardSetup.h"

namespace vortalis {

class IEngineSettings;

// Wires one board for one battle with the real display: the engine's components, the board
// animations, the gem factory on the battle's seeded generator, the board layers with their
// clip, the level with its board cover, and the observers that turn destroyed gems into effects.
// MinigameManager runs its steps in the IBoardSetup order and then cleans it.
class SetupCommands : public IBoardSetup {
public:
    static constexpr std::string_view COVER_BROKEN_WARNING = "Board cover data broken, skipping. ";

    // Where the local player's moves come from: touches on the gems, or (a battle without a
    // window: the battle runner, the server's replays) swap requests alone, so that no gem
    // carries a touch listener.
    enum class Input { Touches, SwapRequestsOnly };

    SetupCommands(IGameEngine& engine, MinigameSettings& settings, Input input = Input::Touches);
    ~SetupCommands() override;

    // A factory of set-ups for MinigameManager::Services::boardSetup.
    static BoardSetupFactory factory(Input input = Input::Touches);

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

    // Applies a board cover (entries [x, y, w, h, v]) to the record's cells: numbers add armour,
    // texts set the cover gem type (the last one wins); holes are never covered. Entries of
    // another length are logged and skipped. Cover images come from the "battleScene" group.
    static void applyBoardCover(IEngineSettings& settings, const engine::Value& cover, int cellWidth, int cellHeight,
                                bool withGraphics = true);

private:
    struct LevelSkill {
        std::string typeId;
        std::string name;
        engine::Value outcome;
    };
    static std::vector<LevelSkill> levelSkills(const GameData* gameData, std::string_view useType);

    IGameEngine* _engine;
    IEngineSettings* _settings;
    MinigameSettings* _boardSettings;
    Input _input;
};

}  // namespace vortalis
