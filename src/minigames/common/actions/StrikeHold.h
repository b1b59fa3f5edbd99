#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Point.h"
#include "minigames/consts/ActionNames.h"

namespace vortalis {

// The developers' hold on a strike in the air, so that what happens to a flying strike (the
// window changing shape under it) can be looked at and driven from outside: while armed, the
// next strike of the actions below to set off (or of the one action `only` names) pauses the
// battle halfway through its flight (game time, so at the same point however slow the frames
// are) and disarms. The battle runs on when something resumes it (the console's
// "match3holdStrike off"); the held strike then logs where it landed and where its target
// stands at that moment, which a window test reads.
struct StrikeHold {
    static inline bool armed = false;
    // The action whose strike is held; empty: whichever sets off first.
    static inline std::string only;
    // The battle scene's own pause and resume on the event bus (its battle clocks stop and go).
    static constexpr std::string_view BATTLE_PAUSE = "pause";
    static constexpr std::string_view BATTLE_RESUME = "resume";
    // The actions whose strikes can be held.
    static constexpr std::array<std::string_view, 4> ACTIONS = {
        ActionNames::ACTION_DAMAGE_STRIKEBASE, ActionNames::ACTION_DAMAGE_KNIFE_STRIKE,
        ActionNames::ACTION_DAMAGE_ELECTRIC_STRIKE, ActionNames::ACTION_PROJECTILE_TOSS};

    // Whether the strike of `action` setting off now is the one to hold; it disarms the hold.
    static bool claim(std::string_view action);
    // Logs the held strike at `at`, flying at `aimedAt`, and pauses the battle.
    static void pause(const engine::Point& at, const engine::Point& aimedAt);
    // Logs where the held strike landed and where its target stands now.
    static void landed(const engine::Point& at, const engine::Point& target);
};

}  // namespace vortalis
