/*
 * Creates root textures and sub-textures, and keeps a process-wide list of the roots so that they
 * can be visited after the graphics context is lost. Pixels, handle and revisions are held by the
 * root, and calls on a sub-texture are passed on to it. New pixels raise the content revision,
 * setHandle records which revision was uploaded, and a difference between the two marks the root
 * for another upload.
 */
#include "engine/display/Texture.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
// Weak references, so the list keeps no texture alive; entries of destroyed textures stay until
// pruneRoots removes them.
std::vector<std::weak_ptr<Texture>>& roots() {
    static std::vector<std::weak_ptr<Texture>> all;
    return all;
}

void pruneRoots() {
    std::erase_if(roots(), [](const std::weak_ptr<Texture>& t) { return t.expired(); });
}

// Widened before multiplying, because 30000 x 30000 x 4 is 3.6 billion and does not fit an int.
// Callers run checkSize first, since a negative size would turn into a huge one here.
std::size_t pixelBytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

void checkSize(int width, int height, double scale) {
    if (width <= 0 || height <= 0 || !(scale > 0))
        throw std::invalid_argument("Invalid texture size " + std::to_string(width) + "x" + std::to_string(height));
}
}  // namespace

Texture::Texture(ConstructionToken, int widthPixels, int heightPixels, double scale, bool premultipliedAlpha)
    : _region{0, 0, widthPixels / scale, heightPixels / scale},
      _widthPixels(widthPixels),
      _heightPixels(heightPixels),
      _scale(scale),
      _premultipliedAlpha(premultipliedAlpha) {}

Texture::Texture(ConstructionToken, std::shared_ptr<Texture> parent, const Rectangle& region,
                 std::optional<Rectangle> frame, bool rotated)
    : _parent(std::move(parent)), _region(region), _frame(frame), _rotated(rotated) {
    _rootTexture = &_parent->root();
    // A rotated picture's u runs down the region and its v runs from right to left. With the
    // region {10, 20, 30, 40}, the picture's top-left corner is read at (40, 20), its top-right at
    // (40, 60) and its bottom-left at (10, 20).
    Matrix toParentPoints = rotated ? Matrix{0, region.height, -region.width, 0, region.x + region.width, region.y}
                                    : Matrix{region.width, 0, 0, region.height, region.x, region.y};
    // Divides by the parent's upright size, because the parent's own map, applied last, expects 0
    // to 1 over its upright area. Chaining the maps here lets rootUV reach the root in one step at
    // any nesting depth.
    const Matrix toParentUV{1 / _parent->regionWidth(), 0, 0, 1 / _parent->regionHeight(), 0, 0};
    _toRootUV = toParentPoints.concat(toParentUV).concat(_parent->_toRootUV);
}

Texture::~Texture() = default;

void Texture::registerRoot(const std::shared_ptr<Texture>& texture) {
    auto& all = roots();
    // Dead entries are swept only when the next push would have to reallocate, so the cost of the
    // sweep is not paid on each new texture.
    if (all.size() >= 64 && all.size() == all.capacity()) pruneRoots();
    all.push_back(texture);
}

std::shared_ptr<Texture> Texture::fromPixels(int widthPixels, int heightPixels, std::vector<std::uint8_t> rgba,
                                             double scale, bool premultipliedAlpha) {
    checkSize(widthPixels, heightPixels, scale);
    if (rgba.size() != pixelBytes(widthPixels, heightPixels))
        throw std::invalid_argument("Texture pixels do not match " + std::to_string(widthPixels) + "x" +
                                    std::to_string(heightPixels));
    auto texture = std::make_shared<Texture>(ConstructionToken{}, widthPixels, heightPixels, scale, premultipliedAlpha);
    texture->_pixels = std::move(rgba);
    registerRoot(texture);
    return texture;
}

std::shared_ptr<Texture> Texture::fromColor(int widthPixels, int heightPixels, std::uint32_t argb, double scale) {
    checkSize(widthPixels, heightPixels, scale);
    std::vector<std::uint8_t> rgba(pixelBytes(widthPixels, heightPixels));
    // Reorders the colour into the byte order of the pixels: 0x80FF0000 becomes FF 00 00 80. The
    // colour is not multiplied by its alpha, hence the false passed below.
    const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                                   static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
    for (std::size_t i = 0; i < rgba.size(); i += 4) std::copy(pixel, pixel + 4, rgba.begin() + i);
    return fromPixels(widthPixels, heightPixels, std::move(rgba), scale, false);
}

std::shared_ptr<Texture> Texture::empty(int widthPixels, int heightPixels, double scale, bool premultipliedAlpha) {
    checkSize(widthPixels, heightPixels, scale);
    auto texture = std::make_shared<Texture>(ConstructionToken{}, widthPixels, heightPixels, scale, premultipliedAlpha);
    registerRoot(texture);
    return texture;
}

std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region,
                                              std::optional<Rectangle> frame, bool rotated) {
    if (!parent) throw std::invalid_argument("A sub-texture needs a parent texture");
    // Sub-textures are not registered: they own no handle, and their root is already in the list.
    return std::make_shared<Texture>(ConstructionToken{}, std::move(parent), region, frame, rotated);
}

const std::vector<std::uint8_t>* Texture::pixels() const {
    const Texture& r = root();
    return r._pixels ? &*r._pixels : nullptr;
}

bool Texture::setPixels(std::vector<std::uint8_t> rgba) {
    Texture& r = root();
    // The size is checked against the whole root, so a call on a sub-texture replaces the entire
    // atlas, not just its region.
    if (!r._pixels || rgba.size() != pixelBytes(r._widthPixels, r._heightPixels)) return false;
    r._pixels = std::move(rgba);
    ++r._contentRevision;
    return true;
}

void Texture::setHandle(std::shared_ptr<void> handle, std::uint64_t revision) {
    Texture& r = root();
    r._handle = std::move(handle);
    // Without a handle the revision returns to 0, a value the content revision, which starts at 1
    // and counts up, does not take.
    r._handleRevision = r._handle ? revision : 0;
}

void Texture::setRestoreCallback(std::function<void(Texture&)> restore) { root()._restore = std::move(restore); }

void Texture::forEachRoot(const std::function<void(Texture&)>& visit) {
    pruneRoots();
    // A copy: a visitor may create or drop textures.
    std::vector<std::shared_ptr<Texture>> live;
    // Strong references keep each texture alive until the loop ends, even if a visitor drops its
    // last other owner. Roots created by a visitor are not visited in this pass.
    live.reserve(roots().size());
    for (const auto& weak : roots()) {
        if (auto texture = weak.lock()) live.push_back(std::move(texture));
    }
    for (const auto& texture : live) visit(*texture);
}

void Texture::dropAllHandles() {
    forEachRoot([](Texture& texture) {
        texture._handle.reset();
        texture._handleRevision = 0;
    });
    // A separate pass, so that a restore callback that draws with other textures finds no handle
    // of the lost context, and a handle it sets is not cleared afterwards.
    forEachRoot([](Texture& texture) {
        if (!texture._pixels && texture._restore) texture._restore(texture);
    });
}

}  // namespace engine
