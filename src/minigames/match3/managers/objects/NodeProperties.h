#pragma once

#include <string_view>

namespace vortalis {

// Cell property names that other code stores on cells and reads back.
struct NodeProperties {
    // The cell's gem can be neither selected nor swapped, and the move finder skips it.
    static constexpr std::string_view BLOCK_MOVEMENT = "blockMovement";
    // {timeValue, turnValue}: read when a gem of the cell is destroyed.
    static constexpr std::string_view ADD_TURN_TIME = "ADD_TURN_TIME";
};

// The two gem propagation models; the refill always lets empty cells request gems from above.
struct PropagationType {
    static constexpr std::string_view DROP_TOKENS_TO_EMPTY_NODES = "DropToEmptyNodes";
    static constexpr std::string_view EMPTY_NODES_REQUEST_TOKENS = "EmptyNodesRequestTokens";
};

}  // namespace vortalis
