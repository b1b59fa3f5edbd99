#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/Juggler.h"
#include "engine/core/Value.h"

namespace vortalis {

class IGameEngine;

// What the replay of a peer's records needs of its battle. BattleManager's side of it is
// BattleReplayHost; tests give a small double.
class IRemoteReplayHost {
public:
    enum class SpellState { Missing, NotReady, Ready };
    // What the over-time action of a set-up name says of a tick the peer reports.
    struct OverTimeTick {
        // A set-up of that name runs on this device.
        bool known = false;
        // Its rules allow one more tick by now (its delay, with the grace for latency), and at
        // the moment of the peer's turn the record gives (its delay after the tick before).
        bool due = false;
        // The dodge roll that tick must carry.
        std::optional<double> dodgeRoll;
        // Not due yet by this device's clock: the seconds until it is. The record waits that
        // long in its place (records bunched by the network come early, honest or not).
        std::optional<double> wait;
    };

    virtual ~IRemoteReplayHost() = default;

    // A board action, an end-of-turn lock or a board animation is running: records wait.
    virtual bool boardBusy() const = 0;
    virtual bool gameEnded() const = 0;
    // nullptr once the board is gone.
    virtual IGameEngine* engine() const = 0;
    // The player on turn is the peer's (the one this device does not control).
    virtual bool remotePlayerOnTurn() const = 0;
    // The battle id of the peer's player; empty when the battle has none.
    virtual std::string remotePlayerId() const = 0;
    // Moves per turn of a moves battle (0 in a timed one).
    virtual int movesPerTurn() const = 0;
    // The moves left in the running turn, as this device counts them.
    virtual int movesLeft() const = 0;
    // Seconds of an idle board past this device's deadline for the peer's turn that the peer's
    // records still count as on time.
    virtual double peerTurnGrace() const = 0;
    // The battle clock, in seconds: the gameplay clock, which the turn timer runs on.
    virtual double clockTime() const = 0;
    // Seconds this device has seen of the running turn, from the end of its banner (0 before).
    virtual double secondsIntoTurn() const = 0;
    // Seconds of turn time a turn begins with (the level's or the battle's setting).
    virtual double turnTime() const = 0;

    // The peer's turn is over: mark it and switch when the turn should and can pass.
    virtual void remoteTimeUp() = 0;
    // The spell of that slot id among the current player's spells.
    virtual SpellState currentPlayerSpell(std::string_view slotId) const = 0;
    // Casts it with the busy and locked checks skipped, then runs the end check.
    virtual void castCurrentPlayerSpell(std::string_view slotId) = 0;
    virtual bool playerHasSpell(std::string_view playerId, std::string_view slotId) const = 0;
    // Charges that spell as a remote charge (the only way the peer's spells gain mana).
    virtual void chargeRemoteSpell(std::string_view playerId, std::string_view slotId, std::string_view manaType,
                                   double manaValue) = 0;
    // The peer's over-time tick of the record: dealt by the action the record names, then the
    // current player's queued-cast check.
    virtual void strikeDamageOverTime(const engine::Value& record) = 0;
    // The ability a "sendTimeLimit" record names; an empty player id for a record that names
    // none.
    struct TimeLimitTarget {
        std::string playerId;
        std::string abilityId;
        std::int32_t index = 0;
    };
    // Counts the value into the time limits of the ability named; for a record that names none,
    // updateLimits("LIMIT_TIME", value) for the current player, then the current enemy.
    virtual void updateTimeLimits(double value, const TimeLimitTarget& target) = 0;
    // The length (seconds) of the time limit of the ability named; for a target that names none,
    // the longest of the abilities the two players hold. None without such an ability.
    virtual std::optional<double> timeLimitLength(const TimeLimitTarget& target) const = 0;
    // The over-time set-up of that name, asked about a tick of the peer that the peer dealt
    // `timeIntoTurn` seconds into its turn (none: a record of an older peer, which does not say).
    // `grace`: how much sooner than this device's clock says the tick may come.
    virtual OverTimeTick overTimeTick(std::string_view overTimeId, double grace, std::optional<double> timeIntoTurn) const = 0;

    // The clock that runs while the battle is paused.
    virtual std::shared_ptr<engine::Juggler> rootClock() const = 0;
};

}  // namespace vortalis
