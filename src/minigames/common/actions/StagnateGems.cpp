/*
 * Draws gems of one type, marks them stagnant and switches them between healing and self-damage as
 * the phases change. The settings are read and the first gems drawn before the bus listeners
 * start. From then on the phase calls drive the action, using up one step of _duration each until
 * it is spent and the status comes off. A stagnation without a parent ability then draws again.
 * The gem list and _statusOn are shared by the phases, the spreading and the removal.
 */
#include "minigames/common/actions/StagnateGems.h"

#include <algorithm>

#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "utils/Random.h"

namespace vortalis {

namespace {
constexpr std::int32_t PROBABILITY_DRAW_MAX = 10;
constexpr double PROBABILITY_DRAW_SCALE = 10;

// The parameter that HEAL and ADD_SELF_DAMAGE carry: an object with one field, so 5 becomes
// {"value": 5}.
engine::Value valueRecord(double value) { return engine::Value::object({{"value", engine::Value(value)}}); }
}  // namespace

StagnateGems::StagnateGems(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

void StagnateGems::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    _probability = ActionSupport::readNumber(data, _params, "probability", 1);
    _startProbability = _probability;
    _damageValue = ActionSupport::readNumber(data, _params, "damageValue", 0);
    _healValue = ActionSupport::readNumber(data, _params, "healValue", 0);
    _quantity = ActionSupport::readInt(data, _params, ActionSupport::QUANTITY, 0);
    _duration = ActionSupport::readInt(data, _params, "duration", -1);
    _type = ActionSupport::readText(data, _params, ActionSupport::TYPE, "");
    // The run data alone names the target: a passive ability's "target", a spell's caster.
    std::shared_ptr<Player> target = ActionSupport::playerOf(data.isObject() ? data.get(ActionSupport::TARGET) : engine::Value());
    // Without a player under the target key the action's parent is tried; with neither, _target
    // stays empty and the pictures get no tint.
    if (!target) target = ActionSupport::playerOf(data.isObject() ? data.get(ActionSupport::ACTION_PARENT) : engine::Value());
    _target = target;

    // A duration of -1 starts healing within this call. A given one, say 3, only draws the gems
    // here and leaves marking them to the next continueEffect.
    selection();
    _spreadListener.listen(SPREAD_EVENT, [this](const engine::Value& event) { onSpread(event); });
    if (!parentAbility())
        _probabilityListener.listen(CHANGE_STAGNATION_PROGABILITY, [this](const engine::Value& event) {
            // Holds for the next draw only, since selection goes back to _startProbability once it
            // has drawn.
            _probability = event.get("probability").toNumber();
        });
}

// Drops the old list without touching the marks on its gems, so a status that is on has to be
// taken away first, as continueEffect does.
void StagnateGems::selection() {
    _gems.clear();
    _statusOn = false;
    if (!_minigame) return;
    const NodeList candidates = GemMarks::cellsWhere(_minigame, [this](const Node&, IBlock& gem) {
        return !gem.hasProperty(BlockProperties::STAGNATE) && gem.type() == _type;
    });
    Random* random = ActionSupport::seededRandom(*_minigame);
    // Returning here resets neither probability nor duration: a changed chance waits for the next
    // draw, and a duration of -1 makes the next continueEffect of a parentless stagnation try
    // again.
    if (candidates.empty() || !random) return;
    const int count = static_cast<int>(candidates.size());
    // The clamp keeps the request within the candidates: 5 wanted of 3 gives 3, and a negative
    // quantity gives none.
    const std::vector<int> drawn = BoardActionSupport::randomWithoutRepetition(
        *random, BoardActionSupport::RandomChoice::IndexFallback, 0, count - 1, std::clamp(_quantity, 0, count));
    // Dividing by a double keeps the fraction: a draw of 3 becomes 0.3 and passes a probability of
    // 0.3 or more. The gems are drawn before this whatever the outcome, so swapping the two draws
    // would change what a seed gives.
    const double draw = random->nextMinMax(0, PROBABILITY_DRAW_MAX) / PROBABILITY_DRAW_SCALE;
    if (draw <= _probability)
        for (int index : drawn) _gems.push_back(candidates[static_cast<std::size_t>(index)]->block());
    _probability = _startProbability;
    // A failed draw starts the duration too: the list is empty and the phases pass without marks
    // until the next selection.
    if (_duration == -1) {
        _duration = FRESH_DURATION;
        continueEffect();
    }
}

std::optional<std::uint32_t> StagnateGems::pictureTint() const {
    const std::shared_ptr<Player> target = _target.lock();
    if (target && target->rightSidePlayer()) return RIGHT_SIDE_TINT;
    return std::nullopt;
}

void StagnateGems::markStagnant(const BlockPtr& gem) {
    GemMarks::putPicture(gem, GemMarks::STAGNATION, pictureTint());
    gem->addProperty(BlockProperties::STAGNATE);
}

// Without a parent, a fresh duration of 2 runs like this: the healing call marks the gems and
// leaves 1, the harmful call leaves 0, and the next healing call clears the status, sets -1 and
// selects. Selection sets 2 and calls back here, where 2 is above zero, so the nesting ends.
void StagnateGems::continueEffect() {
    if (_duration <= 0) {
        takeStatusAway();
        if (!parentAbility()) {
            _duration = -1;
            selection();
        }
        return;
    }
    for (const BlockPtr& gem : _gems) {
        markStagnant(gem);
        gem->addProperty(BlockProperties::HEAL);
        gem->setPropertyParam(BlockProperties::HEAL, valueRecord(_healValue));
    }
    if (!_gems.empty()) _statusOn = true;
    --_duration;
}

// A spent duration only takes the status off here; new picks wait for a healing phase.
void StagnateGems::suspendEffect() {
    if (_duration <= 0) {
        takeStatusAway();
        return;
    }
    for (const BlockPtr& gem : _gems) {
        // A gem that has lost its stagnation, or was not marked yet because no healing phase came
        // first, must not start to hurt.
        if (!gem->hasProperty(BlockProperties::STAGNATE)) continue;
        GemMarks::removeEntryKeepingParam(*gem, BlockProperties::HEAL);
        gem->addProperty(BlockProperties::ADD_SELF_DAMAGE);
        gem->setPropertyParam(BlockProperties::ADD_SELF_DAMAGE, valueRecord(_damageValue));
    }
    --_duration;
}

void StagnateGems::takeStatusAway() {
    if (!_statusOn) return;
    _statusOn = false;
    for (const BlockPtr& gem : _gems) {
        GemMarks::removeEntryKeepingParam(*gem, BlockProperties::ADD_SELF_DAMAGE);
        GemMarks::removeEntryKeepingParam(*gem, BlockProperties::HEAL);
        GemMarks::removeEntryKeepingParam(*gem, BlockProperties::STAGNATE);
        GemMarks::takePicture(gem, GemMarks::STAGNATION);
    }
}

void StagnateGems::remove(const Callback&, const engine::Value&, bool) { takeStatusAway(); }

void StagnateGems::onSpread(const engine::Value& data) {
    if (!_minigame) return;
    const engine::Value objects = data.get("spreadObjects");
    if (!objects.isArray()) return;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const engine::Value object = objects.at(i);
        const BlockPtr main = object.get("mainGem").native<IBlock>();
        // Each running stagnation hears the same event, so an entry counts only when its main gem
        // is in this list.
        if (!main || !GemMarks::contains(_gems, main)) continue;
        const engine::Value neighbours = object.get("neighbours");
        for (std::size_t k = 0; k < neighbours.size(); ++k) {
            const BlockPtr gem = neighbours.at(k).native<IBlock>();
            if (!gem || GemMarks::contains(_gems, gem)) continue;
            markStagnant(gem);
            // The main gem tells the phase: it carries HEAL in the healing phase and loses it in
            // suspendEffect, so the new gem joins in step.
            if (main->hasProperty(BlockProperties::HEAL)) {
                gem->addProperty(BlockProperties::HEAL);
                gem->setPropertyParam(BlockProperties::HEAL, valueRecord(_healValue));
            } else {
                gem->addProperty(BlockProperties::ADD_SELF_DAMAGE);
                gem->setPropertyParam(BlockProperties::ADD_SELF_DAMAGE, valueRecord(_damageValue));
            }
            // Listed at once, a gem named twice is marked once, and a later entry of the same
            // event may spread on from it.
            _gems.push_back(gem);
            _statusOn = true;
        }
    }
}

// Empties the list without unmarking the gems, so a removal has to come before this to take their
// status off. The listeners capture this object and stop first.
void StagnateGems::clean() {
    _spreadListener.stop();
    _probabilityListener.stop();
    _gems.clear();
    _minigame = nullptr;
    _callback = nullptr;
}

}  // namespace vortalis
