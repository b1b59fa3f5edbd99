#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// A candidate swap of two neighbouring gems: A is the gem whose neighbours were scanned, B the
// neighbour's gem. "Specials" are the values of a gem's "SWAP_ACTION" parameter ("amplifier",
// "powerBlock", ...), which act when swapped whether or not a group forms.
class Swap {
public:
    static constexpr std::string_view SWAP_ACTION = "SWAP_ACTION";
    static constexpr std::string_view POWER_BLOCK = "powerBlock";
    static constexpr std::string_view AMPLIFIER = "amplifier";

    // What the two gems carry as specials, read once for the many questions a decision asks of
    // one swap; none for a missing gem, which carries nothing. A special that is text in the gem's
    // record is viewed where it is held, so the specials are good while the swap's gems keep their
    // records unchanged (a decision only reads them); the text of any other parameter (a number,
    // a flag) is made once and held here.
    struct Specials {
        std::optional<std::string_view> a;
        std::optional<std::string_view> b;
        std::unique_ptr<std::string> madeA;
        std::unique_ptr<std::string> madeB;
    };

    Swap() = default;
    Swap(BlockPtr a, BlockPtr b) : swapPairA(std::move(a)), swapPairB(std::move(b)) {}

    // Either gem's "SWAP_ACTION" parameter, read as text, equals the special.
    bool hasSpecial(std::string_view special) const;
    // Either gem is of one of the types (a "MATCH_ALL" gem is of every type).
    bool hasType(const std::vector<std::string>& types) const;
    bool hasType(std::initializer_list<std::string_view> types) const;
    // One gem of one of the types (tried in the given order) and the other with the special.
    bool isSpecialWithType(std::string_view special, const std::vector<std::string>& types) const;
    // A carries the first special and B the second, or the other way round.
    bool isSpecialSwap(std::string_view first, std::string_view second) const;
    // The same questions answered from the gems' specials as read before.
    Specials readSpecials() const;
    // One gem's special as readSpecials reads it; text that had to be made is kept in `made`.
    static std::optional<std::string_view> specialOf(const BlockPtr& gem, std::unique_ptr<std::string>& made);
    static bool hasSpecial(const Specials& specials, std::string_view special);
    bool isSpecialWithType(const Specials& specials, std::string_view special, const std::vector<std::string>& types) const;
    static bool isSpecialSwap(const Specials& specials, std::string_view first, std::string_view second);
    // A swap that acts without making a group: two power gems, or any amplifier.
    static bool swapIsAMoveFilter(const Swap& swap);
    bool sameGems(const Swap& other) const { return swapPairA == other.swapPairA && swapPairB == other.swapPairB; }
    void clean();

    BlockPtr swapPairA;
    BlockPtr swapPairB;
};

}  // namespace vortalis
