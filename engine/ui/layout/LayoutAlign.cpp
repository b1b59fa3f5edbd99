/*
 * Converts alignment values to and from their names through one table per axis, which both
 * directions search, so the two cannot disagree.
 */
#include "engine/ui/layout/LayoutAlign.h"

#include <array>
#include <utility>

namespace engine {

namespace {
// A new alignment needs a row here and a larger array size; without a row it has no name in either
// direction.
constexpr std::array<std::pair<std::string_view, HorizontalLayoutAlign>, 4> HORIZONTAL_NAMES{{
    {"left", HorizontalLayoutAlign::Left},
    {"center", HorizontalLayoutAlign::Center},
    {"right", HorizontalLayoutAlign::Right},
    {"justify", HorizontalLayoutAlign::Justify},
}};
constexpr std::array<std::pair<std::string_view, VerticalLayoutAlign>, 4> VERTICAL_NAMES{{
    {"top", VerticalLayoutAlign::Top},
    {"middle", VerticalLayoutAlign::Middle},
    {"bottom", VerticalLayoutAlign::Bottom},
    {"justify", VerticalLayoutAlign::Justify},
}};

// The match is exact and case-sensitive. Align appears only in the return type and cannot be
// deduced, so callers spell out the template arguments.
template <class Table, class Align>
std::optional<Align> fromName(const Table& table, std::string_view name) {
    for (const auto& [text, align] : table)
        if (text == name) return align;
    return std::nullopt;
}

// A value without a row gives an empty view. The other results view string literals, so they stay
// valid for the whole run.
template <class Table, class Align>
std::string_view nameOf(const Table& table, Align value) {
    for (const auto& [text, align] : table)
        if (align == value) return text;
    return {};
}
}  // namespace

std::optional<HorizontalLayoutAlign> horizontalLayoutAlignFromName(std::string_view name) {
    return fromName<decltype(HORIZONTAL_NAMES), HorizontalLayoutAlign>(HORIZONTAL_NAMES, name);
}

std::optional<VerticalLayoutAlign> verticalLayoutAlignFromName(std::string_view name) {
    return fromName<decltype(VERTICAL_NAMES), VerticalLayoutAlign>(VERTICAL_NAMES, name);
}

std::string_view horizontalLayoutAlignName(HorizontalLayoutAlign align) { return nameOf(HORIZONTAL_NAMES, align); }

std::string_view verticalLayoutAlignName(VerticalLayoutAlign align) { return nameOf(VERTICAL_NAMES, align); }

}  // namespace engine
