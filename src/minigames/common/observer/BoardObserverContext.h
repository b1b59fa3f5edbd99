#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class IEffectsController;
class IGameEngine;
class MinigameManager;
class Node;

// What the board's destroy and swap observers reach of the battle: the engine (through the
// board instance, or given directly where a board runs without one), the battle's sounds and
// its effects.
// Kept by value in each observer; clean() drops both references.
class BoardObserverContext {
public:
    BoardObserverContext(MinigameManager* minigame, IGameEngine* engine);

    IGameEngine* engine() const;
    MinigameManager* minigame() const { return _minigame; }
    void playSound(std::string_view key, const engine::Value& data = engine::Value()) const;
    // The battle's effects; nullptr for a board that runs without a board instance.
    IEffectsController* effects() const;
    void clean();

    // A cell that a blast may take: not locked and holding a destroyable gem.
    static bool usable(const Node* cell);
    // A blast's delay: the centre's destroy delay plus 0.0013 s for every pixel between the cells.
    static double blastDelay(const IBlock& centre, const Node& cell);
    // The gem's "SWAP_ACTION" text; nullopt without one or when it is not a text.
    static std::optional<std::string> swapAction(const IBlock& gem);
    static bool swapActionIs(const IBlock& gem, std::string_view kind);
    // Whether the gem already stands in one of the groups.
    static bool contains(const GroupList& groups, const BlockPtr& gem);
    static bool contains(const BlockList& gems, const BlockPtr& gem);

private:
    MinigameManager* _minigame;
    IGameEngine* _engine;
};

}  // namespace vortalis
