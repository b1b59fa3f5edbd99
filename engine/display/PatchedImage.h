#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Mesh.h"
#include "engine/display/TexturePatches.h"

namespace engine {

// The common ground of images that lay pieces of one texture out over a box of their own
// (scale-9, three-slice and tiled images). Such an image sizes itself instead of scaling: width
// and height are the box, in the image's own space, and setting them rebuilds the pieces (a
// scale on top still scales the whole). The box starts at the texture's size times
// `textureScale`, the size one texture unit takes in the box. Hit tests and bounds cover the
// whole box, even where a trimmed atlas picture leaves a gap.
//
// The mesh's colour (setColor) is kept when the pieces are rebuilt; colours given to single
// vertices are not.
class PatchedImage : public Mesh {
public:
    double width() const override { return _boxWidth; }
    double height() const override { return _boxHeight; }
    // Negative sizes count as 0, NaN is ignored.
    void setWidth(double value) override;
    void setHeight(double value) override;
    void setSize(double width, double height);

    double textureScale() const { return _textureScale; }
    // Values of 0 or less, and NaN, are ignored.
    void setTextureScale(double value);
    // The box keeps its size. A null texture is a programming error (std::invalid_argument).
    void setTexture(std::shared_ptr<Texture> texture) override;

    Rectangle getBounds(const DisplayObject* targetSpace) const override;

protected:
    PatchedImage(std::shared_ptr<Texture> texture, double textureScale);

    // Called on a new texture, before the pieces are rebuilt for it.
    virtual void textureChanged() {}
    // Lays the pieces out for the current box; called by rebuild().
    virtual void buildPatches(TexturePatches& patches, const Texture& texture) const = 0;
    // Every kind calls it at the end of its constructor and after each change of its own settings.
    void rebuild();
    bool containsLocalPoint(const Point& p) const override;

private:
    double _boxWidth = 0;
    double _boxHeight = 0;
    double _textureScale = 1;
    std::uint32_t _color = 0xFFFFFF;
    float _vertexAlpha = 1;
};

}  // namespace engine
