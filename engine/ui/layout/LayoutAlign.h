#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Where a layout puts its items across (or, with room to spare, along) its view port.
// Justify stretches an item across the view port.
enum class HorizontalLayoutAlign { Left, Center, Right, Justify };
enum class VerticalLayoutAlign { Top, Middle, Bottom, Justify };

// The layout-file names: "left", "center", "right", "justify"; "top", "middle", "bottom",
// "justify". Anything else gives nothing.
std::optional<HorizontalLayoutAlign> horizontalLayoutAlignFromName(std::string_view name);
std::optional<VerticalLayoutAlign> verticalLayoutAlignFromName(std::string_view name);
std::string_view horizontalLayoutAlignName(HorizontalLayoutAlign align);
std::string_view verticalLayoutAlignName(VerticalLayoutAlign align);

}  // namespace engine
