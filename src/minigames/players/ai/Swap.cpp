/*
 * Answers questions about a candidate swap from the two gems' types and the specials they carry.
 * readSpecials reads both gems once, and the static overloads answer from that result, while the
 * convenience overloads read afresh on each call. The pair is treated as unordered: each question
 * is tried with the gems both ways round. A missing gem matches no type and no special.
 */
#include "minigames/players/ai/Swap.h"

#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/interfaces/IBlock.h"

namespace vortalis {

namespace {

bool is(const std::optional<std::string_view>& carried, std::string_view special) { return carried && *carried == special; }

bool ofType(const BlockPtr& gem, std::string_view type) { return gem && gem->isType(type); }

}  // namespace

// The gem's "SWAP_ACTION" parameter as text. The computer player reads it of every candidate
// swap: the parameter is read where it is held, not copied out (as getPropertyParam would), and
// only a parameter that is not text already is turned into text, kept in `made`.
std::optional<std::string_view> Swap::specialOf(const BlockPtr& gem, std::unique_ptr<std::string>& made) {
    if (!gem) return std::nullopt;
    const std::shared_ptr<BlockData>& record = gem->blockData();
    const engine::Value* action = record ? record->blockPropertyParams.find(Swap::SWAP_ACTION) : nullptr;
    if (!action) {
        // Static because the returned view must outlive this call. A gem without the parameter
        // thus still carries a value, the text of an empty Value, unlike a missing gem, which
        // carries none.
        static const std::string absent = engine::Value().toText();
        return std::string_view(absent);
    }
    if (action->isString()) return std::string_view(action->string());
    // The text lives on the heap, so the view stays valid when the Specials holding the pointer is
    // moved; a short string stored inline would move with its holder.
    made = std::make_unique<std::string>(action->toText());
    return std::string_view(*made);
}

Swap::Specials Swap::readSpecials() const {
    Specials specials;
    specials.a = specialOf(swapPairA, specials.madeA);
    specials.b = specialOf(swapPairB, specials.madeB);
    return specials;
}

bool Swap::hasSpecial(const Specials& specials, std::string_view special) {
    return is(specials.a, special) || is(specials.b, special);
}

bool Swap::hasSpecial(std::string_view special) const { return hasSpecial(readSpecials(), special); }

bool Swap::hasType(const std::vector<std::string>& types) const {
    for (const std::string& type : types)
        if (ofType(swapPairA, type) || ofType(swapPairB, type)) return true;
    return false;
}

bool Swap::hasType(std::initializer_list<std::string_view> types) const {
    for (std::string_view type : types)
        if (ofType(swapPairA, type) || ofType(swapPairB, type)) return true;
    return false;
}

bool Swap::isSpecialWithType(const Specials& specials, std::string_view special,
                             const std::vector<std::string>& types) const {
    // A cheap rejection only. One gem may satisfy both tests by itself, so the loop still has to
    // find the type on one gem and the special on the other.
    if (!hasSpecial(specials, special) || !hasType(types)) return false;
    for (const std::string& type : types) {
        if (ofType(swapPairA, type) && is(specials.b, special)) return true;
        if (ofType(swapPairB, type) && is(specials.a, special)) return true;
    }
    return false;
}

bool Swap::isSpecialWithType(std::string_view special, const std::vector<std::string>& types) const {
    return isSpecialWithType(readSpecials(), special, types);
}

bool Swap::isSpecialSwap(const Specials& specials, std::string_view first, std::string_view second) {
    // When first and second are equal, both gems must carry that special: one power gem beside a
    // plain one does not count.
    return (is(specials.a, first) && is(specials.b, second)) || (is(specials.b, first) && is(specials.a, second));
}

bool Swap::isSpecialSwap(std::string_view first, std::string_view second) const {
    return isSpecialSwap(readSpecials(), first, second);
}

bool Swap::swapIsAMoveFilter(const Swap& swap) {
    const Specials specials = swap.readSpecials();
    return isSpecialSwap(specials, POWER_BLOCK, POWER_BLOCK) || hasSpecial(specials, AMPLIFIER);
}

// Drops the gem references, after which the type and special questions answer as for missing gems.
void Swap::clean() {
    swapPairA.reset();
    swapPairB.reset();
}

}  // namespace vortalis
