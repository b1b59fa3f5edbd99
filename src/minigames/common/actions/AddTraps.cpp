/*
 * Draws random cells that hold a destroyable gem and attaches self-damage and turn-time properties
 * to the gem or to its cell. A cast and a continue share one path: choose draws indexes into the
 * candidate list, placeTraps turns them into properties and remembers the gems or cells it
 * touched, and takeTrapsAway uses those lists to undo the work. Suspension and removal both end in
 * takeTrapsAway, and _placed makes a repeated call do nothing. clean only forgets the lists, so a
 * removal has to come before it if the board is to lose its traps.
 */
#include "minigames/common/actions/AddTraps.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/GemMarks.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "utils/Random.h"

namespace vortalis {

namespace {

// The order of this list matters, because the drawn numbers are positions in it. choose and
// placeTraps each build it anew, so the board's gems must not change between the two calls.
NodeList trapCandidates(MinigameManager* minigame) {
    return GemMarks::cellsWhere(minigame, [](const Node&, IBlock& gem) { return gem.destroyable(); });
}

std::shared_ptr<Player> currentPlayerOf(MinigameManager* minigame) {
    PlayerManager* players = minigame ? minigame->playerManager() : nullptr;
    return players ? players->currentPlayer() : nullptr;
}

}  // namespace

AddTraps::AddTraps(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

void AddTraps::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    _damageValue = ActionSupport::readNumber(data, _params, "damageValue", 0);
    _quantity = ActionSupport::readInt(data, _params, ActionSupport::QUANTITY, 0);
    // A number field: a text reads as not-a-number, which the damage observer takes as no type.
    _damageType = ActionSupport::read(data, _params, "damageType", engine::Value(0)).toNumber();
    _timeValue = ActionSupport::readInt(data, _params, "timeValue", 0);
    _turnValue = ActionSupport::readInt(data, _params, "turnValue", 0);
    _condition = ActionSupport::read(data, _params, ActionSupport::CONDITION, engine::Value(nullptr));
    // Only the exact text "block" selects the gems; any other value puts the traps on the cells.
    _addTo = ActionSupport::readText(data, _params, "addTo", ADD_TO_BLOCK);
    std::shared_ptr<Player> target = ActionSupport::playerOf(ActionSupport::read(data, _params, ActionSupport::TARGET));
    if (!target) target = currentPlayerOf(_minigame);
    _target = target;
    _enemy.reset();
    _enemyKnown = false;

    // The draw comes before the check for a current player, so indexes are drawn even when nothing
    // is then laid.
    choose();
    if (!currentPlayerOf(_minigame)) return;
    placeTraps();
}

// Starts a new placement by forgetting the old one without touching the board, so traps still laid
// must be taken away first. Without a random source _drawn stays empty and placeTraps lays
// nothing.
void AddTraps::choose() {
    _gems.clear();
    _cells.clear();
    _placed = false;
    _drawn.clear();
    Random* random = ActionSupport::seededRandom(*_minigame);
    if (!random) return;
    const int count = static_cast<int>(trapCandidates(_minigame).size());
    // With no candidates the upper bound is -1, which gives an empty draw, and the clamp turns a
    // negative quantity into 0.
    _drawn = BoardActionSupport::randomWithoutRepetition(*random, BoardActionSupport::RandomChoice::Plain, 0, count - 1,
                                                         std::max(_quantity, 0));
}

void AddTraps::placeTraps() {
    const NodeList candidates = trapCandidates(_minigame);
    // Until the first continue names the enemy there is no player to test, and the condition
    // counts as met.
    if (const std::shared_ptr<Player> enemy = _enemy.lock(); _enemyKnown && enemy &&
                                                               !PlayerPropertyHelper::checkPlayerCondition(_condition, enemy.get()))
        return;
    // The return above leaves _placed false and both lists empty, so a later takeTrapsAway has
    // nothing to undo.
    const std::shared_ptr<Player> mover = currentPlayerOf(_minigame);
    const bool showPicture = mover && !mover->userControlled();
    // A trap on a gem goes wherever the gem goes, while one on a cell stays in place whatever gem
    // comes to lie there.
    const bool onGem = _addTo == ADD_TO_BLOCK;
    const engine::Value damage =
        engine::Value::object({{"value", engine::Value(_damageValue)}, {"type", engine::Value(_damageType)}});
    const engine::Value time = engine::Value::object(
        {{"timeValue", engine::Value(_timeValue)}, {"turnValue", engine::Value(_turnValue)}});
    for (int index : _drawn) {
        // The candidates were listed again after the draw, so an index past the end is skipped
        // rather than read.
        if (index < 0 || index >= static_cast<int>(candidates.size())) continue;
        const NodePtr& cell = candidates[static_cast<std::size_t>(index)];
        const BlockPtr gem = cell->block();
        if (onGem) {
            // A zero value adds no property. takeTrapsAway repeats the same tests, so _damageValue
            // and _timeValue must keep their values for as long as the traps are laid.
            if (_damageValue != 0) {
                gem->addProperty(BlockProperties::ADD_SELF_DAMAGE);
                gem->setPropertyParam(BlockProperties::ADD_SELF_DAMAGE, damage.clone());
            }
            if (_timeValue != 0) {
                gem->addProperty(BlockProperties::ADD_TURN_TIME);
                gem->setPropertyParam(BlockProperties::ADD_TURN_TIME, time.clone());
            }
            if (showPicture) GemMarks::putPicture(gem, GemMarks::TRAP);
            _gems.push_back(gem);
        } else {
            if (_damageValue != 0) {
                cell->setProperty(BlockProperties::ADD_SELF_DAMAGE);
                cell->setPropertyParam(BlockProperties::ADD_SELF_DAMAGE, damage.clone());
            }
            if (_timeValue != 0) {
                cell->setProperty(BlockProperties::ADD_TURN_TIME);
                cell->setPropertyParam(BlockProperties::ADD_TURN_TIME, time.clone());
            }
            if (showPicture) GemMarks::putCellPicture(*cell, GemMarks::TRAP);
            _cells.push_back(cell);
        }
    }
    _placed = true;
}

void AddTraps::continueEffect() {
    if (!_minigame) return;
    // A continue that follows the cast or another continue, with no suspension between, would
    // otherwise forget the traps it laid before: they stayed on the board into the turns the
    // traps must not live in, and hurt whoever matched them there.
    takeTrapsAway();
    choose();
    if (!currentPlayerOf(_minigame)) return;
    const std::shared_ptr<Player> target = _target.lock();
    // If the target no longer exists the enemy stays null, and placeTraps then skips the condition
    // and lays the traps.
    _enemy = target ? ActionSupport::opponentOf(*_minigame, target) : nullptr;
    _enemyKnown = true;
    placeTraps();
}

void AddTraps::takeTrapsAway() {
    if (!_placed) return;
    _placed = false;
    for (const BlockPtr& gem : _gems) {
        // A gem loses the property entry but keeps its parameter, whereas a cell loses both.
        if (_damageValue != 0) GemMarks::removeEntryKeepingParam(*gem, BlockProperties::ADD_SELF_DAMAGE);
        if (_timeValue != 0) GemMarks::removeEntryKeepingParam(*gem, BlockProperties::ADD_TURN_TIME);
        // Whether a picture was put on is not remembered, so taking it off is asked for in either
        // case.
        GemMarks::takePicture(gem, GemMarks::TRAP);
    }
    for (const NodePtr& cell : _cells) {
        if (_damageValue != 0) {
            cell->removeProperty(BlockProperties::ADD_SELF_DAMAGE);
            cell->removePropertyParam(BlockProperties::ADD_SELF_DAMAGE);
        }
        if (_timeValue != 0) {
            cell->removeProperty(BlockProperties::ADD_TURN_TIME);
            cell->removePropertyParam(BlockProperties::ADD_TURN_TIME);
        }
        GemMarks::takeCellPicture(*cell, GemMarks::TRAP);
    }
}

void AddTraps::suspendEffect() { takeTrapsAway(); }

void AddTraps::remove(const Callback&, const engine::Value&, bool) { takeTrapsAway(); }

// With _minigame null a later execute or continueEffect places nothing, and with _placed false a
// later removal leaves the board alone.
void AddTraps::clean() {
    _gems.clear();
    _cells.clear();
    _placed = false;
    _minigame = nullptr;
    _callback = nullptr;
}

}  // namespace vortalis
