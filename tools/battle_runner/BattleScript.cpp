/*
 * Turns the text of a battle script into ScriptStep values in one pass, one step per line and in
 * the order written. The first word and the number of words together choose the kind of step, and
 * two small helpers read the numbers and cells. The first bad line ends the parse, so the caller
 * gets either the whole list or just the error text. Whether a cell or slot exists is not checked
 * here.
 */
#include "BattleScript.h"

#include <cmath>
#include <sstream>

#include "engine/core/NumberText.h"

namespace vortalis::runner {

namespace {

std::optional<int> whole(const std::string& word) {
    const double value = engine::NumberText::parseWhole(word);
    // The upper bound keeps the value within an int, so the cast below cannot overflow.
    if (word.empty() || std::isnan(value) || value != std::floor(value) || value < 0 || value > 1e9) return std::nullopt;
    return static_cast<int>(value);
}

// "C,R".
bool cellOf(const std::string& word, int& column, int& row) {
    const auto comma = word.find(',');
    if (comma == std::string::npos) return false;
    auto c = whole(word.substr(0, comma));
    auto r = whole(word.substr(comma + 1));
    if (!c || !r) return false;
    // Written only once both halves have parsed: "3," returns false and leaves column and row as
    // they were.
    column = *c;
    row = *r;
    return true;
}

}  // namespace

std::optional<std::vector<ScriptStep>> parseScript(const std::string& text, std::string& error) {
    std::vector<ScriptStep> steps;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so an error names the line as an editor numbers it.
        ++number;
        // Splitting into words would drop the '\r' anyway, but step.text and the error text take
        // the line whole.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) parts.push_back(word);
        if (parts.empty() || parts[0][0] == '#') continue;
        ScriptStep step;
        step.text = line;
        auto fail = [&](const std::string& what) {
            error = "script line " + std::to_string(number) + ": " + what + " (\"" + line + "\")";
            return std::nullopt;
        };
        const std::string& verb = parts[0];
        if (verb == "swap" && parts.size() == 1) {
            // Must come before the column,row form, which also has three words.
            step.kind = ScriptStep::Kind::AnySwap;
        } else if (verb == "swap" && parts.size() == 3 && parts[1][0] == '#') {
            step.kind = ScriptStep::Kind::SwapCells;
            // Without '#' on the second word both ids stay empty, so "swap #5 7" fails.
            auto first = parts[2][0] == '#' ? whole(parts[1].substr(1)) : std::nullopt;
            auto second = parts[2][0] == '#' ? whole(parts[2].substr(1)) : std::nullopt;
            if (!first || !second) return fail("a swap by cell ids names two cells as #id");
            step.nodeId = static_cast<std::uint32_t>(*first);
            step.otherNodeId = static_cast<std::uint32_t>(*second);
        } else if (verb == "swap" && parts.size() == 3) {
            step.kind = ScriptStep::Kind::Swap;
            if (!cellOf(parts[1], step.column, step.row) || !cellOf(parts[2], step.otherColumn, step.otherRow))
                return fail("a swap names two cells as column,row");
        } else if (verb == "cast" && parts.size() == 2) {
            step.kind = ScriptStep::Kind::Cast;
            // A word that is no slot number is not an error: it becomes a slot id, unchecked here.
            if (auto slot = whole(parts[1])) {
                step.slot = *slot;
            } else {
                step.kind = ScriptStep::Kind::CastSlotId;
                step.slotId = parts[1];
            }
        } else if (verb == "charge" && parts.size() == 4) {
            step.kind = ScriptStep::Kind::Charge;
            auto slot = whole(parts[1]);
            // Not read through whole(), so its range limits do not apply to the amount.
            const double value = engine::NumberText::parseWhole(parts[3]);
            if (!slot || std::isnan(value)) return fail("a charge names a slot, a mana type and an amount");
            step.slot = *slot;
            step.manaType = parts[2];
            step.manaValue = value;
        } else if (verb == "point" && parts.size() == 2) {
            step.kind = ScriptStep::Kind::Point;
            auto node = whole(parts[1]);
            if (!node) return fail("a point names a cell id");
            step.nodeId = static_cast<std::uint32_t>(*node);
        } else if (verb == "timeup" && parts.size() == 1) {
            step.kind = ScriptStep::Kind::TimeUp;
        } else if (verb == "turnend" && parts.size() == 1) {
            step.kind = ScriptStep::Kind::TurnEnd;
        } else if (verb == "concede" && parts.size() == 1) {
            step.kind = ScriptStep::Kind::Concede;
        } else {
            // A known verb with the wrong number of words also ends here, such as "cast" alone.
            return fail("unknown step");
        }
        steps.push_back(std::move(step));
    }
    // A script without steps gives an empty list, not nullopt.
    return steps;
}

}  // namespace vortalis::runner
