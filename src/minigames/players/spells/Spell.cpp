/*
 * Runs a spell from charging through readiness to the cast request, along with its tooltip and
 * view. Charges fill the mana bars, and once these are full a touch leads through useSpell to
 * triggerSpell, which either announces the cast at once or queues it with a stamp. markAsUsed then
 * empties the bars. In a multiplayer battle charge also decides whether the bars move now, whether
 * an event reports the charge, or both. The view is optional throughout, so the rules work without
 * one.
 */
#include "minigames/players/spells/Spell.h"

#include <algorithm>
#include <cmath>

#include "config/AppConstants.h"
#include "controller/JugglerController.h"
#include "engine/core/Clock.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/Skill.h"
#include "minigames/common/triggers/NodePointer.h"
#include "minigames/consts/UseTypeNames.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/interfaces/ISpellView.h"
#include "minigames/match3/events/TutorialEvent.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"

namespace vortalis {

namespace {

// Queue stamps order the casts waiting for an idle board. The run-time clock can stand still
// between two requests (and reads 0 at start, which would mean "nothing queued"), so every
// stamp is at least 1 and later than the one before.
std::uint64_t nextQueueStamp() {
    static std::uint64_t last = 0;
    const double now = engine::Clock::source().msSinceStart();
    const std::uint64_t clock = now > 0 ? static_cast<std::uint64_t>(now) : 0;
    // Taking the larger of the two keeps stamps strictly rising: two requests at clock 0 get 1 and
    // 2, and two at clock 500 get 500 and 501.
    last = std::max(clock, last + 1);
    return last;
}

}  // namespace

// The slot id joins the slot index and the type id, so slot 2 with type "frost" becomes "2:frost"
// and the same skill in two slots stays distinct in the charge data. The tooltip data is built
// here once from the name and description.
Spell::Spell(const std::shared_ptr<Player>& owner, const Skill& skill, std::int32_t slotIndex)
    : _owner(owner),
      _abilities(skill.abilities()),
      _abilityUseType(skill.useType()),
      _typeId(skill.typeId()),
      _name(skill.name()),
      _description(skill.description()),
      _slotId(std::to_string(slotIndex) + ":" + skill.typeId()) {
    const engine::Value& dependency = skill.dependency();
    for (std::size_t i = 0; i < dependency.size(); ++i) {
        std::vector<std::int32_t> entry;
        const engine::Value indexes = dependency.at(i);
        for (std::size_t j = 0; j < indexes.size(); ++j) entry.push_back(indexes.at(j).toInt32());
        _dependency.push_back(std::move(entry));
    }
    _tooltipData = engine::Value::object({{"title", _name}, {"message", _description}, {"direction", "vertical"}});
    for (const auto& ability : _abilities)
        if (ability) ability->setOwner(owner);
    // The listener holds a bare pointer to this spell, so it has to be removed before the spell is
    // gone; clean or the destructor does so.
    _battleStartListener =
        CustomEventDispatcher::instance().addEventListener(BATTLE_START, [this] { battleStartHandler(); });
}

Spell::~Spell() {
    // clean sets the handle to 0, which keeps it from being removed a second time here.
    if (_battleStartListener) CustomEventDispatcher::instance().removeEventListener(_battleStartListener);
}

bool Spell::cellPointerBusy() { return NodePointer::inProgress() > 0; }

// A spell without bars counts as full, since there is nothing left to fill.
bool Spell::allBarsFull() const {
    return std::all_of(_mana.begin(), _mana.end(), [](const ManaLevel& bar) { return bar.isReady(); });
}

bool Spell::isReady() const {
    // This mode comes before the used and locked tests, so it makes even a spent potion or a
    // locked spell ready.
    if (BattleManager::MODE_SPELL_READY) return true;
    if (_used || _lock) return false;
    return allBarsFull();
}

bool Spell::collectsManaType(std::string_view type) const {
    return std::any_of(_mana.begin(), _mana.end(), [type](const ManaLevel& bar) { return bar.isTtype(type); });
}

bool Spell::needsManaType(std::string_view type) const {
    return std::any_of(_mana.begin(), _mana.end(),
                       [type](const ManaLevel& bar) { return bar.isTtype(type) && !bar.isReady(); });
}

bool Spell::isUseful() const {
    return std::any_of(_abilities.begin(), _abilities.end(),
                       [](const AbilityPtr& ability) { return ability && ability->isUseful(); });
}

// Gives one flag per ability, false when an ability it depends on is not useful now. With three
// abilities and dependencies [[], [0], [0, 1]], a useless ability 0 clears flags 1 and 2.
// Abilities beyond the end of the dependency list stay true.
std::vector<bool> Spell::buildDependecyTable() const {
    std::vector<bool> table(_abilities.size(), true);
    for (std::size_t i = 0; i < _abilities.size() && i < _dependency.size(); ++i) {
        for (std::int32_t j : _dependency[i]) {
            // Indexes outside the ability list are ignored and block nothing.
            if (j < 0 || static_cast<std::size_t>(j) >= _abilities.size()) continue;
            const auto& needed = _abilities[static_cast<std::size_t>(j)];
            if (needed && !needed->isUseful()) {
                table[i] = false;
                break;
            }
        }
    }
    return table;
}

// A rage spell counts as queued even with no stamp set.
bool Spell::castingQueued() const { return _castingQueued != 0 || _abilityUseType == UseTypeNames::RAGE; }

// True only when the minigame and its player manager both exist, which charge relies on when it
// uses them without a further test.
bool Spell::isMultiplayer() const {
    return _minigame && _minigame->playerManager() && _minigame->playerManager()->isMultiplayer();
}

// The starting charge goes through chargeBy, so it is held between 0 and the target like any
// other: 15 on a target of 10 leaves 10.
void Spell::addManaLevel(std::string type, std::int32_t targetValue, double preCharge) {
    _mana.emplace_back(std::move(type), targetValue);
    _mana.back().chargeBy(preCharge);
}

engine::Value Spell::chargeData(const Player& owner, std::string_view manaType, double manaValue) const {
    return engine::Value::object(
        {{"type", _slotId}, {"manaType", std::string(manaType)}, {"manaValue", manaValue}, {"owner", owner.id()}});
}

// Outside multiplayer a charge either waits with the player while a cast record is pending or is
// applied here. In multiplayer the owner's charge on the local turn is reported and applied, and
// the peer's charge on the peer's turn is only reported. A remote charge skips those branches and
// goes straight to the bars, so applying a record does not send another.
void Spell::charge(std::string_view manaType, double manaValue, bool remoteCharge) {
    if (const auto player = owner(); !isMultiplayer() && player && player->castRecordPending()) {
        player->holdCharge(shared_from_this(), std::string(manaType), manaValue);
        return;
    }
    // The end of a turn is run by both devices of a PvP battle alike, the ending one before it
    // sends its time-up record and the peer as it applies it: what that charges, both charge at
    // once. Its record would go out before the time-up, ahead of the peer's own working-out of
    // it, and be refused there.
    if (isMultiplayer() && !remoteCharge && !_minigame->playerManager()->turnEnding()) {
        const auto player = owner();
        const auto& current = _minigame->playerManager()->currentPlayer();
        // Whose turn decides, not whose spell: what a device's own turn causes, it charges at
        // once for both players, and its peer charges the same while replaying that turn. Only
        // the charges of the owner's own turn travel as records, so neither device ever reads a
        // spell that a charge still on its way would have changed.
        const bool localTurn = current && current->userControlled();
        if (player && player->userControlled() && localTurn) {
            // Tested before the event goes out, so a held charge is neither reported nor applied
            // yet.
            if (player->castRecordPending()) {
                player->holdCharge(shared_from_this(), std::string(manaType), manaValue);
                return;
            }
            // There is no return after this event: the local bars are charged below as well.
            GameplayEvent event(GameplayEvent::CHARGE_SPELL, false, chargeData(*player, manaType, manaValue));
            _minigame->dispatchEvent(event);
        } else if (player && !player->userControlled() && current && !localTurn) {
            // The peer's own turn: its spells move by its charge records, each of which must be
            // one this device worked out as well. Before the first turn (the passives' starting
            // charges) both devices charge alike and nothing travels.
            GameplayEvent event(GameplayEvent::REMOTE_CHARGE_COMPUTED, false, chargeData(*player, manaType, manaValue));
            // Returns without touching the bars, because the peer's own record will move them
            // through a call with remoteCharge set. Charging here too would count it twice.
            _minigame->dispatchEvent(event);
            return;
        }
    }
    // Read before the bars change, so that the ready effect and event follow only the charge that
    // completes the spell, not later charges to a spell already full.
    const bool wasReady = isReady();
    for (auto& bar : _mana)
        if (bar.isTtype(manaType)) bar.chargeBy(manaValue);
    // With a view attached, its answer decides whether the spell is full; otherwise the bars are
    // asked directly.
    const bool full = _view ? _view->updateMana(_mana) : allBarsFull();
    if (full && !wasReady && _minigame) {
        if (auto* effects = _minigame->effectsController()) effects->addSpellReadyNowEffect(_chargePoint);
        if (!_minigame->anyActionsInProgress() && _minigame->engine() && _minigame->engine()->eventDispatcher()) {
            TutorialEvent event(SPELL_READY, engine::Value(_abilityUseType));
            _minigame->engine()->eventDispatcher()->dispatchEvent(event);
        }
    }
}

// The percent is a share where 1 means full. It lifts bars up to that share and never lowers one:
// at 0.5, a bar holding 2 of 10 gains 3, and a bar holding 7 of 10 is left alone.
void Spell::forceCharge(double percent) {
    for (auto& bar : _mana) {
        const double missing = percent - bar.ratio();
        if (missing > 0) bar.chargeBy(bar.targetValue() * missing);
    }
    if (_view) _view->updateMana(_mana);
}

void Spell::markAsUsed() {
    // This has to come before the drain, since draining ends the readiness it tests.
    if (!isReady()) return;
    for (auto& bar : _mana) bar.drain();
    if (_view) _view->updateMana(_mana);
    if (_abilityUseType == UseTypeNames::POTION) {
        // A potion is spent for good: from here isReady refuses it however full its bars become,
        // unless the spell-ready mode is on.
        _used = true;
        if (_view) _view->isUsed();
    }
}

void Spell::lockSpell() {
    _lock = true;
    if (_view) _view->lockView();
}

void Spell::unlockSpell() {
    _lock = false;
    if (_view) _view->unlockView();
}

// Announces the cast at once when the gameplay is unlocked and no cell pointer is in progress;
// otherwise it queues the request. A second request while queued takes a newer stamp and so loses
// its earlier place in the order.
void Spell::triggerSpell() {
    if (!isReady()) return;
    if (_minigame && !_minigame->gameplayLocked() && !cellPointerBusy()) {
        dispatchEventWith(TRIGGERED);
        return;
    }
    if (_view) _view->markQueued(true);
    _castingQueued = nextQueueStamp();
}

void Spell::clearCastingQueue() {
    // The view is told only if a stamp was set, so clearing an empty queue leaves it alone.
    if (_castingQueued != 0 && _view) _view->markQueued(false);
    _castingQueued = 0;
}

// The player's way in to a cast. It does nothing while the view is frozen, for a spell shown only
// for information, or when no player is current.
void Spell::useSpell() {
    if (_view && _view->frozen()) return;
    if (!_minigame || !_minigame->playerManager()) return;
    const auto& current = _minigame->playerManager()->currentPlayer();
    if (!current) return;
    if (_onlyInfo) return;
    const auto& spells = current->spells();
    // Compares by identity, so a spell in the other player's list cannot be cast out of turn by
    // touching it.
    const bool inCurrentList = std::any_of(spells.begin(), spells.end(), [this](const SpellPtr& s) { return s.get() == this; });
    if (inCurrentList && isReady()) triggerSpell();
}

// On mobile a press starts the tooltip delay and the release casts; elsewhere hovering starts the
// delay. A locked view blocks the cast but not the tooltip.
void Spell::handleTouch(TouchPhase phase) {
    if (!_touchEnabled) return;
    const bool viewLocked = _view && _view->locked();
    if (AppConstants::isMobile()) {
        if (phase == TouchPhase::Ended && !viewLocked) {
            removeTooltip(true);
            useSpell();
        } else if (phase == TouchPhase::Began && !_tooltipHeld) {
            startTooltipTimer();
        }
        return;
    }
    switch (phase) {
    case TouchPhase::Ended:
        if (!viewLocked) {
            useSpell();
            removeTooltip(true);
        }
        // Cleared so that the next hover starts a new delay after the click has removed the
        // tooltip.
        _tooltipBegan = false;
        break;
    case TouchPhase::Hover:
        // Hover can be reported repeatedly while the pointer rests on the spell; only the first
        // report starts the delay, or each one would add another timer.
        if (!_tooltipBegan) {
            _tooltipBegan = true;
            startTooltipTimer();
        }
        break;
    case TouchPhase::Left:
        removeTooltip(true);
        _tooltipBegan = false;
        break;
    case TouchPhase::Began:
        break;
    }
}

void Spell::startTooltipTimer() {
    const auto& clock = JugglerController::instance().gameplay();
    if (!clock) return;
    // The delayed call holds a weak reference, so it neither keeps the spell alive nor acts on one
    // that is gone.
    std::weak_ptr<Spell> weak = weak_from_this();
    _toltipDelay = clock->delayCall(
        [weak] {
            if (auto spell = weak.lock()) spell->tooltipTimerHandler();
        },
        TOOLTIP_DELAY);
    _tooltipHeld = true;
}

void Spell::tooltipTimerHandler() {
    if (_view) _view->showKeyTooltip();
    CustomEventDispatcher::instance().dispatchEventWith(ADD_TOOLTIP, false, _tooltipData);
}

void Spell::removeTooltip(bool withClean) {
    if (withClean) CustomEventDispatcher::instance().dispatchEventWith(CLEAN_TOOLTIP);
    // The flag stays set after the delay has run out, so this also resets a tooltip already shown,
    // letting the next press on mobile start a new delay.
    if (_tooltipHeld) {
        if (auto call = _toltipDelay.lock()) call->cancel();
        _toltipDelay.reset();
        _tooltipHeld = false;
    }
    if (_view) _view->hideKeyTooltip();
}

// The bars are pushed to the view at once, so charges made before it was attached show up straight
// away.
void Spell::initView(std::shared_ptr<ISpellView> view, bool onlyInfo) {
    _onlyInfo = onlyInfo;
    _view = std::move(view);
    if (_view) _view->updateMana(_mana);
    enable();
}

void Spell::battleStartHandler() {
    if (_view) _view->hideKeyTooltip();
}

// Takes the spell out of play: listeners and the pending tooltip go first, so neither can call
// into it while the view, bars and abilities are released.
void Spell::clean() {
    if (_battleStartListener) {
        CustomEventDispatcher::instance().removeEventListener(_battleStartListener);
        _battleStartListener = 0;
    }
    removeEventListeners();
    disable();
    if (auto call = _toltipDelay.lock()) call->cancel();
    _toltipDelay.reset();
    _tooltipHeld = false;
    if (_view) _view->clean();
    _view.reset();
    _minigame = nullptr;
    _chargePoint = {};
    _mana.clear();
    // The list is moved to a local before the abilities are cleaned, so anything they call back
    // into here finds the spell's own list empty and cannot disturb the loop.
    const AbilityList abilities = std::move(_abilities);
    _abilities.clear();
    for (const auto& ability : abilities)
        if (ability) ability->clean();
    _owner.reset();
    _tooltipData = engine::Value();
}

}  // namespace vortalis
