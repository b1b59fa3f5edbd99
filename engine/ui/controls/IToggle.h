#pragma once

#include "engine/events/EventDispatcher.h"

namespace engine {

// Anything that can be selected and deselected: toggle buttons, check boxes, tabs. A toggle
// raises "change" on its dispatcher whenever its selection flips, whoever flipped it.
class IToggle {
public:
    virtual ~IToggle() = default;
    virtual bool isSelected() const = 0;
    virtual void setSelected(bool selected) = 0;
    virtual EventDispatcher& toggleDispatcher() = 0;
};

}  // namespace engine
