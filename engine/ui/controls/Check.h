#pragma once

#include <memory>

#include "engine/ui/controls/ToggleButton.h"

namespace engine {

// A check box: a toggle button whose box (its icon, from the theme) stands left of its label.
class Check : public ToggleButton {
public:
    static constexpr std::string_view STYLE_KIND = "Check";

    Check();
    static std::shared_ptr<Check> create(std::string_view label = {});

    std::span<const std::string_view> styleKinds() const override;
};

}  // namespace engine
