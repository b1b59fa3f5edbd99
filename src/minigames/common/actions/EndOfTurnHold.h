#pragma once

#include <memory>

namespace vortalis {

class AbilitiesController;
class MinigameManager;

// One hold of the registry's end-of-turn lock, taken by one run of an action whose effect lands
// later. Each run takes its own (never the action object), so overlapping runs each release
// exactly what they took.
//
// The registry is kept weakly: a release after the battle has gone does nothing. The destructor
// does not release either; a run dropped by a clean at the end of a battle just ends.
class EndOfTurnHold {
    struct ConstructionToken {
        explicit ConstructionToken() = default;
    };

public:
    // Takes the hold at once. Without a registry the hold is empty: held() is false and release
    // does nothing.
    static std::shared_ptr<EndOfTurnHold> take(MinigameManager& minigame);

    EndOfTurnHold(ConstructionToken, std::weak_ptr<AbilitiesController> registry, bool held);
    EndOfTurnHold(const EndOfTurnHold&) = delete;
    EndOfTurnHold& operator=(const EndOfTurnHold&) = delete;

    // Gives the hold back; only the first call does anything.
    void release();
    bool held() const { return _held; }

private:
    std::weak_ptr<AbilitiesController> _registry;
    bool _held;
};

}  // namespace vortalis
