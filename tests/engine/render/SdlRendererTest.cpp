/*
 * Draws small scenes into offscreen pictures and compares single pixels, whole buffers and the
 * renderer's counters with values worked out beforehand. The fixture tests hang objects under a
 * shared root and call frame(), which draws the tree over a background colour and returns the
 * pixels. The other tests make their own renderers and keep to the order beginFrame, drawTree,
 * endFrame, readPixels. Upload counters add up over frames until resetStatistics, so a test either
 * expects running totals or resets just before the draw it measures. The last two tests fill
 * textures band by band, calling advance until it returns true, and compare the result with a
 * texture uploaded whole.
 */
#include "engine/render/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/Scale9Image.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlBlendMode.h"
#include "support/PixelTesting.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "support/TempFolder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {
namespace {

using vortalis::test::NearColor;
using vortalis::test::pixelAt;
using vortalis::test::Rgba;

using RendererFixture = test::OffscreenFixture;

// One row of the blend table below; the name goes into the failure trace, so a wrong pixel can be
// traced to its mode.
struct BlendCase {
    const char* name;
    BlendMode mode;
    Rgba expected;  // a (200, 50, 0) quad at alpha 0.5 over (100, 100, 100)
};

// Draws the same quad once per mode and checks one pixel under it and one beside it, so a mode
// that spills past the quad fails as well.
TEST_F(RendererFixture, BlendModesOnTheSoftwareRenderer) {
    using namespace BlendFactor;
    // Normal gives 200 * 0.5 + 100 * 0.5 = 150 in red; add gives 100 + 200 * 0.5 = 200. Multiply
    // scales the background by colour * alpha + 1 - alpha: 100 * (200/255 * 0.5 + 0.5) is about
    // 89. The custom modulate has no alpha term, so red becomes 100 * 200/255, about 78, and blue,
    // multiplied by 0, becomes 0.
    const BlendCase cases[] = {
        {"normal mixes by alpha", BlendMode::of(BlendMode::Kind::Normal), {150, 75, 50, 255}},
        {"add brightens", BlendMode::of(BlendMode::Kind::Add), {200, 125, 100, 255}},
        {"multiply darkens by alpha", BlendMode::of(BlendMode::Kind::Multiply), {89, 60, 50, 255}},
        {"none replaces, alpha too", BlendMode::of(BlendMode::Kind::None), {200, 50, 0, 128}},
        {"screen falls back to add", BlendMode::of(BlendMode::Kind::Screen), {200, 125, 100, 255}},
        {"erase is not drawn without custom modes", BlendMode::of(BlendMode::Kind::Erase), {100, 100, 100, 255}},
        {"custom one/one is add", BlendMode::custom(ONE, ONE), {200, 125, 100, 255}},
        {"custom dst-colour/zero is a plain modulate", BlendMode::custom(DST_COLOR, ZERO), {78, 20, 0, 255}},
        {"custom one/one-minus-src-alpha is normal", BlendMode::custom(ONE, ONE_MINUS_SRC_ALPHA), {150, 75, 50, 255}},
    };
    // The screen and erase rows hold only where custom modes are missing, so the test stops here
    // instead of reporting misleading pixels.
    ASSERT_FALSE(renderer->supportsCustomBlendModes());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The root is shared by all rows; a quad left from the row before would change the
        // background of this one.
        root->removeChildren();
        // Covers pixels 8 to 23 both ways, so (16, 16) is inside and (40, 40) outside.
        auto quad = addQuad(*root, 8, 8, 16, 16, 0xC83200);
        quad->setAlpha(0.5);
        quad->setBlendMode(c.mode);
        // A tolerance of 2 allows for rounding in the blend arithmetic; the untouched background
        // below must match exactly.
        EXPECT_THAT(pixelAt(frame(0x646464), 16, 16), NearColor(c.expected, 2));
        EXPECT_THAT(pixelAt(frame(0x646464), 40, 40), NearColor(Rgba{100, 100, 100, 255}, 0));
    }
}

TEST_F(RendererFixture, BlendModeChoiceWithCustomModes) {
    // What a GPU renderer gets; the software one cannot show it.
    const SdlBlendChoice erase = sdlBlendModeFor(BlendMode::of(BlendMode::Kind::Erase), true);
    // Nothing of the source colour is added; the target's colour and alpha are both scaled by one
    // minus the source alpha, so an opaque source clears them and a half-transparent one leaves
    // half.
    EXPECT_EQ(erase.mode, SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                     SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                                     SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
    // A straight source colour enters as a premultiplied one would; its alpha as it is.
    const SdlBlendChoice screen = sdlBlendModeFor(BlendMode::of(BlendMode::Kind::Screen), true);
    // The colour is source * alpha + target * (1 - source): an opaque 128 over 128 gives about
    // 192, brighter than either but never past 255.
    EXPECT_EQ(screen.mode, SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD));
    // The built-in pairs stay built-in even where custom modes exist, but for add into an
    // offscreen picture, whose alpha must add up as well (SDL's add keeps it).
    EXPECT_EQ(sdlBlendModeFor(BlendMode::of(BlendMode::Kind::Add), true, true).mode, SDL_BLENDMODE_ADD);
    EXPECT_EQ(sdlBlendModeFor(BlendMode::of(BlendMode::Kind::Normal), true).mode, SDL_BLENDMODE_BLEND);
    // Here the alpha factors are one and one: a source alpha of 50 over a target alpha of 100
    // gives 150, where the built-in add would leave 100.
    EXPECT_EQ(sdlBlendModeFor(BlendMode::of(BlendMode::Kind::Add), true).mode,
              SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                         SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD));
}

TEST_F(RendererFixture, TintAndAlphaMultiplyDownTheTree) {
    auto layer = DisplayObjectContainer::create();
    // Tints multiply channel by channel: 0xFF0000 on the layer with 0x808080 on the image leaves
    // (128, 0, 0). The alphas multiply too, 0.5 * 0.5 = 0.25, hence 32 in red.
    layer->setTint(0xFF0000);
    layer->setAlpha(0.5);
    root->addChild(layer);
    auto image = Image::create(Texture::fromColor(4, 4, 0xFFFFFFFF));
    image->setScale(4);
    image->setTint(0x808080);
    image->setAlpha(0.5);
    layer->addChild(image);
    auto corners = Quad::create(16, 16);
    // Vertex 0 is the top left corner, at pixel (32, 0); the other three keep their white.
    corners->setVertexColor(0, 0x00FF00);
    corners->setPosition(32, 0);
    root->addChild(corners);

    const PixelBuffer picture = frame();
    // Red channel 0.5 of white, at a quarter alpha over black.
    EXPECT_THAT(pixelAt(picture, 8, 8), NearColor(Rgba{32, 0, 0, 255}, 2));
    // Vertex colours: the green corner fades towards the white ones.
    EXPECT_THAT(pixelAt(picture, 32, 0), NearColor(Rgba{0, 255, 0, 255}, 16));
    // Pixel centres lie half a pixel in from the corner, 1/32 of the 16 pixel side along each
    // axis, so a colour may have moved up to about 1/16 of 255 towards its neighbours. The
    // tolerance of 16 covers that.
    EXPECT_THAT(pixelAt(picture, 47, 15), NearColor(Rgba{255, 255, 255, 255}, 16));
}

// Batches follow drawing order: neighbours that share texture and blend mode are joined, and an
// object that differs ends the run before it and starts a new one after it.
TEST_F(RendererFixture, OneBatchPerRunOfSharedState) {
    auto atlas = Texture::fromColor(8, 8, 0xFFFFFFFF);
    auto other = Texture::fromColor(8, 8, 0xFF00FF00);
    for (int i = 0; i < 10; ++i) {
        // Even images take the left half of the atlas and odd ones the right, so neighbours differ
        // in region but not in the underlying texture.
        auto image = Image::create(Texture::fromTexture(atlas, {double(i % 2) * 4, 0, 4, 4}));
        image->setPosition(i * 5, 0);
        root->addChild(image);
    }
    // The count is that of the latest frame, not a total: the next frame expects 3, not 1 + 3.
    frame();
    EXPECT_EQ(renderer->batchCount(), 1) << "sub-textures of one atlas share a batch";

    // The runs are now images 0 to 3, image 4 alone, and images 5 to 9.
    root->getChildAt(4)->setBlendMode(BlendMode::of(BlendMode::Kind::Add));
    frame();
    EXPECT_EQ(renderer->batchCount(), 3) << "a different blend mode splits the run";

    // Inserted at index 2 it splits the first run: two atlas images, the other texture, two atlas
    // images, the added image, and the last five make 5 batches.
    root->addChildAt(Image::create(other), 2);
    frame();
    EXPECT_EQ(renderer->batchCount(), 5) << "another texture splits it again";
}

// Nested clips intersect, and a clip ends with its container: the blue quad, added to the root
// afterwards, lies outside both rectangles and must still show.
TEST_F(RendererFixture, ClipRectanglesCutDrawing) {
    auto clipped = DisplayObjectContainer::create();
    clipped->setClipRect(Rectangle{10, 10, 20, 20});
    root->addChild(clipped);
    auto inner = DisplayObjectContainer::create();
    inner->setClipRect(Rectangle{0, 0, 20, 15});  // (0, 5)-(20, 20) on the root: cut to (10, 10)-(20, 20)
    inner->setPosition(0, 5);
    clipped->addChild(inner);
    auto big = Quad::create(64, 64, 0xFFFFFF);
    inner->addChild(big);
    addQuad(*root, 0, 40, 8, 8, 0x0000FF);  // after the clips: drawn unclipped

    PixelBuffer picture = frame();
    // The probes sit on the edges: 10 and 19 are the first and last pixels kept, 20 is the first
    // one cut, since right and bottom edges are exclusive.
    EXPECT_THAT(pixelAt(picture, 10, 10), NearColor(Rgba{255, 255, 255, 255}, 0));
    EXPECT_THAT(pixelAt(picture, 19, 19), NearColor(Rgba{255, 255, 255, 255}, 0));
    EXPECT_THAT(pixelAt(picture, 20, 10), NearColor(Rgba{0, 0, 0, 255}, 0)) << "right of the inner clip";
    EXPECT_THAT(pixelAt(picture, 10, 20), NearColor(Rgba{0, 0, 0, 255}, 0)) << "below the inner clip";
    EXPECT_THAT(pixelAt(picture, 9, 12), NearColor(Rgba{0, 0, 0, 255}, 0)) << "left of the outer clip";
    EXPECT_THAT(pixelAt(picture, 4, 44), NearColor(Rgba{0, 0, 255, 255}, 0));

    // A clip narrower than half a pixel rounds to nothing: nothing shows, not everything.
    clipped->setClipRect(Rectangle{10.2, 10, 0.2, 20});
    // The edges 10.2 and 10.4 both round to 10. Pixel (40, 40) lies under the 64 x 64 quad but
    // outside both clips, so it would turn white if an empty clip were taken for no clip.
    picture = frame();
    EXPECT_THAT(pixelAt(picture, 10, 12), NearColor(Rgba{0, 0, 0, 255}, 0));
    EXPECT_THAT(pixelAt(picture, 40, 40), NearColor(Rgba{0, 0, 0, 255}, 0));
}

// Follows one texture through the renderer's upload counter, which is never reset here: each
// expected value is the one before plus the uploads the step in between should cost.
TEST_F(RendererFixture, TexturesUploadOnceAndAgainAfterChanges) {
    std::vector<std::uint8_t> red(4 * 4 * 4);
    // Four bytes a texel, in the order red, green, blue, alpha; setting bytes 0 and 3 gives opaque
    // red.
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    auto texture = Texture::fromPixels(4, 4, red);
    auto image = Image::create(texture);
    image->setScale(4);
    root->addChild(image);

    EXPECT_THAT(pixelAt(frame(), 8, 8), NearColor(Rgba{255, 0, 0, 255}, 0));
    // The second draw of unchanged pixels must find the copy from the first, so the total stays at
    // 1.
    frame();
    EXPECT_EQ(renderer->statistics().uploads, 1);

    std::vector<std::uint8_t> blue(red.size());
    for (std::size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    // New pixels in the same texture object make the copy stale; without a fresh upload the next
    // frame would still show red.
    texture->setPixels(blue);
    EXPECT_THAT(pixelAt(frame(), 8, 8), NearColor(Rgba{0, 0, 255, 255}, 0));
    EXPECT_EQ(renderer->statistics().uploads, 2);

    // After a lost context the pixels are simply uploaded again.
    renderer->contextLost();
    // The handle must be gone before the next draw, or that draw would use a copy that died with
    // the context.
    EXPECT_FALSE(texture->handle());
    EXPECT_THAT(pixelAt(frame(), 8, 8), NearColor(Rgba{0, 0, 255, 255}, 0));
    EXPECT_EQ(renderer->statistics().uploads, 3);

    // Drawn by a second renderer, then by the first again: each uploads its own copy.
    auto second = SdlRenderer::createOffscreen(16, 16);
    // The root is the one the fixture's renderer draws, so both renderers meet the same texture
    // object.
    second->beginFrame();
    second->drawTree(*root);
    second->endFrame();
    EXPECT_THAT(pixelAt(second->readPixels(), 8, 8), NearColor(Rgba{0, 0, 255, 255}, 0));
    second.reset();  // its textures go with it; the handle it left must not be used
    // The first renderer uploads again although its own context was never lost this time. The
    // total rises by one only, so the second renderer's upload is not counted here.
    EXPECT_THAT(pixelAt(frame(), 8, 8), NearColor(Rgba{0, 0, 255, 255}, 0));
    EXPECT_EQ(renderer->statistics().uploads, 4);
}

TEST_F(RendererFixture, PremultipliedTexturesAndRootsWithoutPixels) {
    // Half-transparent red, premultiplied: (128, 0, 0, 128) is full red at half alpha.
    std::vector<std::uint8_t> pixels(4 * 4 * 4);
    // The same bytes are read in two ways below. Over white, premultiplied red is 128 + 255 *
    // 127/255 = 255; as straight alpha the colour is scaled once more, 128 * 128/255 + 127, or
    // 191. Green and blue are 127 in both.
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 3] = 128;
    auto premultiplied = Image::create(Texture::fromPixels(4, 4, pixels, 1, true));
    premultiplied->setScale(4);
    root->addChild(premultiplied);
    auto straight = Image::create(Texture::fromPixels(4, 4, pixels, 1, false));
    straight->setScale(4);
    straight->setX(20);
    root->addChild(straight);
    // Each image is 16 pixels wide, at x 0, 20 and 40, so the probes at 8, 28 and 48 hit their
    // middles.
    auto withoutPixels = Image::create(Texture::empty(4, 4));
    withoutPixels->setScale(4);
    withoutPixels->setX(40);
    root->addChild(withoutPixels);

    const PixelBuffer picture = frame(0xFFFFFF);
    EXPECT_THAT(pixelAt(picture, 8, 8), NearColor(Rgba{255, 127, 127, 255}, 2));
    EXPECT_THAT(pixelAt(picture, 28, 8), NearColor(Rgba{191, 127, 127, 255}, 2)) << "dark red, half alpha";
    EXPECT_THAT(pixelAt(picture, 48, 8), NearColor(Rgba{255, 255, 255, 255}, 0)) << "nothing to upload: not drawn";
    // The texture without pixels costs one skipped batch, while the two images before it are still
    // drawn.
    EXPECT_EQ(renderer->statistics().skippedBatches, 1);
}

// An opaque picture drawn opaquely is copied without blending; anything that lets the output
// show through is blended as before. The pixels are the same either way.
TEST_F(RendererFixture, OpaquePicturesAreCopiedAndTheRestBlended) {
    struct Case {
        const char* name;
        std::uint8_t cornerAlpha;  // one texel's alpha; the others are opaque
        double alpha;
        BlendMode mode;
        bool copied;
        Rgba expected;  // over (100, 100, 100), at an opaque texel
    };
    // A copy is right only when all three conditions hold: each texel opaque, the object's alpha
    // 1, and the mode normal. Every other row breaks one of them. In the last row red is 200 +
    // 100, held at 255.
    const Case cases[] = {
        {"opaque picture, normal", 255, 1, BlendMode::of(BlendMode::Kind::Normal), true, {200, 50, 0, 255}},
        {"one clear texel", 0, 1, BlendMode::of(BlendMode::Kind::Normal), false, {200, 50, 0, 255}},
        {"drawn at half alpha", 255, 0.5, BlendMode::of(BlendMode::Kind::Normal), false, {150, 75, 50, 255}},
        {"added", 255, 1, BlendMode::of(BlendMode::Kind::Add), false, {255, 150, 100, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->removeChildren();
        std::vector<std::uint8_t> pixels(4 * 4 * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = 200, pixels[i + 1] = 50, pixels[i + 3] = 255;
        // Byte 3 is the alpha of the top left texel, which covers pixels 0 to 3 both ways when
        // magnified. One texel that is not opaque is enough to rule out the copy.
        pixels[3] = c.cornerAlpha;
        auto image = Image::create(Texture::fromPixels(4, 4, pixels));
        image->setScale(4);
        image->setAlpha(c.alpha);
        image->setBlendMode(c.mode);
        root->addChild(image);
        // Leaves opaqueCopies counting this row's single frame.
        renderer->resetStatistics();
        const PixelBuffer picture = frame(0x646464);
        EXPECT_EQ(renderer->statistics().opaqueCopies, c.copied ? 1 : 0);
        // Pixel (10, 10) lies among opaque texels of one colour, so filtering cannot mix the clear
        // corner into it; (1, 1) lies in the outer half of that corner.
        EXPECT_THAT(pixelAt(picture, 10, 10), NearColor(c.expected, 2));
        if (c.cornerAlpha == 0) {
            EXPECT_THAT(pixelAt(picture, 1, 1), NearColor(Rgba{100, 100, 100, 255}, 2)) << "shows through";
        }
        EXPECT_THAT(pixelAt(picture, 40, 40), NearColor(Rgba{100, 100, 100, 255}, 0)) << "nothing beside it";
    }
}

TEST_F(RendererFixture, SubTexturesShowTheirRegion) {
    std::vector<std::uint8_t> halves(8 * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The left four columns become red and the right four green, so a region read from the
            // wrong place shows as the wrong colour.
            std::uint8_t* p = &halves[(y * 8 + x) * 4];
            p[x < 4 ? 0 : 1] = 255;
            p[3] = 255;
        }
    }
    auto atlas = Texture::fromPixels(8, 4, halves);
    // The region starts at column 4. Were its offset lost, the probe would find red.
    auto right = Image::create(Texture::fromTexture(atlas, {4, 0, 4, 4}));
    right->setScale(4);
    right->setTextureSmoothing(TextureSmoothing::None);
    root->addChild(right);
    EXPECT_THAT(pixelAt(frame(), 8, 8), NearColor(Rgba{0, 255, 0, 255}, 0));
}

TEST_F(RendererFixture, MagnifiedTexturesShowEveryTexelAlike) {
    // A 4 x 4 checkerboard at four pixels a texel: every block is exactly four pixels square.
    std::vector<std::uint8_t> board(4 * 4 * 4);
    for (int i = 0; i < 16; ++i) {
        // Column plus row decides the colour: texel (1, 0) is white, (1, 1) black.
        const std::uint8_t v = (i % 4 + i / 4) % 2 ? 255 : 0;
        board[i * 4] = board[i * 4 + 1] = board[i * 4 + 2] = v;
        board[i * 4 + 3] = 255;
    }
    auto image = Image::create(Texture::fromPixels(4, 4, board));
    image->setTextureSmoothing(TextureSmoothing::None);
    image->setScale(4);
    image->setPosition(8, 8);
    root->addChild(image);
    // The board is all greys, so the red background would give away any pixel left undrawn between
    // blocks.
    const PixelBuffer picture = frame(0xFF0000);
    for (int ty = 0; ty < 4; ++ty) {
        for (int tx = 0; tx < 4; ++tx) {
            const int v = (tx + ty) % 2 ? 255 : 0;
            // Checks the first and last pixel of a block in both directions: texel (1, 0) must
            // fill x 12 to 15, and an edge one pixel off changes one of its corners.
            for (const auto& [dx, dy] : {std::pair{0, 0}, {3, 0}, {0, 3}, {3, 3}}) {
                SCOPED_TRACE(testing::Message() << "texel " << tx << "," << ty << " corner " << dx << "," << dy);
                EXPECT_THAT(pixelAt(picture, 8 + tx * 4 + dx, 8 + ty * 4 + dy), NearColor(Rgba{v, v, v, 255}, 0));
            }
        }
    }
}

// Neighbouring pieces of one picture (a nine-slice skin's slices) placed at fractions of a pixel
// meet without a gap: each piece's edges go to the pixels the shared edge falls in, so the row
// across the skin is the skin's colour from its first pixel to its last.
TEST_F(RendererFixture, NeighbouringSlicesLeaveNoGapAtFractionalPlaces) {
    // An all-white skin makes any other colour along the row a gap, whichever slices meet there.
    auto skin = Texture::fromPixels(12, 12, std::vector<std::uint8_t>(12 * 12 * 4, 255));
    for (const double x : {3.0, 3.3, 3.5, 3.7, 3.9}) {
        for (const double width : {40.0, 40.4, 40.6, 41.2}) {
            SCOPED_TRACE(testing::Message() << "at x " << x << ", " << width << " wide");
            root->removeChildren();
            auto image = Scale9Image::create(skin, {4, 4, 4, 4});
            image->setPosition(x, 8.25);
            image->setWidth(width);
            image->setHeight(20.6);
            root->addChild(image);
            const PixelBuffer picture = frame();
            // A pixel belongs to the picture when its centre does. For x 3.3 and width 40.4 the
            // picture ends at 43.7, so first is ceil(2.8) = 3 and last is ceil(43.2) - 1 = 43.
            const int first = static_cast<int>(std::ceil(x - 0.5)), last = static_cast<int>(std::ceil(x + width - 0.5)) - 1;
            std::string gaps;
            // The two outermost pixels are left out; only those between them, where the slices
            // join, are checked.
            for (int px = first + 1; px < last; ++px) {
                // The picture spans y 8.25 to 28.85, so these rows fall in its top, middle and
                // bottom slices.
                for (const int py : {10, 18, 27}) {
                    if (pixelAt(picture, px, py) != Rgba{255, 255, 255, 255})
                        gaps += " (" + std::to_string(px) + ", " + std::to_string(py) + ")";
                }
            }
            EXPECT_EQ(gaps, "");
        }
    }
}

TEST(SdlRenderer, StageUnitsStretchOverTheOutput) {
    auto renderer = SdlRenderer::createOffscreen(128, 72);
    auto stage = Stage::create(1920, 1080);
    // The stage becomes 1024 units wide, and 1080 * 1024 / 1920 = 576 high. On 128 pixels one unit
    // is then 0.125 pixel, and the quad's left edge at 512 falls exactly on pixel 64.
    ASSERT_EQ(stage->stageHeight(), 576);
    stage->setColor(0x102030);
    auto rightHalf = Quad::create(512, 576, 0xFFFFFF);
    rightHalf->setX(512);
    stage->addChild(rightHalf);
    renderer->renderStage(*stage);
    EXPECT_DOUBLE_EQ(renderer->stageScale(), 0.125);
    const PixelBuffer picture = renderer->readPixels();
    EXPECT_THAT(pixelAt(picture, 63, 36), NearColor(Rgba{0x10, 0x20, 0x30, 255}, 0));
    EXPECT_THAT(pixelAt(picture, 64, 36), NearColor(Rgba{255, 255, 255, 255}, 0));
    EXPECT_THAT(pixelAt(picture, 127, 71), NearColor(Rgba{255, 255, 255, 255}, 0));
}

TEST_F(RendererFixture, ScreenshotsArePngFilesOfTheOutput) {
    // Leaves the right half to the background, so the file is checked for both what was drawn and
    // what was cleared.
    addQuad(*root, 0, 0, 32, 64, 0xFF8000);
    const PixelBuffer drawn = frame(0x0000FF);
    TempFolder folder;
    const std::string path = (folder.path() / "frame.png").string();
    std::string error;
    ASSERT_TRUE(renderer->saveScreenshot(path, &error)) << error;
    const PixelBuffer loaded = PngFile::load(path, &error);
    // Checked with ASSERT because the pixel probes below need a loaded picture.
    ASSERT_EQ(loaded.width, 64) << error;
    EXPECT_EQ(loaded.rgba, drawn.rgba);
    EXPECT_THAT(pixelAt(loaded, 5, 5), NearColor(Rgba{255, 128, 0, 255}, 0));
    EXPECT_THAT(pixelAt(loaded, 40, 5), NearColor(Rgba{0, 0, 255, 255}, 0));

    // The folder "missing" does not exist: saving into it must fail with a message, not create it.
    EXPECT_FALSE(renderer->saveScreenshot((folder.path() / "missing" / "frame.png").string(), &error));
    EXPECT_FALSE(error.empty());

    // A picture taken again replaces the file whole; nothing is left beside it (a script that
    // watches for the file must never find it half written).
    addQuad(*root, 0, 0, 64, 64, 0x00FF00);
    const PixelBuffer second = frame(0x0000FF);
    ASSERT_TRUE(renderer->saveScreenshot(path, &error)) << error;
    EXPECT_EQ(PngFile::load(path, &error).rgba, second.rgba);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"frame.png"});
}

TEST(SdlRenderer, OffscreenSizeIsChecked) {
    std::string error;
    EXPECT_FALSE(SdlRenderer::createOffscreen(0, 10, &error));
    EXPECT_FALSE(error.empty());
    auto renderer = SdlRenderer::createOffscreen(8, 8);
    auto quad = Image::create(Texture::fromColor(2, 2, 0xFF00FF00));
    // The 2 x 2 picture becomes 20 x 20 pixels, enough to cover the output before and after the
    // resize.
    quad->setScale(10);
    renderer->beginFrame();
    renderer->drawTree(*quad);
    renderer->endFrame();
    ASSERT_TRUE(renderer->resizeOffscreen(20, 10, &error)) << error;
    EXPECT_EQ(renderer->outputWidth(), 20);
    EXPECT_EQ(renderer->outputHeight(), 10);
    // What was uploaded went with the old output; it comes back when drawn.
    renderer->beginFrame();
    renderer->drawTree(*quad);
    renderer->endFrame();
    // The last pixel of the new size: it is green only if the output really grew and the texture
    // was uploaded again.
    EXPECT_THAT(pixelAt(renderer->readPixels(), 19, 9), NearColor(Rgba{0, 255, 0, 255}, 0));
}

// Pseudo-random pixels; with `translucent`, every seventh one is half transparent.
std::shared_ptr<Texture> noiseTexture(int width, int height, bool translucent, bool premultiplied, std::uint32_t seed) {
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // The unsigned arithmetic wraps, so a seed gives the same pixels on every run and
        // platform. The tests rely on this to make two separate textures with equal contents.
        seed = seed * 1664525u + 1013904223u;
        const std::uint8_t alpha = translucent && (i / 4) % 7 == 0 ? 128 : 255;
        for (int k = 0; k < 3; ++k) {
            // Starts at bit 8, since the low bits of such a generator repeat after short periods.
            const auto value = static_cast<std::uint8_t>(seed >> (8 * k + 8));
            // Scaling keeps each colour at or below its alpha, as premultiplied pixels require:
            // 200 at alpha 128 becomes 100.
            pixels[i + std::size_t(k)] = premultiplied ? static_cast<std::uint8_t>(value * alpha / 255) : value;
        }
        pixels[i + 3] = alpha;
    }
    return Texture::fromPixels(width, height, std::move(pixels), 1, premultiplied);
}

// Frames starved of time: each call uploads one band. The calls it took.
int uploadAhead(SdlRenderer& renderer, const std::shared_ptr<Texture>& texture) {
    auto upload = renderer.startUpload(texture);
    // Starts at 1 because the call that finishes the upload ends the loop without being counted in
    // it. The limit turns an upload that never ends into a wrong count instead of a hang.
    int calls = 1;
    while (!upload->advance(SliceDeadline{}) && calls < 10'000) ++calls;
    return calls;
}

PixelBuffer drawAtOneToOne(SdlRenderer& renderer, const std::shared_ptr<Texture>& texture) {
    // Unscaled and at the origin, so each texel lands on one pixel and comparing buffers compares
    // texels. The background shows through translucent ones, so their alpha is compared too.
    auto image = Image::create(texture);
    renderer.beginFrame(0x336699);
    renderer.drawTree(*image);
    renderer.endFrame();
    return renderer.readPixels();
}

// A texture uploaded ahead, band by band, draws the pixels of one uploaded whole at its first
// draw, and that draw uploads nothing: on SDL's software renderer and, where the machine has
// one, on a window's OpenGL renderer (the game's), where each band is a sub-rectangle update.
TEST(SdlRendererUploadsAhead, TexturesUploadedAheadDrawAsTexturesUploadedAtTheirFirstDraw) {
#if defined(__SANITIZE_ADDRESS__)
    // Allocations made while this object lives are not reported as leaks, so it is declared first
    // and lasts until the test ends.
    __lsan::ScopedDisabler systemLibraries;  // the system's OpenGL libraries
#endif
    constexpr int WIDTH = 300, HEIGHT = 500;
    struct Case {
        const char* name;
        int width;
        int height;
        bool translucent;
        bool premultiplied;
    };
    const Case cases[] = {
        {"opaque, the last band shorter than the others", WIDTH, HEIGHT, false, false},
        {"translucent texels, straight alpha", WIDTH, HEIGHT, true, false},
        {"premultiplied, un-premultiplied as a draw does", WIDTH, HEIGHT, true, true},
        {"fewer rows than a band", 64, 40, true, false},
    };
    std::vector<std::pair<const char*, std::shared_ptr<SdlRenderer>>> renderers = {
        {"software", SdlRenderer::createOffscreen(WIDTH, HEIGHT)}};
    // Set before the video subsystem starts, which is when SDL reads the hint.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_Window* window = nullptr;
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (video)
        window = SDL_CreateWindow("uploads", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    // If video, the window or its renderer cannot be had, the test goes on with the software
    // renderer alone.
    if (auto windowed = window ? SdlRenderer::createForWindow(window, false) : nullptr) {
        windowed->setRedrawsChangedRegions(false);
        renderers.emplace_back("window", std::move(windowed));
    }
    for (const auto& [kind, renderer] : renderers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind) + ": " + c.name);
            renderer->resetStatistics();
            const PixelBuffer late = drawAtOneToOne(*renderer, noiseTexture(c.width, c.height, c.translucent, c.premultiplied, 7));
            // A copy, not a reference: the statistics are reset before the second draw, and
            // opaqueCopies is still compared after it.
            const auto lateCosts = renderer->statistics();
            EXPECT_EQ(lateCosts.uploads, 1);

            // The same seed gives equal pixels in a new texture object, one that has not been
            // drawn or uploaded yet.
            const auto ahead = noiseTexture(c.width, c.height, c.translucent, c.premultiplied, 7);
            const int band = SdlRenderer::UPLOAD_BAND_PIXELS / c.width;
            // The rows divided by the rows of a band, rounded up: the 40 rows of the last case are
            // fewer than a band, so one call must do.
            EXPECT_EQ(uploadAhead(*renderer, ahead), (c.height + band - 1) / band);
            renderer->resetStatistics();
            const PixelBuffer early = drawAtOneToOne(*renderer, ahead);
            EXPECT_EQ(renderer->statistics().uploads, 0) << "the first draw found it uploaded";
            EXPECT_EQ(renderer->statistics().opaqueCopies, lateCosts.opaqueCopies) << "opacity known alike";
            EXPECT_TRUE(early.rgba == late.rgba);
        }
    }
    // The windowed renderer has to go before its window, and the window before the video
    // subsystem. The subsystem is only shut down if it was started here.
    renderers.clear();
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// What happens to a texture while it is uploaded ahead: it never holds a half-filled copy, and
// what is drawn is always its pixels of the moment.
TEST(SdlRendererUploadsAhead, AnUploadInterruptedLeavesNoHalfUploadedTexture) {
    struct Case {
        const char* name;
        // Receives the renderer, texture and upload by reference, so that a case can end the
        // upload itself by resetting the pointer.
        std::function<void(std::shared_ptr<SdlRenderer>&, const std::shared_ptr<Texture>&,
                           std::unique_ptr<ITextureUploader::Upload>&)>
            interrupt;
        int uploadsAtDraw;  // by the test's draw after the upload ended
        // Uploads ahead that ran to their end: 0 where a draw got there first or the upload was
        // dropped, 1 where it started over and finished.
        int preloads;
    };
    // The same size as the texture under test, so its pixels can replace that texture's, but from
    // another seed, so stale ones would show.
    const auto other = noiseTexture(300, 500, true, false, 99);
    const Case cases[] = {
        {"drawn before the upload ends: the draw uploads it whole",
         [](auto& renderer, const auto& texture, auto&) { drawAtOneToOne(*renderer, texture); }, 0, 0},
        {"new pixels meanwhile: uploaded again from the top",
         [&](auto&, const auto& texture, auto&) { texture->setPixels(*other->pixels()); }, 0, 1},
        {"the context lost meanwhile: uploaded again from the top",
         [](auto& renderer, const auto&, auto&) { renderer->contextLost(); }, 0, 1},
        {"the upload dropped half way", [](auto&, const auto&, auto& upload) { upload.reset(); }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto renderer = SdlRenderer::createOffscreen(300, 500);
        const auto texture = noiseTexture(300, 500, true, false, 7);
        auto upload = renderer->startUpload(texture);
        // One band must not be enough, otherwise the interruption would come after the end and
        // test nothing.
        ASSERT_FALSE(upload->advance(SliceDeadline{}));
        EXPECT_FALSE(texture->handle()) << "no copy until the last band is in";
        EXPECT_EQ(renderer->textureCount(), 1) << "the half-filled copy is the upload's";
        c.interrupt(renderer, texture, upload);
        // Skipped when the case dropped the upload; otherwise runs it to its end, with a limit in
        // case it never gets there.
        for (int calls = 0; upload && !upload->advance(SliceDeadline{}) && calls < 100;) ++calls;
        // Released before counting, so a partial copy it still held would have to be gone by then.
        upload.reset();
        EXPECT_EQ(renderer->textureCount(), texture->handle() ? 1 : 0) << "no copy left but the texture's";
        EXPECT_EQ(renderer->statistics().preloads, c.preloads);
        renderer->resetStatistics();
        const PixelBuffer drawn = drawAtOneToOne(*renderer, texture);
        EXPECT_EQ(renderer->statistics().uploads, c.uploadsAtDraw);
        auto fresh = SdlRenderer::createOffscreen(300, 500);
        // The reference picture comes from a renderer that has never seen the texture and so must
        // upload the current pixels whole.
        EXPECT_TRUE(drawn.rgba == drawAtOneToOne(*fresh, texture).rgba) << "its pixels of the moment";
    }

    // The renderer gone: the upload ends with nothing done, and another renderer draws it.
    auto renderer = SdlRenderer::createOffscreen(300, 500);
    const auto texture = noiseTexture(300, 500, false, false, 7);
    auto upload = renderer->startUpload(texture);
    ASSERT_FALSE(upload->advance(SliceDeadline{}));
    renderer.reset();
    // Returns true although nothing was uploaded, so a caller looping until the end stops. The
    // upload outlives its renderer here and must not reach into it.
    EXPECT_TRUE(upload->advance(SliceDeadline{}));
    EXPECT_FALSE(texture->handle());
}

}  // namespace
}  // namespace engine
