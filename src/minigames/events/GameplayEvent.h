#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Value.h"
#include "engine/events/Event.h"

namespace vortalis {

// The battle's events, raised on the board instance, the players, the turn timer, the ability
// registry or the global bus (see each name).
class GameplayEvent : public engine::Event {
public:
    // The turn timer on itself while its time has run out; the battle manager once more on the
    // global bus when a local turn is over.
    static constexpr std::string_view TIME_UP = "timeUp";
    // The HUD on itself when a turn banner (data false) or the start sequence (data true) ends.
    static constexpr std::string_view TURN_SIGNAL_ANIMATION_END = "turnSignalAnimationEnd";
    // The add-turn-time action on the board instance, data {"time", "moves"}.
    static constexpr std::string_view ADD_TIME = "addTime";
    // The ability registry on itself when its end-of-turn lock count returns to 0.
    static constexpr std::string_view END_OFF_TURN_LOCK_OFF = "END_OFF_TURN_LOCK_OFF";
    // A player's cast on the board instance after every cast it carried out, data the slot id.
    static constexpr std::string_view CAST_SPELL = "CAST_SPELL";
    // The battle manager on the global bus when the peer's chosen cell arrives, data the cell id.
    static constexpr std::string_view REMOTE_NODE_POINTED = "REMOTE_NODE_POINTED";
    // A player on itself: no data when a hit leaves it at 0 health or below; {"inProgress": false}
    // at the end of its queued-cast check.
    static constexpr std::string_view HP_CHECK = "HP_CHECK";
    // A spell of the local user on the board instance in a PvP battle, data {"type", "manaType",
    // "manaValue", "owner"}.
    static constexpr std::string_view CHARGE_SPELL = "CHARGE_SPELL";
    // The targeted board actions on the global bus when the local user picks a cell, {"nodeId"}.
    static constexpr std::string_view NODE_POINTED = "NODE_POINTED";
    static constexpr std::string_view PAUSE = "pause";
    static constexpr std::string_view RESUME = "resume";
    static constexpr std::string_view BLOCK_DESTROY_EFFECT = "BLOCK_DESTROY_EFFECT";
    // The real-time over-time actions on the global bus at each tick they deal themselves, data
    // {"overTimeId"}: which action ticked, the same text on both devices of a PvP battle.
    static constexpr std::string_view NOTIFY_DAMAGE = "notifyDamage";
    // On the global bus when the peer's tick record is replayed, data {"overTimeId"}: the action
    // of that id, set up on this device and not timing its own ticks, deals the tick.
    static constexpr std::string_view APPLY_DAMAGE_OVER_TIME = "applyDamageOverTime";
    // On the global bus before a peer's tick record is applied, data {"overTimeId", "grace"}:
    // the action of that set-up answers in the data with "known" (true), "due" (its rules allow
    // one more tick by now, with the grace in seconds for latency), "wait" (when only this
    // device's clock has not reached the tick yet: the seconds until it has) and "dodgeRoll" (the
    // roll the tick must carry).
    static constexpr std::string_view CHECK_DAMAGE_OVER_TIME = "checkDamageOverTime";
    // On the board instance, data as "CHARGE_SPELL": this device worked out a charge of the
    // peer's spell during the peer's own turn, which only the peer's record may apply.
    static constexpr std::string_view REMOTE_CHARGE_COMPUTED = "REMOTE_CHARGE_COMPUTED";
    static constexpr std::string_view BLOCKS_CREATED = "BLOCKS_CREATED";

    explicit GameplayEvent(std::string_view type, bool bubbles = false, engine::Value data = {})
        : engine::Event(type, bubbles, std::move(data)) {}
    std::unique_ptr<engine::Event> clone() const override { return std::make_unique<GameplayEvent>(*this); }
};

}  // namespace vortalis
