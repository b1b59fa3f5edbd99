#pragma once

#include <memory>

#include "engine/display/PatchedImage.h"

namespace engine {

// A texture cut into nine pieces by a grid rectangle (the stretchable centre, in texture units):
// the corners keep their size, the edges stretch along one axis, the centre along both. In
// tiled mode the edges and the centre repeat at their own size instead of stretching, the last
// copies cut at the far ends. A box smaller than two corners shrinks the corners alike and
// leaves no centre. The grid is kept within the texture.
class Scale9Image : public PatchedImage {
public:
    Scale9Image(std::shared_ptr<Texture> texture, const Rectangle& scale9Grid, double textureScale = 1);
    static std::shared_ptr<Scale9Image> create(std::shared_ptr<Texture> texture, const Rectangle& scale9Grid,
                                               double textureScale = 1) {
        return std::make_shared<Scale9Image>(std::move(texture), scale9Grid, textureScale);
    }

    const Rectangle& scale9Grid() const { return _grid; }
    void setScale9Grid(const Rectangle& grid);
    bool tiled() const { return _tiled; }
    void setTiled(bool value);

protected:
    void textureChanged() override { keepGridWithinTexture(); }
    void buildPatches(TexturePatches& patches, const Texture& texture) const override;

private:
    void keepGridWithinTexture();

    Rectangle _requestedGrid;
    Rectangle _grid;
    bool _tiled = false;
};

}  // namespace engine
