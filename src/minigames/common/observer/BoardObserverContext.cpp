/*
 * Gives the board observers null-tolerant access to the engine, sounds and effects, plus the
 * shared rules on which cells a blast takes and how late each gem goes. The instance calls go
 * through two borrowed pointers that clean() nulls, while the static helpers keep no state and
 * work the same before and after it.
 */
#include "minigames/common/observer/BoardObserverContext.h"

#include <algorithm>
#include <cmath>

#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

namespace {
constexpr double DELAY_PER_PIXEL = 0.0013;
}

BoardObserverContext::BoardObserverContext(MinigameManager* minigame, IGameEngine* engine)
    : _minigame(minigame), _engine(engine) {}

// An engine given directly wins over the board instance's. Null remains possible, so callers test
// the result.
IGameEngine* BoardObserverContext::engine() const {
    if (_engine) return _engine;
    return _minigame ? _minigame->engine() : nullptr;
}

void BoardObserverContext::playSound(std::string_view key, const engine::Value& data) const {
    if (!_minigame) return;
    if (SoundProxy* sounds = _minigame->soundProxy()) sounds->playSound(key, data);
}

IEffectsController* BoardObserverContext::effects() const {
    return _minigame ? _minigame->effectsController() : nullptr;
}

void BoardObserverContext::clean() {
    _minigame = nullptr;
    _engine = nullptr;
}

bool BoardObserverContext::usable(const Node* cell) {
    return cell && !cell->locked() && cell->block() && cell->block()->destroyable();
}

// Makes a blast spread outwards: offsets of 300 and 400 pixels give a distance of 500, so a centre
// delay of 0.2 becomes 0.2 + 0.65 = 0.85 s.
double BoardObserverContext::blastDelay(const IBlock& centre, const Node& cell) {
    const Node* from = centre.parentNode();
    // Without a cell there is no distance to measure, and the gem goes together with the centre.
    if (!from) return centre.destroyDelay();
    const double dx = cell.position().x - from->position().x;
    const double dy = cell.position().y - from->position().y;
    return centre.destroyDelay() + DELAY_PER_PIXEL * std::sqrt(dx * dx + dy * dy);
}

std::optional<std::string> BoardObserverContext::swapAction(const IBlock& gem) {
    if (!gem.hasProperty(BlockProperties::SWAP_ACTION)) return std::nullopt;
    const engine::Value value = gem.getPropertyParam(BlockProperties::SWAP_ACTION);
    if (!value.isString()) return std::nullopt;
    return value.string();
}

bool BoardObserverContext::swapActionIs(const IBlock& gem, std::string_view kind) {
    const auto action = swapAction(gem);
    return action && *action == kind;
}

// Compares the pointers, so two gems of equal type still count as different.
bool BoardObserverContext::contains(const BlockList& gems, const BlockPtr& gem) {
    return std::find(gems.begin(), gems.end(), gem) != gems.end();
}

bool BoardObserverContext::contains(const GroupList& groups, const BlockPtr& gem) {
    return std::any_of(groups.begin(), groups.end(), [&](const BlockList& group) { return contains(group, gem); });
}

}  // namespace vortalis
