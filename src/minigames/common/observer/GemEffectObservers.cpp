/*
 * Turns the properties of destroyed gems into mana, damage, healing and turn time for the players.
 * CollectMana works before the group is destroyed: it sums the mana by type, picks the receiving
 * player, splits each sum among the spells and schedules the charges on the gameplay clock. The
 * other observers work after the destruction and pass each gem's amounts to the one action held by
 * GemActionObserver. The current player and the enemy are looked up when a group arrives, so the
 * payment follows the turn at that moment. After clean() the minigame pointer is null and further
 * groups are ignored.
 */
#include "minigames/common/observer/GemEffectObservers.h"

#include <cmath>
#include <limits>
#include <algorithm>
#include <string>
#include <vector>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/consts/ActionNames.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/interfaces/ISkillActionFactory.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/spells/Spell.h"

namespace vortalis {

namespace {

constexpr std::string_view NO_MANA_TYPE = "none";
constexpr std::string_view CHARGE_SPELL_CONDITION = "CONDITION_CHARGE_SPELL";
constexpr double SLOW_MODE_FACTOR = 10;

// A whole number cut toward zero; 0 for anything unreadable.
std::int32_t wholeOf(const engine::Value& value) {
    // The finite test comes first, so text that is no number and infinities both end as 0. A value
    // of 2.9 gives 2 and -2.9 gives -2.
    const double number = value.toNumber();
    if (!std::isfinite(number)) return 0;
    return value.toInt32();
}

std::int32_t amountOf(const engine::Value& record, std::string_view key) { return wholeOf(record.get(key)); }

std::string textOr(const engine::Value& value, std::string_view fallback) {
    return value.isNullish() ? std::string(fallback) : value.toText();
}

SkillActionPtr makeAction(std::string_view name, MinigameManager* minigame) {
    return ISkillActionFactory::create(name, engine::Value::object(), minigame);
}

// Null without a minigame or a player manager, and callers also have to expect it when there is no
// current player.
std::shared_ptr<Player> mover(MinigameManager* minigame) {
    PlayerManager* players = minigame ? minigame->playerManager() : nullptr;
    return players ? players->currentPlayer() : nullptr;
}

std::shared_ptr<Player> opponent(MinigameManager* minigame) {
    PlayerManager* players = minigame ? minigame->playerManager() : nullptr;
    return players ? players->currentEnemy() : nullptr;
}

// The damage record of a gem: value, and the type. A type that is empty, 0 or missing (any
// falsy value) means the gem's own match type.
engine::Value damageData(const IBlock& gem, std::string_view property) {
    const engine::Value record = gem.getPropertyParam(property);
    const engine::Value given = record.get("type");
    const std::string type = given.toBoolean() ? given.toText() : gem.type();
    return engine::Value::object({{"value", engine::Value(static_cast<double>(amountOf(record, "value")))},
                                  {"type", engine::Value(type)},
                                  {"useType", engine::Value("board")}});
}

// Both keys are always written: a record with only "timeValue" 5 gives 5 and 0.
engine::Value turnTimeData(const engine::Value& record) {
    return engine::Value::object({{"timeValue", engine::Value(static_cast<double>(amountOf(record, "timeValue")))},
                                  {"turnValue", engine::Value(static_cast<double>(amountOf(record, "turnValue")))}});
}

}  // namespace

// ---- Mana ---------------------------------------------------------------------------------

CollectMana::CollectMana(MinigameManager* minigame) : _minigame(minigame) {}

// Runs in two passes: the first gathers mana, source gems and multipliers from the whole group,
// the second pays. The order matters because a multiplier gem may stand anywhere in the group and
// counts for every type.
void CollectMana::beforeGroupDestroy(const BlockList& group, bool byMatch) {
    if (!_minigame) return;
    // Types in the order first met, so a group's charges are scheduled in a fixed order. A group
    // pays a type or two: a list searched in place, and the gems' records read where they are.
    struct TypeMana {
        std::string type;
        double mana = 0;
        BlockList sources;
    };
    std::vector<TypeMana> byType;
    // One entry per mana record, so a gem with two records is listed twice. Gems without
    // "ADD_MANA" are not listed, and the enemy's steal check sees just this list.
    std::vector<std::string> gemTypeIds;
    double multiplier = 0;
    const engine::Value absent;
    for (const auto& gem : group) {
        if (gem->hasProperty(BlockProperties::ADD_MANA)) {
            // Read where the gem's record holds it: getPropertyParam copies a shared record's.
            const std::shared_ptr<BlockData>& gemRecord = gem->blockData();
            const engine::Value* found = gemRecord ? gemRecord->blockPropertyParams.find(BlockProperties::ADD_MANA) : nullptr;
            const engine::Value& param = found ? *found : absent;
            // One gem may hold a single record or an array of them; both go through here. A record
            // without a type is booked under "none".
            const auto collect = [&](const engine::Value& record) {
                const engine::Value* given = record.find("type");
                const std::string type = given ? textOr(*given, NO_MANA_TYPE) : std::string(NO_MANA_TYPE);
                auto entry = std::find_if(byType.begin(), byType.end(),
                                          [&type](const TypeMana& known) { return known.type == type; });
                if (entry == byType.end()) entry = byType.insert(byType.end(), TypeMana{type, 0, {}});
                entry->mana += amountOf(record, "value");
                entry->sources.push_back(gem);
                gemTypeIds.push_back(gemRecord ? gemRecord->typeId : std::string());
            };
            if (param.isArray())
                for (const engine::Value& record : param.asArray().entries) collect(record);
            else
                collect(param);
        }
        if (gem->hasProperty(BlockProperties::MULTI_MANA)) {
            const engine::Value factor = gem->getPropertyParam(BlockProperties::MULTI_MANA);
            // Factors add up instead of multiplying: gems with 2 and 3 give 5. Fractions and
            // values that are not numbers are skipped.
            if (factor.isNumber() && std::trunc(factor.toNumber()) == factor.toNumber()) multiplier += factor.toNumber();
        }
    }
    // A sum of 0 means no multiplier was found, so the mana stays as gathered rather than becoming
    // 0.
    if (multiplier != 0)
        for (TypeMana& entry : byType) entry.mana *= multiplier;
    // A group whose mana is all of type "none" charges nobody. One typed entry is enough to go on,
    // and the "none" entry then takes part in the loop below like the others.
    const bool anyTyped =
        std::any_of(byType.begin(), byType.end(), [](const TypeMana& entry) { return entry.type != NO_MANA_TYPE; });
    if (!anyTyped) return;

    const std::shared_ptr<Player> current = mover(_minigame);
    if (!current) return;
    std::shared_ptr<Player> receiver = current;
    // The enemy may take the whole group's mana. Only the receiver changes: the battle type and
    // the ability modifiers below are still read for the current player.
    if (const auto enemy = opponent(_minigame); enemy && enemy->checkForSteelMana(gemTypeIds)) receiver = enemy;

    const std::int32_t battleType = current->gameconfig().get("battleType").toInt32();
    // The bonus is for matches alone; gems destroyed in another way, and other battle types, keep
    // the factor 1.
    double matchFactor = 1;
    if (byMatch && battleType == 1) matchFactor = MANA_MULTIPLIER_MOVES;
    if (byMatch && battleType == 2) matchFactor = MANA_MULTIPLIER_TIMED;

    for (const TypeMana& entry : byType) {
        const std::string& type = entry.type;
        // Counts the full spells too, while targets holds those that still need the type. As every
        // target is also counted, the division below never meets 0 once targets is not empty.
        std::size_t collecting = 0;
        SpellList targets;
        for (const auto& spell : receiver->spells()) {
            if (!spell || !spell->collectsManaType(type)) continue;
            ++collecting;
            if (spell->needsManaType(type)) targets.push_back(spell);
        }
        if (targets.empty()) continue;
        // With 12 mana, three collecting spells and one of them full, the share is 4: two spells
        // get 4 each and the last 4 are lost.
        const double share = entry.mana / static_cast<double>(collecting);
        const BlockPtr delayGem = _minigame->engine() ? _minigame->engine()->findLatesMoved(entry.sources) : nullptr;
        // The charge waits for the destroy delay of the type's latest-moved source gem, or starts
        // with no delay when there is no such gem.
        double delay = delayGem ? delayGem->destroyDelay() : 0;
        if (MinigameManager::SLOW_MODE) delay *= SLOW_MODE_FACTOR;
        // Where the mana flies from: each source gem, in the effects layer's coordinates.
        std::vector<engine::Point> sources;
        IEffectsController* effects = _minigame->effectsController();
        // Without an effects layer the list stays empty and the charge is still made.
        if (engine::DisplayObjectContainer* layer = effects ? effects->topLayer() : nullptr)
            for (const auto& gem : entry.sources) sources.push_back(layer->globalToLocal(gem->globalCoordinates()));
        for (const auto& spell : targets) {
            // Each spell starts again from the plain share, so one spell's modifier does not carry
            // over to the next.
            double modified = share;
            if (AbilitiesController* abilities = _minigame->abilitiesController())
                modified = abilities->updateModifiers(current, CHARGE_SPELL_CONDITION, share,
                                                      std::vector<std::string>{type, spell->abilityUseType()});
            const double amount = modified * matchFactor;
            ISkillActionFactory* factory = ISkillActionFactory::current();
            // The last argument is the abilities' part before the match factor. A share of 4
            // raised to 5 with factor 1.15 gives the amount 5.75 and the difference 1.
            SkillActionPtr flight =
                factory ? factory->createManaCharge(_minigame, spell, type, amount, sources, modified - share) : nullptr;
            // The delayed call may outlive the spell, so it keeps a weak pointer and drops the
            // direct charge if the spell is gone. It captures no pointer to this observer, so
            // clean() does not cancel it.
            std::weak_ptr<Spell> target = spell;
            auto charge = [target, type, amount, flight] {
                if (flight) {
                    flight->execute({}, engine::Value());
                } else if (auto alive = target.lock()) {
                    alive->charge(type, amount);
                }
            };
            // Without a gameplay clock the charge runs at once and the delay is ignored.
            if (const auto& clock = JugglerController::instance().gameplay())
                clock->delayCall(charge, delay);
            else
                charge();
        }
    }
}

// ---- Damage, healing, turn time -----------------------------------------------------------

GemActionObserver::GemActionObserver(MinigameManager* minigame, std::string_view actionName, bool cleansAction)
    : _minigame(minigame), _action(makeAction(actionName, minigame)), _cleansAction(cleansAction) {}

// The action is cleaned before the pointer is dropped, as it can't be reached afterwards. A second
// call finds no action and does nothing.
void GemActionObserver::clean() {
    if (_action && _cleansAction) _action->clean();
    _action.reset();
    _minigame = nullptr;
}

GemDealDamage::GemDealDamage(MinigameManager* minigame) : GemActionObserver(minigame, ActionNames::ACTION_DEAL_DAMAGE) {}

void GemDealDamage::afterGroupDestroy(const BlockList& group, bool) {
    if (!_minigame || !_action) return;
    for (const auto& gem : group) {
        // A gem with both properties runs the action twice, first for this damage and then for the
        // self damage.
        if (gem->hasProperty(BlockProperties::ADD_DAMAGE)) _action->execute(nullptr, damageData(*gem, BlockProperties::ADD_DAMAGE));
        if (gem->hasProperty(BlockProperties::ADD_SELF_DAMAGE)) {
            const auto enemy = opponent(_minigame);
            // Without an enemy only the self damage is left out; the gem's other damage has
            // already been dealt.
            if (!enemy) continue;
            engine::Value data = damageData(*gem, BlockProperties::ADD_SELF_DAMAGE);
            // The owner is set for self damage alone; the record for normal damage carries none.
            data.set("owner", engine::Value::native(enemy));
            _action->execute(nullptr, data);
        }
    }
}

GemHeal::GemHeal(MinigameManager* minigame) : GemActionObserver(minigame, ActionNames::ACTION_HEAL) {}

void GemHeal::afterGroupDestroy(const BlockList& group, bool) {
    if (!_minigame || !_action) return;
    for (const auto& gem : group) {
        if (!gem->hasProperty(BlockProperties::HEAL)) continue;
        const std::int32_t value = amountOf(gem->getPropertyParam(BlockProperties::HEAL), "value");
        // Runs even for an amount of 0, so a gem with an unreadable value still reaches the
        // action.
        _action->execute(nullptr, engine::Value::object({{"value", engine::Value(static_cast<double>(value))}}));
    }
}

GemAddTurnTime::GemAddTurnTime(MinigameManager* minigame) : GemActionObserver(minigame, ActionNames::ACTION_ADD_TURN_TIME, true) {}

void GemAddTurnTime::afterGroupDestroy(const BlockList& group, bool) {
    if (!_minigame || !_action) return;
    for (const auto& gem : group) {
        if (gem->hasProperty(BlockProperties::ADD_TURN_TIME))
            _action->execute(nullptr, turnTimeData(gem->getPropertyParam(BlockProperties::ADD_TURN_TIME)));
        // The gem and its cell are tested independently, so one gem can pay twice. A gem without a
        // cell pays for itself alone, and "SKIP_EFFECT" holds back just the cell's part.
        const Node* cell = gem->parentNode();
        if (cell && cell->getPropertyParam(BlockProperties::ADD_TURN_TIME).toBoolean() &&
            !cell->getProperty(BlockProperties::SKIP_EFFECT))
            _action->execute(nullptr, turnTimeData(cell->getPropertyParam(BlockProperties::ADD_TURN_TIME)));
    }
}

}  // namespace vortalis
