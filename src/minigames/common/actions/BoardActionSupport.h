#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class IEngineSettings;
class MinigameManager;
class Player;
class Random;

// What every board-changing action shares: the one way to ask the engine to destroy gems, the
// one way to turn a gem into another type, the seeded picks of distinct candidates, the engine
// locks a run holds, and the naming rules of gem types and affinities. Both devices of a PvP
// battle replay the same actions, so anything here that touches the board draws only from the
// board's shared generator, in a fixed order.
namespace BoardActionSupport {

// The board's settings record, or nullptr when the board instance has no engine (any more).
IEngineSettings* settingsOf(MinigameManager& minigame);

// The cells of nodesList, in its current order, that are not locked and hold a destroyable gem:
// the candidates most actions start from.
NodeList freeCells(MinigameManager& minigame);

// Sends "blocksToDestroy" on the engine's dispatcher with one group per gem, in the given order.
// A gem listed twice (or a null entry) is sent once: the engine would otherwise take two armour
// levels or count two destructions for one gem. An empty list sends nothing unless
// sendWhenEmpty. Destroy delays are the caller's to set before.
void requestDestroy(MinigameManager& minigame, const std::vector<BlockPtr>& gems, bool sendWhenEmpty = false);

// True when the board's gem factory can build a gem of that full type id ("block-..."). Callers
// check before taking any lock, so a bad type in the game data leaves the board untouched.
bool knownGemType(MinigameManager& minigame, std::string_view typeId);

// The replacement of one gem by a new one of typeId: engine.replaceBlock (which takes the old
// gem out of blockList), then the old gem is pool-cleaned, handed back to the factory and taken
// off the display.
// nullptr (and nothing changed) for an unknown type id, a null gem or a gem without a cell.
BlockPtr replaceGem(MinigameManager& minigame, const BlockPtr& oldGem, std::string_view typeId);

// The replacement's clean-up of the old gem, for a gem that leaves the board with or without a
// successor: out of blockList, pool-cleaned, handed back to the factory and taken off the
// display. Its cell is the caller's business. A null gem is ignored.
void retireReplacedGem(IEngineSettings& settings, const BlockPtr& oldGem);

// The four ways of picking distinct candidates (indices min..max, in the order found):
// - Plain: nextMinMax(min, max) until `quantity` distinct values are found. nextMinMax never
//   yields max, so asking for more values than it can give (max - min, or 1 when equal) takes
//   min..max without drawing instead of drawing for ever.
// - IndexFallback: quantity - max == 1 (every candidate wanted) gives 0..quantity-1 without a
//   draw; otherwise Plain.
// - RangeFallback: max < quantity gives min..max without a draw; otherwise Plain.
// - Permutation: `quantity` draws of random() over a shrinking pool 0..quantity-1; min and max
//   play no part.
enum class RandomChoice { Plain, IndexFallback, RangeFallback, Permutation };

// Every draw comes from `random`; a quantity of 0 draws nothing.
std::vector<int> randomWithoutRepetition(Random& random, RandomChoice variant, int min, int max, int quantity);

// One "on" of the engine's matching lock (and refill lock, unless asked for matching alone),
// taken at construction; release() gives back exactly what was taken, once. Like the end-of-turn
// hold it keeps the engine weakly: a release after the board is gone does nothing, and the
// destructor does not release (a run cleaned at the end of a battle just ends).
class EngineLocks {
public:
    enum class Kind { MatchingAndRefill, MatchingOnly };

    static std::shared_ptr<EngineLocks> take(MinigameManager& minigame, Kind kind = Kind::MatchingAndRefill);

    void release();
    bool held() const { return _held; }

private:
    struct Private {};

public:
    EngineLocks(Private, MinigameManager& minigame, Kind kind);

private:
    std::weak_ptr<MinigameManager> _minigame;
    Kind _kind;
    bool _held = false;
};

// ---- Gem type names ------------------------------------------------------------------------

// "block-" followed by the match type.
std::string typeIdOf(std::string_view matchType);
// The type id of a replacement by match type: "block-" + target, with "Power" appended when the
// old gem's type id contains "Power" and the target does not (ChangeRandomBlocks,
// ChangeAllBocksByType).
std::string replacementTypeId(const BlockPtr& oldGem, std::string_view targetMatchType);
// The delayed change's rule: a target type id containing "power" or "Power" becomes the old
// gem's own power gem ("block-" + old type + "Power"); any other stays as given.
std::string delayedChangeTypeId(const BlockPtr& oldGem, std::string_view targetTypeId);

// ---- Affinity ------------------------------------------------------------------------------

// A player's affinity type at index 0 or 1; empty when the player is missing or has fewer.
std::string affinityType(const std::shared_ptr<Player>& player, int index);

struct TypeChange {
    std::string source;
    std::string target;
};

// The resolution of "affinity" (the owner's) and "enemyAffinity" (the opponent's) in a pair of
// source and target match types:
// - source "enemyAffinity" with target "affinity": the target is the owner's type 0, the source
//   the opponent's type 0 when it differs from the owner's type 0, else the opponent's type 1;
// - otherwise the target "affinity" becomes the owner's type 1 when the source equals the
//   owner's type 0, else the owner's type 0; the source "enemyAffinity" becomes the opponent's
//   type 1 when the target as read equals the opponent's type 0, else the opponent's type 0.
// Other values pass unchanged.
TypeChange resolveAffinity(std::string_view typeFrom, std::string_view typeTo, const std::shared_ptr<Player>& owner,
                           const std::shared_ptr<Player>& opponent);

}  // namespace BoardActionSupport

}  // namespace vortalis
