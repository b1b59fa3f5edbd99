#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class IGameEngine;

// A move: the moving gem, then its partner. An empty move stands for none.
using Move = BlockList;
using MoveList = std::vector<Move>;

// Keeps the board full: the initial fill, the refill after every destruction, the cascade
// search, and every question about moves.
class IRefillLogic {
public:
    virtual ~IRefillLogic() = default;

    virtual void initFill() = 0;
    virtual void propagateAndRefill(bool force = false) = 0;
    virtual void clean() = 0;
    virtual void startBlocksAnimations() = 0;
    virtual void findGroupsAfterRefill() = 0;
    // The same, given what the board's retrieveGroups(minimum group size) lists as it stands:
    // a caller that has just listed them to ask whether the board settled passes them on.
    virtual void findGroupsAfterRefill(GroupList listed) {
        (void)listed;
        findGroupsAfterRefill();
    }
    virtual MoveList getAvailableSwaps() = 0;
    // Calls `visit` with the two gems of each pair getAvailableSwaps lists, in the same order,
    // without building the list: the computer opponent asks for them before every decision.
    using SwapVisitor = std::function<void(const BlockPtr& moving, const BlockPtr& partner)>;
    virtual void visitAvailableSwaps(const SwapVisitor& visit) {
        for (const Move& move : getAvailableSwaps())
            if (move.size() >= 2) visit(move[0], move[1]);
    }
    virtual void shuffle() = 0;
    // The first move found, or an empty move. An empty type stands for any type.
    virtual Move validate(const BlockList& blocks, int minimumSize = -1, std::string_view type = {}) = 0;
    // size 0 stands for the board's minimum group size.
    virtual MoveList getAllAvailableMoves(int size = 0) = 0;
    virtual MoveList getMovesCreatingGroupsOfType(std::string_view type, int size = 0) = 0;
    // [move, group], or an empty list.
    virtual std::vector<BlockList> getMovesCreatingGroupsOfTypeAndGroup(std::string_view type, int size = 0) = 0;
    virtual std::vector<BlockList> getMovesCreatingGroupsWithPropertyAndGroup(std::string_view property,
                                                                              int size = 0) = 0;
    virtual GroupList getGroupsAfterSwap(const BlockPtr& first, const BlockPtr& second) = 0;
    // getGroupsAfterSwap of each pair in turn, the gems left as those calls leave them; the
    // visitor hears, in the pairs' order, of each pair whose list is not empty.
    using SwapPair = std::pair<const BlockPtr*, const BlockPtr*>;
    using GroupsVisitor = std::function<void(std::size_t pair, GroupList& groups)>;
    virtual void visitGroupsAfterSwaps(const std::vector<SwapPair>& pairs, const GroupsVisitor& visit) {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            GroupList groups = getGroupsAfterSwap(*pairs[i].first, *pairs[i].second);
            if (!groups.empty()) visit(i, groups);
        }
    }
    virtual bool checkIfBoardIsFull() = 0;
    virtual void validateInitFill() = 0;
    virtual void setEngine(IGameEngine* engine) = 0;
};

}  // namespace vortalis
