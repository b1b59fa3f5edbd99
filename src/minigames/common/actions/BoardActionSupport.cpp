/*
 * Shared helpers for actions that change the board: choosing free cells, drawing distinct random
 * numbers, asking for gems to be destroyed, replacing gems, holding the engine's locks and working
 * out gem type names. The board helpers reach the engine through settingsOf and quietly do
 * nothing, or return an empty result, when the engine or its settings are absent. replaceGem joins
 * several of them: it checks the type, lets the engine swap the gem and then retires the old one.
 * The naming and affinity helpers only compute text and leave the board alone.
 */
#include "minigames/common/actions/BoardActionSupport.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "minigames/MinigameManager.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IBlockFactory.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/Match3VectorFilters.h"
#include "minigames/players/Player.h"
#include "utils/Random.h"

namespace vortalis::BoardActionSupport {

namespace {

constexpr std::string_view AFFINITY = "affinity";
constexpr std::string_view ENEMY_AFFINITY = "enemyAffinity";
constexpr std::string_view POWER = "Power";
constexpr std::string_view TYPE_PREFIX = "block-";

// Both ends are included, and the result is empty when to is below from.
std::vector<int> range(int from, int to) {
    std::vector<int> values;
    for (int value = from; value <= to; ++value) values.push_back(value);
    return values;
}

// How many distinct values nextMinMax(min, max) can give: max - min, one when they are equal.
long long reachable(int min, int max) {
    // Widened before subtracting, so that a very wide range cannot overflow int.
    return max == min ? 1 : static_cast<long long>(max) - min;
}

// Returns distinct numbers in the order drawn, not sorted. With min 0 and max 9 there are 9
// reachable values, so a quantity of 3 is drawn, while a quantity of 10 returns 0 to 9 in order
// without using the generator.
std::vector<int> plainChoice(Random& random, int min, int max, int quantity) {
    if (quantity <= 0 || max < min) return {};
    // Asking for more values than the draw can give would never end: every one is taken
    // instead, without drawing.
    if (quantity > reachable(min, max)) return range(min, max);
    std::vector<int> found;
    // Repeated values are thrown away, so the number of draws varies. The loop can finish because
    // quantity is at most the number of reachable values.
    while (static_cast<int>(found.size()) < quantity) {
        const int value = random.nextMinMax(min, max);
        if (std::find(found.begin(), found.end(), value) == found.end()) found.push_back(value);
    }
    return found;
}

std::vector<int> permutation(Random& random, int quantity) {
    std::vector<int> pool = range(0, quantity - 1);
    std::vector<int> result;
    result.reserve(pool.size());
    for (int step = 0; step < quantity; ++step) {
        auto position = static_cast<std::size_t>(random.random() * static_cast<double>(pool.size()));
        // A full draw (1.0) is the generator's rare top value; it takes the last element.
        position = std::min(position, pool.size() - 1);
        result.push_back(pool[position]);
        // Erasing keeps the rest in ascending order; swapping in the last element instead would
        // give a different result for the same draws.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(position));
    }
    return result;
}

}  // namespace

IEngineSettings* settingsOf(MinigameManager& minigame) {
    IGameEngine* engine = minigame.engine();
    return engine ? engine->engineSettings() : nullptr;
}

NodeList freeCells(MinigameManager& minigame) {
    NodeList cells;
    IEngineSettings* settings = settingsOf(minigame);
    if (!settings) return cells;
    for (const NodePtr& node : settings->nodesList()) {
        if (Match3VectorFilters::nodeIsNotLockedFilter(node) && Match3VectorFilters::nodeHasDestroyableBlockFilter(node))
            cells.push_back(node);
    }
    return cells;
}

// Sends each gem as a group of its own, leaving out nulls and repeats: A, null, B, A becomes {A}
// and {B}. With sendWhenEmpty the event goes out even if no gem is left.
void requestDestroy(MinigameManager& minigame, const std::vector<BlockPtr>& gems, bool sendWhenEmpty) {
    IGameEngine* engine = minigame.engine();
    if (!engine || !engine->eventDispatcher()) return;

    auto groups = std::make_shared<GroupList>();
    std::unordered_set<const IBlock*> taken;
    for (const BlockPtr& gem : gems) {
        if (gem && taken.insert(gem.get()).second) groups->push_back({gem});
    }
    if (groups->empty() && !sendWhenEmpty) return;

    Match3LogicEvent request(Match3LogicEvent::BLOCKS_TO_DESTROY);
    request.addParameter(ParameterNames::BLOCKS_TO_DESTROY, groups);
    engine->eventDispatcher()->dispatchEvent(request);
}

bool knownGemType(MinigameManager& minigame, std::string_view typeId) {
    IEngineSettings* settings = settingsOf(minigame);
    if (!settings || !settings->blockFactory() || typeId.empty()) return false;
    const std::vector<std::string> types = settings->blockFactory()->registeredTypes();
    return std::find(types.begin(), types.end(), typeId) != types.end();
}

// Returns the new gem, or null when nothing was replaced. The checks all come before the swap, so
// a refused call leaves the old gem in place.
BlockPtr replaceGem(MinigameManager& minigame, const BlockPtr& oldGem, std::string_view typeId) {
    IGameEngine* engine = minigame.engine();
    IEngineSettings* settings = settingsOf(minigame);
    // A gem that has left its cell is gone from the board already; a new gem for it would sit
    // in blockList without a cell.
    if (!engine || !settings || !oldGem || !oldGem->parentNode() || !knownGemType(minigame, typeId)) return nullptr;

    BlockPtr fresh = engine->replaceBlock(oldGem, std::string(typeId));
    if (!fresh) return nullptr;
    retireReplacedGem(*settings, oldGem);
    return fresh;
}

// Takes a replaced gem out of the logic list, the pool's use and the display, skipping any manager
// that is absent. Pass a pointer held outside blockList: a reference to an element of that list
// would change during the erase.
void retireReplacedGem(IEngineSettings& settings, const BlockPtr& oldGem) {
    if (!oldGem) return;
    if (const auto& logic = settings.logicManager()) {
        BlockList& gems = logic->blockList();
        gems.erase(std::remove(gems.begin(), gems.end(), oldGem), gems.end());
    }
    oldGem->poolClean();
    if (const auto& factory = settings.blockFactory()) factory->returnBlockToPool(oldGem);
    if (const auto& display = settings.displayManager()) display->removeBlock(oldGem);
}

std::vector<int> randomWithoutRepetition(Random& random, RandomChoice variant, int min, int max, int quantity) {
    switch (variant) {
        case RandomChoice::Plain:
            return plainChoice(random, min, max, quantity);
        // With max 4 and quantity 5 this returns 0 to 4 without a draw; min plays no part in that
        // case.
        case RandomChoice::IndexFallback:
            // The caller wants every candidate.
            if (quantity - max == 1) return range(0, quantity - 1);
            return plainChoice(random, min, max, quantity);
        case RandomChoice::RangeFallback:
            // With min 0 and max 4, a quantity of 5 returns the whole range undrawn, while a
            // quantity of 4 is drawn.
            if (max < quantity) return range(min, max);
            return plainChoice(random, min, max, quantity);
        // Ignores min and max: the result is 0 to quantity - 1 in random order.
        case RandomChoice::Permutation:
            return permutation(random, quantity);
    }
    return {};
}

// ---- EngineLocks ---------------------------------------------------------------------------

EngineLocks::EngineLocks(Private, MinigameManager& minigame, Kind kind)
    : _minigame(minigame.weak_from_this()), _kind(kind) {
    if (IEngineSettings* settings = settingsOf(minigame)) {
        settings->setLockMatching(true);
        if (_kind == Kind::MatchingAndRefill) settings->setLockRefill(true);
        // Set only when the locks were really taken, so release does not open locks this object
        // never closed.
        _held = true;
    }
}

std::shared_ptr<EngineLocks> EngineLocks::take(MinigameManager& minigame, Kind kind) {
    return std::make_shared<EngineLocks>(Private{}, minigame, kind);
}

void EngineLocks::release() {
    if (!_held) return;
    // A second release does nothing, so it cannot open a lock that someone else has set in the
    // meantime.
    _held = false;
    const std::shared_ptr<MinigameManager> minigame = _minigame.lock();
    if (!minigame) return;
    if (IEngineSettings* settings = settingsOf(*minigame)) {
        settings->setLockMatching(false);
        if (_kind == Kind::MatchingAndRefill) settings->setLockRefill(false);
    }
}

// ---- Gem type names ------------------------------------------------------------------------

std::string typeIdOf(std::string_view matchType) {
    std::string id(TYPE_PREFIX);
    id += matchType;
    return id;
}

// Keeps a power gem a power gem when its type changes. From "block-redPower" to "blue" gives
// "block-bluePower", while a target of "bluePower" already has the ending and does not get it
// twice. An old gem without data counts as ordinary.
std::string replacementTypeId(const BlockPtr& oldGem, std::string_view targetMatchType) {
    std::string id = typeIdOf(targetMatchType);
    const bool oldIsPower = oldGem && oldGem->blockData() && oldGem->blockData()->typeId.find(POWER) != std::string::npos;
    if (oldIsPower && targetMatchType.find(POWER) == std::string_view::npos) id += POWER;
    return id;
}

// For a power target the old gem's own type decides the result: a "red" gem becomes
// "block-redPower" whatever type the target names. Any other target, or a missing gem, returns the
// target id unchanged.
std::string delayedChangeTypeId(const BlockPtr& oldGem, std::string_view targetTypeId) {
    const bool power = targetTypeId.find("power") != std::string_view::npos ||
                       targetTypeId.find(POWER) != std::string_view::npos;
    if (!power || !oldGem) return std::string(targetTypeId);
    std::string id = typeIdOf(oldGem->type());
    id += POWER;
    return id;
}

// ---- Affinity ------------------------------------------------------------------------------

std::string affinityType(const std::shared_ptr<Player>& player, int index) {
    // A missing player or an index outside the player's elements gives an empty string.
    if (!player || index < 0) return {};
    const std::vector<std::string>& types = player->elements();
    return static_cast<std::size_t>(index) < types.size() ? types[static_cast<std::size_t>(index)] : std::string();
}

// Turns the words "affinity" and "enemyAffinity" into actual gem types and passes other names
// through. Its choices try to keep source and target apart, so that the change has an effect.
TypeChange resolveAffinity(std::string_view typeFrom, std::string_view typeTo, const std::shared_ptr<Player>& owner,
                           const std::shared_ptr<Player>& opponent) {
    const std::string own0 = affinityType(owner, 0);
    const std::string own1 = affinityType(owner, 1);
    const std::string enemy0 = affinityType(opponent, 0);
    const std::string enemy1 = affinityType(opponent, 1);

    TypeChange change{std::string(typeFrom), std::string(typeTo)};
    // Both sides are relative here. With own types red and blue against red and green, the target
    // is red, and the source becomes green because the enemy's first type equals the target.
    if (typeFrom == ENEMY_AFFINITY && typeTo == AFFINITY) {
        change.target = own0;
        change.source = own0 != enemy0 ? enemy0 : enemy1;
        return change;
    }
    // Only one side can be relative from here on, so it is compared with the other side's given
    // name. From "red" to "affinity" with own types red and blue gives blue.
    if (typeTo == AFFINITY) change.target = typeFrom == own0 ? own1 : own0;
    if (typeFrom == ENEMY_AFFINITY) change.source = typeTo == enemy0 ? enemy1 : enemy0;
    return change;
}

}  // namespace vortalis::BoardActionSupport
