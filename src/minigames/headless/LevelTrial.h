#pragma once

#include <cstdint>
#include <string>

namespace vortalis {

struct GameData;

// Plays a level's start on a board of its own, without display or input, to find levels that
// the board set-up accepts and that still cannot be played: the set-up itself (which refuses
// what it knows cannot be played), the initial fill and drop, every cascade, then as many
// no-moves shuffles as it takes for the board to offer a move. The fuzz targets run it on every
// level they manage to parse.
//
// Runs on the gameplay clock (JugglerController) and the global bus, stepping the clock itself
// in frames of 1/60 s; the caller's clocks are left as they were found, except for the time
// the trial stepped.
class LevelTrial {
public:
    enum class Outcome {
        Refused,           // the board set-up refused the level or its gem table (LevelError)
        Playable,          // the board settled and offers a move
        NeverSettles,      // the fill or a cascade was still running at the frame limit
        NeverOffersAMove,  // settled, but no shuffle within the limit gave it a move
        TooFewGems,        // settled without a move, and no match type has enough movable gems
                           // on the board for any arrangement of them to offer one
    };
    struct Result {
        Outcome outcome = Outcome::Refused;
        std::string message;  // the refusal, or what did not happen in time
        int shuffles = 0;
    };

    // The data's level, gem list and seed make the board; the data's board settings are used
    // and rewritten by the parse.
    static Result run(GameData& data, int frameLimit = 60 * 120, int shuffleLimit = 200);
};

}  // namespace vortalis
