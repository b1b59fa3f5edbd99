/*
 * Keeps a box size apart from the texture's size and lays the mesh out again when the box, scale
 * or texture changes. The setters filter their input, store it and call rebuild(), which lets the
 * subclass fill a TexturePatches and takes the result as geometry. The constructor builds nothing,
 * since buildPatches is pure virtual here; the mesh stays empty until the subclass calls
 * rebuild().
 */
#include "engine/display/PatchedImage.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
std::shared_ptr<Texture> required(std::shared_ptr<Texture> texture) {
    if (!texture) throw std::invalid_argument("Texture cannot be null");
    return texture;
}
}  // namespace

PatchedImage::PatchedImage(std::shared_ptr<Texture> texture, double textureScale)
    : Mesh({}, {}, required(std::move(texture))) {
    if (textureScale > 0) _textureScale = textureScale;
    _boxWidth = this->texture()->width() * _textureScale;
    _boxHeight = this->texture()->height() * _textureScale;
}

void PatchedImage::setWidth(double value) {
    // NaN has to go first: std::max(NaN, 0.0) returns NaN, which would then be stored as the size.
    if (std::isnan(value)) return;
    value = std::max(value, 0.0);
    if (_boxWidth == value) return;
    _boxWidth = value;
    rebuild();
}

void PatchedImage::setHeight(double value) {
    if (std::isnan(value)) return;
    value = std::max(value, 0.0);
    if (_boxHeight == value) return;
    _boxHeight = value;
    rebuild();
}

void PatchedImage::setSize(double width, double height) {
    setWidth(width);
    setHeight(height);
}

void PatchedImage::setTextureScale(double value) {
    if (!(value > 0) || _textureScale == value) return;
    _textureScale = value;
    rebuild();
}

void PatchedImage::setTexture(std::shared_ptr<Texture> texture) {
    required(texture);
    if (texture == this->texture()) return;
    Mesh::setTexture(std::move(texture));
    // Lets the subclass adapt its settings before buildPatches reads them.
    textureChanged();
    rebuild();
}

void PatchedImage::rebuild() {
    // The first vertex stands for the whole mesh. An empty box may leave no vertices, so the last
    // colour and alpha seen are kept for the next rebuild.
    if (!vertices().empty()) {
        _color = vertices().front().color;
        _vertexAlpha = vertices().front().alpha;
    }
    TexturePatches patches(*texture(), _color, _vertexAlpha);
    buildPatches(patches, *texture());
    setGeometry(std::move(patches.vertices()), std::move(patches.indices()));
}

Rectangle PatchedImage::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect({0, 0, _boxWidth, _boxHeight});
}

bool PatchedImage::containsLocalPoint(const Point& p) const {
    return Rectangle{0, 0, _boxWidth, _boxHeight}.contains(p);
}

}  // namespace engine
