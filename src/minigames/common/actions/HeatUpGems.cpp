/*
 * Picks random destroyable gems in unlocked cells, rewrites their properties so that they sit on
 * the board as slag, and turns slag back into ordinary gems on removal. execute draws and marks
 * the gems and then lets the board refill; remove scans the board afresh by the slag property and
 * does not use the cell list execute saved. The slag property doubles as storage, since its
 * parameter carries a gem's earlier nearby-match mark from one to the other. After clean neither
 * touches the board.
 */
#include "minigames/common/actions/HeatUpGems.h"

#include <algorithm>

#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/GemMarks.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/objects/Node.h"
#include "utils/Random.h"

namespace vortalis {

namespace {
constexpr std::int32_t SPARE_DRAW_MAX = 10;
// Where a heated gem keeps the nearby-match mark it carried before (a hallucination, say), so
// that cooling gives that mark back instead of leaving it without its parameter.
constexpr std::string_view STORED_NEARBY_MARK = "nearbyMatch";
}  // namespace

HeatUpGems::HeatUpGems(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame), _typeTo(BoardActionSupport::typeIdOf(DEFAULT_TYPE_TO)) {}

void HeatUpGems::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    _quantity = ActionSupport::readInt(data, _params, ActionSupport::QUANTITY, 0);
    _typeTo = BoardActionSupport::typeIdOf(ActionSupport::readText(data, _params, "typeTo", DEFAULT_TYPE_TO));

    const NodeList candidates =
        GemMarks::cellsWhere(_minigame, [](const Node& cell, IBlock& gem) { return !cell.locked() && gem.destroyable(); });
    Random* random = ActionSupport::seededRandom(*_minigame);
    if (!random) return;
    const int count = static_cast<int>(candidates.size());
    std::vector<int> drawn;
    // The index range includes both ends, and the quantity is cut to what exists: 5 asked with 3
    // candidates draws 3 indices out of 0 to 2, and a negative quantity draws none.
    if (count > 0)
        drawn = BoardActionSupport::randomWithoutRepetition(*random, BoardActionSupport::RandomChoice::IndexFallback, 0,
                                                            count - 1, std::clamp(_quantity, 0, count));
    // The result is thrown away, but the draw still advances the seeded generator, with or without
    // candidates; dropping it would change every later draw from that generator.
    random->nextMinMax(0, SPARE_DRAW_MAX);

    _cells.clear();
    for (int index : drawn) {
        const NodePtr& cell = candidates[static_cast<std::size_t>(index)];
        _cells.push_back(cell);
        const BlockPtr gem = cell->block();
        if (!gem) continue;
        // Read before the heated mark is written below, which would otherwise overwrite this
        // parameter with "destroy".
        const engine::Value earlierMark = gem->hasProperty(BlockProperties::NEARBY_MATCH)
                                              ? gem->getPropertyParam(BlockProperties::NEARBY_MATCH)
                                              : engine::Value();
        gem->addProperty(BlockProperties::GHOST);
        gem->addProperty(BlockProperties::BLOCK_MOVEMENT);
        gem->addProperty(BlockProperties::SLAG);
        if (!earlierMark.isUndefined())
            gem->setPropertyParam(BlockProperties::SLAG,
                                  engine::Value::object({{std::string(STORED_NEARBY_MARK), earlierMark}}));
        // Since candidates must be destroyable, a gem that is already slag is not drawn by a
        // second execute, and its stored mark is not overwritten.
        gem->setDestroyable(false);
        gem->addProperty(BlockProperties::NEARBY_MATCH);
        gem->setPropertyParam(BlockProperties::NEARBY_MATCH, engine::Value(NEARBY_DESTROY));
        gem->addProperty(BlockProperties::MATCH_NONE);
        GemMarks::showFrame(gem, HEATED_FRAME);
    }

    // Runs after all the marks are set, so the refill works on a board that already holds the
    // slag.
    if (IEngineSettings* settings = GemMarks::settingsOf(_minigame))
        if (const auto& refill = settings->refillLogic()) refill->propagateAndRefill();
}

void HeatUpGems::remove(const Callback&, const engine::Value&, bool) {
    if (!_minigame) return;
    // Every slag gem of the board cools, whichever action heated it.
    const NodeList heated =
        GemMarks::cellsWhere(_minigame, [](const Node&, IBlock& gem) { return gem.hasProperty(BlockProperties::SLAG); });
    for (const NodePtr& cell : heated) {
        const BlockPtr gem = cell->block();
        gem->removeProperty(BlockProperties::GHOST);
        gem->removeProperty(BlockProperties::BLOCK_MOVEMENT);
        gem->setDestroyable(true);
        gem->removeProperty(BlockProperties::MATCH_NONE);
        // The parameter hangs on the slag property, so it has to be taken before that property
        // goes.
        const engine::Value stored = gem->getPropertyParam(BlockProperties::SLAG);
        gem->removeProperty(BlockProperties::SLAG);
        GemMarks::showFrame(gem, NORMAL_FRAME);
        gem->removeProperty(BlockProperties::NEARBY_MATCH);
        // If the property outlives one removal, the gem had it before it was heated; its parameter
        // still reads "destroy" then, so the stored one is put back.
        if (gem->hasProperty(BlockProperties::NEARBY_MATCH) && stored.isObject() && stored.has(STORED_NEARBY_MARK))
            gem->setPropertyParam(BlockProperties::NEARBY_MATCH, stored.get(STORED_NEARBY_MARK));
        // Uses the type of this action's last execute, or the default from the constructor if
        // there was none.
        BoardActionSupport::replaceGem(*_minigame, gem, _typeTo);
    }
}

void HeatUpGems::clean() {
    _cells.clear();
    _minigame = nullptr;
    _params = engine::Value();
    _callback = nullptr;
}

}  // namespace vortalis
