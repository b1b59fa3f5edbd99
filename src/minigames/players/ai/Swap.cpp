#include "minigames/players/ai/Swap.h"

#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/interfaces/IBlock.h"

namespace vortalis {

namespace {

// The gem's "SWAP_ACTION" parameter as text. The computer player reads it of every candidate
// swap: the parameter is read where it is held, not copied out (as getPropertyParam would), and
// only a parameter that is not text already is turned into text.
std::optional<std::string> specialOf(const BlockPtr& gem) {
    if (!gem) return std::nullopt;
    const std::shared_ptr<BlockData>& record = gem->blockData();
    const engine::Value* action = record ? record->blockPropertyParams.find(Swap::SWAP_ACTION) : nullptr;
    if (!action) {
        static const std::string absent = engine::Value().toText();
        return absent;
    }
    if (action->isString()) return action->string();
    return action->toText();
}

bool is(const std::optional<std::string>& carried, std::string_view special) { return carried && *carried == special; }

bool ofType(const BlockPtr& gem, std::string_view type) { return gem && gem->isType(type); }

}  // namespace

Swap::Specials Swap::readSpecials() const { return {specialOf(swapPairA), specialOf(swapPairB)}; }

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
    return (is(specials.a, first) && is(specials.b, second)) || (is(specials.b, first) && is(specials.a, second));
}

bool Swap::isSpecialSwap(std::string_view first, std::string_view second) const {
    return isSpecialSwap(readSpecials(), first, second);
}

bool Swap::swapIsAMoveFilter(const Swap& swap) {
    const Specials specials = swap.readSpecials();
    return isSpecialSwap(specials, POWER_BLOCK, POWER_BLOCK) || hasSpecial(specials, AMPLIFIER);
}

void Swap::clean() {
    swapPairA.reset();
    swapPairB.reset();
}

}  // namespace vortalis
