#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>

#include "engine/render/PixelConversion.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlBlendMode.h"
#include "engine/render/SoftwareTriangles.h"

namespace engine {

namespace {

std::function<void(std::string_view)>& logSink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

std::string sdlError(std::string_view what) { return std::string(what) + ": " + SDL_GetError(); }

void report(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

SDL_ScaleMode scaleModeFor(TextureSmoothing smoothing) {
    switch (smoothing) {
        case TextureSmoothing::None: return SDL_ScaleModeNearest;
        case TextureSmoothing::Bilinear: return SDL_ScaleModeLinear;
        case TextureSmoothing::Trilinear: return SDL_ScaleModeBest;
    }
    return SDL_ScaleModeLinear;
}

bool probeCustomBlendModes(SDL_Renderer* renderer) {
    const SDL_BlendMode screen =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD);
    const bool supported = SDL_SetRenderDrawBlendMode(renderer, screen) == 0;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return supported;
}

bool isSoftwareRenderer(SDL_Renderer* renderer, int* maxTextureSize) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.max_texture_width > 0 && info.max_texture_height > 0)
        *maxTextureSize = std::min({*maxTextureSize, info.max_texture_width, info.max_texture_height});
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// SDL's OpenGL renderers draw into a target texture with the vertical axis the other way up
// from the window's, so a rasteriser's rule for a pixel whose centre lies on a horizontal edge
// picks the row on the other side of it there.
bool flipsTargetTextures(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    return std::string_view(info.name).starts_with("opengl");
}

bool allOpaque(std::span<const std::uint8_t> rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

bool allOpaque(std::span<const SDL_Vertex> vertices) {
    return std::all_of(vertices.begin(), vertices.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
}

// The area of a triangle once cut to an axis-aligned rectangle: the triangle is clipped edge by
// edge (a convex polygon of at most seven corners) unless it lies inside, the common case.
double clippedTriangleArea(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, const SDL_Rect& bounds) {
    const double left = bounds.x, top = bounds.y, right = bounds.x + bounds.w, bottom = bounds.y + bounds.h;
    auto shoelace = [](const SDL_FPoint* points, int count) {
        double twice = 0;
        for (int i = 0; i < count; ++i) {
            const SDL_FPoint& p = points[i];
            const SDL_FPoint& q = points[(i + 1) % count];
            twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        }
        return std::abs(twice) / 2;
    };
    SDL_FPoint polygon[8] = {a, b, c};
    int count = 3;
    const double minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const double minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    if (minX >= left && maxX <= right && minY >= top && maxY <= bottom) return shoelace(polygon, count);
    if (maxX <= left || minX >= right || maxY <= top || minY >= bottom) return 0;
    // Each edge of the rectangle as "inside when sign * (coordinate - limit) >= 0".
    struct Edge {
        bool vertical;
        double limit;
        double sign;
    };
    const Edge edges[4] = {{true, left, 1}, {true, right, -1}, {false, top, 1}, {false, bottom, -1}};
    for (const Edge& edge : edges) {
        SDL_FPoint cut[8];
        int kept = 0;
        auto side = [&](const SDL_FPoint& p) { return edge.sign * ((edge.vertical ? p.x : p.y) - edge.limit); };
        for (int i = 0; i < count; ++i) {
            const SDL_FPoint& p = polygon[i];
            const SDL_FPoint& q = polygon[(i + 1) % count];
            const double sp = side(p), sq = side(q);
            if (sp >= 0) cut[kept++] = p;
            if ((sp >= 0) != (sq >= 0)) {
                const double t = sp / (sp - sq);
                cut[kept++] = {static_cast<float>(p.x + t * (q.x - p.x)), static_cast<float>(p.y + t * (q.y - p.y))};
            }
        }
        count = kept;
        if (count < 3) return 0;
        std::copy(cut, cut + count, polygon);
    }
    return shoelace(polygon, count);
}

bool hasContent(const PixelBuffer& picture) {
    return std::any_of(picture.rgba.begin(), picture.rgba.end(), [](std::uint8_t b) { return b != 0; });
}

}  // namespace

// The graphics-side copy of a root texture. SDL destroys a renderer's textures with it, so a
// handle that outlives its renderer must not destroy its texture a second time. The renderer's
// life token counts the copies alive.
struct SdlRenderer::TextureHandle {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<int> owner;
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    bool opaque = false;  // every pixel of the last upload fully opaque

    TextureHandle(SDL_Texture* t, const std::shared_ptr<int>& life) : texture(t), owner(life) { ++*life; }
    ~TextureHandle() {
        if (const auto life = owner.lock()) {
            --*life;
            SDL_DestroyTexture(texture);
        }
    }
    TextureHandle(const TextureHandle&) = delete;
    TextureHandle& operator=(const TextureHandle&) = delete;
};

// A texture uploaded ahead of its first draw, band by band, into a copy of its own that the
// texture takes only once whole.
class SdlRenderer::BandedUpload final : public ITextureUploader::Upload {
public:
    BandedUpload(std::weak_ptr<SdlRenderer> renderer, std::shared_ptr<Texture> texture)
        : _renderer(std::move(renderer)), _texture(std::move(texture)) {}

    bool advance(SliceDeadline deadline) override {
        const auto renderer = _renderer.lock();
        Texture& root = _texture->root();
        if (!renderer || !renderer->_renderer || !root.pixels()) return finish();
        // Drawn meanwhile: its first draw uploaded it whole.
        if (!root.needsUpload() && renderer->holds(root)) return finish();
        // What is in no longer counts after a lost context, a remade output or new pixels.
        if (_handle && (_handle->owner.lock() != renderer->_life || _revision != root.contentRevision() ||
                        _contextLosses != renderer->_contextLosses))
            _handle.reset();
        if (!_handle) {
            _handle = renderer->createHandle(root);
            if (!_handle) return finish();
            _revision = root.contentRevision();
            _contextLosses = renderer->_contextLosses;
            _nextRow = 0;
            _opaque = true;
        }
        const int height = root.nativeHeight();
        const int band = std::max(1, UPLOAD_BAND_PIXELS / root.nativeWidth());
        do {
            const int rows = std::min(band, height - _nextRow);
            _opaque = renderer->uploadRows(*_handle, root, _nextRow, rows) && _opaque;
            _nextRow += rows;
        } while (_nextRow < height && std::chrono::steady_clock::now() < deadline);
        if (_nextRow < height) return false;
        _handle->opaque = _opaque;
        root.setHandle(std::move(_handle), _revision);
        ++renderer->_statistics.preloads;
        return true;
    }

private:
    bool finish() {
        _handle.reset();
        return true;
    }

    std::weak_ptr<SdlRenderer> _renderer;
    std::shared_ptr<Texture> _texture;
    std::shared_ptr<TextureHandle> _handle;
    std::uint64_t _revision = 0;
    std::uint64_t _contextLosses = 0;
    int _nextRow = 0;
    bool _opaque = true;
};

// The quad a filter picture is drawn with, corners laid over a rectangle of the root space.
class SdlRenderer::PictureMesh final : public Mesh {
public:
    explicit PictureMesh(std::shared_ptr<Texture> texture)
        : Mesh(std::vector<Vertex>(4), {0, 1, 2, 1, 3, 2}, std::move(texture)) {}

    void place(const Rectangle& area) {
        auto& corners = mutableVertices();
        const float us[4] = {0, 1, 0, 1};
        const float vs[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            corners[i].x = static_cast<float>(area.x + us[i] * area.width);
            corners[i].y = static_cast<float>(area.y + vs[i] * area.height);
            corners[i].u = us[i];
            corners[i].v = vs[i];
        }
        verticesChanged();
    }
};

void SdlRenderer::splitQuadsForSoftwareCopies(std::span<const SDL_Vertex> vertices, std::span<int> indices) {
    constexpr float EPSILON = 1e-3f;
    for (std::size_t i = 0; i + 5 < indices.size(); i += 6) {
        int* t = &indices[i];
        if (t[3] != t[1] || t[5] != t[2]) continue;
        const SDL_FPoint& a = vertices[t[0]].position;
        const SDL_FPoint& b = vertices[t[1]].position;
        const SDL_FPoint& c = vertices[t[2]].position;
        const SDL_FPoint& d = vertices[t[4]].position;
        if (std::abs(a.x + d.x - b.x - c.x) > EPSILON || std::abs(a.y + d.y - b.y - c.y) > EPSILON) continue;
        const int ia = t[0], ib = t[1], ic = t[2], id = t[4];
        t[0] = ia, t[1] = ib, t[2] = id, t[3] = ia, t[4] = id, t[5] = ic;
    }
}

void SdlRenderer::snapSoftwareCopiesToPixels(std::span<SDL_Vertex> vertices, std::span<const int> indices) {
    auto sameColor = [](const SDL_Color& a, const SDL_Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    for (std::size_t i = 0; i + 5 < indices.size(); i += 6) {
        const auto six = indices.subspan(i, 6);
        if (!SoftwareTriangles::isRectangleCopy(vertices, six)) continue;
        const SDL_Color& color = vertices[static_cast<std::size_t>(six[0])].color;
        if (!std::all_of(six.begin(), six.end(), [&](int index) {
                return sameColor(vertices[static_cast<std::size_t>(index)].color, color);
            }))
            continue;
        for (const int index : six) {
            SDL_FPoint& position = vertices[static_cast<std::size_t>(index)].position;
            position.x = std::floor(position.x);
            position.y = std::floor(position.y);
        }
    }
}

void SdlRenderer::setLogSink(std::function<void(std::string_view)> sink) { logSink() = std::move(sink); }

void SdlRenderer::log(std::string_view text) {
    if (logSink()) logSink()(text);
    else std::cerr << text << '\n';
}

std::shared_ptr<SdlRenderer> SdlRenderer::createOffscreen(int widthPixels, int heightPixels, std::string* error) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        report(error, "Invalid offscreen size " + std::to_string(widthPixels) + "x" + std::to_string(heightPixels));
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, widthPixels, heightPixels, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        report(error, sdlError("Cannot create the offscreen surface"));
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        report(error, sdlError("Cannot create the software renderer"));
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_shared<SdlRenderer>(ConstructionToken{}, renderer, surface);
}

std::shared_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync, std::string* error) {
    if (!window) {
        report(error, "No window to draw into");
        return nullptr;
    }
    const Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        report(error, sdlError("Cannot create a renderer for the window"));
        return nullptr;
    }
    auto made = std::make_shared<SdlRenderer>(ConstructionToken{}, renderer, nullptr);
    made->_partialPresent = PartialPresent::probe(renderer);
    if (made->_partialPresent.available()) SDL_AddEventWatch(&SdlRenderer::onWindowEvent, made.get());
    return made;
}

int SdlRenderer::onWindowEvent(void* renderer, SDL_Event* event) {
    auto* self = static_cast<SdlRenderer*>(renderer);
    if (event->type != SDL_WINDOWEVENT || !self->_renderer) return 0;
    SDL_Window* window = SDL_RenderGetWindow(self->_renderer);
    if (!window || event->window.windowID != SDL_GetWindowID(window)) return 0;
    switch (event->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The X server's copy of the window lost some of its pixels: the next present
            // shows the whole back buffer, which still holds them.
            self->_windowContentLost = true;
            break;
        default:
            break;
    }
    return 0;
}

SdlRenderer::SdlRenderer(ConstructionToken, SDL_Renderer* renderer, SDL_Surface* ownedSurface)
    : _renderer(renderer), _surface(ownedSurface), _life(std::make_shared<int>(0)) {
    _software = isSoftwareRenderer(renderer, &_maxPictureSize);
    _customBlendModes = probeCustomBlendModes(renderer);
    _keptPicturesUpsideDown = !_software && flipsTargetTextures(renderer);
}

SdlRenderer::~SdlRenderer() { forgetRenderer(); }

void SdlRenderer::forgetRenderer() {
    if (_partialPresent.available()) SDL_DelEventWatch(&SdlRenderer::onWindowEvent, this);
    _partialPresent = {};
    _filterPictures.clear();
    forgetLeadingBatches();
    dropKeptFrame();
    destroyTargets();
    _life.reset();  // before the renderer goes: the handles must not destroy its textures again
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _renderer = nullptr;
    _surface = nullptr;
}

int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

bool SdlRenderer::resizeOffscreen(int widthPixels, int heightPixels, std::string* error) {
    if (!_surface) {
        report(error, "Only an offscreen renderer can be resized");
        return false;
    }
    auto replacement = createOffscreen(widthPixels, heightPixels, error);
    if (!replacement) return false;
    forgetRenderer();
    std::swap(_renderer, replacement->_renderer);
    std::swap(_surface, replacement->_surface);
    _life = std::make_shared<int>(0);
    _software = replacement->_software;
    _customBlendModes = replacement->_customBlendModes;
    _maxPictureSize = replacement->_maxPictureSize;
    return true;
}

void SdlRenderer::beginFrame(std::uint32_t clearRgb, double clearAlpha) {
    ++_frame;
    resetBatchCount();
    _frameCost = {};
    _drewThisFrame = false;
    SDL_SetRenderTarget(_renderer, nullptr);
    setRootToOutput({});
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clippedAway = false;
    const auto alpha = static_cast<Uint8>(std::lround(std::clamp(clearAlpha, 0.0, 1.0) * 255));
    SDL_SetRenderDrawColor(_renderer, (clearRgb >> 16) & 0xFF, (clearRgb >> 8) & 0xFF, clearRgb & 0xFF, alpha);
    // A frame left unfinished held batches of a picture it never showed; this one starts afresh.
    _clearColor = (clearRgb & 0xFFFFFF) | (std::uint32_t{alpha} << 24);
    _recordingFrame = redrawsChangedRegions();
    _frameBatchCount = 0;
    _outputClipped = false;
    if (_recordingFrame) {
        // The kept picture, or the frame drawn whole, covers the output: no clear needed.
        _matching = _recording = false;
        return;
    }
    SDL_RenderClear(_renderer);
    _windowHoldsKeptFrame = false;  // drawn straight into the window
    _showWhole = true;
    _matching = _recording = _reuseFrameStart;
    _matched = 0;
    if (_pictureCount > 0 && (_pictureWidth != outputWidth() || _pictureHeight != outputHeight())) _pictureCount = 0;
}

void SdlRenderer::setReusesFrameStart(bool reuse) {
    endLeadingRun();
    // What was kept stays: it is compared whole before any use, so frames drawn meanwhile
    // cannot make it wrong (benchmarks alternate both ways on one window).
    _reuseFrameStart = reuse;
}

bool SdlRenderer::LeadingBatch::same(const BatchKey& otherKey, const Texture* otherTexture,
                                     std::span<const SDL_Vertex> otherVertices, std::span<const int> otherIndices) const {
    if (!(key == otherKey) || texture.get() != otherTexture) return false;
    if (otherTexture && otherTexture->contentRevision() != contentRevision) return false;
    return vertices.size() == otherVertices.size() && indices.size() == otherIndices.size() &&
           std::memcmp(vertices.data(), otherVertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0 &&
           std::memcmp(indices.data(), otherIndices.data(), indices.size() * sizeof(int)) == 0;
}

void SdlRenderer::endLeadingRun() {
    _recording = false;
    if (!_matching) return;
    _matching = false;
    const std::size_t count = _matched;
    // The recorded batches past the match are the last frame's; this frame's follow them no more.
    // Their places are kept for the next ones, without the pictures they held.
    for (std::size_t i = count; i < _leadingCount; ++i) _leading[i].texture.reset();
    _leadingCount = count;
    if (count < _pictureCount) _pictureCount = 0;
    const bool steady = count == _lastRunLength;
    _lastRunLength = count;
    if (count == 0) return;
    if (_pictureCount == count && _pictureClearColor == _clearColor && copyLeadingPicture()) return;
    if (steady && keepLeadingPicture(count)) return;
    if (_pictureCount > 0 && _pictureClearColor == _clearColor && copyLeadingPicture()) {
        drawLeading(_pictureCount, count);
        return;
    }
    drawLeading(0, count);
}

void SdlRenderer::drawLeading(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const LeadingBatch& batch = _leading[i];
        _leadingVertices.assign(batch.vertices.begin(), batch.vertices.end());
        _leadingIndices.assign(batch.indices.begin(), batch.indices.end());
        drawBatch(batch.key, batch.texture, _leadingVertices, _leadingIndices);
    }
}

bool SdlRenderer::keepLeadingPicture(std::size_t count) {
    const int width = outputWidth(), height = outputHeight();
    if (_surface) {
        // Drawn where it shows, then its pixels kept: the software renderer's own target.
        drawLeading(0, count);
        SDL_RenderFlush(_renderer);
        const auto* pixels = static_cast<const std::uint8_t*>(_surface->pixels);
        _picturePixels.assign(pixels, pixels + static_cast<std::size_t>(_surface->pitch) * static_cast<std::size_t>(_surface->h));
    } else {
        if (_pictureTexture && (_pictureWidth != width || _pictureHeight != height)) dropLeadingPicture();
        if (!_pictureTexture)
            _pictureTexture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!_pictureTexture || SDL_SetRenderTarget(_renderer, _pictureTexture) != 0) {
            dropLeadingPicture();
            return false;
        }
        SDL_SetRenderDrawColor(_renderer, (_clearColor >> 16) & 0xFF, (_clearColor >> 8) & 0xFF, _clearColor & 0xFF,
                               _clearColor >> 24);
        SDL_RenderClear(_renderer);
        // Upside down, as the kept frame is (the leading run has no clip to turn over).
        _drawingUpsideDown = _keptPicturesUpsideDown ? height : 0;
        drawLeading(0, count);
        _drawingUpsideDown = 0;
        SDL_SetRenderTarget(_renderer, nullptr);
    }
    _pictureWidth = width;
    _pictureHeight = height;
    _pictureCount = count;
    _pictureClearColor = _clearColor;
    ++_statistics.frameStartsKept;
    if (_surface) return true;
    return copyLeadingPicture();
}

bool SdlRenderer::copyLeadingPicture() {
    if (_surface) {
        const std::size_t size = static_cast<std::size_t>(_surface->pitch) * static_cast<std::size_t>(_surface->h);
        if (_picturePixels.size() != size) return false;
        SDL_RenderFlush(_renderer);  // the clear must land before the picture, not over it
        std::memcpy(_surface->pixels, _picturePixels.data(), size);
    } else {
        if (!_pictureTexture) return false;
        SDL_SetTextureBlendMode(_pictureTexture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(_pictureTexture, SDL_ScaleModeNearest);
        if (SDL_RenderCopyEx(_renderer, _pictureTexture, nullptr, nullptr, 0, nullptr,
                             _keptPicturesUpsideDown ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) != 0)
            return false;
    }
    // Counted as a draw of the whole output, though a copy costs less than blending.
    ++_frameCost.drawCalls;
    if (!_drewThisFrame || _lastDrawnTexture != _pictureTexture) ++_frameCost.textureSwitches;
    _drewThisFrame = true;
    _lastDrawnTexture = _pictureTexture;
    _frameCost.pixelsFilled += static_cast<double>(_pictureWidth) * _pictureHeight;
    ++_statistics.frameStartsReused;
    return true;
}

void SdlRenderer::forgetLeadingBatches() {
    _leading.clear();
    _leadingCount = 0;
    _lastRunLength = 0;
    dropLeadingPicture();
}

void SdlRenderer::dropLeadingPicture() {
    if (_pictureTexture) SDL_DestroyTexture(_pictureTexture);
    _pictureTexture = nullptr;
    _picturePixels.clear();
    _pictureCount = 0;
}

void SdlRenderer::drawTree(const DisplayObject& root, const Matrix& rootToOutput) {
    setRootToOutput(rootToOutput);
    _traversal.render(root);
    flush();
}

void SdlRenderer::endFrame() {
    flush();
    if (_recordingFrame) drawRecordedFrame();
    endLeadingRun();
    pruneFilterPictures();
    _lastFrameCost = _frameCost;
}

void SdlRenderer::present() {
    flush();
    if (_recordingFrame) drawRecordedFrame();
    endLeadingRun();
    if (_partialPresent.available()) {
        // Every frame is shown by copies, whole or by regions, so that the back buffer is never
        // swapped and keeps what the window shows.
        const int height = outputHeight();
        const SDL_Rect whole{0, 0, outputWidth(), height};
        const bool shown = _showWhole || _windowContentLost
                               ? _partialPresent.show(_renderer, std::span<const SDL_Rect>(&whole, 1), height)
                               : _partialPresent.show(_renderer, _shownRegions, height);
        _windowContentLost = false;
        _showWhole = false;
        _shownRegions.clear();
        if (shown) return;
    }
    SDL_RenderPresent(_renderer);
    _windowHoldsKeptFrame = false;  // a swap leaves the back buffer undefined
    _showWhole = true;
    _shownRegions.clear();
}

void SdlRenderer::renderStage(const Stage& stage, const Stage* overlay) {
    const double sx = outputWidth() / stage.stageWidth();
    const double sy = outputHeight() / stage.stageHeight();
    _stageScale = sx;
    beginFrame(stage.color());
    drawTree(stage, Matrix{sx, 0, 0, sy, 0, 0});
    if (overlay && overlay->numChildren() > 0)
        drawTree(*overlay, Matrix{outputWidth() / overlay->stageWidth(), 0, 0, outputHeight() / overlay->stageHeight(), 0, 0});
    endFrame();
}

PixelBuffer SdlRenderer::readPixels() {
    flush();
    if (_recordingFrame) drawRecordedFrame();
    endLeadingRun();
    PixelBuffer picture(outputWidth(), outputHeight());
    if (picture.isEmpty()) return {};
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture.rgba.data(), picture.width * 4) != 0) {
        log(sdlError("Cannot read the output"));
        return {};
    }
    return picture;
}

bool SdlRenderer::saveScreenshot(const std::string& path, std::string* error) {
    const PixelBuffer picture = readPixels();
    if (picture.isEmpty()) {
        report(error, "Nothing to save: the output cannot be read");
        return false;
    }
    return PngFile::save(picture, path, error);
}

void SdlRenderer::contextLost() {
    flush();
    _recordingFrame = false;
    endLeadingRun();
    forgetLeadingBatches();
    dropKeptFrame();
    _filterPictures.clear();
    destroyTargets();
    ++_contextLosses;
    Texture::dropAllHandles();
}

std::unique_ptr<ITextureUploader::Upload> SdlRenderer::startUpload(std::shared_ptr<Texture> root) {
    return std::make_unique<BandedUpload>(weak_from_this(), std::move(root));
}

bool SdlRenderer::holds(const Texture& root) const {
    const auto handle = std::static_pointer_cast<TextureHandle>(root.handle());
    return handle && handle->owner.lock() == _life;
}

std::shared_ptr<SdlRenderer::TextureHandle> SdlRenderer::createHandle(const Texture& root) {
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             root.nativeWidth(), root.nativeHeight());
    if (!texture) {
        log(sdlError("Cannot create a texture of " + std::to_string(root.nativeWidth()) + "x" +
                     std::to_string(root.nativeHeight())));
        return nullptr;
    }
    auto handle = std::make_shared<TextureHandle>(texture, _life);
    SDL_SetTextureScaleMode(texture, handle->scaleMode);
    return handle;
}

bool SdlRenderer::uploadRows(TextureHandle& handle, const Texture& root, int firstRow, int rowCount) {
    const auto width = static_cast<std::size_t>(root.nativeWidth());
    const std::size_t count = width * static_cast<std::size_t>(rowCount);
    const std::span<const std::uint8_t> rows(root.pixels()->data() + width * static_cast<std::size_t>(firstRow) * 4,
                                             count * 4);
    _uploadScratch.resize(count);
    PixelConversion::toArgbWords(rows.data(), count, root.premultipliedAlpha(), _uploadScratch.data());
    const SDL_Rect area{0, firstRow, root.nativeWidth(), rowCount};
    SDL_UpdateTexture(handle.texture, &area, _uploadScratch.data(), root.nativeWidth() * 4);
    return allOpaque(rows);
}

SDL_Texture* SdlRenderer::textureFor(Texture& root, TextureSmoothing smoothing, bool* opaque) {
    auto handle = std::static_pointer_cast<TextureHandle>(root.handle());
    const bool mine = handle && handle->owner.lock() == _life;
    const auto* pixels = root.pixels();
    if (!mine || (root.needsUpload() && pixels)) {
        if (!pixels) return nullptr;
        if (!mine) {
            handle = createHandle(root);
            if (!handle) return nullptr;
        }
        handle->opaque = uploadRows(*handle, root, 0, root.nativeHeight());
        root.setHandle(handle, root.contentRevision());
        ++_statistics.uploads;
    }
    const SDL_ScaleMode scaleMode = scaleModeFor(smoothing);
    if (handle->scaleMode != scaleMode) {
        // Some renderers apply a scale mode at once, to draws already queued as well.
        SDL_RenderFlush(_renderer);
        SDL_SetTextureScaleMode(handle->texture, scaleMode);
        handle->scaleMode = scaleMode;
    }
    if (opaque) *opaque = handle->opaque;
    return handle->texture;
}

void SdlRenderer::submitBatch(const BatchKey& key, const std::shared_ptr<Texture>& texture,
                              std::span<SDL_Vertex> vertices, std::span<int> indices) {
    if (_clippedAway) return;
    if (_recordingFrame && _offscreenDepth == 0) {
        recordBatch(key, texture, vertices, indices);
        return;
    }
    if (_offscreenDepth == 0 && !_software) {
        // Drawn straight into the window (a frame with regions off, or pieces after the
        // frame's end): the window no longer holds the kept picture, and shows all of it.
        _windowHoldsKeptFrame = false;
        _showWhole = true;
    }
    if (_recording) {
        if (_matching) {
            if (_matched < _leadingCount && _leading[_matched].same(key, texture.get(), vertices, indices)) {
                ++_matched;
                return;  // held: drawn, or copied with the others, once the run ends
            }
            endLeadingRun();
            _recording = true;
        }
        // A frame of thousands of pieces keeps only its start: the rest is seldom unchanged.
        constexpr std::size_t MAX_LEADING_BATCHES = 64;
        if (_leadingCount < MAX_LEADING_BATCHES) {
            if (_leadingCount == _leading.size()) _leading.emplace_back();
            LeadingBatch& kept = _leading[_leadingCount++];
            kept.key = key;
            kept.texture = texture;
            kept.contentRevision = texture ? texture->contentRevision() : 0;
            kept.vertices.assign(vertices.begin(), vertices.end());  // within the capacity of earlier frames
            kept.indices.assign(indices.begin(), indices.end());
        } else {
            _recording = false;
        }
    }
    drawBatch(key, texture, vertices, indices);
}

void SdlRenderer::drawBatch(const BatchKey& key, const std::shared_ptr<Texture>& texture,
                            std::span<SDL_Vertex> vertices, std::span<int> indices) {
    const bool forOutput = _offscreenDepth == 0;
    if (_drawingUpsideDown > 0 && forOutput)
        for (SDL_Vertex& v : vertices) v.position.y = static_cast<float>(_drawingUpsideDown) - v.position.y;
    SdlBlendChoice blend = sdlBlendModeFor(key.blendMode, _customBlendModes, forOutput);
    SDL_Texture* sdlTexture = nullptr;
    bool opaqueTexture = false;
    if (texture) sdlTexture = textureFor(*texture, key.smoothing, &opaqueTexture);
    if (!blend.mode || (texture && !sdlTexture)) {
        ++_statistics.skippedBatches;
        return;
    }
    // An opaque picture drawn opaquely covers what is under it whatever the blend: drawn as a
    // copy, the rasteriser does not read the output back (a full-screen backdrop is the
    // largest fill of a frame). The result is the same pixel for pixel.
    if (sdlTexture && opaqueTexture && key.blendMode == BlendMode::of(BlendMode::Kind::Normal) && allOpaque(vertices)) {
        blend.mode = SDL_BLENDMODE_NONE;
        ++_statistics.opaqueCopies;
    } else if (forOutput && _customBlendModes && blend.mode == SDL_BLENDMODE_NONE &&
               !((!texture || opaqueTexture) && allOpaque(vertices))) {
        // A copy of translucent pixels would write their alpha into the output: in a kept
        // picture, unlike in the window, a later mode reading the destination's alpha would see
        // it. The composed copy writes the same colours and leaves the alpha.
        blend.mode = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD,
                                                SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    }
    if (blend.premultiplyVertexColor) {
        for (SDL_Vertex& v : vertices) {
            const unsigned a = v.color.a;
            v.color.r = static_cast<Uint8>((v.color.r * a + 127) / 255);
            v.color.g = static_cast<Uint8>((v.color.g * a + 127) / 255);
            v.color.b = static_cast<Uint8>((v.color.b * a + 127) / 255);
        }
    }
    if (_software && sdlTexture) {
        splitQuadsForSoftwareCopies(vertices, indices);
        snapSoftwareCopiesToPixels(vertices, indices);
    }
    if (sdlTexture) SDL_SetTextureBlendMode(sdlTexture, *blend.mode);
    else SDL_SetRenderDrawBlendMode(_renderer, *blend.mode);
    if (sdlTexture && drawsOwnTriangles(key, *texture, blend)) {
        drawMixed(*texture, sdlTexture, *blend.mode, vertices, indices);
        return;
    }
    countDraw(sdlTexture, vertices, indices);
    if (SDL_RenderGeometry(_renderer, sdlTexture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size())) != 0) {
        log(sdlError("Cannot draw a batch"));
    }
}

bool SdlRenderer::drawsOwnTriangles(const BatchKey& key, const Texture& root, const SdlBlendChoice& blend) const {
    // SDL's software renderer fills triangles by nearest texel: on its own surface, filtered
    // pictures are drawn here instead, in every mode the engine's modes come to there.
    if (!_surface || key.smoothing == TextureSmoothing::None || !root.pixels()) return false;
    switch (*blend.mode) {
        case SDL_BLENDMODE_BLEND:
        case SDL_BLENDMODE_ADD:
        case SDL_BLENDMODE_NONE:
        case SDL_BLENDMODE_MUL:
        case SDL_BLENDMODE_MOD: break;
        default: return false;
    }
    return SDL_GetRenderTarget(_renderer) == nullptr;
}

void SdlRenderer::drawMixed(const Texture& root, SDL_Texture* sdlTexture, SDL_BlendMode mode,
                            std::span<SDL_Vertex> vertices, std::span<int> indices) {
    using namespace SoftwareTriangles;
    const Blend blend = mode == SDL_BLENDMODE_ADD    ? Blend::Add
                        : mode == SDL_BLENDMODE_NONE ? Blend::None
                        : mode == SDL_BLENDMODE_MUL  ? Blend::Multiply
                        : mode == SDL_BLENDMODE_MOD  ? Blend::Modulate
                                                     : Blend::Blend;
    SDL_Rect clip{0, 0, _surface->w, _surface->h};
    if (SDL_RenderIsClipEnabled(_renderer)) SDL_RenderGetClipRect(_renderer, &clip);
    const Target target{static_cast<std::uint32_t*>(_surface->pixels), _surface->w, _surface->h, _surface->pitch / 4, clip};
    const Picture picture{root.pixels()->data(), root.nativeWidth(), root.nativeHeight(), root.premultipliedAlpha()};
    // In drawing order: runs of rectangle copies go to SDL, which draws them exactly; the
    // rest is drawn here, once SDL has drawn what it was given before.
    std::size_t i = 0;
    while (i + 2 < indices.size()) {
        const std::size_t runStart = i;
        auto isCopy = [&](std::size_t at) {
            return groupSize(indices, at) == 6 && isRectangleCopy(vertices, indices.subspan(at, 6));
        };
        const bool copies = isCopy(i);
        while (i + 2 < indices.size() && isCopy(i) == copies) i += groupSize(indices, i);
        i = std::min(i, indices.size());
        const auto run = indices.subspan(runStart, i - runStart);
        countDraw(sdlTexture, vertices, run);
        if (copies) {
            if (SDL_RenderGeometry(_renderer, sdlTexture, vertices.data(), static_cast<int>(vertices.size()), run.data(),
                                   static_cast<int>(run.size())) != 0)
                log(sdlError("Cannot draw a batch"));
        } else {
            SDL_RenderFlush(_renderer);
            SoftwareTriangles::draw(target, picture, vertices, run, blend);
            ++_statistics.filteredTriangleRuns;
        }
    }
}

void SdlRenderer::countDraw(SDL_Texture* sdlTexture, std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
    ++_frameCost.drawCalls;
    if (!_drewThisFrame || sdlTexture != _lastDrawnTexture) ++_frameCost.textureSwitches;
    _drewThisFrame = true;
    _lastDrawnTexture = sdlTexture;
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_Texture* target = SDL_GetRenderTarget(_renderer)) SDL_QueryTexture(target, nullptr, nullptr, &bounds.w, &bounds.h);
    else SDL_GetRendererOutputSize(_renderer, &bounds.w, &bounds.h);
    if (SDL_RenderIsClipEnabled(_renderer)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(_renderer, &clip);
        const SDL_Rect whole = bounds;
        if (!SDL_IntersectRect(&clip, &whole, &bounds)) return;
    }
    double area = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        area += clippedTriangleArea(vertices[static_cast<std::size_t>(indices[i])].position,
                                    vertices[static_cast<std::size_t>(indices[i + 1])].position,
                                    vertices[static_cast<std::size_t>(indices[i + 2])].position, bounds);
    _frameCost.pixelsFilled += area;
}

void SdlRenderer::applyClip(const Rectangle* clip) {
    // What is drawn under a clip (or offscreen) is left out of the frame's leading run.
    endLeadingRun();
    _clippedAway = false;
    if (_offscreenDepth == 0) _outputClipped = false;
    if (!clip) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    // Edges to the nearest pixel boundary, as GPU scissors do: abutting clips share no pixel.
    const long left = std::lround(clip->left()), top = std::lround(clip->top());
    const long right = std::lround(clip->right()), bottom = std::lround(clip->bottom());
    if (right <= left || bottom <= top) {
        _clippedAway = true;  // SDL would take an empty rectangle for no clip at all on some renderers
        return;
    }
    const SDL_Rect rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                        static_cast<int>(bottom - top)};
    if (_offscreenDepth == 0) {
        _outputClipped = true;
        _outputClip = rect;
    }
    SDL_RenderSetClipRect(_renderer, &rect);
}

SDL_Texture* SdlRenderer::acquireTarget(int width, int height) {
    for (auto& slot : _targets) {
        if (!slot.inUse && slot.width == width && slot.height == height) {
            slot.inUse = true;
            return slot.texture;
        }
    }
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        log(sdlError("Cannot create an offscreen target of " + std::to_string(width) + "x" + std::to_string(height)));
        return nullptr;
    }
    // Keeps a few idle targets for the next frame's pictures of the same sizes.
    constexpr std::size_t KEPT_TARGETS = 8;
    if (_targets.size() >= KEPT_TARGETS) {
        auto idle = std::find_if(_targets.begin(), _targets.end(), [](const TargetSlot& s) { return !s.inUse; });
        if (idle != _targets.end()) {
            SDL_DestroyTexture(idle->texture);
            _targets.erase(idle);
        }
    }
    _targets.push_back({texture, width, height, true});
    return texture;
}

void SdlRenderer::releaseTarget(SDL_Texture* target) {
    for (auto& slot : _targets) {
        if (slot.texture == target) slot.inUse = false;
    }
}

void SdlRenderer::destroyTargets() {
    for (const auto& slot : _targets) SDL_DestroyTexture(slot.texture);
    _targets.clear();
}

bool SdlRenderer::renderOffscreen(PixelBuffer& picture, const Matrix& rootToPicture,
                                  const std::function<void(RenderTraversal&)>& draw) {
    if (picture.isEmpty()) return false;
    flush();
    endLeadingRun();
    // Drawn at once into its own target, even in a frame whose output is recorded.
    ++_offscreenDepth;
    std::vector<Rectangle> outerClips = takeClipStack();
    const Matrix outerRootToOutput = rootToOutput();
    SDL_Texture* outerTarget = SDL_GetRenderTarget(_renderer);
    auto restore = [&] {
        SDL_SetRenderTarget(_renderer, outerTarget);
        setRootToOutput(outerRootToOutput);
        // Still offscreen: the output's recorded clip stayed as it was.
        restoreClipStack(std::move(outerClips));
        --_offscreenDepth;
    };

    SDL_Texture* target = acquireTarget(picture.width, picture.height);
    if (!target) {
        restore();
        return false;
    }
    const bool startsEmpty = !hasContent(picture);
    if (!startsEmpty) {
        // The picture's premultiplied words go in as they are: drawing over them with SDL's
        // blend mode keeps them premultiplied.
        const std::size_t count = picture.rgba.size() / 4;
        _uploadScratch.resize(count);
        PixelConversion::toArgbWords(picture.rgba.data(), count, false, _uploadScratch.data());
        SDL_UpdateTexture(target, nullptr, _uploadScratch.data(), picture.width * 4);
    }
    SDL_SetRenderTarget(_renderer, target);
    if (startsEmpty) {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
    }
    setRootToOutput(rootToPicture);
    applyClip(nullptr);

    RenderTraversal traversal(*this);
    draw(traversal);
    flush();
    const bool read = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture.rgba.data(),
                                           picture.width * 4) == 0;
    if (!read) log(sdlError("Cannot read an offscreen picture"));
    // Without composed modes an add raised the colour but not the alpha (see SdlBlendMode): an
    // added glow on transparent pixels would read as nothing.
    if (read && !_customBlendModes) PixelConversion::alphaCoversColor(picture.rgba);
    releaseTarget(target);
    restore();
    return read;
}

bool SdlRenderer::makeFilterPicture(FilterPicture& picture, const DisplayObject& object, const RenderState& state) {
    const DisplayFilter& filter = *object.filter();
    const Matrix& toOutput = rootToOutput();
    const Rectangle local = object.getBounds(&object);
    Rectangle area = state.matrix.transformRect(local);
    const FilterPadding padding = filter.padding();
    area = {area.x - padding.left, area.y - padding.top, area.width + padding.left + padding.right,
            area.height + padding.top + padding.bottom};

    // The picture lies on whole output pixels, so at resolution 1 it is drawn back pixel for pixel.
    const Rectangle onOutput = toOutput.transformRect(area);
    const double left = std::floor(onOutput.left()), top = std::floor(onOutput.top());
    const double outputWidth = std::ceil(onOutput.right()) - left, outputHeight = std::ceil(onOutput.bottom()) - top;
    if (!(outputWidth > 0) || !(outputHeight > 0)) return false;
    double resolution = filter.resolution();
    const double largest = std::max(outputWidth, outputHeight) * resolution;
    if (largest > _maxPictureSize) resolution *= _maxPictureSize / largest;  // an enormous object: a coarser picture
    const int width = std::max(1, static_cast<int>(std::ceil(outputWidth * resolution)));
    const int height = std::max(1, static_cast<int>(std::ceil(outputHeight * resolution)));

    PixelBuffer buffer(width, height);
    const Matrix rootToPicture = toOutput.concat(Matrix{resolution, 0, 0, resolution, -left * resolution, -top * resolution});
    RenderState inner = state;
    inner.blendMode = BlendMode::of(BlendMode::Kind::Normal);  // the object's own mode applies to the picture
    if (!renderOffscreen(buffer, rootToPicture, [&](RenderTraversal& traversal) { object.render(traversal, inner); }))
        return false;
    const double outputPixelsPerUnit = std::sqrt(std::abs(toOutput.determinant()));
    filter.apply(buffer, outputPixelsPerUnit * resolution);
    if (buffer.width != width || buffer.height != height || buffer.rgba.size() != buffer.offset(0, height)) {
        log("A filter changed the size of its picture; it is not drawn");
        return false;
    }

    if (picture.texture && picture.texture->nativeWidth() == width && picture.texture->nativeHeight() == height) {
        picture.texture->setPixels(std::move(buffer.rgba));
    } else {
        picture.texture = Texture::fromPixels(width, height, std::move(buffer.rgba), 1, true);
        picture.mesh = std::make_shared<PictureMesh>(picture.texture);
    }
    Matrix outputToRoot = toOutput;
    outputToRoot.invert();
    picture.area = outputToRoot.transformRect({left, top, width / resolution, height / resolution});
    picture.mesh->setTextureSmoothing(resolution == 1 ? TextureSmoothing::None : TextureSmoothing::Bilinear);
    picture.object = object.weak_from_this();
    picture.filter = &filter;
    picture.objectRevision = object.revision();
    picture.filterRevision = filter.revision();
    picture.state = state;
    picture.rootToOutput = toOutput;
    ++_statistics.filterRenders;
    return true;
}

bool SdlRenderer::drawFiltered(const DisplayObject& object, const RenderState& state) {
    if (!object.filter()) return false;
    const DisplayFilter& filter = *object.filter();
    flush();

    // Only objects owned by a shared_ptr can be recognised again next frame.
    const bool cacheable = !object.weak_from_this().expired();
    FilterPicture scratch;
    FilterPicture& picture = cacheable ? _filterPictures[&object] : scratch;
    const Matrix& m = state.matrix;
    const Matrix& was = picture.state.matrix;
    const bool reusable = picture.texture && picture.object.lock().get() == &object && picture.filter == &filter &&
                          picture.objectRevision == object.revision() && picture.filterRevision == filter.revision() &&
                          picture.rootToOutput == rootToOutput() && picture.state.alpha == state.alpha &&
                          picture.state.tint == state.tint && m.a == was.a && m.b == was.b && m.c == was.c &&
                          m.d == was.d;
    Rectangle area = picture.area;
    if (reusable) {
        area.x += m.tx - was.tx;
        area.y += m.ty - was.ty;
    } else {
        if (!makeFilterPicture(picture, object, state)) {
            if (cacheable) _filterPictures.erase(&object);
            return true;  // nothing to show (no area, or no offscreen target)
        }
        area = picture.area;
    }
    picture.lastFrame = _frame;
    picture.mesh->place(area);

    RenderState onRoot;
    onRoot.blendMode = state.blendMode;
    drawMesh(*picture.mesh, onRoot);
    flush();
    return true;
}

void SdlRenderer::pruneFilterPictures() {
    std::erase_if(_filterPictures, [this](const auto& entry) {
        return entry.second.lastFrame != _frame || entry.second.object.expired();
    });
}

// ---- Changed regions -------------------------------------------------------------------------

namespace {

// The pixels a run of points may touch, a pixel wider on each side (a filtered edge reads its
// neighbour), cut to `within`; empty when nothing is left.
SDL_Rect touchedPixels(std::span<const SDL_Vertex> vertices, const int* indices, std::size_t count, const SDL_Rect& within) {
    float left = std::numeric_limits<float>::infinity(), top = left, right = -left, bottom = -left;
    for (std::size_t i = 0; i < count; ++i) {
        const SDL_FPoint& p = vertices[static_cast<std::size_t>(indices[i])].position;
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    if (!(left <= right) || !(top <= bottom)) return {0, 0, 0, 0};
    // Far outside the output (a particle flung away): nothing of it shows.
    const float limit = 1e6f;
    left = std::clamp(left, -limit, limit), right = std::clamp(right, -limit, limit);
    top = std::clamp(top, -limit, limit), bottom = std::clamp(bottom, -limit, limit);
    const int x0 = static_cast<int>(std::floor(left)) - 1, y0 = static_cast<int>(std::floor(top)) - 1;
    const int x1 = static_cast<int>(std::ceil(right)) + 1, y1 = static_cast<int>(std::ceil(bottom)) + 1;
    const SDL_Rect wide{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect cut{0, 0, 0, 0};
    if (!SDL_IntersectRect(&wide, &within, &cut)) return {0, 0, 0, 0};
    return cut;
}

long long areaOf(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

// Where a batch recorded under that clip (or none) may draw in an output of that size.
SDL_Rect drawableArea(bool clipped, const SDL_Rect& clip, int width, int height) {
    const SDL_Rect output{0, 0, width, height};
    SDL_Rect within = output;
    if (clipped && !SDL_IntersectRect(&clip, &output, &within)) within = {0, 0, 0, 0};
    return within;
}

SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// What one more region costs, counted as pixels filled: its own pass over the frame's batches
// on this thread, its draw calls and their set-up in the driver, about a rasteriser's tile.
// Two rectangles are drawn as one when their union fills no more than that beyond both apart,
// so a projectile's path across the screen stays a string of small boxes.
constexpr long long REGION_COST_PIXELS = 64 * 64;

bool cheaperJoined(const SDL_Rect& a, const SDL_Rect& b) {
    return areaOf(unionOf(a, b)) <= areaOf(a) + areaOf(b) + REGION_COST_PIXELS;
}

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) { return std::memcmp(&a, &b, sizeof(SDL_Vertex)) == 0; }

}  // namespace

bool SdlRenderer::RecordedBatch::drawsAlike(const RecordedBatch& other) const {
    if (!(key == other.key) || texture != other.texture || contentRevision != other.contentRevision) return false;
    if (clipped != other.clipped) return false;
    return !clipped || (clip.x == other.clip.x && clip.y == other.clip.y && clip.w == other.clip.w && clip.h == other.clip.h);
}

void SdlRenderer::recordBatch(const BatchKey& key, const std::shared_ptr<Texture>& texture,
                              std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
    if (_frameBatchCount == _frameBatches.size()) _frameBatches.emplace_back();
    RecordedBatch& batch = _frameBatches[_frameBatchCount++];
    batch.key = key;
    batch.texture = texture;
    batch.contentRevision = texture ? texture->contentRevision() : 0;
    batch.clipped = _outputClipped;
    batch.clip = _outputClip;
    batch.vertices.assign(vertices.begin(), vertices.end());  // within the capacity of earlier frames
    batch.indices.assign(indices.begin(), indices.end());
    const SDL_Rect within = drawableArea(batch.clipped, batch.clip, outputWidth(), outputHeight());
    batch.bounds = touchedPixels(batch.vertices, batch.indices.data(), batch.indices.size(), within);
    batch.trianglesBounded = false;
}

void SdlRenderer::addChangedArea(SDL_Rect area) {
    if (area.w <= 0 || area.h <= 0) return;
    // Most changed triangles lie inside a region found already (a particle in its orbit's).
    for (const SDL_Rect& r : _changed) {
        SDL_Rect inside;
        if (SDL_IntersectRect(&area, &r, &inside) && SDL_RectEquals(&inside, &area)) return;
    }
    // Joined with every rectangle it is cheaper drawn with, until none is.
    for (std::size_t i = 0; i < _changed.size();) {
        if (cheaperJoined(area, _changed[i])) {
            area = unionOf(area, _changed[i]);
            _changed.erase(_changed.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    _changed.push_back(area);
    // Each rectangle is a pass over the frame's batches: past a few, the two whose union adds
    // least are joined.
    constexpr std::size_t MOST_REGIONS = 16;
    if (_changed.size() <= MOST_REGIONS) return;
    std::size_t bestA = 0, bestB = 1;
    long long bestGrowth = std::numeric_limits<long long>::max();
    for (std::size_t a = 0; a < _changed.size(); ++a)
        for (std::size_t b = a + 1; b < _changed.size(); ++b) {
            const long long growth = areaOf(unionOf(_changed[a], _changed[b])) - areaOf(_changed[a]) - areaOf(_changed[b]);
            if (growth < bestGrowth) bestGrowth = growth, bestA = a, bestB = b;
        }
    const SDL_Rect joined = unionOf(_changed[bestA], _changed[bestB]);
    _changed.erase(_changed.begin() + static_cast<std::ptrdiff_t>(bestB));
    _changed.erase(_changed.begin() + static_cast<std::ptrdiff_t>(bestA));
    addChangedArea(joined);
}

void SdlRenderer::addChangedTriangle(const RecordedBatch& batch, std::size_t first) {
    const SDL_Rect within = drawableArea(batch.clipped, batch.clip, outputWidth(), outputHeight());
    if (within.w <= 0) return;
    addChangedArea(touchedPixels(batch.vertices, batch.indices.data() + first, 3, within));
}

void SdlRenderer::findChangedRegions() {
    _changed.clear();
    const std::size_t now = _frameBatchCount, was = _keptBatchCount;
    // Batches that draw alike are paired from the start and from the end; those between are new
    // or gone, and change all they cover.
    std::size_t head = 0;
    while (head < now && head < was && _frameBatches[head].drawsAlike(_keptBatches[head])) ++head;
    std::size_t tail = 0;
    while (tail < now - head && tail < was - head &&
           _frameBatches[now - 1 - tail].drawsAlike(_keptBatches[was - 1 - tail]))
        ++tail;
    auto compare = [this](const RecordedBatch& a, const RecordedBatch& b) {
        if (a.indices == b.indices && a.vertices.size() == b.vertices.size() &&
            std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(SDL_Vertex)) == 0)
            return;
        const std::size_t common = std::min(a.indices.size(), b.indices.size()) / 3 * 3;
        for (std::size_t i = 0; i < common; i += 3) {
            bool same = true;
            for (std::size_t k = 0; k < 3 && same; ++k)
                same = sameVertex(a.vertices[static_cast<std::size_t>(a.indices[i + k])],
                                  b.vertices[static_cast<std::size_t>(b.indices[i + k])]);
            if (same) continue;
            addChangedTriangle(a, i);
            addChangedTriangle(b, i);
        }
        for (std::size_t i = common; i + 2 < a.indices.size(); i += 3) addChangedTriangle(a, i);
        for (std::size_t i = common; i + 2 < b.indices.size(); i += 3) addChangedTriangle(b, i);
    };
    for (std::size_t i = 0; i < head; ++i) compare(_frameBatches[i], _keptBatches[i]);
    for (std::size_t i = 0; i < tail; ++i) compare(_frameBatches[now - 1 - i], _keptBatches[was - 1 - i]);
    for (std::size_t i = head; i < now - tail; ++i) addChangedArea(_frameBatches[i].bounds);
    for (std::size_t i = head; i < was - tail; ++i) addChangedArea(_keptBatches[i].bounds);
}

void SdlRenderer::setKeptPictureClip(const SDL_Rect* clip) {
    if (!clip || _drawingUpsideDown == 0) {
        SDL_RenderSetClipRect(_renderer, clip);
        return;
    }
    const SDL_Rect turned{clip->x, _drawingUpsideDown - clip->y - clip->h, clip->w, clip->h};
    SDL_RenderSetClipRect(_renderer, &turned);
}

void SdlRenderer::drawRecorded(RecordedBatch& batch, const SDL_Rect* region) {
    SDL_Rect clip = batch.clip;
    if (region) {
        if (batch.clipped ? !SDL_IntersectRect(&batch.clip, region, &clip) : (clip = *region, false)) return;
        if (!SDL_HasIntersection(&batch.bounds, &clip)) return;
    }
    setKeptPictureClip(batch.clipped || region ? &clip : nullptr);
    _leadingVertices.assign(batch.vertices.begin(), batch.vertices.end());
    SDL_Rect inside{0, 0, 0, 0};
    if (region && !(SDL_IntersectRect(&batch.bounds, &clip, &inside) && SDL_RectEquals(&inside, &batch.bounds))) {
        // Only the triangles that reach into the region: the others draw nothing under its
        // clip, and each costs the driver its setup whatever it covers (a batch of particles
        // spread over the screen meets every region).
        // A triangle's bounds are found once a frame, however many regions it meets: cut to the
        // batch's clip within the output, they meet the region exactly when they meet its clip.
        if (!batch.trianglesBounded) {
            const SDL_Rect within = drawableArea(batch.clipped, batch.clip, outputWidth(), outputHeight());
            batch.triangleBounds.clear();
            for (std::size_t i = 0; i + 2 < batch.indices.size(); i += 3)
                batch.triangleBounds.push_back(touchedPixels(batch.vertices, batch.indices.data() + i, 3, within));
            batch.trianglesBounded = true;
        }
        _leadingIndices.clear();
        for (std::size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
            const SDL_Rect& touched = batch.triangleBounds[i / 3];
            if (touched.w > 0 && touched.h > 0 && SDL_HasIntersection(&touched, &clip))
                _leadingIndices.insert(_leadingIndices.end(), batch.indices.begin() + static_cast<std::ptrdiff_t>(i),
                                       batch.indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
        }
        if (_leadingIndices.empty()) return;
    } else {
        _leadingIndices.assign(batch.indices.begin(), batch.indices.end());
    }
    drawBatch(batch.key, batch.texture, _leadingVertices, _leadingIndices);
}

bool SdlRenderer::changedMostOfTheOutput(int width, int height) {
    // The changes are found against the last frame's batches even when its picture was not kept.
    if (_keptClearColor != _clearColor || _keptBatchCount == 0) return true;
    findChangedRegions();
    long long changed = 0;
    for (const SDL_Rect& r : _changed) changed += areaOf(r);
    // Most of the output changed: one pass, unclipped, costs less than several.
    return changed * 10 > static_cast<long long>(width) * height * 6;
}

void SdlRenderer::drawRecordedWhole(bool intoWindow) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (_underlayCount > 0) {
        copyUnderlay(nullptr, intoWindow);
    } else {
        setDrawColorToClear();
        SDL_RenderClear(_renderer);
    }
    for (std::size_t i = _underlayCount; i < _frameBatchCount; ++i) drawRecorded(_frameBatches[i], nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void SdlRenderer::drawRecordedRegions(int height, bool intoWindow) {
    for (const SDL_Rect& region : _changed) {
        setKeptPictureClip(&region);
        if (_underlayCount > 0) {
            copyUnderlay(&region, intoWindow);
        } else {
            setDrawColorToClear();
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            const SDL_Rect fill{region.x, _drawingUpsideDown ? height - region.y - region.h : region.y, region.w, region.h};
            SDL_RenderFillRect(_renderer, &fill);
        }
        for (std::size_t i = _underlayCount; i < _frameBatchCount; ++i) drawRecorded(_frameBatches[i], &region);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void SdlRenderer::setDrawColorToClear() {
    SDL_SetRenderDrawColor(_renderer, (_clearColor >> 16) & 0xFF, (_clearColor >> 8) & 0xFF, _clearColor & 0xFF,
                           _clearColor >> 24);
}

void SdlRenderer::drawRecordedFrame() {
    _recordingFrame = false;
    const int width = outputWidth(), height = outputHeight();
    if (showsOnlyChangedRegions()) {
        drawRecordedFrameInWindow(width, height);
        return;
    }
    if (_frameTexture && (_frameWidth != width || _frameHeight != height)) dropKeptFrame();
    if (!_frameTexture) {
        _frameTexture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        _frameWidth = width;
        _frameHeight = height;
        _frameKept = false;
    }
    // Every frame of this kind is swapped onto the window whole, from the kept picture or drawn
    // straight there.
    _windowHoldsKeptFrame = false;
    _showWhole = true;
    prepareUnderlay(width, height);
    if (!_frameTexture || SDL_SetRenderTarget(_renderer, _frameTexture) != 0) {
        // No target to keep the picture in: this frame is drawn whole where it shows.
        dropKeptFrame();
        SDL_SetRenderTarget(_renderer, nullptr);
        drawRecordedWhole(true);
        return;
    }
    const bool mostlyChanged = changedMostOfTheOutput(width, height);
    const bool whole = mostlyChanged || !_frameKept;
    // Mostly changed twice running (a picture turning over the whole screen, particles across
    // it): the next frame most likely changes as much, so this one is drawn where it shows and
    // saves the copy of a whole screen; the first frame with fewer changes keeps a picture again.
    const bool straight = mostlyChanged && _lastFrameWhole && !_keepNextWholeFrame;
    _keepNextWholeFrame = false;
    _lastFrameWhole = whole;
    if (straight) {
        SDL_SetRenderTarget(_renderer, nullptr);
        drawRecordedWhole(true);
        ++_statistics.straightRegionFrames;
        keepFrameBatches(false);
        return;
    }
    // Drawn upside down where the target is, so that every edge falls as it does in the window.
    _drawingUpsideDown = _keptPicturesUpsideDown ? height : 0;
    if (whole) {
        drawRecordedWhole(false);
        ++_statistics.wholeRegionFrames;
    } else {
        drawRecordedRegions(height, false);
        ++_statistics.regionFrames;
    }
    _drawingUpsideDown = 0;
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_SetTextureBlendMode(_frameTexture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_frameTexture, SDL_ScaleModeNearest);
    if (SDL_RenderCopyEx(_renderer, _frameTexture, nullptr, nullptr, 0, nullptr,
                         _keptPicturesUpsideDown ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) != 0)
        log(sdlError("Cannot show the kept frame"));
    // Counted as a draw of the whole output, as the copy of a kept start is.
    ++_frameCost.drawCalls;
    _frameCost.pixelsFilled += static_cast<double>(width) * height;
    if (!_drewThisFrame || _lastDrawnTexture != _frameTexture) ++_frameCost.textureSwitches;
    _drewThisFrame = true;
    _lastDrawnTexture = _frameTexture;
    keepFrameBatches(true);
}

void SdlRenderer::drawRecordedFrameInWindow(int width, int height) {
    // The back buffer is never swapped: it is the kept picture, and the texture is not needed.
    if (_frameTexture) {
        SDL_DestroyTexture(_frameTexture);
        _frameTexture = nullptr;
        _frameKept = false;
    }
    if (_frameWidth != width || _frameHeight != height) {
        dropKeptFrame();
        _frameWidth = width;
        _frameHeight = height;
    }
    prepareUnderlay(width, height);
    SDL_SetRenderTarget(_renderer, nullptr);
    const bool whole = changedMostOfTheOutput(width, height) || !_windowHoldsKeptFrame || _keepNextWholeFrame;
    _keepNextWholeFrame = false;
    _lastFrameWhole = whole;
    if (whole) {
        drawRecordedWhole(true);
        ++_statistics.wholeRegionFrames;
        _showWhole = true;
    } else {
        drawRecordedRegions(height, true);
        ++_statistics.regionFrames;
        // Shown at the present with any drawn since the last one (a frame read and not shown).
        _shownRegions.insert(_shownRegions.end(), _changed.begin(), _changed.end());
    }
    ++_statistics.framesKeptInWindow;
    _windowHoldsKeptFrame = true;
    // The texture does not hold this picture; the window does.
    keepFrameBatches(false);
}

void SdlRenderer::keepFrameBatches(bool pictureKept) {
    // This frame's batches are the ones the next compares with; the pictures the older ones
    // held are let go.
    std::swap(_frameBatches, _keptBatches);
    _keptBatchCount = _frameBatchCount;
    for (std::size_t i = 0; i < _frameBatches.size(); ++i) _frameBatches[i].texture.reset();
    _frameBatchCount = 0;
    _frameKept = pictureKept;
    _keptClearColor = _clearColor;
}

void SdlRenderer::prepareUnderlay(int width, int height) {
    // The leading batches this frame shares with the last (their clips included).
    std::size_t run = 0;
    const std::size_t limit = std::min(_frameBatchCount, _keptBatchCount);
    while (run < limit && _frameBatches[run].drawsAlike(_keptBatches[run]) &&
           _frameBatches[run].indices == _keptBatches[run].indices &&
           _frameBatches[run].vertices.size() == _keptBatches[run].vertices.size() &&
           std::memcmp(_frameBatches[run].vertices.data(), _keptBatches[run].vertices.data(),
                       _frameBatches[run].vertices.size() * sizeof(SDL_Vertex)) == 0)
        ++run;
    const bool steady = run == _lastLeadingRun;
    _lastLeadingRun = run;
    // Every frame since the underlay was made began with its batches, or it is let go.
    if (_underlayCount > run || _underlayClearColor != _clearColor) _underlayCount = 0;
    if (_underlayCount > 0 || run == 0 || !steady) return;
    if (!_underlayTexture)
        _underlayTexture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!_underlayTexture || SDL_SetRenderTarget(_renderer, _underlayTexture) != 0) {
        dropUnderlay();
        SDL_SetRenderTarget(_renderer, nullptr);
        return;
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, (_clearColor >> 16) & 0xFF, (_clearColor >> 8) & 0xFF, _clearColor & 0xFF,
                           _clearColor >> 24);
    SDL_RenderClear(_renderer);
    _drawingUpsideDown = _keptPicturesUpsideDown ? height : 0;
    for (std::size_t i = 0; i < run; ++i) drawRecorded(_frameBatches[i], nullptr);
    _drawingUpsideDown = 0;
    SDL_SetRenderTarget(_renderer, nullptr);
    _underlayCount = run;
    _underlayClearColor = _clearColor;
    ++_statistics.underlaysKept;
}

void SdlRenderer::copyUnderlay(const SDL_Rect* region, bool intoWindow) {
    SDL_SetTextureBlendMode(_underlayTexture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_underlayTexture, SDL_ScaleModeNearest);
    SDL_Rect area{0, 0, _frameWidth, _frameHeight};
    int result = 0;
    if (region && intoWindow) {
        // The underlay lies upside down where the kept pictures do: the region's rows turned.
        area = *region;
        const SDL_Rect source{region->x, _keptPicturesUpsideDown ? _frameHeight - region->y - region->h : region->y,
                              region->w, region->h};
        result = SDL_RenderCopyEx(_renderer, _underlayTexture, &source, &area, 0, nullptr,
                                  _keptPicturesUpsideDown ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    } else if (region) {
        // Both pictures lie the same way up: the region's rows, turned where they are drawn so.
        area = {region->x, _drawingUpsideDown ? _drawingUpsideDown - region->y - region->h : region->y, region->w,
                region->h};
        result = SDL_RenderCopy(_renderer, _underlayTexture, &area, &area);
    } else {
        const bool turn = intoWindow && _keptPicturesUpsideDown;
        result = SDL_RenderCopyEx(_renderer, _underlayTexture, nullptr, nullptr, 0, nullptr,
                                  turn ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
    if (result != 0) log(sdlError("Cannot copy the underlay"));
    ++_frameCost.drawCalls;
    if (!_drewThisFrame || _lastDrawnTexture != _underlayTexture) ++_frameCost.textureSwitches;
    _drewThisFrame = true;
    _lastDrawnTexture = _underlayTexture;
    _frameCost.pixelsFilled += static_cast<double>(area.w) * area.h;
}

void SdlRenderer::dropUnderlay() {
    if (_underlayTexture && _renderer) SDL_DestroyTexture(_underlayTexture);
    _underlayTexture = nullptr;
    _underlayCount = 0;
    _lastLeadingRun = 0;
}

void SdlRenderer::dropKeptFrame() {
    dropUnderlay();
    if (_frameTexture && _renderer) SDL_DestroyTexture(_frameTexture);
    _frameTexture = nullptr;
    _frameKept = false;
    _windowHoldsKeptFrame = false;
    _keptBatchCount = 0;
    for (auto& batch : _keptBatches) batch.texture.reset();
}

}  // namespace engine
