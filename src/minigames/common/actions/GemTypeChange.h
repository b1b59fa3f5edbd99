#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace engine {
class ParticleSystem;
}

namespace vortalis {

class EndOfTurnHold;
class MinigameManager;

// The staggered change and the destroy-all shared by the two type-changing actions
// (ChangeRandomBlocks, ChangeAllBocksByType).
namespace GemTypeChange {

// Seconds between two changes of an animated sweep.
inline constexpr double STEP = 0.1;
inline constexpr int CAPACITY_PER_GEM = 50;
inline constexpr int PARTICLES_PER_GEM = 25;

// One run of a change: its hold, its burst emitter and its pending changes. Owned by the
// pending calls and by the finishing call, so a run whose action has gone still completes.
struct Sweep {
    std::weak_ptr<MinigameManager> minigame;
    std::shared_ptr<EndOfTurnHold> hold;
    std::shared_ptr<engine::ParticleSystem> emitter;
    std::vector<engine::DelayedCallHandle> calls;
    bool cancelled = false;

    // Stops every pending call (the battle is being torn down; the hold goes with it).
    void cancel();
};

// By x + y of the board coordinates, smaller first; equal sums keep their list order, so both
// devices agree.
void sortByPosition(BlockList& gems);

// Locks the cell of every gem at once, then changes the gems in sorted order: now, or with
// withAnim one every STEP seconds from STEP on. Returns the delay of the last change (0 without
// animation or without gems). The emitter of the sweep is built here.
double start(const std::shared_ptr<Sweep>& sweep, MinigameManager& minigame, BlockList gems, const std::string& typeId,
             bool withAnim);

// One change: burst at the gem, the "Power" carry-over, the gem replacement. A gem that has left
// its cell meanwhile is skipped; a gem whose type cannot be built keeps its cell, unlocked.
void changeBlock(MinigameManager& minigame, const BlockPtr& gem, engine::ParticleSystem* emitter,
                 const std::string& typeId);

// With destroy "all": one destroy request of every free gem whose match type is the target.
void destroyAll(MinigameManager& minigame, std::string_view destroy, std::string_view target);

// Retires the emitter and gives the hold back.
void finish(Sweep& sweep);

enum class Settle { PropagateAndRefill, ValidateBoard };

// The live runs of one action, kept so that its clean can stop them.
class Sweeps {
public:
    void add(const std::shared_ptr<Sweep>& sweep);
    void cancelAll();

private:
    std::vector<std::weak_ptr<Sweep>> _sweeps;
};

// A whole change run: takes the end-of-turn lock (also with no gem), starts the sweep of the
// gems to "block-" + target, and when the last change is made (at once without withAnim) runs
// the destroy-all, settles the board and releases the lock.
std::shared_ptr<Sweep> run(MinigameManager& minigame, BlockList gems, const std::string& target, bool withAnim,
                           const std::string& destroy, Settle settle);

}  // namespace GemTypeChange
}  // namespace vortalis
