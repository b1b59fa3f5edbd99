#pragma once

// Small helpers for the tests of the board actions that rearrange, lock and flood the board:
// a 7 x 7 board drawing without groups, drawings with a few gems put in, the entries of a gem
// property, and the seeded draws made since a moment. Header-only; only test binaries that link
// the battle and actions modules include it.

#include <algorithm>
#include <ostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/BoardActionHarness.h"

namespace vortalis::test {

// Five colours shifted by two per row: no three in a line anywhere, and moves to spare.
inline constexpr std::string_view PLAIN_BOARD_7X7 =
    "BGRYPBG\n"
    "RYPBGRY\n"
    "PBGRYPB\n"
    "GRYPBGR\n"
    "YPBGRYP\n"
    "BGRYPBG\n"
    "RYPBGRY";

struct PlacedSymbol {
    int column;
    int row;
    char symbol;
};

// The drawing with the given cells replaced.
inline std::string drawingWith(std::string_view drawing, const std::vector<PlacedSymbol>& placed) {
    std::vector<std::string> rows;
    std::string current;
    for (char c : drawing) {
        if (c == '\n') {
            rows.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    rows.push_back(current);
    for (const PlacedSymbol& p : placed) rows[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.column)] = p.symbol;
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) text += (i ? "\n" : "") + rows[i];
    return text;
}

inline BattleOptions boardOptions(std::string_view drawing, std::int32_t seed = 7) {
    BattleOptions options;
    options.board = std::string(drawing);
    options.seed = seed;
    return options;
}

// How many entries of the property the gem holds.
inline int entries(const IBlock& gem, std::string_view property) {
    const std::vector<std::string> all = gem.cloneProperties();
    return static_cast<int>(std::count(all.begin(), all.end(), std::string(property)));
}

// The entries of the three freeze properties and the destroyable flag of a gem.
struct FreezeState {
    int ghost, movement, matchNone;
    bool destroyable;
    friend bool operator==(const FreezeState&, const FreezeState&) = default;
};
inline std::ostream& operator<<(std::ostream& out, const FreezeState& f) {
    return out << "{ghost " << f.ghost << ", movement " << f.movement << ", matchNone " << f.matchNone
               << (f.destroyable ? ", destroyable}" : ", not destroyable}");
}
inline FreezeState freezeState(const IBlock& gem) {
    return {entries(gem, BlockProperties::GHOST), entries(gem, BlockProperties::BLOCK_MOVEMENT),
            entries(gem, BlockProperties::MATCH_NONE), gem.destroyable()};
}
inline constexpr FreezeState FREE_GEM{0, 0, 0, true};
inline constexpr FreezeState FROZEN_ONCE{1, 1, 1, false};

// Seeded draws made by the board's generator between a mark and now.
class DrawCounter {
public:
    DrawCounter(IEngineSettings& settings, std::int32_t seed) : _settings(settings), _seed(seed) { mark(); }
    void mark() { _start = position(); }
    long long position() const { return generatorPosition(*_settings.randomGenerator(), _seed); }
    long long sinceMark() const { return position() - _start; }

private:
    IEngineSettings& _settings;
    std::int32_t _seed;
    long long _start = 0;
};

}  // namespace vortalis::test
