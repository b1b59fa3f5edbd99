#include "minigames/players/ai/Swap.h"

#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/interfaces/IBlock.h"

namespace vortalis {

namespace {

bool carries(const BlockPtr& gem, std::string_view special) {
    if (!gem) return false;
    // The computer player asks this of every candidate swap, several times a decision: the
    // parameter is read where it is held, not copied out (as getPropertyParam would), text is
    // compared as it is, and only anything else is turned into text first.
    const std::shared_ptr<BlockData>& record = gem->blockData();
    const engine::Value* action = record ? record->blockPropertyParams.find(Swap::SWAP_ACTION) : nullptr;
    if (!action) {
        static const std::string absent = engine::Value().toText();
        return absent == special;
    }
    if (action->isString()) return action->string() == special;
    return action->toText() == special;
}

bool ofType(const BlockPtr& gem, std::string_view type) { return gem && gem->isType(type); }

}  // namespace

bool Swap::hasSpecial(std::string_view special) const {
    return carries(swapPairA, special) || carries(swapPairB, special);
}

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

bool Swap::isSpecialWithType(std::string_view special, const std::vector<std::string>& types) const {
    if (!hasSpecial(special) || !hasType(types)) return false;
    for (const std::string& type : types) {
        if (ofType(swapPairA, type) && carries(swapPairB, special)) return true;
        if (ofType(swapPairB, type) && carries(swapPairA, special)) return true;
    }
    return false;
}

bool Swap::isSpecialSwap(std::string_view first, std::string_view second) const {
    return (carries(swapPairA, first) && carries(swapPairB, second)) ||
           (carries(swapPairB, first) && carries(swapPairA, second));
}

bool Swap::swapIsAMoveFilter(const Swap& swap) {
    return swap.isSpecialSwap(POWER_BLOCK, POWER_BLOCK) || swap.hasSpecial(AMPLIFIER);
}

void Swap::clean() {
    swapPairA.reset();
    swapPairB.reset();
}

}  // namespace vortalis
