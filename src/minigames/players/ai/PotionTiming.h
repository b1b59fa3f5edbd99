#pragma once

#include <limits>

#include "engine/core/Value.h"

namespace vortalis {

class Player;

// When the computer drinks a potion: only while what the potion does pays now, read from the
// potion's own outcome data, so a potion is kept for later instead of being spent on the first
// turn.
//   - a heal: once the missing health takes the whole heal, or when the health is low;
//   - a charge of every spell: once it makes a spell that is not ready yet ready;
//   - added turn time or moves: on the last move of a moves turn, or when a timed turn runs low.
// A potion doing anything else is drunk whenever it is ready, as any spell is.
//
// The judgement reads only the battle's state (health, mana bars, the moves or time left), so
// the computer decides the same wherever the same battle is played.
class PotionTiming {
public:
    // At or below this share of the maximum health a heal is drunk even if some of it is lost.
    static constexpr double LOW_HEALTH = 0.35;
    // A timed turn with this many seconds left or fewer is running low: a few swaps' worth. (A
    // count of the timer within rounding of it is read as not yet down to it.)
    static constexpr double LOW_TURN_TIME = 5;

    struct Turn {
        bool movesBattle = false;
        // Moves left in a moves turn; below 0 when not known.
        int movesLeft = -1;
        // Seconds left in a timed turn; NaN when not known.
        double timeLeft = std::numeric_limits<double>::quiet_NaN();
    };

    // outcome: the potion's "outcomeData" list.
    static bool helpsNow(const engine::Value& outcome, const Player& drinker, const Turn& turn);

private:
    enum class Judged { Helps, DoesNotHelp, Unknown };
    static Judged judge(const engine::Value& action, const Player& drinker, const Turn& turn);
};

}  // namespace vortalis
