/*
 * Finds the gems that carry both STAGNATE and HEAL, picks matching neighbours for each and
 * announces the result as an event. The gems are not changed here: the picks travel in the event,
 * grouped by the source gem they were found next to. When nothing was picked, a different event
 * with probability 1 goes out instead.
 */
#include "minigames/common/actions/SpreadGem.h"

#include "events/CustomEventDispatcher.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/GemMarks.h"
#include "minigames/common/actions/StagnateGems.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

SpreadGem::SpreadGem(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

void SpreadGem::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    const std::int32_t quantity = ActionSupport::readInt(data, _params, ActionSupport::QUANTITY, 0);
    const std::string spreadOnType = ActionSupport::readText(data, _params, "spreadOnType", "");
    // A different property ends the action before either event is sent.
    if (ActionSupport::readText(data, _params, "property", "") != PROPERTY_STAGNATE) return;

    const NodeList sources = GemMarks::cellsWhere(_minigame, [](const Node&, IBlock& gem) {
        return gem.hasProperty(BlockProperties::STAGNATE) && gem.hasProperty(BlockProperties::HEAL);
    });
    // Shared by all sources, so that a gem next to two of them is listed once.
    BlockList taken;
    engine::Value spreadObjects = engine::Value::array();
    for (const NodePtr& source : sources) {
        // Counts per source. With quantity 2 and matching neighbours A, B and C, of which A is
        // already taken, A and B use up the share and just B is added.
        std::int32_t counter = 0;
        engine::Value neighbours = engine::Value::array();
        for (Node* cell : source->neighbours()) {
            if (!cell || !cell->block()) continue;
            const BlockPtr& gem = cell->block();
            if (gem->type() != spreadOnType || counter >= quantity) continue;
            // A gem an earlier source took still uses up this source's share.
            ++counter;
            if (GemMarks::contains(taken, gem)) continue;
            taken.push_back(gem);
            neighbours.push(engine::Value::native(gem));
        }
        // A source that won no gem is left out of the event.
        if (neighbours.size() > 0)
            spreadObjects.push(engine::Value::object(
                {{"mainGem", engine::Value::native(source->block())}, {"neighbours", neighbours}}));
    }
    if (!taken.empty())
        CustomEventDispatcher::instance().dispatchEventWith(StagnateGems::SPREAD_EVENT, false,
                                                            engine::Value::object({{"spreadObjects", spreadObjects}}));
    else
        CustomEventDispatcher::instance().dispatchEventWith(StagnateGems::CHANGE_STAGNATION_PROGABILITY, false,
                                                            engine::Value::object({{"probability", engine::Value(1)}}));
}

void SpreadGem::clean() {
    _minigame = nullptr;
    _params = engine::Value();
    _callback = nullptr;
}

}  // namespace vortalis
