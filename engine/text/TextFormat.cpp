/*
 * Maps the lowercase alignment words to enum values by exact, case-sensitive comparison, so "Left"
 * or an empty name gives nullopt and the caller decides what to use instead.
 */
#include "engine/text/TextFormat.h"

namespace engine {

std::optional<HorizontalAlign> horizontalAlignFromName(std::string_view name) {
    if (name == "left") return HorizontalAlign::Left;
    if (name == "center") return HorizontalAlign::Center;
    if (name == "right") return HorizontalAlign::Right;
    return std::nullopt;
}

std::optional<VerticalAlign> verticalAlignFromName(std::string_view name) {
    if (name == "top") return VerticalAlign::Top;
    if (name == "center") return VerticalAlign::Center;
    if (name == "bottom") return VerticalAlign::Bottom;
    return std::nullopt;
}

}  // namespace engine
