#pragma once

#include <memory>

#include "engine/display/Mesh.h"
#include "engine/ui/layout/ILayoutItem.h"

namespace vortalis {

// An image that takes part in the kit's layouts: it carries layout data (anchors) and an
// include-in-layout flag, stored without side effects. The layout builder makes every plain
// "bitmap" node one of these.
class LayoutedImage : public engine::Image, public engine::LayoutItem {
public:
    explicit LayoutedImage(std::shared_ptr<engine::Texture> texture) : engine::Image(std::move(texture)) {}
    static std::shared_ptr<LayoutedImage> create(std::shared_ptr<engine::Texture> texture) {
        return std::make_shared<LayoutedImage>(std::move(texture));
    }
};

}  // namespace vortalis
