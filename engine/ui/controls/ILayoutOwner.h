#pragma once

#include <memory>

#include "engine/ui/layout/ILayout.h"

namespace engine {

// A control that lays its items out with a layout object (lists, scroll containers, panels),
// so a placeholder's layout can be handed on to the control that replaces it.
class ILayoutOwner {
public:
    virtual ~ILayoutOwner() = default;
    virtual const std::shared_ptr<ILayout>& layout() const = 0;
    virtual void setLayout(std::shared_ptr<ILayout> layout) = 0;
};

}  // namespace engine
