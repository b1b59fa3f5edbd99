#pragma once

#include <string_view>

namespace vortalis {

// The ids under which board animations are registered and queued.
struct AnimationID {
    static constexpr std::string_view DROP_ANIMATION = "dropAnimation";
    static constexpr std::string_view INITIAL_DROP_ANIMATION = "initialDropAnimation";
    static constexpr std::string_view SWAP_ANIMATION = "swapAnimation";
    static constexpr std::string_view SHUFFLE_ANIMATION = "shuffleAnimation";
    // The id of a prototype made without one.
    static constexpr std::string_view DEFAULT_ANIMATION = "defaultAnimation";
};

}  // namespace vortalis
