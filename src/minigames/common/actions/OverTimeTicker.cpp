#include "minigames/common/actions/OverTimeTicker.h"

#include <algorithm>

#include "events/CustomEventDispatcher.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/interfaces/IAbility.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"

namespace vortalis {

namespace {
constexpr std::string_view DELAY = "delay";
constexpr std::string_view STRIKES = "strikes";
}  // namespace

std::shared_ptr<OverTimeTicker> OverTimeTicker::create(const engine::Value& params, MinigameManager* minigame, Show show) {
    auto ticker = std::make_shared<OverTimeTicker>(params, minigame, std::move(show));
    ticker->listenToTimeUp();
    return ticker;
}

OverTimeTicker::OverTimeTicker(const engine::Value& params, MinigameManager* minigame, Show show)
    : _params(params),
      _minigame(minigame),
      _show(std::move(show)),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

OverTimeTicker::~OverTimeTicker() {
    stopListeningToTimeUp();
    cancelWakeUp();
}

bool OverTimeTicker::wakeUpPending() const {
    auto call = _wakeUp.lock();
    return call && !call->isFinished();
}

void OverTimeTicker::listenToTimeUp() {
    if (_timeUpListener) return;
    std::weak_ptr<OverTimeTicker> weak = weak_from_this();
    _timeUpListener = CustomEventDispatcher::instance().addEventListener(GameplayEvent::TIME_UP, [weak] {
        if (auto alive = weak.lock()) alive->onTimeUp();
    });
}

void OverTimeTicker::stopListeningToTimeUp() {
    if (!_timeUpListener) return;
    CustomEventDispatcher::instance().removeEventListener(_timeUpListener);
    _timeUpListener = 0;
}

void OverTimeTicker::onTimeUp() {
    // Armed or not stays as it is: an action armed now ticks with the next pending-cast check,
    // one that is not stops ticking.
    cancelWakeUp();
    if (_show.timeUp) _show.timeUp();
}

void OverTimeTicker::scheduleWakeUp() {
    cancelWakeUp();
    std::weak_ptr<OverTimeTicker> weak = weak_from_this();
    _wakeUp = ActionVisuals::delayedCall(_delay, [weak] {
        if (auto alive = weak.lock()) alive->activateEffect();
    });
}

void OverTimeTicker::cancelWakeUp() {
    ActionVisuals::cancelDelayedCall(_wakeUp);
    _wakeUp.reset();
}

bool OverTimeTicker::timesOwnTicks(const Player& owner) const {
    PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
    return owner.rightSidePlayer() || !players || !players->isMultiplayer();
}

void OverTimeTicker::execute(const engine::Value& data) {
    if (!_minigame) return;
    const bool forceDamage = ActionSupport::readFlag(data, _params, ActionSupport::FORCE_DAMAGE, false);
    const std::int32_t value = ActionSupport::readInt(data, _params, ActionSupport::VALUE, 1);
    const engine::Value type = ActionSupport::read(data, _params, ActionSupport::TYPE);
    _delay = ActionSupport::readNumber(data, _params, DELAY, _delay);
    const std::string target = ActionSupport::readText(data, _params, ActionSupport::TARGET, ActionSupport::SIDE_OPPONENT);
    if (_strikes == -1) _strikes = ActionSupport::readInt(data, _params, STRIKES, _strikes);

    std::shared_ptr<Player> owner = _owner.lock();
    if (!owner) {
        PlayerManager* players = _minigame->playerManager();
        if (!players) return;
        owner = target == ActionSupport::SIDE_OPPONENT ? players->currentPlayer() : players->currentEnemy();
        if (!owner) return;
        _owner = owner;
        // Each set-up listens anew: a removal stopped the listening, and a cast after it must
        // still stop at time-up.
        listenToTimeUp();
        scheduleWakeUp();
        if (_show.build) _show.build(*owner);
    }

    if (_active && timesOwnTicks(*owner)) {
        CustomEventDispatcher::instance().dispatchEventWith(GameplayEvent::NOTIFY_DAMAGE);
        _active = false;
        strike(value, type);
        // The tick may have removed the ability, and with it this set-up.
        if (_owner.lock() == owner && _strikes != 0) scheduleWakeUp();
    } else if (forceDamage && !timesOwnTicks(*owner)) {
        strike(value, type);
    }
}

void OverTimeTicker::strike(std::int32_t value, const engine::Value& type) {
    const std::shared_ptr<Player> owner = _owner.lock();
    if (!owner || !_dealDamage) return;
    if (_show.tick) _show.tick();
    _dealDamage->execute(nullptr, engine::Value::object({{"value", value},
                                                         {"type", type},
                                                         {"useType", ActionSupport::USE_OVERTIME},
                                                         {"owner", ActionSupport::playerValue(owner)}}));
    --_strikes;
    if (_strikes != 0) return;
    AbilitiesController* abilities = _minigame ? _minigame->abilitiesController() : nullptr;
    const auto ability = _parentAbility.lock();
    if (!ability || !abilities) return;
    // The ability is held by the owner or, for an outcome on the opponent, by the victim; it
    // must leave the list it is in, or the next over-time update would set it up again.
    std::shared_ptr<Player> holder = owner;
    const AbilityList& own = abilities->getActiveAbiliteisForPlayer(owner.get());
    if (std::find(own.begin(), own.end(), ability) == own.end()) {
        const std::shared_ptr<Player> victim = ActionSupport::opponentOf(*_minigame, owner);
        const AbilityList& victims = abilities->getActiveAbiliteisForPlayer(victim.get());
        if (victim && std::find(victims.begin(), victims.end(), ability) != victims.end()) holder = victim;
    }
    abilities->removeAbility(ability, holder);
}

void OverTimeTicker::activateEffect() {
    _wakeUp.reset();
    _active = true;
    PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
    if (!players) return;
    // Keep this alive: the checks may end the battle and clean the action.
    const auto self = shared_from_this();
    if (const auto enemy = players->currentEnemy()) enemy->checkSpellsAndCastIfNeeded();
    if (!_minigame) return;
    if (const auto current = players->currentPlayer()) current->checkSpellsAndCastIfNeeded();
}

void OverTimeTicker::remove() {
    stopListeningToTimeUp();
    cancelWakeUp();
    if (_show.teardown) _show.teardown();
    _owner.reset();
    _strikes = -1;
}

void OverTimeTicker::clean() {
    stopListeningToTimeUp();
    cancelWakeUp();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _owner.reset();
    _minigame = nullptr;
}

}  // namespace vortalis
