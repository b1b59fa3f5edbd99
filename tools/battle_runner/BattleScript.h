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
//   swap #A #B           the gems of two cells, by cell id (as the PvP records name them)
//   cast N               the spell of slot N (counted from 0); it must be ready
//   cast ID              the spell whose slot id is ID (as the PvP records name it)
//   charge N TYPE VALUE  charges the spell of slot N, as a mana action does (in PvP the peer
//                        refuses the record: it cannot work such a charge out)
//   point NODE           picks the cell of that id for a targeted effect: under a pointer that
//                        waits for it, a tap; right before a cast, the cell chosen with the cast
//                        (the cast's pointer takes it at once, as a computer chooses)
//   timeup               does nothing more this turn: the turn's time runs out
//   turnend              the turn is over here: waits for it to end, and is used up by its end
//                        when the turn ended by itself (its last move) before this step came
//   concede              gives up, also during the other side's turn (in PvP, where the
//                        other side's turn holds the script's other steps)
// Blank lines and lines starting with '#' are skipped.
struct ScriptStep {
    enum class Kind { AnySwap, Swap, SwapCells, Cast, CastSlotId, Charge, Point, TimeUp, TurnEnd, Concede };
    Kind kind = Kind::AnySwap;
    int column = 0, row = 0, otherColumn = 0, otherRow = 0;
    int slot = 0;
    std::string manaType;
    double manaValue = 0;
    std::uint32_t nodeId = 0;
    std::uint32_t otherNodeId = 0;
    std::string slotId;
    // The line as written, for the turn lines.
    std::string text;
};

// The steps, or nothing with "script line N: ..." in `error`.
std::optional<std::vector<ScriptStep>> parseScript(const std::string& text, std::string& error);

}  // namespace vortalis::runner
