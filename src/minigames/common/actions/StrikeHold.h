#pragma once

#include <string_view>

namespace vortalis {

// The developers' hold on a strike in the air, so that what happens to a flying strike (the
// window changing shape under it) can be looked at and driven from outside: while armed, the
// next data-driven strike (DamageStrikeBase) to set off pauses the battle halfway through its
// flight (game time, so at the same point however slow the frames are) and disarms. The battle
// runs on when something resumes it (the console's "match3holdStrike off").
struct StrikeHold {
    static inline bool armed = false;
    // The battle scene's own pause and resume on the event bus (its battle clocks stop and go).
    static constexpr std::string_view BATTLE_PAUSE = "pause";
    static constexpr std::string_view BATTLE_RESUME = "resume";
};

}  // namespace vortalis
