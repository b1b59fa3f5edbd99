/*
 * Fills the base class's patches with one tiled area: the whole texture repeated over width by
 * height. A texture 64 wide at scale 0.5 repeats every 32.
 */
#include "engine/display/TiledImage.h"

namespace engine {

TiledImage::TiledImage(std::shared_ptr<Texture> texture, double textureScale)
    : PatchedImage(std::move(texture), textureScale) {
    // A virtual call made in the base constructor would not reach this class's buildPatches yet.
    rebuild();
}

void TiledImage::buildPatches(TexturePatches& patches, const Texture& texture) const {
    const Rectangle whole{0, 0, texture.width(), texture.height()};
    patches.addTiled({0, 0, width(), height()}, whole, whole.width * textureScale(), whole.height * textureScale());
}

}  // namespace engine
