#pragma once

#include <memory>

#include "engine/display/TiledImage.h"
#include "engine/ui/layout/ILayoutItem.h"

namespace vortalis {

// A tiled image that takes part in the kit's layouts (layout data and include-in-layout flag,
// stored without side effects); what the layout builder makes of a tiled "bitmap".
class TiledLayoutedImage : public engine::TiledImage, public engine::LayoutItem {
public:
    explicit TiledLayoutedImage(std::shared_ptr<engine::Texture> texture, double textureScale = 1)
        : engine::TiledImage(std::move(texture), textureScale) {}
    static std::shared_ptr<TiledLayoutedImage> create(std::shared_ptr<engine::Texture> texture,
                                                      double textureScale = 1) {
        return std::make_shared<TiledLayoutedImage>(std::move(texture), textureScale);
    }
};

}  // namespace vortalis
