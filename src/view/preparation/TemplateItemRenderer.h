#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/ui/controls/DefaultListItemRenderer.h"

namespace engine {
class DisplayObjectContainer;
}

namespace vortalis {

// A list row drawn from a node of the preparation screen's layout: the node's tree (not
// touchable) over an invisible box of the tree's size that takes the touches, no label and no
// theme skin. Rows made from a node that is not a container keep the fallback size and draw
// nothing of their own. `layoutId` names the layout in the builder's reports (the preparation
// screen's when empty).
class TemplateItemRenderer : public engine::DefaultListItemRenderer {
public:
    TemplateItemRenderer(const engine::Value& itemTemplate, double fallbackWidth, double fallbackHeight,
                         std::string_view layoutId = {});

protected:
    // Null when the template built no container.
    std::shared_ptr<engine::DisplayObjectContainer> _tree;
};

}  // namespace vortalis
