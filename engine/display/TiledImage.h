#pragma once

#include <memory>

#include "engine/display/PatchedImage.h"

namespace engine {

// A texture repeated over the box from its top-left corner, one copy per texture size times
// `textureScale`; the copies at the right and bottom edges are cut. Every copy is a quad of its
// own, so the cost grows with the number of copies.
class TiledImage : public PatchedImage {
public:
    explicit TiledImage(std::shared_ptr<Texture> texture, double textureScale = 1);
    static std::shared_ptr<TiledImage> create(std::shared_ptr<Texture> texture, double textureScale = 1) {
        return std::make_shared<TiledImage>(std::move(texture), textureScale);
    }

protected:
    void buildPatches(TexturePatches& patches, const Texture& texture) const override;
};

}  // namespace engine
