/*
 * Widens a destruction by the blasts of the gems in it. concatExtraBlocks works in passes: a gem
 * whose DESTROY_ACTION names a known kind goes to radiusBlast or lineBlast, and the gems these
 * catch form the next pass, until one catches nothing. Both blasts give caught gems a destroy
 * delay built on the centre's, so delays add up along a chain. They also play the sounds, add the
 * effects and dispatch the explosion event, but leave the destruction itself to the caller.
 */
#include "minigames/common/observer/EngineDestroyMore.h"

#include <array>
#include <limits>
#include <numbers>
#include <string>

#include "minigames/SoundProxy.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

namespace {

const ILogicManager* logicOf(IGameEngine* engine) {
    if (!engine || !engine->engineSettings()) return nullptr;
    return engine->engineSettings()->logicManager().get();
}

// parentNode() gives a bare pointer while the logic manager takes a shared one. This works only
// for a cell that a shared pointer already owns.
NodePtr cellPtr(Node* cell) { return cell ? cell->shared_from_this() : NodePtr(); }

// Tells the presentation that the gem explodes: its kind, the picture's turn (a quarter for a
// column), where it is and when it goes. Nothing of the battle listens.
void announceExplosion(IGameEngine* engine, const IBlock& gem, bool column) {
    // Without a dispatcher the event is dropped and the destruction goes on unchanged.
    if (!engine || !engine->eventDispatcher()) return;
    const engine::Value action = gem.getPropertyParam(BlockProperties::DESTROY_ACTION);
    const engine::Point at = gem.globalCoordinates();
    Match3LogicEvent event(Match3LogicEvent::EXPLOSION_ANIM);
    event.addParameter("type", action.isString() ? action.string() : std::string());
    event.addParameter("rotation", column ? std::numbers::pi / 2 : 0.0);
    event.addParameter("globalPosition", engine::Value::object({{"x", at.x}, {"y", at.y}}));
    event.addParameter("delay", gem.destroyDelay());
    engine->eventDispatcher()->dispatchEvent(event);
}

}  // namespace

EngineDestroyMore::EngineDestroyMore(MinigameManager* minigame, IGameEngine* engine) : _context(minigame, engine) {}

GroupList EngineDestroyMore::concatExtraBlocks(GroupList blocks, bool) {
    // The gems already in the destruction, originals first. The blasts skip what it holds, which
    // keeps a gem from being added twice and, as the board is finite, ends the loop.
    BlockList all;
    for (const auto& group : blocks) all.insert(all.end(), group.begin(), group.end());
    GroupList pending = blocks;
    while (!pending.empty()) {
        BlockList found;
        for (const auto& group : pending) {
            for (const auto& gem : group) {
                if (!gem || !gem->hasProperty(BlockProperties::DESTROY_ACTION)) continue;
                const engine::Value action = gem->getPropertyParam(BlockProperties::DESTROY_ACTION);
                const std::string kind = action.isString() ? action.string() : std::string();
                BlockList caught;
                if (kind == "amplifier") caught = radiusBlast(gem, 3, all);
                else if (kind == "bomb") caught = radiusBlast(gem, 2, all);
                else if (kind == "powerBlock") caught = lineBlast(gem, group, all);
                // Recorded at once, so a later gem of the same pass cannot catch them again. They
                // go to found and not to pending, which is still being walked.
                for (const auto& extra : caught) {
                    found.push_back(extra);
                    all.push_back(extra);
                }
            }
        }
        pending.clear();
        // Each caught gem becomes a group of its own, so a caught power gem reaches lineBlast with
        // a group of one and skips the neighbour test there.
        for (const auto& extra : found) {
            pending.push_back({extra});
            blocks.push_back({extra});
        }
    }
    return blocks;
}

BlockList EngineDestroyMore::radiusBlast(const BlockPtr& centre, int rings, const BlockList& all) {
    BlockList result;
    const ILogicManager* logic = logicOf(_context.engine());
    // Stops before any sound or effect when the centre has no cell to measure from.
    if (!logic || !centre->parentNode()) return result;
    const NodeList cells = logic->getRadius(cellPtr(centre->parentNode()), rings);
    _context.playSound(SoundProxy::BOMB_EXPLODE);
    for (const auto& cell : cells) {
        if (!BoardObserverContext::usable(cell.get())) continue;
        const BlockPtr& gem = cell->block();
        if (gem == centre || BoardObserverContext::contains(result, gem) || BoardObserverContext::contains(all, gem))
            continue;
        // The next pass reads this as the centre's delay: a bomb caught at 0.1 s hits a gem 100
        // pixels further on at 0.1 + 0.13 = 0.23 s.
        gem->setDestroyDelay(BoardObserverContext::blastDelay(*centre, *cell));
        result.push_back(gem);
    }
    if (IEffectsController* effects = _context.effects()) {
        const engine::Point at = centre->globalCoordinates();
        effects->addDestroyCircleEffect(at, rings, centre->destroyDelay());
        effects->addWarpCircleEffect(at, rings, 1, centre->destroyDelay());
    }
    announceExplosion(_context.engine(), *centre, false);
    return result;
}

BlockList EngineDestroyMore::lineBlast(const BlockPtr& centre, const BlockList& group, const BlockList& all) {
    BlockList result;
    IGameEngine* engine = _context.engine();
    const ILogicManager* logic = logicOf(engine);
    Node* home = centre->parentNode();
    if (!logic || !home) return result;

    // The swap direction of the last moved gem decides first: a vertical swap clears the column.
    // In a larger group the first neighbour from the same group overrides it.
    bool vertical = false;
    if (const BlockPtr latest = engine->findLatesMoved(group)) vertical = latest->swapDirection().y != 0;
    if (group.size() > 1) {
        for (Node* neighbour : home->neighbours()) {
            if (neighbour && neighbour->block() && BoardObserverContext::contains(group, neighbour->block())) {
                // A neighbour beside the centre means a horizontal match: the column goes.
                vertical = neighbour->position().x != home->position().x;
                break;
            }
        }
    }
    _context.playSound(SoundProxy::POWER_GEM_EXPLODE);
    const NodePtr start = cellPtr(home);
    NodeList cells = logic->getDirection(start, vertical ? engine::Point{0, 1} : engine::Point{1, 0});
    const NodeList other = logic->getDirection(start, vertical ? engine::Point{0, -1} : engine::Point{-1, 0});
    // The two halves of the line are joined as they come; the checks against result and all below
    // drop repeated gems.
    cells.insert(cells.end(), other.begin(), other.end());
    if (IEffectsController* effects = _context.effects()) {
        const engine::Point at = centre->globalCoordinates();
        const double delay = centre->destroyDelay();
        for (engine::Point direction : vertical ? std::array{engine::Point{0, 1}, engine::Point{0, -1}}
                                                : std::array{engine::Point{1, 0}, engine::Point{-1, 0}})
            effects->addDestroyLineEffect(at, direction, std::numeric_limits<double>::quiet_NaN(), delay);
        // The warp pushes across the cleared line: sideways from a column, up and down from a row.
        effects->addWarpLineEffect(at, !vertical, 1, delay);
    }
    announceExplosion(engine, *centre, vertical);
    _context.playSound(SoundProxy::ROW_DESTROY);
    for (const auto& cell : cells) {
        if (!BoardObserverContext::usable(cell.get())) continue;
        const BlockPtr& gem = cell->block();
        if (BoardObserverContext::contains(result, gem) || BoardObserverContext::contains(all, gem)) continue;
        gem->setDestroyDelay(BoardObserverContext::blastDelay(*centre, *cell));
        // Points across the cleared line. If findLatesMoved returns this gem for its own group, a
        // power gem caught in a column has y 0 and clears its row next.
        gem->setSwapDirection(vertical ? engine::Point{1, 0} : engine::Point{0, 1});
        result.push_back(gem);
    }
    return result;
}

void EngineDestroyMore::clean() { _context.clean(); }

}  // namespace vortalis
