/*
 * Runs one combatant's side of a battle: its spells, health, shield, status properties, icons and
 * turn. Skills become Spell objects whose trigger event leads to castSpell(), which checks blocks
 * and immunity, starts or hands over each ability, and then announces the cast to the battle.
 * Damage and healing pass through the battle's abilities controller, so limits and modifiers can
 * act on them, and then refresh the view. Much of the work fires events that can switch the turn
 * or clean this player, so methods hold a shared pointer to it and work on copies of lists. The
 * player must therefore be owned by a shared_ptr before skills are set up or damage arrives, and
 * clean() cuts it off from the battle at the end.
 */
#include "minigames/players/Player.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/NumberText.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/particles/ParticleSystem.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/abilities/Skill.h"
#include "minigames/consts/AbilityNames.h"
#include "minigames/consts/ConditionNames.h"
#include "minigames/consts/ModifierTypes.h"
#include "minigames/consts/PlayerPropertyNames.h"
#include "minigames/consts/TriggerTypeNames.h"
#include "minigames/consts/UseTypeNames.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/interfaces/IHud.h"
#include "minigames/interfaces/IPlayerController.h"
#include "minigames/interfaces/IPlayerView.h"
#include "minigames/interfaces/ISpellView.h"
#include "minigames/match3/events/TutorialEvent.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/players/PlayerAttachment.h"
#include "minigames/players/PlayerManager.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/dataBank/ITrackingService.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/Random.h"
#include "utils/Stats.h"

namespace vortalis {

namespace {

// Two decimals for log lines, so 7 reads "7.00". snprintf cuts off whatever does not fit the
// buffer instead of writing past it.
std::string fixed2(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A use type as the one sub-type of a modifier pass; none matches only "ANY" conditions.
SubTypes useTypeList(const std::optional<std::string>& useType) {
    return useType ? SubTypes(std::vector<std::string>{*useType}) : SubTypes(std::vector<std::string>{});
}

// Keeps the two empty cases apart in the log: no list at all reads "null", while a list without
// entries gives an empty text. Two entries "a" and "b" read "a,b".
std::string typesText(const SubTypes& types) {
    if (!types) return "null";
    std::string text;
    for (const auto& type : *types) text += (text.empty() ? "" : ",") + type;
    return text;
}

// An ability without a sound of its own passes a null value, which stays distinct from an empty
// name.
engine::Value optionalText(const std::optional<std::string>& text) {
    return text ? engine::Value(*text) : engine::Value(nullptr);
}

}  // namespace

Player::Player(std::string id, std::string heroType, std::int32_t maxHealth, engine::Value soundData)
    : _id(std::move(id)),
      _heroType(std::move(heroType)),
      _soundData(std::move(soundData)),
      _maxHealth(maxHealth),
      _health(maxHealth) {
    // A player built without an id gets the milliseconds since the start as its id. The integer
    // cast drops the fraction, so the text is a whole number.
    if (_id.empty()) _id = engine::NumberText::format(static_cast<double>(static_cast<std::int64_t>(engine::Clock::source().msSinceStart())));
}

Player::~Player() = default;

// Any call ends user control, even one with a null controller. A player with neither user nor
// controller casts nothing from checkSpellsAndCastIfNeeded(), which then only runs the over-time
// updates.
void Player::setAIController(std::shared_ptr<IPlayerController> controller) {
    _AIController = std::move(controller);
    _userControlled = false;
}

// ---- Spells ---------------------------------------------------------------------------------

void Player::initActiveSkills(const std::vector<std::shared_ptr<Skill>>& skills) {
    // Rebuilds the spell list from nothing, but leaves _skills as it is, because the passive
    // skills share that map and may have been entered before.
    _spells.clear();
    const auto self = shared_from_this();
    for (const auto& skill : skills) {
        if (!skill) continue;
        // Keyed by use type: a later skill with the same use type replaces the earlier one here,
        // though both still get a spell.
        _skills[skill->useType()] = skill;
        // The index is the number of spells built so far, not the position in the input, so null
        // skills leave no gap: for A, null, B the indices are 0 and 1.
        auto spell = std::make_shared<Spell>(self, *skill, static_cast<std::int32_t>(_spells.size()));
        spell->setMinigame(_minigame);
        const engine::Value& cost = skill->cost();
        for (std::size_t i = 0; i < cost.size(); ++i) {
            const engine::Value entry = cost.at(i);
            const double value = entry.get("value").toNumber();
            // The third argument is the cost scaled by the pre-charge: a cost of 20 with a
            // preCharged() of 0.5 passes 10.
            spell->addManaLevel(entry.get("type").toText(), entry.get("value").toInt32(), value * skill->preCharged());
        }
        // The player owns its spells, so a listener that held the player strongly would close a
        // ring and neither would be freed. The weak pointer also turns a late event into a no-op.
        std::weak_ptr<Player> weak = self;
        spell->addEventListener(Spell::TRIGGERED, [weak](engine::Event& event) {
            if (auto player = weak.lock()) player->spellTriggeredHandler(event);
        });
        _spells.push_back(std::move(spell));
    }
}

void Player::spellTriggeredHandler(engine::Event& event) {
    auto* spell = dynamic_cast<Spell*>(event.target());
    if (!spell) return;
    // The event only gives a raw pointer, so a shared one is taken from the spell itself. The cast
    // is not forced: it is dropped while actions run or the gameplay is locked.
    castSpell(spell->shared_from_this());
}

// Passive skills get no Spell object. Their abilities are flattened into one list, while the skill
// itself stays reachable through getSkillByType() next to the active ones.
void Player::initPassiveSkills(const std::vector<std::shared_ptr<Skill>>& skills) {
    _passives.clear();
    for (const auto& skill : skills) {
        if (!skill) continue;
        _skills[skill->useType()] = skill;
        for (const auto& ability : skill->abilities()) _passives.push_back(ability);
    }
}

// With several spells of the same use type the one earliest in the list wins. getSpellBySlotId()
// is the lookup that tells duplicates apart.
SpellPtr Player::getSpellByType(std::string_view useType) const {
    for (const auto& spell : _spells)
        if (spell->abilityUseType() == useType) return spell;
    return nullptr;
}

SpellPtr Player::getSpellBySlotId(std::string_view slotId) const {
    for (const auto& spell : _spells)
        if (spell->slotId() == slotId) return spell;
    return nullptr;
}

std::shared_ptr<Skill> Player::getSkillByType(std::string_view useType) const {
    auto it = _skills.find(useType);
    return it == _skills.end() ? nullptr : it->second;
}

// The player on turn gets the current enemy; any other player gets the player on turn. The answer
// is read from the manager at each call and is null while no battle is attached.
std::shared_ptr<Player> Player::opponentOf() const {
    if (!_minigame || !_minigame->playerManager()) return nullptr;
    const PlayerManager& players = *_minigame->playerManager();
    return players.currentPlayer().get() == this ? players.currentEnemy() : players.currentPlayer();
}

// Copies the lock state of this spell, locked or unlocked, to the other spells with the same type
// id. Call it after the state has changed, since it reads the state and does not set it on the
// spell given.
void Player::giveLockToDuplicates(const Spell& spell) {
    for (const auto& other : _spells) {
        if (other.get() == &spell || other->typeId() != spell.typeId()) continue;
        if (spell.isLocked())
            other->lockSpell();
        else
            other->unlockSpell();
    }
}

// Casts a spell in a fixed order: block check, bookkeeping, immunity check, the abilities one by
// one, then the CAST_SPELL event and the held charges. `force` skips only the busy and locked
// checks; a null spell or a missing battle still ends the call.
void Player::castSpell(const SpellPtr& spell, bool force) {
    if (!spell || !_minigame) return;
    if (!force && (_minigame->anyActionsInProgress() || _minigame->gameplayLocked())) return;
    // The cast's events may switch the turn or end the battle; both objects stay alive until
    // the cast is done.
    const auto self = shared_from_this();
    const SpellPtr casting = spell;
    // Copied because clean() sets the member to null, and an event fired during the cast can lead
    // there while the rest of this method still needs the battle.
    MinigameManager* minigame = _minigame;
    AbilitiesController* abilities = minigame->abilitiesController();
    const std::string useType = casting->abilityUseType();

    // A blocked cast leaves the spell unused: markAsUsed(), the statistics and the abilities are
    // skipped. Its place in the queue is cleared, or the next queue check would try it again.
    if (abilities && abilities->checkBlock(useType, self)) {
        if (auto* effects = minigame->effectsController()) effects->showImune(*casting);
        casting->clearCastingQueue();
    } else {
        tutorialEvent(PRE_CAST_SPELL);
        // On one device too: the cast's actions then read the bars that the two devices of a
        // PvP battle read, where the peer replays the cast before the charges it made.
        if (const PlayerManager* players = minigame->playerManager(); players && (_userControlled || !players->isMultiplayer()))
            _castRecordPending = true;
        // The queue mark goes before any ability runs, so that a queue check set off by this cast
        // does not find the same spell waiting and cast it twice.
        casting->clearCastingQueue();
        casting->markAsUsed();
        if (_view) _view->playAnim(useType);
        // Covers a spell that is locked already at this point. Locks set by the abilities below
        // are passed on after their loop.
        if (casting->isLocked()) giveLockToDuplicates(*casting);
        minigame->clearChain();
        minigame->addInfoText(casting->name());
        playSound(SoundProxy::SPELL_USE_SOUND, engine::Value(useType));
        if (ResourceManager* store = ResourceManager::instance(); store && store->tracking())
            store->tracking()->trackEvent("abilityactivate", {{"itemid", casting->typeId()}});

        // A snapshot: an ability's actions may clean or remove abilities while the walk runs.
        const AbilityList spellAbilities = casting->abilities();
        if (!spellAbilities.empty()) {
            // Unlike a block, immunity is tested after the spell has been marked as used, so an
            // immune cast is spent without effect and still counts in the statistics.
            if (!abilities || !abilities->checkImmunity(useType, self)) {
                // Holds one flag for each ability, matched by position. An ability whose flag is
                // false, or that lies past the end of the table, is skipped.
                const std::vector<bool> table = casting->buildDependecyTable();
                if (Debug::shows()) {
                    std::string tableText;
                    for (bool entry : table) tableText += std::string(tableText.empty() ? "" : ",") + (entry ? "true" : "false");
                    Debug::log("cast spel dependency map: [" + tableText + "]", LOG_CHANNEL);
                }
                for (std::size_t i = 0; i < spellAbilities.size(); ++i) {
                    const AbilityPtr& ability = spellAbilities[i];
                    if (!ability || i >= table.size() || !table[i]) continue;
                    // Played ahead of the trigger conditions, so an ability that then fails them
                    // is still heard.
                    playSound(SoundProxy::CAST_SPELL, optionalText(ability->castSound()));
                    if (abilities && !abilities->checkTriggerConditions(*ability)) continue;
                    // An ability with limits outlasts the cast, so its spell is locked whatever
                    // its trigger type is. checkSpellToUnlock() opens it again once none of the
                    // spell's abilities is active.
                    if (!ability->limits().empty()) casting->lockSpell();
                    const std::string& trigger = ability->triggerType();
                    // Only an immediate ability runs inside the cast. The end-of-turn and delayed
                    // ones are handed to the abilities controller, so without a controller they
                    // are not started.
                    if (trigger == TriggerTypeNames::TRIGGER_IMMEDIATE) {
                        triggerAbility(ability, ConditionNames::CONDITION_USE_ABILITY);
                        if (abilities)
                            abilities->updateModifiers(self, ModifierTypes::CONDITION_USE_ABILITY, -1,
                                                       std::vector<std::string>{ability->abilityUseType()});
                    } else if (trigger == TriggerTypeNames::TRIGGER_END_OF_TURN) {
                        if (abilities) abilities->addToActivateOnEndOfTurnList(ability);
                    } else if (trigger == TriggerTypeNames::TRIGGER_DELAYED) {
                        if (abilities) abilities->addDelayedAbility(ability, self);
                    }
                }
                // Done once after the loop, so the duplicates receive the final state however many
                // abilities asked for the lock.
                if (casting->isLocked()) giveLockToDuplicates(*casting);
            } else {
                if (auto* effects = minigame->effectsController()) effects->showImune(*casting);
                // None of the abilities runs for an immune target, so no limit would end later and
                // release the spell. The lock is taken off here, on the duplicates as well.
                casting->unlockSpell();
                giveLockToDuplicates(*casting);
                minigame->addInfoText(Text::byKey(SPELL_IMMUNE_KEY));
            }
        }
        if (_userControlled && minigame->stats()) minigame->stats()->addStatValue("spellAny", 1, _id);
    }

    // Sent for blocked and immune casts too. It carries the slot id, which identifies the spell
    // even when another one has the same type.
    GameplayEvent cast(GameplayEvent::CAST_SPELL, false, engine::Value(casting->slotId()));
    minigame->dispatchEvent(cast);
    // The battle manager releases them once it has sent the cast; this covers a cast it did not send.
    releaseHeldCharges();
    tutorialEvent(AFTER_CAST_SPELL);
}

// Only stores the charge; no mana moves until releaseHeldCharges() runs. The spell is not kept
// alive by it, and the charge of a spell gone by then is dropped.
void Player::holdCharge(const SpellPtr& spell, std::string manaType, double manaValue) {
    _heldCharges.push_back({spell, std::move(manaType), manaValue});
}

// Works at most once for each pending cast: the flag is lowered first, so a second call returns at
// once. Charges are applied in the order they were held.
void Player::releaseHeldCharges() {
    if (!_castRecordPending) return;
    _castRecordPending = false;
    // A released charge may start another cast, which holds its own.
    const std::vector<HeldCharge> held = std::move(_heldCharges);
    _heldCharges.clear();
    for (const HeldCharge& charge : held)
        if (const SpellPtr spell = charge.spell.lock()) spell->charge(charge.manaType, charge.manaValue);
}

// Runs the ability first, then registers its limits, then looks for matches on the board. Delayed
// or immediate makes no difference here; the condition name tells the ability why it was started.
void Player::triggerAbility(const AbilityPtr& ability, std::string_view conditionName) {
    if (!ability || !_minigame) return;
    const auto self = shared_from_this();
    MinigameManager* minigame = _minigame;
    ability->update(engine::Value::object(
        {{"conditionName", std::string(conditionName)}, {"actionParent", engine::Value::native(self)}}));
    playSound(SoundProxy::TRIGGER_SPELL, optionalText(ability->triggerSound()));
    if (!ability->limits().empty()) {
        if (AbilitiesController* abilities = minigame->abilitiesController()) {
            // A limited ability is registered with the player it acts on: this one for the target
            // "player", otherwise the opponent. With no opponent to be found it is not registered.
            const auto holder = ability->outcomeTarget() == "player" ? self : opponentOf();
            if (holder) abilities->addLimitedAbility(ability, holder);
        }
    }
    IGameEngine* engine = minigame->engine();
    IEngineSettings* settings = engine ? engine->engineSettings() : nullptr;
    // The ability can leave the board with finished groups that no move has produced, so the
    // refill logic is asked to look for them, but only if the search finds at least one.
    if (settings && settings->logicManager() && settings->refillLogic() &&
        !settings->logicManager()->retrieveGroups(settings->minimumGroupSize()).empty())
        settings->refillLogic()->findGroupsAfterRefill();
}

// Without a battle the answer is false, so callers that ask this first need no check of their own
// for a null battle.
bool Player::nothingRuns() const {
    return _minigame && !_minigame->anyActionsInProgress() && !Spell::cellPointerBusy() && !_minigame->FLAG_gameFinished;
}

// Casts the queued spells that are ready. If none was cast and the board is still idle, the
// over-time effects are updated instead, so a cast takes precedence over a tick.
void Player::checkSpellsAndCastIfNeeded(const engine::Value& data) {
    if (!nothingRuns()) return;
    const auto self = shared_from_this();
    MinigameManager* minigame = _minigame;
    AbilitiesController* abilities = minigame->abilitiesController();
    auto updateOverTime = [&] {
        if (!abilities || !minigame->playerManager()) return;
        // The pair is read at each call: an over-time effect may end the battle in between.
        const auto enemy = minigame->playerManager()->currentEnemy();
        // The enemy's effects are updated before those of the player on turn.
        if (enemy) abilities->updateActiveAbilities(AbilityNames::UPDATE_OVER_TIME, enemy, data);
        const auto current = minigame->playerManager()->currentPlayer();
        if (current) abilities->updateActiveAbilities(AbilityNames::UPDATE_OVER_TIME, current, data);
    };
    if (_userControlled || _AIController) {
        // Sorted as a copy, because the order of _spells is the slot order and casts may change
        // the list. The sort is stable, so equal queue times keep slot order.
        SpellList ordered = _spells;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const SpellPtr& a, const SpellPtr& b) { return a->castingQueueTS() < b->castingQueueTS(); });
        bool cast = false;
        for (const auto& spell : ordered) {
            // Asked again before each spell, since a cast can start actions. With queue times 300,
            // 100 and 200 the spell of 100 goes first; if it sets the board moving, the other two
            // stay queued for a later call.
            if (nothingRuns() && spell->isReady() && spell->castingQueued()) {
                // Forced, because the idle check has just been made. The gameplay lock is not part
                // of that check, so a queued spell is cast in spite of it.
                castSpell(spell, true);
                cast = true;
            }
        }
        if (!cast && nothingRuns()) updateOverTime();
    } else {
        updateOverTime();
    }
    // Sent whether or not anything was cast, because an over-time effect may have changed health
    // as well.
    dispatchEventWith(HP_CHECK, false, engine::Value::object({{"inProgress", false}}));
}

void Player::clearCastQueue() {
    for (const auto& spell : _spells) spell->clearCastingQueue();
}

// Unlocks the spell that owns an ended ability once all its abilities are over. With A ended and B
// still active the spell stays locked; when B ends it opens. The caller must have taken the ended
// ability out of activeAbilities beforehand, or it is found there and keeps the lock.
void Player::checkSpellToUnlock(const AbilityPtr& ability, const AbilityList& activeAbilities) {
    for (const auto& spell : _spells) {
        const auto& own = spell->abilities();
        if (std::find(own.begin(), own.end(), ability) == own.end()) continue;
        for (const auto& mine : own)
            if (std::find(activeAbilities.begin(), activeAbilities.end(), mine) != activeAbilities.end()) return;
        spell->unlockSpell();
        giveLockToDuplicates(*spell);
        return;
    }
}

// Adds up the current mana of each type over all bars of all spells. Bars of 3 and 4 of one type
// make 7 and beat a single bar of 6 of another.
std::optional<std::string> Player::getHighestManaType() const {
    // Types in first-seen order; on a tie the first seen wins.
    std::vector<std::pair<std::string, double>> sums;
    for (const auto& spell : _spells)
        for (const auto& bar : spell->mana()) {
            auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& entry) { return entry.first == bar.type(); });
            if (it == sums.end())
                sums.emplace_back(bar.type(), bar.currentValue());
            else
                it->second += bar.currentValue();
        }
    const std::pair<std::string, double>* best = nullptr;
    for (const auto& entry : sums)
        if (!best || entry.second > best->second) best = &entry;
    // No spells, no bars or only empty bars give no type, so callers must handle the missing
    // answer.
    if (!best || best->second <= 0) return std::nullopt;
    return best->first;
}

// ---- Turn -----------------------------------------------------------------------------------

void Player::enable() {
    // Set before the queue check, so whatever that check sets off already sees the player as
    // active.
    _active = true;
    const auto self = shared_from_this();
    checkSpellsAndCastIfNeeded();
    // Queued spells come first; the controller is asked for a move only if they left the board
    // idle. The battle is tested again because a cast may have ended it.
    if (_AIController && _minigame && !_minigame->anyActionsInProgress()) _AIController->requestSolution();
    // A copy, so a tutorial listener that changes the spell list does not disturb the loop.
    const SpellList spells = _spells;
    for (const auto& spell : spells)
        if (spell->isReady()) tutorialEvent(SPELL_READY, engine::Value(spell->abilityUseType()));
}

void Player::disable() {
    _active = false;
    if (_AIController) _AIController->disable();
}

void Player::pause() {
    if (_AIController) _AIController->pause();
}

void Player::resume() {
    if (_AIController) _AIController->resume();
}

// ---- Damage, healing, shield ----------------------------------------------------------------

double Player::receiveDamage(double value, double valueBeforeModifiers, const DamageTypes& damageTypes) {
    // The hit passes absorption, shield and damage limits before it reaches health, and the result
    // is what health really lost. With a shield of 10 and health 100, a hit of 30 empties the
    // shield, leaves 80 and returns 20.
    const auto self = shared_from_this();
    if (_absorbDamage) {
        // Absorbed hits are stored with their types and continue as 0, so neither shield nor
        // health drops while the strike limits and the flinch below still happen.
        _absorbedDamageValues.push_back({value, damageTypes});
        if (Debug::shows())
            Debug::log("absorb damage value: " + engine::NumberText::format(value) + " type: " + typesText(damageTypes), LOG_CHANNEL);
        if (_view) _view->showAbsorbedDamage();
        value = 0;
    }
    double shieldTaken = 0;
    if (_shield > 0) {
        shieldTaken = std::min(value, _shield);
        value -= shieldTaken;
        _shield -= shieldTaken;
    }
    AbilitiesController* abilities = _minigame ? _minigame->abilitiesController() : nullptr;
    // Counts only what got past the shield, and does so before health changes.
    if (abilities) abilities->updateLimits(AbilityNames::LIMIT_DAMAGE, self, value, damageTypes);
    _health -= value;
    // True when modifiers, shield or absorption took a part of the hit, so the player sees that
    // something was blocked.
    if (valueBeforeModifiers > value) {
        if (_view) _view->showBlockedDamage();
        playSound("BLOCKED");
    }
    // Health is not held at 0, so a heavy hit leaves it negative. Listeners must test for zero or
    // less.
    if (_health <= 0) dispatchEventWith(HP_CHECK);
    // Every hit of every cascade comes here: the line's numbers are printed only for a log that
    // shows it.
    if (Debug::shows()) {
        std::string line = "damage by: " + fixed2(value) + " current: " + fixed2(_health) + "/" + fixed2(_maxHealth);
        if (shieldTaken > 0) line += " [shield absorb: " + engine::NumberText::format(shieldTaken) + "]";
        Debug::log(line, LOG_CHANNEL);
    }
    // Read again, because a listener of HP_CHECK can clean this player and so clear _minigame.
    abilities = _minigame ? _minigame->abilitiesController() : nullptr;
    if (abilities) {
        // Each call is one strike, even if the shield or the absorption took all of it.
        abilities->updateLimits(AbilityNames::LIMIT_STRIKES, self, 1, damageTypes);
        abilities->updateTriggerLimits(AbilityNames::LIMIT_STRIKES, self, 1);
    }
    // Looks for the words anywhere in a type, so a longer type name that contains one of them also
    // gives the heavy flinch.
    bool heavy = false;
    if (damageTypes)
        for (const auto& type : *damageTypes)
            if (type.find("offensive") != std::string::npos || type.find("ultimate") != std::string::npos) heavy = true;
    if (_view) _view->playAnim(heavy ? "flinch_heavy" : "flinch_light");
    refreshView();
    tutorialEvent(DAMAGE);
    return value;
}

double Player::heal(double value, const std::optional<std::string>& useType) {
    // A fallen player cannot be healed back; the call then returns 0 and fires nothing.
    if (_health <= 0) return 0;
    const auto self = shared_from_this();
    if (_minigame && _minigame->abilitiesController())
        value = _minigame->abilitiesController()->updateModifiers(self, ModifierTypes::CONDITION_HEAL, value, useTypeList(useType));
    // Only health is capped. With 95 of 100, a heal of 10 gives 100 and still returns 10, the
    // amount after modifiers.
    _health = std::min(_maxHealth, _health + value);
    refreshView();
    if (Debug::shows())
        Debug::log("heal by: " + fixed2(value) + " current: " + fixed2(_health) + "/" + engine::NumberText::format(_maxHealth),
                   LOG_CHANNEL);
    tutorialEvent(HEAL);
    return value;
}

double Player::increaseShield(double value) {
    _shield += value;
    if (Debug::shows()) Debug::log("increaseShield by: " + fixed2(value) + " current: " + fixed2(_shield), LOG_CHANNEL);
    refreshView();
    return value;
}

double Player::decreaseShield(double value) {
    // Takes no more than there is: with a shield of 5, a request for 8 removes and returns 5.
    value = std::min(value, _shield);
    if (Debug::shows()) Debug::log("decreaseShield by: " + fixed2(value) + " current: " + fixed2(_shield), LOG_CHANNEL);
    _shield -= value;
    refreshView();
    return value;
}

// Sets the value directly, past shield, limits and modifiers, and sends no HP_CHECK. The value is
// capped at the maximum but not from below.
void Player::forceHealth(double value) {
    _health = std::min(value, _maxHealth);
    refreshView();
}

void Player::forceShield(double value) {
    _shield = value;
    refreshView();
}

double Player::reflectDamageFactor(const std::optional<std::string>& useType) {
    if (!_minigame || !_minigame->abilitiesController()) return _reflectDamage;
    return _minigame->abilitiesController()->updateModifiers(shared_from_this(), ModifierTypes::CONDITION_REFLECT_DAMAGE,
                                                             _reflectDamage, useTypeList(useType));
}

double Player::dodgeChanceFactor(const std::optional<std::string>& useType) {
    double chance = _dodgeChance;
    // The forced chance replaces the player's own one when no use type is given, when the use type
    // contains the forced type, or for "ANY". With 0.1 of its own and 0.5 forced for "offensive",
    // "offensive1" starts from 0.5 and "defensive" from 0.1. Modifiers then act on either.
    if (_forcedDodgeChance) {
        const std::string& forcedType = _forcedDodgeChance->damageType;
        if (!useType || useType->find(forcedType) != std::string::npos || forcedType == "ANY")
            chance = _forcedDodgeChance->value;
    }
    if (!_minigame || !_minigame->abilitiesController()) return chance;
    return _minigame->abilitiesController()->updateModifiers(shared_from_this(), ModifierTypes::CONDITION_DODGE_CHANCE,
                                                             chance, useTypeList(useType));
}

// A probability other than 0 takes precedence over the count. The number of checks made so far is
// kept, so a new count carries on from it.
void Player::setSteelManaProbability(double probability, std::int32_t count, std::vector<std::string> exceptionTypes) {
    _steelManaProbability = probability;
    _steelManaCount = count;
    _steelManaExceptionTypes = std::move(exceptionTypes);
}

bool Player::checkForSteelMana(const std::vector<std::string>& gemTypeIds) {
    // Counts in both modes and before any exception is tested, so each call moves the count
    // forward.
    ++_steelCheckCount;
    bool steal = false;
    std::string reason;
    if (_steelManaProbability != 0) {
        IGameEngine* engine = _minigame ? _minigame->engine() : nullptr;
        IEngineSettings* settings = engine ? engine->engineSettings() : nullptr;
        if (settings && settings->randomGenerator()) {
            // Drawn from the battle's own generator, so each check in this mode uses up one number
            // and shifts the later draws. A probability of 0.25 gives a threshold of 25: a draw of
            // 25 steals, 26 does not.
            const std::int32_t number = settings->randomGenerator()->nextMinMax(0, 100);
            const double threshold = _steelManaProbability * 100;
            steal = threshold > 0 && number <= threshold;
            reason = engine::NumberText::format(number) + "<" + engine::NumberText::format(_steelManaProbability);
        }
    } else if (_steelManaCount != 0) {
        // A count of 3 steals on checks 3, 6 and 9.
        steal = _steelCheckCount % _steelManaCount == 0;
        reason = std::to_string(_steelCheckCount) + "%" + std::to_string(_steelManaCount);
    }
    // One excepted gem in the match cancels the steal. In count mode that turn is used up: with a
    // count of 3, a cancelled third check means waiting for the sixth.
    if (steal)
        for (const auto& exception : _steelManaExceptionTypes)
            if (std::find(gemTypeIds.begin(), gemTypeIds.end(), exception) != gemTypeIds.end()) steal = false;
    if (steal) Debug::log("STEEL MANA: " + reason, LOG_CHANNEL);
    return steal;
}

// ---- Status properties ----------------------------------------------------------------------

bool Player::hasProperty(std::string_view name) const {
    // Tells whether the property was set at some time, also to 0. getProperty() cannot show this,
    // since it reads 0 for an unset name too.
    return std::find(_propertyNames.begin(), _propertyNames.end(), name) != _propertyNames.end();
}

double Player::getProperty(std::string_view name) const {
    auto it = _propertyValues.find(name);
    return it == _propertyValues.end() ? 0 : it->second;
}

bool Player::hasAttachment(std::string_view name) const { return _attachments.count(name) != 0; }

void Player::setProperty(std::string_view name, double value) {
    if (!hasProperty(name)) _propertyNames.emplace_back(name);
    // The attachment follows the value as given, before the minimum clamps it.
    auto attached = _attachments.find(name);
    // An attachment exists while the value is above 0. Going 2, 1, 0 creates it, keeps the same
    // one, then removes it.
    if (attached == _attachments.end() && value > 0) {
        _attachments.emplace(std::string(name), PlayerAttachment::create(std::string(name), shared_from_this()));
    } else if (attached != _attachments.end() && value <= 0) {
        auto attachment = attached->second;
        // Taken out of the map before it is cleaned, so hasAttachment() already says no during the
        // clean. The local pointer keeps it alive until then.
        _attachments.erase(attached);
        attachment->clean();
    }
    value = std::max(value, PlayerPropertyNames::propertyMin(name));
    if (Debug::shows())
        Debug::log("player property [" + _id + "] " + std::string(name) + " : " + engine::NumberText::format(value), LOG_CHANNEL);
    _propertyValues[std::string(name)] = value;
    if (_minigame && _minigame->hud()) _minigame->hud()->updatePlayerPropertyIcons();
}

// ---- Icons, freezing, shared particles ------------------------------------------------------

void Player::showAbilityIcon(const std::string& iconId, std::string_view assetId, std::string_view title,
                             std::string_view message) {
    // An icon already shown stays as it is: a second call with the same id does not change its
    // picture or tooltip text.
    if (_icons.count(iconId)) return;
    std::shared_ptr<engine::DisplayObject> icon;
    const auto& assets = GameAssetManager::instance();
    if (!assetId.empty() && assets.hasTexture(assetId)) icon = engine::Image::create(assets.getTexture(assetId));
    if (!icon) {
        // Only a battle with no pictures loaded (a replay, a test) gets here; the square, in a
        // cosmetic colour, keeps the icon's place and tooltip.
        const auto color = static_cast<std::uint32_t>(engine::UnseededRandom::next() * 0xFF3300);
        icon = engine::Quad::create(38, 38, color);
        Debug::warning("There shoudld be and icon for ability: " + iconId);
    }
    // Registered even when there is no container to show it in, so hideAbilityIcon() and clean()
    // still find it.
    _icons.emplace(iconId, icon);
    if (_iconContainer) _iconContainer->addChild(icon);
    if (_view) _view->hookUpTooltip(*icon, title, message, "horizontal");
}

void Player::hideAbilityIcon(const std::string& iconId) {
    auto it = _icons.find(iconId);
    if (it == _icons.end()) return;
    auto icon = it->second;
    // Leaves the map first, so the listeners called next no longer see it as shown. The local
    // pointer keeps the icon valid for the tooltip check and the removal.
    _icons.erase(it);
    CustomEventDispatcher::instance().dispatchEventWith(CHECK_TOOLTIP, false, engine::Value::native(icon));
    if (_view) _view->unhookTooltip(*icon);
    icon->removeEventListeners();
    icon->removeFromParent(true);
}

void Player::freeze() {
    for (const auto& spell : _spells)
        if (spell->view()) spell->view()->freeze();
    if (_view) _view->freeze();
}

void Player::unfreeze() {
    for (const auto& spell : _spells)
        if (spell->view()) spell->view()->unfreeze();
    if (_view) _view->unfreeze();
}

// Null means that nobody has stored a system under this name yet, or that a null one was stored.
std::shared_ptr<engine::ParticleSystem> Player::getCommonParticles(std::string_view name) const {
    auto it = _commonParticles.find(name);
    return it == _commonParticles.end() ? nullptr : it->second;
}

void Player::setCommonParticles(std::string_view name, std::shared_ptr<engine::ParticleSystem> particles) {
    // A name can be filled only once until clean(). Replacing an entry would drop a system that
    // others may still show, so users ask getCommonParticles() first.
    if (_commonParticles.count(name)) throw std::logic_error(std::string(PARTICLE_ERROR));
    _commonParticles.emplace(std::string(name), std::move(particles));
}

std::string Player::toString() const {
    return "[" + _id + " uCtrl: " + (_userControlled ? "true" : "false") + " active: " + (_active ? "true" : "false") + "]";
}

void Player::clean() {
    // Each collection is moved out of its member before its elements are cleaned, so a callback
    // from them finds the member empty and cannot disturb the loop.
    const SpellList spells = std::move(_spells);
    _spells.clear();
    for (const auto& spell : spells) spell->clean();
    if (auto controller = std::move(_AIController)) controller->clean();
    _AIController.reset();
    // Spells and controller are cleaned while the battle is still attached. From here on
    // castSpell(), triggerAbility(), playSound() and tutorialEvent() return without doing
    // anything.
    _minigame = nullptr;
    if (auto view = std::move(_view)) view->clean();
    _view.reset();
    auto attachments = std::move(_attachments);
    _attachments.clear();
    // The whole player goes, so attachments are stopped here, while setProperty() cleans a single
    // one whose value ran out.
    for (auto& [name, attachment] : attachments) attachment->stop();
    auto icons = std::move(_icons);
    _icons.clear();
    for (auto& [id, icon] : icons) {
        icon->removeEventListeners();
        icon->removeFromParent(true);
    }
    auto particles = std::move(_commonParticles);
    _commonParticles.clear();
    for (auto& [name, system] : particles) {
        if (!system) continue;
        system->removeFromParent();
        system->dispose();
    }
    _elements.clear();
    _soundData = engine::Value();
    _skills.clear();
    _forcedDodgeChance.reset();
    _steelManaExceptionTypes.clear();
    _absorbedDamageValues.clear();
    _iconContainer = nullptr;
    _gameconfig = engine::Value();
}

// ---- Helpers --------------------------------------------------------------------------------

void Player::refreshView() {
    if (_view) _view->updateHealth(_health, _maxHealth, _shield);
    // Plays once on the way down and is armed again when health is back at the threshold. If that
    // were 20, going from 25 to 15 plays, 15 to 10 is silent, and after a heal to 20 a drop to 18
    // plays again.
    if (!_belowSoundTriggered && _health < BELOW_HP_VALUE) playSound(SoundProxy::HP_BELOW, engine::Value(_id));
    _belowSoundTriggered = _health < BELOW_HP_VALUE;
}

void Player::playSound(std::string_view eventKey, const engine::Value& data) {
    if (_minigame && _minigame->soundProxy()) _minigame->soundProxy()->playSound(eventKey, data);
}

void Player::tutorialEvent(std::string_view name, engine::Value data) {
    // Tutorial events travel through the board engine's dispatcher, so they are dropped silently
    // while there is no battle, engine or dispatcher.
    if (!_minigame || !_minigame->engine() || !_minigame->engine()->eventDispatcher()) return;
    TutorialEvent event(name, std::move(data));
    _minigame->engine()->eventDispatcher()->dispatchEvent(event);
}

}  // namespace vortalis
