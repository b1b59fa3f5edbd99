#pragma once

#include <cstdint>

namespace vortalis {

struct GameData;
struct MinigameSettings;

// Measures how often a level's board, filled and then shuffled, offers a move, and refuses a
// level for which that is rare. The board set-up's own test (LevelParser::checkPlayable) only
// asks whether some swap could line up a group at all; a level may pass it and still need
// hundreds of shuffles before a fill gives one, where a battle would show the no-moves text and
// shuffle on until it gives up.
//
// The measure plays on a board of its own, built from the same level and gem table: filled as
// a battle fills (groups broken), then its movable gems rearranged at random, again and again,
// from generators of fixed seeds. It reads and changes nothing of the battle's board, its
// generator, the clocks or the bus, so a battle plays alike whether or not it was measured, and
// every device measuring the same level comes to the same answer.
class ShuffleOdds {
public:
    // Arrangements measured: every seed's fill, then rearrangements of its gems, counting those
    // without a group (a board with one cascades first; a battle's shuffle passes over them
    // too), up to so many per seed, among at most so many tries.
    static constexpr std::int32_t SEEDS[] = {1, 40033, 918273, 61736397};
    static constexpr int ARRANGEMENTS_PER_SEED = 64;
    static constexpr int TRIES_PER_SEED = 1024;
    // Arrangements that must offer a move among the 256 measured (about one in forty). A
    // battle's shuffle tries a hundred arrangements for one with a move, so a level that passes
    // seldom shows the no-moves text twice in a row. The measure stops as soon as that many
    // did, so a level that plays costs a fill and a few searches.
    static constexpr int ARRANGEMENTS_WITH_A_MOVE = 6;

    struct Result {
        int arrangements = 0;  // measured: without a group
        int withMove = 0;      // of them, offering a move
        bool enough() const { return withMove >= ARRANGEMENTS_WITH_A_MOVE; }
    };

    // The data's level (one the parse accepts: LevelError otherwise) and gem list, on board
    // settings as they were before the level was read (the parse scales them); neither is
    // changed.
    static Result measure(const GameData& data, const MinigameSettings& boardSettings);
    // Throws LevelError, naming the data's level file, when too few arrangements offer a move.
    static void check(const GameData& data, const MinigameSettings& boardSettings);
};

}  // namespace vortalis
