#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

// A texture that display objects are drawn into: show it with an Image like any other.
//
// The picture lives on the CPU side (premultiplied RGBA in the texture's pixels), so it
// survives a lost graphics context and can be read back or saved; each draw goes through an
// offscreen target of the renderer and is read back into the pixels. Draws add to what is
// already there, until clear().
//
// Transparent areas: SDL's add mode keeps the destination's alpha, so light added where the
// texture is still transparent leaves no trace; draw additive effects over something opaque
// (filter pictures share this).
//
// It holds its renderer weakly: once the renderer is gone, draws do nothing (and say so).
class RenderTexture {
public:
    // Width and height in points; the texture has ceil(size x scale) pixels (at least one).
    RenderTexture(std::shared_ptr<SdlRenderer> renderer, double width, double height, double scale = 1);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    double width() const { return _texture->width(); }
    double height() const { return _texture->height(); }
    double scale() const { return _texture->scale(); }

    // Draws the object and its subtree as its parent would, placed by `matrix` in the
    // texture's points (by its own transformation when none is given), its alpha multiplied
    // by `alpha`. The object's filter, blend mode, tint and clip apply; an invisible object
    // draws nothing. False when nothing could be drawn.
    bool draw(const DisplayObject& object, const Matrix* matrix = nullptr, double alpha = 1);
    // Draws a container's children only, as they lie in its own space shifted by (dx, dy); the
    // container's own transformation, alpha, tint and filter are left out, its clip is kept.
    bool drawContents(const DisplayObjectContainer& container, double dx = 0, double dy = 0);
    // Fills the texture with one colour (transparent black by default).
    void clear(std::uint32_t rgb = 0, double alpha = 0);

    // The picture as drawn, in straight RGBA.
    PixelBuffer readPixels() const;

    // Replaces a container's children by one image of them, drawn at the renderer's stage
    // scale (`scale` > 0 chooses another): the children are removed and disposed of, and the
    // image sits where their bounds were. It is drawn as one quad from then on. Nothing
    // happens to a container whose children cover no area; the image is returned otherwise.
    static std::shared_ptr<Image> flatten(const std::shared_ptr<SdlRenderer>& renderer,
                                          DisplayObjectContainer& container, double scale = 0);

private:
    bool drawWith(const Matrix& rootToPicture, const std::function<void(RenderTraversal&)>& draw);

    std::weak_ptr<SdlRenderer> _renderer;
    std::shared_ptr<Texture> _texture;
};

}  // namespace engine
