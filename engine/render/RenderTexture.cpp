/*
 * Keeps a picture as premultiplied pixels and draws display objects into it through a renderer.
 * Both drawing methods end in drawWith, which copies the pixels out, lets the renderer draw over
 * the copy and stores the result only on success. clear rewrites the pixels without the renderer,
 * and flatten uses a temporary picture to swap a container's children for one image.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PixelConversion.h"

namespace engine {

namespace {
int pixelsFor(double points, double scale) {
    // The small subtraction absorbs floating-point excess: 100 points at scale 1.1 come to
    // 110.00000000000001, which would otherwise round up to 111.
    const double pixels = std::ceil(points * scale - 1e-9);
    // Zero, negative and NaN sizes fail this test and give one pixel.
    return pixels >= 1 ? static_cast<int>(pixels) : 1;
}
}  // namespace

RenderTexture::RenderTexture(std::shared_ptr<SdlRenderer> renderer, double width, double height, double scale)
    : _renderer(renderer) {
    if (!(scale > 0)) scale = 1;
    const int w = pixelsFor(width, scale), h = pixelsFor(height, scale);
    _texture = Texture::fromPixels(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 0), scale, true);
}

bool RenderTexture::drawWith(const Matrix& rootToPicture, const std::function<void(RenderTraversal&)>& draw) {
    // The locked pointer keeps the renderer alive until the call returns.
    auto renderer = _renderer.lock();
    if (!renderer) {
        SdlRenderer::log("A render texture was drawn into after its renderer was gone");
        return false;
    }
    PixelBuffer picture;
    picture.width = _texture->nativeWidth();
    picture.height = _texture->nativeHeight();
    picture.rgba = *_texture->pixels();
    if (!renderer->renderOffscreen(picture, rootToPicture, draw)) return false;
    _texture->setPixels(std::move(picture.rgba));
    return true;
}

bool RenderTexture::draw(const DisplayObject& object, const Matrix* matrix, double alpha) {
    if (!object.visible() || object.alpha() <= 0 || alpha <= 0) return false;
    const double scale = _texture->scale();
    return drawWith(Matrix{scale, 0, 0, scale, 0, 0}, [&](RenderTraversal& traversal) {
        // What the traversal does for a child, with the placement swapped in.
        RenderState state;
        // A given matrix replaces the object's own transformation instead of adding to it.
        state.matrix = matrix ? *matrix : object.transformationMatrix();
        state.alpha = std::min(alpha, 1.0) * object.alpha();
        state.tint = object.tint();
        if (object.blendMode().kind != BlendMode::Kind::Auto) state.blendMode = object.blendMode();
        // True means the filter path has dealt with the object, even if nothing showed; rendering
        // on would draw it a second time, unfiltered.
        if (object.filter() && traversal.sink().drawFiltered(object, state)) return;
        object.render(traversal, state);
    });
}

bool RenderTexture::drawContents(const DisplayObjectContainer& container, double dx, double dy) {
    const double scale = _texture->scale();
    return drawWith(Matrix{scale, 0, 0, scale, 0, 0}, [&](RenderTraversal& traversal) {
        RenderState state;
        state.matrix = Matrix::translation(dx, dy);
        container.render(traversal, state);
    });
}

void RenderTexture::clear(std::uint32_t rgb, double alpha) {
    // Colours are stored multiplied by alpha: 0xFF8000 at 0.5 gives a = 128 and the bytes 128, 64,
    // 0, 128.
    const auto a = static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    const std::uint8_t pixel[4] = {static_cast<std::uint8_t>((((rgb >> 16) & 0xFF) * a + 127) / 255),
                                   static_cast<std::uint8_t>((((rgb >> 8) & 0xFF) * a + 127) / 255),
                                   static_cast<std::uint8_t>(((rgb & 0xFF) * a + 127) / 255),
                                   static_cast<std::uint8_t>(a)};
    std::vector<std::uint8_t> rgba(_texture->pixels()->size());
    for (std::size_t i = 0; i < rgba.size(); i += 4) std::copy(pixel, pixel + 4, rgba.begin() + i);
    _texture->setPixels(std::move(rgba));
}

PixelBuffer RenderTexture::readPixels() const {
    PixelBuffer picture;
    picture.width = _texture->nativeWidth();
    picture.height = _texture->nativeHeight();
    picture.rgba = *_texture->pixels();
    PixelConversion::unpremultiply(picture.rgba);
    return picture;
}

std::shared_ptr<Image> RenderTexture::flatten(const std::shared_ptr<SdlRenderer>& renderer,
                                              DisplayObjectContainer& container, double scale) {
    if (!renderer) return nullptr;
    const Rectangle bounds = container.getBounds(&container);
    if (container.numChildren() == 0 || bounds.isEmpty()) return nullptr;
    RenderTexture picture(renderer, bounds.width, bounds.height, scale > 0 ? scale : renderer->stageScale());
    // Bounds starting at (-20, 30) are drawn shifted by (20, -30), so their corner falls on the
    // picture's origin. The children go only after the drawing succeeded, and before the image is
    // added, or it would be removed with them.
    if (!picture.drawContents(container, -bounds.x, -bounds.y)) return nullptr;
    container.removeChildren(0, -1, true);
    auto image = Image::create(picture.texture());
    image->setPosition(bounds.x, bounds.y);
    container.addChild(image);
    return image;
}

}  // namespace engine
