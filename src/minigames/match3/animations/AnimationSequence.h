#pragma once

#include <string_view>

namespace vortalis {

// The orders in which the animation controller may sequence a batch.
struct AnimationSequence {
    static constexpr std::string_view TOP_TO_BOTTOM = "topToBottom";
    static constexpr std::string_view BOTTOM_TO_TOP = "bottomToTop";
    static constexpr std::string_view LEFT_TO_RIGHT = "leftToRight";
    static constexpr std::string_view RIGHT_TO_LEFT = "rightToLeft";
    static constexpr std::string_view NONE = "none";
};

}  // namespace vortalis
