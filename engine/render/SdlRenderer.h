#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/display/PixelBuffer.h"
#include "engine/display/Stage.h"
#include "engine/display/TextureUploader.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/PartialPresent.h"

namespace engine {

struct SdlBlendChoice;

// The SDL2 back end: draws the display tree with SDL_RenderGeometry, one call per batch.
//
// Textures: engine textures are uploaded from their CPU pixels when first drawn (unless a
// loader had them uploaded ahead, startUpload) and again whenever their content revision moves; SDL keeps them in straight alpha (premultiplied
// engine pixels are un-premultiplied on upload), so every SDL renderer, the software one
// included, blends them with its built-in modes (see SdlBlendMode.h for the mapping and its
// fallbacks). A root texture without CPU pixels cannot be uploaded and draws nothing. The
// graphics-side copy is the texture's handle; it belongs to this renderer, and a texture
// drawn by another renderer is simply uploaded again there.
//
// Lost context: after SDL reports a device reset, call contextLost(); every texture is then
// uploaded again from its pixels when next drawn (render textures and filter pictures keep
// theirs on the CPU side for this reason).
//
// Filters: drawFiltered draws the object into an offscreen picture, runs the filter's CPU
// pass on it and draws the picture (the protocol is DisplayFilter's). The picture is kept
// while the object, its filter, its matrix (but for a move), alpha and tint stay as they were,
// and dropped after a frame in which it was not drawn.
//
// Unchanged start of a frame: most frames begin with the same batches as the frame before (the
// backdrop, the board's frame). The renderer compares each frame's leading batches, up to the
// first clip or offscreen drawing, with the last frame's, and holds them back while they match;
// once the same run has led two frames, its picture over the cleared output is kept, and later
// frames that begin with that run copy the picture instead of drawing it. The batches compared
// are the whole input of the drawing (texture and its content revision, blend, sampling,
// vertices, indices), so the output is the same pixel for pixel.
//
// Changed regions only (a window's renderer on a graphics driver, not SDL's software one): the
// frame's batches are kept instead of drawn, and compared with the last such frame's at its end,
// triangle by triangle where two batches draw alike (texture and its content revision, blend,
// sampling, clip). Only the rectangles around the triangles that changed, came or went are drawn
// again, each under its own clip, over the last frame's picture kept in a target texture, which
// is then copied to the window. A pixel outside those rectangles is covered by the same
// triangles in the same order as in the last frame, so it is the same; inside them it is drawn
// afresh from the clear colour up. A frame whose changes cover most of the output is drawn
// whole into the texture; when the frame before changed as much, it is drawn whole straight
// into the window instead, sparing the copy, and the next frame that changes less is drawn
// whole into the texture again. The frame's leading batches that led the last two frames alike
// (the backdrop, the board's shade and picture) are kept as a picture of their own over the
// clear colour, the underlay: each region, and each frame drawn whole, starts from a copy of
// it instead of drawing them again, layer over scaled layer. The kept pictures are drawn upside
// down where SDL's targets are the window's other way up, so that the rasteriser puts every edge
// where the window does. Frames drawn while this is off leave the kept picture and batches
// alone, so the two ways can take turns on one window.
// Where the window can show parts of its back buffer without a swap (PartialPresent), the back
// buffer keeps the last frame and is itself the kept picture: a frame of regions is drawn there,
// region by region, and only those regions are shown; a frame that changed most of the output
// is drawn there whole and shown whole. No texture holds a picture of the frame and nothing is
// copied out of one. A frame drawn otherwise (straight, or with regions off), pieces drawn after
// the frame's end, a swap or a new size make the next frame draw and show the whole; a window
// whose content the X server lost shows the whole back buffer again.
//
// One thread: the renderer belongs to the thread that made it, like SDL's own.
class SdlRenderer final : public MeshBatcher,
                          public ITextureUploader,
                          public std::enable_shared_from_this<SdlRenderer> {
    struct ConstructionToken {};

public:
    // Draws into a surface of its own with SDL's software renderer: needs no window and no
    // video driver, so it works headless. Null (and the reason in `error`) on failure.
    static std::shared_ptr<SdlRenderer> createOffscreen(int widthPixels, int heightPixels, std::string* error = nullptr);
    // Draws into the window, with an accelerated renderer when there is one and SDL's
    // software renderer otherwise. The window must outlive the renderer.
    static std::shared_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync = true,
                                                        std::string* error = nullptr);

    SdlRenderer(ConstructionToken, SDL_Renderer* renderer, SDL_Surface* ownedSurface);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* sdlRenderer() const { return _renderer; }
    bool isSoftware() const { return _software; }
    bool supportsCustomBlendModes() const { return _customBlendModes; }
    // The size of the output in pixels.
    int outputWidth() const;
    int outputHeight() const;
    // Offscreen renderers only: a new surface of that size. Everything uploaded is uploaded
    // again when next drawn. False (and the reason) when it cannot be made or for a window.
    bool resizeOffscreen(int widthPixels, int heightPixels, std::string* error = nullptr);

    // Whether frames reuse the picture of their unchanged leading batches (on by default); takes
    // effect from the next frame.
    void setReusesFrameStart(bool reuse);
    bool reusesFrameStart() const { return _reuseFrameStart; }
    // Whether a window's frames redraw only the regions that changed (on by default; never on
    // SDL's software renderer); takes effect from the next frame.
    void setRedrawsChangedRegions(bool redraw) { _redrawChangedRegions = redraw; }
    bool redrawsChangedRegions() const { return _redrawChangedRegions && !_software; }
    // Whether the window's back buffer keeps the last frame, a frame's changed regions being
    // drawn there and only they shown (see PartialPresent: on by default where the window allows
    // it; otherwise every frame is drawn into a kept texture, copied and swapped whole).
    void setShowsOnlyChangedRegions(bool show) { _showOnlyChangedRegions = show; }
    bool showsOnlyChangedRegions() const {
        return _showOnlyChangedRegions && _partialPresent.available() && redrawsChangedRegions();
    }
    // The next frame redraws its kept picture whole (for comparisons: the picture a frame of
    // changed regions must equal).
    void redrawWholeNextFrame() {
        _frameKept = false;
        _keepNextWholeFrame = true;
    }

    // A frame: beginFrame clears the output, drawTree draws trees into it (any number),
    // endFrame submits what is pending. present() shows it in the window.
    void beginFrame(std::uint32_t clearRgb = 0, double clearAlpha = 1);
    void drawTree(const DisplayObject& root, const Matrix& rootToOutput = {});
    void endFrame();
    void present();
    // A whole frame of the stage without presenting it: cleared to the stage's colour, the
    // stage's units stretched over the output; then the overlay's, if any, stretched alike over
    // it in the same frame (so that a frame of changed regions compares it too).
    void renderStage(const Stage& stage, const Stage* overlay = nullptr);
    // Output pixels per stage unit, horizontally, of the last renderStage (1 before any).
    double stageScale() const { return _stageScale; }

    // The output as it stands (straight RGBA), read after the frame's drawing: before present()
    // for a window, since a presented back buffer has no defined content. Empty on failure.
    PixelBuffer readPixels();
    // The output as a PNG file.
    bool saveScreenshot(const std::string& path, std::string* error = nullptr);

    // Draws offscreen into `picture` (premultiplied RGBA, its size the target's): it starts
    // from the picture's pixels, `draw` gets a traversal whose root space `rootToPicture` maps
    // onto the picture's pixels, and the result is read back into the picture. Safe in the
    // middle of a frame: the frame's target, clip and mapping come back afterwards. False (and
    // the picture unchanged) when no target can be made.
    bool renderOffscreen(PixelBuffer& picture, const Matrix& rootToPicture,
                         const std::function<void(RenderTraversal&)>& draw);

    // The graphics context was lost and is back (SDL_RENDER_DEVICE_RESET).
    void contextLost();

    // Uploads ahead of the first draw (ITextureUploader): bands of about UPLOAD_BAND_PIXELS
    // pixels (whole rows), converted as a draw converts them, into a copy of the texture's own
    // size that the texture takes once the last band is in. The upload holds the renderer
    // weakly and ends with nothing done once it is gone.
    std::unique_ptr<Upload> startUpload(std::shared_ptr<Texture> root) override;
    static constexpr int UPLOAD_BAND_PIXELS = 64 * 1024;
    // Graphics-side copies of engine textures alive here, whole or half uploaded.
    int textureCount() const { return _life ? *_life : 0; }

    bool drawFiltered(const DisplayObject& object, const RenderState& state) override;

    // Work done since the last reset, for tests and the frame statistics.
    struct Statistics {
        int uploads = 0;         // textures uploaded (again) as they were drawn
        int preloads = 0;        // textures uploaded ahead of their first draw
        int filterRenders = 0;   // filter pictures made (not reused)
        int skippedBatches = 0;  // batches that could not be drawn (no texture, erase without custom modes)
        int opaqueCopies = 0;    // batches of an opaque picture drawn without blending
        int filteredTriangleRuns = 0;  // runs of turned or skewed pictures filtered by the back end itself
        int frameStartsReused = 0;     // frames that copied the picture of their leading batches
        int frameStartsKept = 0;       // pictures of leading batches made
        int regionFrames = 0;          // frames that redrew only their changed regions
        int wholeRegionFrames = 0;     // frames of that kind drawn whole into the kept picture
                                       // (first, resized, mostly changed once)
        int straightRegionFrames = 0;  // frames of that kind drawn whole where they show (mostly
                                       // changed twice running), keeping no picture
        int framesKeptInWindow = 0;    // frames of that kind drawn into the window's back buffer,
                                       // which is their kept picture (showing only the regions)
        int underlaysKept = 0;         // pictures made of such frames' unchanged leading batches
    };
    const Statistics& statistics() const { return _statistics; }
    void resetStatistics() { _statistics = {}; }

    // What a frame cost the rasteriser, counted independently of the machine's speed: the
    // output pixels its triangles covered once cut to the clip and the target (offscreen
    // filter pictures included, each overdrawn pixel counted again), the draw calls made (SDL
    // geometry calls and runs drawn by the software triangle filler), and how often a call
    // drew from another texture than the call before (solid fills count as no texture).
    struct FrameCost {
        double pixelsFilled = 0;
        int drawCalls = 0;
        int textureSwitches = 0;
        friend bool operator==(const FrameCost&, const FrameCost&) = default;
    };
    // The frame being drawn since beginFrame, and the last one endFrame finished.
    const FrameCost& currentFrameCost() const { return _frameCost; }
    const FrameCost& lastFrameCost() const { return _lastFrameCost; }

    // SDL's software renderer draws two triangles as one exact, fast rectangle copy only when
    // they share their first corner and the diagonal from it: (a, b, d) and (a, d, c). Meshes
    // split their quads along the other diagonal, (a, b, c) and (b, d, c); this re-splits such
    // pairs whose corners form a parallelogram (either diagonal covers it alike). Without it SDL
    // blits the triangles one by one and samples magnified textures up to a texel off. Applied
    // to every textured batch on the software renderer.
    static void splitQuadsForSoftwareCopies(std::span<const SDL_Vertex> vertices, std::span<int> indices);
    // Such a copy's rectangle is cut to whole pixels by truncating its corner and its size each
    // on its own, so a copy ending at x + w can stop a pixel short of its neighbour starting
    // there (the slices of a nine-slice skin at a fractional place show a crack). This moves
    // the corners of the quads drawn as copies down to whole pixels first: an edge two copies
    // share then ends one where the other begins. Copies with corners of different colours
    // are left alone, as SDL draws those as triangles.
    static void snapSoftwareCopiesToPixels(std::span<SDL_Vertex> vertices, std::span<const int> indices);

    // Where the renderer's warnings go; the default writes them to standard error.
    static void setLogSink(std::function<void(std::string_view)> sink);
    static void log(std::string_view text);

protected:
    void submitBatch(const BatchKey& key, const std::shared_ptr<Texture>& texture, std::span<SDL_Vertex> vertices,
                     std::span<int> indices) override;
    void applyClip(const Rectangle* clip) override;

private:
    struct TargetSlot {
        SDL_Texture* texture;
        int width;
        int height;
        bool inUse;
    };
    class PictureMesh;
    // A filtered object's picture and what it was made from.
    struct FilterPicture {
        std::weak_ptr<const DisplayObject> object;
        const DisplayFilter* filter = nullptr;
        std::uint64_t objectRevision = 0;
        std::uint64_t filterRevision = 0;
        RenderState state;
        Matrix rootToOutput;
        std::shared_ptr<Texture> texture;
        std::shared_ptr<PictureMesh> mesh;
        Rectangle area;  // in root space, where `state` puts it
        std::uint64_t lastFrame = 0;
    };

    struct TextureHandle;
    class BandedUpload;
    // Whether the texture's graphics-side copy is this renderer's.
    bool holds(const Texture& root) const;
    // An empty graphics-side texture of the root's size; null (and logged) when SDL refuses.
    std::shared_ptr<TextureHandle> createHandle(const Texture& root);
    // Converts and uploads the rows given of the root's CPU pixels; tells whether they are all
    // fully opaque.
    bool uploadRows(TextureHandle& handle, const Texture& root, int firstRow, int rowCount);
    // `opaque`, when given, tells whether every pixel of the picture is fully opaque.
    SDL_Texture* textureFor(Texture& root, TextureSmoothing smoothing, bool* opaque = nullptr);
    bool drawsOwnTriangles(const BatchKey& key, const Texture& root, const SdlBlendChoice& blend) const;
    void drawMixed(const Texture& root, SDL_Texture* sdlTexture, SDL_BlendMode mode, std::span<SDL_Vertex> vertices,
                   std::span<int> indices);
    SDL_Texture* acquireTarget(int width, int height);
    void releaseTarget(SDL_Texture* target);
    void destroyTargets();
    bool makeFilterPicture(FilterPicture& picture, const DisplayObject& object, const RenderState& state);
    void pruneFilterPictures();
    void forgetRenderer();
    void drawBatch(const BatchKey& key, const std::shared_ptr<Texture>& texture, std::span<SDL_Vertex> vertices,
                   std::span<int> indices);
    // The leading batches of the frame, as submitted.
    struct LeadingBatch {
        BatchKey key;
        std::shared_ptr<Texture> texture;
        std::uint64_t contentRevision = 0;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        bool same(const BatchKey& otherKey, const Texture* otherTexture, std::span<const SDL_Vertex> otherVertices,
                  std::span<const int> otherIndices) const;
    };
    // Ends the frame's leading run: the held batches are drawn, or their kept picture copied.
    void endLeadingRun();
    void drawLeading(std::size_t from, std::size_t to);
    bool keepLeadingPicture(std::size_t count);
    bool copyLeadingPicture();
    void dropLeadingPicture();
    void forgetLeadingBatches();
    // Counts a draw call of `sdlTexture` filling the given triangles, as the clip cuts them.
    void countDraw(SDL_Texture* sdlTexture, std::span<const SDL_Vertex> vertices, std::span<const int> indices);

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;  // offscreen only, owned
    bool _software = false;
    bool _customBlendModes = false;
    int _maxPictureSize = 4096;
    // Handles hold this weakly: once it is gone, their SDL textures went with the renderer. It
    // counts the handles alive.
    std::shared_ptr<int> _life;
    std::uint64_t _contextLosses = 0;
    RenderTraversal _traversal{*this};
    std::vector<std::uint32_t> _uploadScratch;
    std::vector<TargetSlot> _targets;
    std::unordered_map<const DisplayObject*, FilterPicture> _filterPictures;
    std::uint64_t _frame = 0;
    double _stageScale = 1;
    bool _clippedAway = false;
    Statistics _statistics;
    FrameCost _frameCost;
    FrameCost _lastFrameCost;
    // The texture of the last call counted; the frame's first call counts as a switch.
    const SDL_Texture* _lastDrawnTexture = nullptr;
    bool _drewThisFrame = false;

    bool _reuseFrameStart = true;
    // This frame: still matching the last frame's leading batches (`_matched` of them so far),
    // still recording its own (until the first clip or offscreen drawing).
    bool _matching = false;
    bool _recording = false;
    std::size_t _matched = 0;
    // The first `_leadingCount` entries are the recorded run; the rest keep their capacity.
    std::vector<LeadingBatch> _leading;
    std::size_t _leadingCount = 0;
    std::size_t _lastRunLength = 0;
    std::uint32_t _clearColor = 0;
    // The picture of the first `_pictureCount` leading batches over the cleared output: surface
    // pixels for an offscreen renderer, a target texture for a window.
    std::size_t _pictureCount = 0;
    std::uint32_t _pictureClearColor = 0;
    std::vector<std::uint8_t> _picturePixels;
    std::vector<SDL_Vertex> _leadingVertices;  // scratch: a held batch is adjusted as it is drawn
    std::vector<int> _leadingIndices;
    SDL_Texture* _pictureTexture = nullptr;
    int _pictureWidth = 0;
    int _pictureHeight = 0;

    // Changed regions: a batch of the frame as submitted, with the clip it was drawn under.
    struct RecordedBatch {
        BatchKey key;
        std::shared_ptr<Texture> texture;
        std::uint64_t contentRevision = 0;
        bool clipped = false;
        SDL_Rect clip{0, 0, 0, 0};
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        SDL_Rect bounds{0, 0, 0, 0};  // the pixels its triangles may touch, within its clip
        // The same for each triangle, found when a region first needs them (`trianglesBounded`).
        std::vector<SDL_Rect> triangleBounds;
        bool trianglesBounded = false;
        bool drawsAlike(const RecordedBatch& other) const;
    };
    void recordBatch(const BatchKey& key, const std::shared_ptr<Texture>& texture, std::span<const SDL_Vertex> vertices,
                     std::span<const int> indices);
    // Draws the recorded frame into the kept picture, the changed regions or all of it, and
    // copies the picture to the output; or, where the window's back buffer is the kept picture,
    // draws them there.
    void drawRecordedFrame();
    void drawRecordedFrameInWindow(int width, int height);
    // Finds the changed regions unless the whole output must be drawn anyway; true when the
    // whole is drawn (no last frame to compare with, a new clear colour, or most of it changed).
    bool changedMostOfTheOutput(int width, int height);
    // The recorded frame from the underlay or the clear colour up, into the target set: whole,
    // or in each changed region under its clip (`height` to turn the regions' fills over).
    void drawRecordedWhole(bool intoWindow);
    void drawRecordedRegions(int height, bool intoWindow);
    void setDrawColorToClear();
    void findChangedRegions();
    void addChangedArea(SDL_Rect area);
    void addChangedTriangle(const RecordedBatch& batch, std::size_t first);
    void drawRecorded(RecordedBatch& batch, const SDL_Rect* region);
    // Sets a clip given in the output's rows, turned over while a kept picture is drawn upside down.
    void setKeptPictureClip(const SDL_Rect* clip);
    void dropKeptFrame();
    // This frame's batches become the ones the next frame compares with.
    void keepFrameBatches(bool pictureKept);
    // Keeps, drops or makes the underlay for this frame (leaving the window the target); the
    // frame's drawing then starts with its batch `_underlayCount` over a copy of it.
    void prepareUnderlay(int width, int height);
    // Copies the underlay into the target: the region given (in the output's rows), or all of
    // it, turned over for the window where the kept pictures are upside down.
    void copyUnderlay(const SDL_Rect* region, bool intoWindow);
    void dropUnderlay();

    // Kept pictures (the frame's, its leading run's) are drawn upside down into their target
    // and turned over as they are copied out, where the renderer's targets are the window's
    // other way up; while one is drawn, the output's height (0 otherwise).
    bool _keptPicturesUpsideDown = false;
    int _drawingUpsideDown = 0;

    bool _redrawChangedRegions = true;
    // Showing only the changed regions: the back buffer is never swapped, so it keeps the last
    // frame. `_windowHoldsKeptFrame`: it holds the picture of the kept batches (the last frame
    // was drawn there, whole or by its regions). `_shownRegions`: the next present shows only
    // these (the regions drawn since the last present), unless `_showWhole` or the window lost
    // its content.
    PartialPresent _partialPresent;
    bool _showOnlyChangedRegions = true;
    bool _windowHoldsKeptFrame = false;
    bool _showWhole = true;
    bool _windowContentLost = false;
    std::vector<SDL_Rect> _shownRegions;
    static int onWindowEvent(void* renderer, SDL_Event* event);
    bool _recordingFrame = false;   // this frame's batches for the output are being recorded
    int _offscreenDepth = 0;        // inside renderOffscreen: batches are drawn at once there
    bool _outputClipped = false;    // the clip the output's batches are recorded under
    SDL_Rect _outputClip{0, 0, 0, 0};
    // This frame's batches and the last recorded frame's; the first counts are in use, the rest
    // keep their capacity.
    std::vector<RecordedBatch> _frameBatches;
    std::size_t _frameBatchCount = 0;
    std::vector<RecordedBatch> _keptBatches;
    std::size_t _keptBatchCount = 0;
    bool _frameKept = false;  // the kept texture holds the picture of the kept batches
    bool _lastFrameWhole = false;      // the last recorded frame was drawn whole
    bool _keepNextWholeFrame = false;  // the next whole frame goes into the kept picture
    std::uint32_t _keptClearColor = 0;
    SDL_Texture* _frameTexture = nullptr;
    // The kept picture's size: the texture's, or the window's at its last frame kept there.
    int _frameWidth = 0;
    int _frameHeight = 0;
    std::vector<SDL_Rect> _changed;
    // The underlay: the picture of the first `_underlayCount` batches of the kept frame (and of
    // every frame since, which began alike) over `_underlayClearColor`; drawn upside down as
    // the kept frame is. `_lastLeadingRun` is how many leading batches the last frame shared
    // with the one before it: a run is kept once it has led two frames.
    SDL_Texture* _underlayTexture = nullptr;
    std::size_t _underlayCount = 0;
    std::uint32_t _underlayClearColor = 0;
    std::size_t _lastLeadingRun = 0;
};

}  // namespace engine
