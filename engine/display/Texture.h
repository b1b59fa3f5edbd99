#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Point.h"
#include "engine/display/Matrix.h"
#include "engine/display/Rectangle.h"

namespace engine {

// A picture images draw: either a root texture (pixels the graphics back end holds) or a
// region of another texture (a sub-texture of an atlas). Sizes are in points: a root's pixel
// size divided by its scale (2 for double-resolution assets).
//
// Sub-textures: `region` is the area in the parent's points as it lies there; `rotated` means
// the picture was stored turned a quarter turn clockwise (the region is then as tall as the
// picture is wide); `frame`, for pictures whose transparent margins were trimmed away, is the
// untrimmed picture's rectangle relative to the stored area: x and y are zero or negative (the
// stored area begins at (-x, -y) of the full picture) and width and height are the full size.
//
// The back end: a root carries an opaque `handle` (the graphics-side copy) that the back end
// sets on upload. A root made from pixels keeps them on the CPU side, so after a lost graphics
// context (`dropAllHandles`) the back end simply uploads again; a root without pixels (a
// render texture) gets its restore callback called instead. `contentRevision` moves whenever
// the pixels change, telling the back end to upload again.
class Texture : public std::enable_shared_from_this<Texture> {
    struct ConstructionToken {};

public:
    // Four bytes per pixel, red, green, blue, alpha, rows from the top. Pixels whose size does
    // not match are refused with std::invalid_argument.
    static std::shared_ptr<Texture> fromPixels(int widthPixels, int heightPixels, std::vector<std::uint8_t> rgba,
                                               double scale = 1, bool premultipliedAlpha = false);
    // A square of one colour (0xAARRGGBB), as the placeholder of a missing picture.
    static std::shared_ptr<Texture> fromColor(int widthPixels, int heightPixels, std::uint32_t argb, double scale = 1);
    // A root whose contents the back end makes (render textures): no pixels on the CPU side.
    static std::shared_ptr<Texture> empty(int widthPixels, int heightPixels, double scale = 1,
                                          bool premultipliedAlpha = true);
    static std::shared_ptr<Texture> fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region,
                                                std::optional<Rectangle> frame = std::nullopt, bool rotated = false);

    Texture(ConstructionToken, int widthPixels, int heightPixels, double scale, bool premultipliedAlpha);
    Texture(ConstructionToken, std::shared_ptr<Texture> parent, const Rectangle& region, std::optional<Rectangle> frame,
            bool rotated);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The picture's size as images show it (the frame's size when trimmed).
    double width() const { return _frame ? _frame->width : regionWidth(); }
    double height() const { return _frame ? _frame->height : regionHeight(); }
    // The stored (untrimmed-away) part's size, upright.
    double regionWidth() const { return _rotated ? _region.height : _region.width; }
    double regionHeight() const { return _rotated ? _region.width : _region.height; }
    const Rectangle& region() const { return _region; }
    const std::optional<Rectangle>& frame() const { return _frame; }
    bool rotated() const { return _rotated; }

    bool isRoot() const { return !_parent; }
    const std::shared_ptr<Texture>& parent() const { return _parent; }
    Texture& root() { return _parent ? *_rootTexture : *this; }
    const Texture& root() const { return _parent ? *_rootTexture : *this; }
    double scale() const { return root()._scale; }
    int nativeWidth() const { return root()._widthPixels; }
    int nativeHeight() const { return root()._heightPixels; }
    bool premultipliedAlpha() const { return root()._premultipliedAlpha; }

    // Maps (u, v) over this texture's upright stored area, 0 to 1 on both axes, to the same
    // point's coordinates on the root, 0 to 1 on both axes.
    Point rootUV(double u, double v) const { return _toRootUV.transformPoint(u, v); }

    // Root only (sub-textures answer for their root): the CPU-side pixels, or nullptr.
    const std::vector<std::uint8_t>* pixels() const;
    // Replaces the pixels of a root made from pixels; refused (false) for a wrong size or a
    // root without pixels.
    bool setPixels(std::vector<std::uint8_t> rgba);
    std::uint64_t contentRevision() const { return root()._contentRevision; }

    const std::shared_ptr<void>& handle() const { return root()._handle; }
    // Set by the back end after uploading the content of `revision`.
    void setHandle(std::shared_ptr<void> handle, std::uint64_t revision);
    std::uint64_t handleRevision() const { return root()._handleRevision; }
    bool needsUpload() const { return !root()._handle || root()._handleRevision != root()._contentRevision; }
    void setRestoreCallback(std::function<void(Texture&)> restore);
    const std::function<void(Texture&)>& restoreCallback() const { return root()._restore; }

    // After a lost graphics context, once the new one is ready: every root forgets its handle
    // (and is uploaded again when next drawn), and roots without CPU pixels are handed to
    // their restore callback.
    static void dropAllHandles();
    // Every live root texture.
    static void forEachRoot(const std::function<void(Texture&)>& visit);

private:
    static void registerRoot(const std::shared_ptr<Texture>& texture);

    std::shared_ptr<Texture> _parent;
    Texture* _rootTexture = nullptr;  // kept alive through _parent
    Rectangle _region;
    std::optional<Rectangle> _frame;
    bool _rotated = false;
    Matrix _toRootUV;

    // Root only.
    int _widthPixels = 0;
    int _heightPixels = 0;
    double _scale = 1;
    bool _premultipliedAlpha = false;
    std::optional<std::vector<std::uint8_t>> _pixels;
    std::uint64_t _contentRevision = 1;
    std::shared_ptr<void> _handle;
    std::uint64_t _handleRevision = 0;
    std::function<void(Texture&)> _restore;
};

}  // namespace engine
