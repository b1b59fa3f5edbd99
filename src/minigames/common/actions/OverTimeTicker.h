#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/DelayedCall.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

class DealDamage;
class IAbility;
class MinigameManager;
class Player;

// The timing of a real-time over-time damage (fire, blood): every "delay" seconds of the
// gameplay clock a wake-up arms it and runs the players' pending-cast checks, whose over-time
// update executes it again, and the armed execution deals "value" of use type "overtime" to the
// owner's opponent, "strikes" times, then removes the carrying ability.
//
// In a PvP battle only the device whose user is on turn times the ticks: there an action ticks
// by itself and raises "notifyDamage" for each tick, which the battle relays as a
// "damageOverTime" record; while the peer is on turn it ticks only by the forced executions that
// the peer's records bring ("forceDamage"). The ticks so join the one ordered stream of the
// turn's records, and both devices deal them between the same moves. An action that times its
// own ticks never takes a forced one, so a record cannot add a tick on the device that sent it.
//
// Every set-up is named "<owner id>:<n>", n counting the owner's over-time set-ups in the
// battle; both devices set up at the same replayed executions, so the name is the same on both.
// A tick record carries the name and is dealt by that action alone, through the bus
// ("applyDamageOverTime"), not through the registry: a cast that runs an armed action again ticks
// it on the timing device even when the registry does not hold its ability, and one player may
// have several over-time actions running. The two devices deal a tick at different moments, so
// its dodge roll cannot be drawn from the shared generator without drawing it out of step; it is
// worked out from the battle's seed, the owner's place in the players' shared order, the set-up's
// number and the tick's number instead, which both devices know (and a battle on one device
// alike), so the receiver checks the roll a record carries.
//
// A "timeUp" stops the ticking: the pending wake-up goes, and a tick armed before it is still
// dealt but times no next one. No wake-up then runs on into the next turn, which in PvP the
// other device would time from a moment of its own. Before a peer's tick applies,
// the set-up also answers whether its rules allow one more tick by now ("checkDamageOverTime").
//
// Only the device that times the ticks keeps a wake-up. The other one times nothing from the
// moments the peer's records reach it, which the network shifts: the records say when in the
// peer's turn each tick fell, and a tick of a set-up must come a delay after the one before on
// the peer's clock.
//
// The show of a tick belongs to the action that owns the ticker, through the hooks.
class OverTimeTicker : public std::enable_shared_from_this<OverTimeTicker> {
public:
    struct Show {
        // Set-up: the owner is known; build and start the continuous effect.
        std::function<void(Player& owner)> build;
        // One tick's animation.
        std::function<void()> tick;
        // Removal: tear the effect down.
        std::function<void()> teardown;
        // "timeUp" heard.
        std::function<void()> timeUp;
    };

    static constexpr double DEFAULT_DELAY = 1;

    // Listens to "timeUp" from here on.
    static std::shared_ptr<OverTimeTicker> create(const engine::Value& params, MinigameManager* minigame, Show show);
    OverTimeTicker(const engine::Value& params, MinigameManager* minigame, Show show);
    ~OverTimeTicker();
    OverTimeTicker(const OverTimeTicker&) = delete;
    OverTimeTicker& operator=(const OverTimeTicker&) = delete;

    void execute(const engine::Value& data);
    // The wake-up ("activateeffect").
    void activateEffect();
    // The carrying ability ends: back to not set up.
    void remove();
    void clean();

    void setParentAbility(const std::weak_ptr<IAbility>& ability) { _parentAbility = ability; }
    std::shared_ptr<IAbility> parentAbility() const { return _parentAbility.lock(); }
    MinigameManager* minigame() const { return _minigame; }

    std::shared_ptr<Player> owner() const { return _owner.lock(); }
    bool active() const { return _active; }
    std::int32_t strikes() const { return _strikes; }
    double delay() const { return _delay; }
    bool wakeUpPending() const;
    bool listeningToTimeUp() const { return _timeUpListener != 0; }
    // The name of the current set-up; empty while not set up.
    const std::string& overTimeId() const { return _overTimeId; }
    // The dodge roll of the set-up's next tick, in [0, 1).
    double nextDodgeRoll() const;
    // The roll of tick number `tick` (from 0) of the set-up named `overTimeId` in a battle of
    // that seed.
    static double dodgeRollOf(std::int32_t seed, std::string_view overTimeId, std::int32_t tick);

private:
    void listenToTimeUp();
    void stopListeningToTimeUp();
    void onTimeUp();
    void listenToPeerTicks();
    void listenToTurnPasses();
    void onTurnPass();
    void onPeerTick(const engine::Value& data);
    void onPeerTickCheck(const engine::Value& question);
    void scheduleWakeUp();
    // After a tick.
    void scheduleNextTick();
    void cancelWakeUp();
    // Deals one tick; the last one removes the carrying ability (and with it this set-up).
    // dodgeRoll: a number to use for the dodge roll instead of a draw of the shared generator.
    void strike(std::int32_t value, const engine::Value& type, const engine::Value& dodgeRoll = {});
    // Whether this device deals the ticks itself (else only the peer's records deal them).
    bool timesOwnTicks() const;
    // A tick inside a local cast would reach the peer before the cast that set it up.
    bool castRecordPending() const;
    // Whether an armed tick is dealt now: on the device that times them, outside a local cast,
    // and in PvP only once the turn has started.
    bool mayTickNow() const;

    engine::Value _params;
    MinigameManager* _minigame;
    Show _show;
    std::shared_ptr<DealDamage> _dealDamage;
    std::weak_ptr<Player> _owner;
    std::weak_ptr<IAbility> _parentAbility;
    bool _active = false;
    std::int32_t _strikes = -1;
    double _delay = DEFAULT_DELAY;
    engine::DelayedCallHandle _wakeUp;
    engine::ListenerId _timeUpListener = 0;
    engine::ListenerId _peerTickListener = 0;
    engine::ListenerId _peerCheckListener = 0;
    engine::ListenerId _turnPassListener = 0;
    std::string _overTimeId;
    // What the set-up's dodge rolls are worked out from besides the seed and the tick.
    std::string _rollName;
    // Gameplay-clock time of the set-up, and the ticks it has dealt since.
    double _setUpAt = 0;
    std::int32_t _ticksDealt = 0;
    // A "timeUp" came since the set-up.
    bool _timeUpHeard = false;
    // When in the peer's turn the peer dealt the set-up's last tick, as its record said; none
    // before the first one of the turn, and for records of older peers.
    std::optional<double> _lastPeerTickAt;
};

}  // namespace vortalis
