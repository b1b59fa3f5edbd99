#pragma once

#include <memory>

#include "engine/display/Scale9Image.h"
#include "engine/ui/layout/ILayoutItem.h"

namespace vortalis {

// A scale-9 image that takes part in the kit's layouts (layout data and include-in-layout flag,
// stored without side effects); what the layout builder makes of a scale-9 "movie clip".
class Scale9LayoutedImage : public engine::Scale9Image, public engine::LayoutItem {
public:
    Scale9LayoutedImage(std::shared_ptr<engine::Texture> texture, const engine::Rectangle& grid, double textureScale = 1)
        : engine::Scale9Image(std::move(texture), grid, textureScale) {}
    static std::shared_ptr<Scale9LayoutedImage> create(std::shared_ptr<engine::Texture> texture,
                                                       const engine::Rectangle& grid, double textureScale = 1) {
        return std::make_shared<Scale9LayoutedImage>(std::move(texture), grid, textureScale);
    }
};

}  // namespace vortalis
