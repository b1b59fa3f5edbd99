/*
 * Presets a toggle button's icon position and alignment; the toggling itself is inherited.
 */
#include "engine/ui/controls/Check.h"

#include <array>

namespace engine {

namespace {
// The inherited kinds are listed too, from the most specific to the most general.
constexpr std::array<std::string_view, 4> KINDS{Check::STYLE_KIND, ToggleButton::STYLE_KIND, Button::STYLE_KIND,
                                                Control::STYLE_KIND};
}  // namespace

Check::Check() {
    setIconPosition(IconPosition::Left);
    setHorizontalAlign(ContentHorizontalAlign::Left);
}

std::shared_ptr<Check> Check::create(std::string_view label) {
    auto check = std::make_shared<Check>();
    check->setLabel(label);
    return check;
}

std::span<const std::string_view> Check::styleKinds() const { return KINDS; }

}  // namespace engine
