#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vortalis::runner {

// The moves of a scripted side, one per line, played in order whenever that side is on turn
// with an idle, open board:
//   swap                 the first swap of the board's move list that forms a group
//   swap C,R C,R         the gems of two cells, by grid column and row
//   cast N               the spell of slot N (counted from 0); it must be ready
//   charge N TYPE VALUE  charges the spell of slot N, as a mana action does
//   point NODE           picks the cell of that id for a targeted effect
//   timeup               does nothing more this turn: the turn's time runs out
//   concede              gives up
// Blank lines and lines starting with '#' are skipped.
struct ScriptStep {
    enum class Kind { AnySwap, Swap, Cast, Charge, Point, TimeUp, Concede };
    Kind kind = Kind::AnySwap;
    int column = 0, row = 0, otherColumn = 0, otherRow = 0;
    int slot = 0;
    std::string manaType;
    double manaValue = 0;
    std::uint32_t nodeId = 0;
    // The line as written, for the turn lines.
    std::string text;
};

// The steps, or nothing with "script line N: ..." in `error`.
std::optional<std::vector<ScriptStep>> parseScript(const std::string& text, std::string& error);

}  // namespace vortalis::runner
