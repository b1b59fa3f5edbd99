#include "minigames/common/actions/OverTimeTicker.h"

#include <algorithm>
#include <cmath>

#include "controller/JugglerController.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/data/GameData.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/interfaces/IAbility.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/TurnMoment.h"
#include "utils/DataUtils.h"

namespace vortalis {

namespace {
constexpr std::string_view DELAY = "delay";
constexpr std::string_view STRIKES = "strikes";
constexpr std::string_view OVER_TIME_ID = "overTimeId";
constexpr std::string_view DODGE_ROLL = "dodgeRoll";
constexpr std::string_view TIME_INTO_TURN = "timeIntoTurn";
// The same moment read from clock readings summed from another start differs in the last bits.
constexpr double SAME_MOMENT = 1e-6;

std::optional<double> momentOf(const engine::Value& data) {
    const engine::Value* at = data.isObject() ? data.find(TIME_INTO_TURN) : nullptr;
    if (!at || !at->isNumber() || !std::isfinite(at->number())) return std::nullopt;
    return at->number();
}
}  // namespace

std::shared_ptr<OverTimeTicker> OverTimeTicker::create(const engine::Value& params, MinigameManager* minigame, Show show) {
    auto ticker = std::make_shared<OverTimeTicker>(params, minigame, std::move(show));
    ticker->listenToTimeUp();
    ticker->listenToPeerTicks();
    ticker->listenToTurnPasses();
    return ticker;
}

OverTimeTicker::OverTimeTicker(const engine::Value& params, MinigameManager* minigame, Show show)
    : _params(params),
      _minigame(minigame),
      _show(std::move(show)),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

OverTimeTicker::~OverTimeTicker() {
    if (_turnPassListener) CustomEventDispatcher::instance().removeEventListener(_turnPassListener);
    if (_peerTickListener) CustomEventDispatcher::instance().removeEventListener(_peerTickListener);
    if (_peerCheckListener) CustomEventDispatcher::instance().removeEventListener(_peerCheckListener);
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

void OverTimeTicker::listenToPeerTicks() {
    if (_peerTickListener) return;
    std::weak_ptr<OverTimeTicker> weak = weak_from_this();
    _peerTickListener = CustomEventDispatcher::instance().addEventListener(
        GameplayEvent::APPLY_DAMAGE_OVER_TIME, [weak](engine::Event& event) {
            if (auto alive = weak.lock()) alive->onPeerTick(event.data());
        });
    _peerCheckListener = CustomEventDispatcher::instance().addEventListener(
        GameplayEvent::CHECK_DAMAGE_OVER_TIME, [weak](engine::Event& event) {
            if (auto alive = weak.lock()) alive->onPeerTickCheck(event.data());
        });
}

void OverTimeTicker::listenToTurnPasses() {
    if (_turnPassListener) return;
    std::weak_ptr<OverTimeTicker> weak = weak_from_this();
    _turnPassListener = CustomEventDispatcher::instance().addEventListener(BattleManager::TURN_CHANGE, [weak] {
        if (auto alive = weak.lock()) alive->onTurnPass();
    });
}

void OverTimeTicker::onTurnPass() {
    // The pass drops the pending tick as a time-up does, its arming too: a turn's ticks are its
    // own. In PvP an arming left from the turn before would not be the same on both devices
    // (the peer's device arms on the moments the records reached it), so whether the next turn
    // opened with a tick, and went on ticking, depended on the network; and a moves turn, which
    // ends without a time-up, would go on ticking into the next one.
    _active = false;
    cancelWakeUp();
    _lastPeerTickAt.reset();
}

double OverTimeTicker::dodgeRollOf(std::int32_t seed, std::string_view overTimeId, std::int32_t tick) {
    // FNV-1a over the three, then the splitmix64 finaliser: the same bits on every device.
    std::uint64_t hash = 1469598103934665603ull;
    const std::string text = std::to_string(seed) + ":" + std::string(overTimeId) + ":" + std::to_string(tick);
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    hash ^= hash >> 30;
    hash *= 0xbf58476d1ce4e5b9ull;
    hash ^= hash >> 27;
    hash *= 0x94d049bb133111ebull;
    hash ^= hash >> 31;
    return static_cast<double>(hash >> 11) * 0x1.0p-53;
}

double OverTimeTicker::nextDodgeRoll() const {
    const GameData* data = _minigame ? _minigame->gameData() : nullptr;
    return dodgeRollOf(data ? data->seed : 0, _rollName, _ticksDealt);
}

void OverTimeTicker::onPeerTickCheck(const engine::Value& question) {
    const std::shared_ptr<Player> owner = _owner.lock();
    if (!_minigame || !owner || timesOwnTicks()) return;
    if (_overTimeId.empty() || DataUtils::safeValue(question, OVER_TIME_ID).toText() != _overTimeId) return;
    // The peer's wake-ups deal a tick a whole delay after the set-up and after each tick, so the
    // next one is due here (ticks + 1) delays after the set-up, the grace sooner: it covers no
    // more than the jitter of the records' latency. A tick that comes sooner waits: the network
    // bunches honest records too (a cast and its first tick held up together arrive together).
    bool due = true;
    std::optional<double> wait;
    if (_delay > 0) {
        const auto& clock = JugglerController::instance().gameplay();
        const double elapsed = (clock ? clock->elapsedTime() : _setUpAt) - _setUpAt;
        const double grace = std::max(0.0, DataUtils::safeValue(question, "grace", 0).toNumber());
        wait = TurnMoment::waitUntil(static_cast<double>(_ticksDealt + 1) * _delay, elapsed, grace);
        due = !wait;
        // On the peer's own clock, which the network does not shift, the next tick waits its
        // whole delay after the last one: a record that says less is no tick of the honest game.
        const std::optional<double> at = momentOf(question);
        if (due && at && _lastPeerTickAt) due = *at + SAME_MOMENT >= *_lastPeerTickAt + _delay;
    }
    engine::Value answer = question;
    answer.set("known", true);
    answer.set("due", due);
    if (wait) answer.set("wait", *wait);
    answer.set(std::string(DODGE_ROLL), nextDodgeRoll());
}

void OverTimeTicker::onPeerTick(const engine::Value& data) {
    const std::shared_ptr<Player> owner = _owner.lock();
    if (!_minigame || !owner || timesOwnTicks()) return;
    if (_overTimeId.empty() || DataUtils::safeValue(data, OVER_TIME_ID).toText() != _overTimeId) return;
    // The peer dealt the tick with what its set-up read from the action parameters, and with the
    // roll the set-up's next tick has on both devices.
    const engine::Value none = engine::Value::object();
    // As on the peer, the tick spends the armed state. The next one is the peer's to time: a
    // wake-up timed here from the moment this record arrived would run by the network's delays.
    _active = false;
    cancelWakeUp();
    if (const std::optional<double> at = momentOf(data)) _lastPeerTickAt = at;
    strike(ActionSupport::readInt(none, _params, ActionSupport::VALUE, 1), ActionSupport::read(none, _params, ActionSupport::TYPE),
           engine::Value(nextDodgeRoll()));
}

void OverTimeTicker::stopListeningToTimeUp() {
    if (!_timeUpListener) return;
    CustomEventDispatcher::instance().removeEventListener(_timeUpListener);
    _timeUpListener = 0;
}

void OverTimeTicker::onTimeUp() {
    // Armed or not stays as it is: an action armed now ticks with the next pending-cast check,
    // one that is not stops ticking. On the device that only deals the peer's ticks, the armed
    // state is no state of the peer's: the wake-up that a peer's tick scheduled here may have
    // armed it before the peer's time-up reached it, while on the peer (and on one device) no
    // wake-up came after the last tick. Left armed, it ticked at the next turn's start here and
    // played on a damage that the same battle on one device had stopped.
    _timeUpHeard = true;
    cancelWakeUp();
    if (!timesOwnTicks()) _active = false;
    if (_show.timeUp) _show.timeUp();
}

void OverTimeTicker::scheduleWakeUp() {
    cancelWakeUp();
    std::weak_ptr<OverTimeTicker> weak = weak_from_this();
    _wakeUp = ActionVisuals::delayedCall(_delay, [weak] {
        if (auto alive = weak.lock()) alive->activateEffect();
    });
}

void OverTimeTicker::scheduleNextTick() {
    // A tick dealt after the turn's time-up (one armed before it, dealt once the board let it)
    // times no next one: the time-up has stopped the ticking. So no wake-up is left running into
    // the next turn, where in PvP the other device would time it from its own moment.
    if (!_timeUpHeard) scheduleWakeUp();
}

void OverTimeTicker::cancelWakeUp() {
    ActionVisuals::cancelDelayedCall(_wakeUp);
    _wakeUp.reset();
}

bool OverTimeTicker::timesOwnTicks() const {
    PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
    if (!players || !players->isMultiplayer()) return true;
    // In PvP the device whose user is on turn times every tick and relays it. Its record then
    // stands in the one stream of records the turn has, so both devices deal the tick between
    // the same moves; timed by the victim's device during the attacker's turn, it raced them.
    const std::shared_ptr<Player> current = players->currentPlayer();
    return current && current->userControlled();
}

bool OverTimeTicker::mayTickNow() const {
    if (!timesOwnTicks() || castRecordPending()) return false;
    // From the pass of the turn until the new turn has started a tick waits armed: the peer
    // applies its record only after its own turn start, so a tick dealt during the turn banner
    // met the turn start's effects (a gathered damage returned at its turn limit) on one device.
    PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
    return !players || !players->isMultiplayer() || players->turnUnderWay();
}

bool OverTimeTicker::castRecordPending() const {
    PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
    const std::shared_ptr<Player> current = players ? players->currentPlayer() : nullptr;
    return current && current->castRecordPending();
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
        const std::string number = std::to_string(owner->takeOverTimeSetUpNumber());
        _overTimeId = owner->id() + ":" + number;
        // The rolls follow the owner's place in the order both devices share, not its id: a
        // battle on one device names its players otherwise than the two devices of the same
        // battle do, and must roll alike.
        const PlayerManager::PlayerList order = players->sharedOrder();
        const auto place = std::find(order.begin(), order.end(), owner) - order.begin();
        _rollName = std::to_string(place) + ":" + number;
        _ticksDealt = 0;
        _timeUpHeard = false;
        _lastPeerTickAt.reset();
        const auto& clock = JugglerController::instance().gameplay();
        _setUpAt = clock ? clock->elapsedTime() : 0;
        // Each set-up listens anew: a removal stopped the listening, and a cast after it must
        // still stop at time-up.
        listenToTimeUp();
        // Set up while the peer is on turn (its cast replayed here), the peer times the ticks.
        if (timesOwnTicks()) scheduleWakeUp();
        if (_show.build) _show.build(*owner);
    }

    if (_active && mayTickNow()) {
        // In PvP the two devices deal this tick at different places of the shared generator's
        // sequence, so its dodge roll cannot come from there: it is the set-up's own, which the
        // record carries and the peer checks. A battle on one device takes the same roll, or a
        // tick against a dodging hero would shift every later gem the board draws there and
        // play another battle than the two devices of the same PvP battle.
        PlayerManager* players = _minigame->playerManager();
        const bool relayed = players && players->isMultiplayer();
        const engine::Value roll(nextDodgeRoll());
        engine::Value notice = engine::Value::object({{std::string(OVER_TIME_ID), _overTimeId}});
        if (relayed) notice.set(std::string(DODGE_ROLL), roll);
        CustomEventDispatcher::instance().dispatchEventWith(GameplayEvent::NOTIFY_DAMAGE, false, notice);
        _active = false;
        strike(value, type, roll);
        // The tick may have removed the ability, and with it this set-up.
        if (_owner.lock() == owner && _strikes != 0) scheduleNextTick();
    } else if (forceDamage && !timesOwnTicks()) {
        // The peer's tick, as onPeerTick deals it.
        _active = false;
        cancelWakeUp();
        strike(value, type, engine::Value(nextDodgeRoll()));
    }
}

void OverTimeTicker::strike(std::int32_t value, const engine::Value& type, const engine::Value& dodgeRoll) {
    const std::shared_ptr<Player> owner = _owner.lock();
    if (!owner || !_dealDamage) return;
    if (_show.tick) _show.tick();
    engine::Value hit = engine::Value::object({{"value", value},
                                               {"type", type},
                                               {"useType", ActionSupport::USE_OVERTIME},
                                               {"owner", ActionSupport::playerValue(owner)}});
    if (dodgeRoll.isNumber()) hit.set(std::string(DODGE_ROLL), dodgeRoll);
    _dealDamage->execute(nullptr, hit);
    ++_ticksDealt;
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
    _overTimeId.clear();
    _rollName.clear();
    _timeUpHeard = false;
    _strikes = -1;
}

void OverTimeTicker::clean() {
    if (_turnPassListener) CustomEventDispatcher::instance().removeEventListener(_turnPassListener);
    _turnPassListener = 0;
    if (_peerTickListener) CustomEventDispatcher::instance().removeEventListener(_peerTickListener);
    _peerTickListener = 0;
    if (_peerCheckListener) CustomEventDispatcher::instance().removeEventListener(_peerCheckListener);
    _peerCheckListener = 0;
    stopListeningToTimeUp();
    cancelWakeUp();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _owner.reset();
    _minigame = nullptr;
}

}  // namespace vortalis
