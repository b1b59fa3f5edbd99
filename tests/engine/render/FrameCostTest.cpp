#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/filters/BlurFilter.h"
#include "engine/render/SdlRenderer.h"
#include "tests/engine/render/OffscreenFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {
namespace {

using CostFixture = test::OffscreenFixture;

std::shared_ptr<Texture> solidTexture(std::uint32_t argb) { return Texture::fromColor(8, 8, argb); }

std::shared_ptr<Image> addImage(DisplayObjectContainer& parent, const std::shared_ptr<Texture>& texture, double x,
                                double y, double width, double height) {
    auto image = Image::create(texture);
    image->setPosition(x, y);
    image->setWidth(width);
    image->setHeight(height);
    parent.addChild(image);
    return image;
}

// Empty when the two pictures agree; otherwise how many bytes differ, by how much at most, and
// the first differing pixel in both (a vector's dump would drown that).
std::string differences(const PixelBuffer& actual, const PixelBuffer& expected) {
    if (actual.rgba.size() != expected.rgba.size()) return "the sizes differ";
    std::size_t count = 0, first = actual.rgba.size();
    int largest = 0;
    for (std::size_t i = 0; i < actual.rgba.size(); ++i) {
        const int difference = std::abs(int{actual.rgba[i]} - int{expected.rgba[i]});
        if (difference == 0) continue;
        ++count;
        largest = std::max(largest, difference);
        first = std::min(first, i);
    }
    if (count == 0) return {};
    const std::size_t pixel = first / 4;
    auto rgba = [&](const PixelBuffer& p) {
        std::string text;
        for (int c = 0; c < 4; ++c) text += std::to_string(p.rgba[pixel * 4 + c]) + (c < 3 ? "," : "");
        return text;
    };
    return std::to_string(count) + " bytes differ, by up to " + std::to_string(largest) + "; first at (" +
           std::to_string(pixel % static_cast<std::size_t>(actual.width)) + ", " +
           std::to_string(pixel / static_cast<std::size_t>(actual.width)) + "): " + rgba(actual) + " against " +
           rgba(expected);
}

struct FillCase {
    const char* name;
    std::function<void(DisplayObjectContainer&)> build;
    double pixels;
    int drawCalls;
};

TEST_F(CostFixture, PixelsFilledAreCutToTheOutputAndTheClip) {
    const FillCase cases[] = {
        {"inside the output: its area", [](DisplayObjectContainer& r) { r.addChild(Quad::create(10, 20, 0xFF0000)); },
         200, 1},
        {"half over the edge: the half inside",
         [](DisplayObjectContainer& r) {
             auto quad = Quad::create(20, 10, 0xFF0000);
             quad->setPosition(54, 0);
             r.addChild(quad);
         },
         100, 1},
        {"wholly outside: a call that fills nothing",
         [](DisplayObjectContainer& r) {
             auto quad = Quad::create(20, 10, 0xFF0000);
             quad->setPosition(-40, 70);
             r.addChild(quad);
         },
         0, 1},
        {"turned a quarter about its centre: the same area",
         [](DisplayObjectContainer& r) {
             auto quad = Quad::create(20, 10, 0xFF0000);
             quad->setPivot(10, 5);
             quad->setPosition(32, 32);
             quad->setRotation(std::numbers::pi / 4);
             r.addChild(quad);
         },
         200, 1},
        {"under a clip: what the clip leaves",
         [](DisplayObjectContainer& r) {
             auto clipped = DisplayObjectContainer::create();
             clipped->setClipRect(Rectangle{0, 0, 16, 16});
             clipped->addChild(Quad::create(32, 32, 0xFF0000));
             r.addChild(clipped);
         },
         256, 1},
        {"overdraw counts every layer", [](DisplayObjectContainer& r) {
             r.addChild(Quad::create(64, 64, 0x0000FF));
             auto top = Quad::create(64, 64, 0xFF0000);
             top->setBlendMode(BlendMode::of(BlendMode::Kind::Add));
             r.addChild(top);
         },
         2 * 64 * 64, 2},
    };
    renderer->setReusesFrameStart(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root->removeChildren();
        c.build(*root);
        frame();
        EXPECT_NEAR(renderer->lastFrameCost().pixelsFilled, c.pixels, 0.01);
        EXPECT_EQ(renderer->lastFrameCost().drawCalls, c.drawCalls);
    }
}

TEST_F(CostFixture, TextureSwitchesCountChangesOfPictureBetweenCalls) {
    renderer->setReusesFrameStart(false);
    const auto red = solidTexture(0xFFFF0000), blue = solidTexture(0xFF0000FF);
    // Red, red (one batch), blue, a solid quad, red: four calls, each on another texture.
    addImage(*root, red, 0, 0, 8, 8);
    addImage(*root, red, 8, 0, 8, 8);
    addImage(*root, blue, 16, 0, 8, 8);
    addQuad(*root, 24, 0, 8, 8, 0x00FF00);
    addImage(*root, red, 32, 0, 8, 8);
    frame();
    const SdlRenderer::FrameCost cost = renderer->lastFrameCost();
    EXPECT_EQ(cost.drawCalls, 4);
    EXPECT_EQ(cost.textureSwitches, 4);
    EXPECT_NEAR(cost.pixelsFilled, 5 * 64, 0.01);
    // The next frame starts counting afresh.
    root->removeChildren();
    frame();
    EXPECT_EQ(renderer->lastFrameCost(), SdlRenderer::FrameCost{});
}

// A backdrop (an opaque picture, a shade over it, a picture whose pixels may change) under a
// piece that moves every frame; the same tree is drawn by a renderer that reuses its frames'
// unchanged starts and by one that draws everything, and their pixels must agree at every step.
class ReuseFixture : public CostFixture {
protected:
    void SetUp() override {
        CostFixture::SetUp();
        std::string error;
        plain = SdlRenderer::createOffscreen(64, 64, &error);
        ASSERT_TRUE(plain) << error;
        plain->setReusesFrameStart(false);
        // Short of the bottom rows, where the clear colour shows.
        addImage(*root, solidTexture(0xFF336699), 0, 0, 64, 56);
        shade = addQuad(*root, 8, 8, 48, 48, 0x000000);
        shade->setAlpha(0.3);
        picture = solidTexture(0x80FF8000);
        addImage(*root, picture, 16, 16, 16, 16);
        mover = addQuad(*root, 0, 40, 8, 8, 0xFFFFFF);
    }

    // One frame drawn by both; true when their pixels agree.
    bool bothAgree(std::uint32_t background) {
        mover->setX(static_cast<double>(++steps % 56));
        const PixelBuffer reused = show(*root, background);
        plain->beginFrame(background);
        plain->drawTree(*root);
        plain->endFrame();
        return reused.rgba == plain->readPixels().rgba;
    }

public:  // for the steps' changes
    using CostFixture::root;
    std::shared_ptr<SdlRenderer> plain;
    std::shared_ptr<Quad> shade;
    std::shared_ptr<Texture> picture;
    std::shared_ptr<Quad> mover;
    int steps = 0;
};

struct ReuseStep {
    const char* name;
    std::function<void(ReuseFixture&)> change;
    std::uint32_t background;
};

TEST_F(ReuseFixture, UnchangedStartsAreCopiedAndChangesAreNeverMissed) {
    const ReuseStep steps[] = {
        {"a steady start", nullptr, 0x000000},
        {"a shade of another alpha", [](ReuseFixture& f) { f.shade->setAlpha(0.6); }, 0x000000},
        {"a picture repainted in place",
         [](ReuseFixture& f) { f.picture->setPixels(std::vector<std::uint8_t>(8 * 8 * 4, 0x40)); }, 0x000000},
        {"another clear colour", nullptr, 0x204020},
        {"a clip over everything", [](ReuseFixture& f) { f.root->setClipRect(Rectangle{0, 0, 64, 64}); }, 0x204020},
        {"the clip gone again", [](ReuseFixture& f) { f.root->setClipRect(std::nullopt); }, 0x204020},
    };
    // After a change the start is drawn until it has led two frames alike, then kept and copied.
    constexpr int FRAMES_AFTER_A_CHANGE = 4;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.change) step.change(*this);
        const int before = renderer->statistics().frameStartsReused;
        for (int i = 0; i < FRAMES_AFTER_A_CHANGE; ++i) EXPECT_TRUE(bothAgree(step.background)) << "frame " << i;
        if (!root->clipRect()) {
            EXPECT_GT(renderer->statistics().frameStartsReused, before);
        } else {
            EXPECT_EQ(renderer->statistics().frameStartsReused, before);
        }
    }
}

// A window's renderer keeps the picture in a target texture instead (OpenGL here, through SDL's
// offscreen video driver, on the system's software rasteriser without a graphics card). One
// window has one renderer, so it draws each frame both ways in turn.
TEST_F(ReuseFixture, AWindowsRendererReusesItsStartsAlike) {
#if defined(__SANITIZE_ADDRESS__)
    // The system's OpenGL libraries keep allocations the leak checker cannot attribute (they are
    // unloaded at quit); the renderer's own lifetimes are leak-checked by the offscreen tests.
    __lsan::ScopedDisabler systemLibraries;
#endif
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("reuse", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    std::shared_ptr<SdlRenderer> windowed = window ? SdlRenderer::createForWindow(window, false) : nullptr;
    if (!windowed) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no window renderer on this machine";
    }
    auto draw = [&](bool reuse) {
        windowed->setRedrawsChangedRegions(false);  // which would keep the whole frame, start and all
        windowed->setReusesFrameStart(reuse);
        windowed->beginFrame(0x204020);
        // Edges between pixels, where a rasteriser's fill rules decide; horizontal ones on the
        // centres of rows of pixels (the shade's top at 6.5, the backdrop's foot at 42.5).
        windowed->drawTree(*root, Matrix{0.83, 0, 0, 0.75, 0.3, 0.5});
        windowed->endFrame();
        PixelBuffer picture = windowed->readPixels();
        windowed->present();
        return picture;
    };
    for (int frameIndex = 0; frameIndex < 6; ++frameIndex) {
        SCOPED_TRACE(frameIndex);
        if (frameIndex == 4) shade->setAlpha(0.6);
        mover->setX(frameIndex * 7.0);
        const PixelBuffer whole = draw(false);
        EXPECT_EQ(differences(draw(true), whole), "");
    }
    EXPECT_GT(windowed->statistics().frameStartsReused, 0);
    windowed.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A hidden OpenGL window on SDL's offscreen video driver (the system's software rasteriser
// without a graphics card) and its renderer, which redraws changed regions; otherwise
// `skipReason` says why not. Let go in the order SDL needs.
struct RegionsWindow {
    RegionsWindow(const char* title, int width, int height) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            skipReason = std::string("no video driver: ") + SDL_GetError();
            return;
        }
        videoStarted = true;
        window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        renderer = window ? SdlRenderer::createForWindow(window, false) : nullptr;
        if (!renderer || !renderer->redrawsChangedRegions())
            skipReason = "no window renderer on a graphics driver on this machine";
    }
    ~RegionsWindow() {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    RegionsWindow(const RegionsWindow&) = delete;
    RegionsWindow& operator=(const RegionsWindow&) = delete;

    SDL_Window* window = nullptr;
    std::shared_ptr<SdlRenderer> renderer;
    std::string skipReason;
    bool videoStarted = false;
};

// A window's renderer redrawing only what changed gives the pixels of a whole redraw, frame by
// frame, whatever changes: pieces moving, a shade, a repainted picture, pieces coming and going,
// clips, a filtered piece drawn offscreen mid-frame, the clear colour. The frames drawn whole
// come between those redrawn by regions, which still compare with their own last frame.
TEST_F(ReuseFixture, AWindowsRendererRedrawsOnlyTheChangedRegionsAlike) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler systemLibraries;  // the system's OpenGL libraries, as above
#endif
    RegionsWindow regions("regions", 160, 120);
    if (!regions.skipReason.empty()) GTEST_SKIP() << regions.skipReason;
    const std::shared_ptr<SdlRenderer>& windowed = regions.renderer;
    // Two corners apart, so that a frame's changes are two small regions; one under a clip.
    auto clipped = DisplayObjectContainer::create();
    clipped->setClipRect(Rectangle{40, 0, 30, 64});
    root->addChild(clipped);
    auto underClip = addQuad(*clipped, 30, 20, 20, 10, 0x00FF00);
    auto farMover = addQuad(*root, 150, 100, 6, 6, 0xFF00FF);
    auto filtered = addQuad(*root, 100, 10, 12, 12, 0xFFFF00);
    filtered->setFilter(BlurFilter::create(2, 2));
    std::shared_ptr<Quad> added, cover;
    struct Step {
        const char* name;
        std::function<void()> change;
        std::uint32_t background;
    };
    const Step steps[] = {
        {"only the movers move", nullptr, 0x000000},
        {"a shade of another alpha", [&] { shade->setAlpha(0.6); }, 0x000000},
        // The first batch, kept with the unchanged start as the picture each region starts from.
        {"the backdrop moved", [&] { root->getChildAt(0)->setX(3); }, 0x000000},
        {"a picture repainted in place", [&] { picture->setPixels(std::vector<std::uint8_t>(8 * 8 * 4, 0x40)); }, 0x000000},
        {"a piece added", [&] { added = addQuad(*root, 120, 60, 10, 30, 0x0000FF); }, 0x000000},
        {"a piece under the clip moved", [&] { underClip->setX(45); }, 0x000000},
        {"the clip moved", [&] { clipped->setClipRect(Rectangle{20, 10, 30, 40}); }, 0x000000},
        {"the filtered piece moved", [&] { filtered->setY(40); }, 0x000000},
        {"a piece flung far off the output", [&] { added->setPosition(1e7, -1e7); }, 0x000000},
        {"the piece removed", [&] { added->removeFromParent(); }, 0x000000},
        // The spell-ready glow's mode lowers the alpha it leaves in a picture with an alpha
        // channel; a strike's mode then weighs its colour by that alpha. A window's output
        // has no alpha of its own, so a kept picture must not either.
        {"pieces in modes that write and read the output's alpha",
         [&] {
             auto glow = addQuad(*root, 61, 31, 40, 30, 0x80C0FF);
             glow->setAlpha(0.7);
             glow->setBlendMode(BlendMode::custom(BlendFactor::ONE_MINUS_DST_COLOR, BlendFactor::ONE_MINUS_SRC_ALPHA));
             auto strike = addQuad(*root, 71, 41, 38, 28, 0xFF8040);
             strike->setAlpha(0.8);
             strike->setBlendMode(BlendMode::custom(BlendFactor::DST_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA));
             auto cloud = addQuad(*root, 81, 51, 29, 29, 0x40FF40);
             cloud->setAlpha(0.5);
             cloud->setBlendMode(BlendMode::custom(BlendFactor::DST_ALPHA, BlendFactor::DST_ALPHA));
         },
         0x000000},
        // Its top edge falls on the centres of a row of pixels, where a rasteriser's rule picks
        // the row below the edge or above it by which way up the target is.
        // Changes over most of the output frame after frame are drawn straight into the
        // window; the frames after them, with small changes again, keep a picture once more.
        {"a translucent cover over everything, changing every frame",
         [&] {
             cover = addQuad(*root, 0, 0, 200, 160, 0x8080FF);
             cover->setAlpha(0.4);
         },
         0x000000},
        {"the cover gone", [&] { cover->removeFromParent(); cover.reset(); }, 0x000000},
        {"an edge through pixels' centres", [&] { addQuad(*root, 10, 70, 30, 20, 0xFFC000)->setAlpha(0.5); }, 0x000000},
        {"another clear colour", nullptr, 0x204020},
    };
    auto draw = [&](bool regions, std::uint32_t background) {
        windowed->setRedrawsChangedRegions(regions);
        windowed->setReusesFrameStart(false);
        windowed->beginFrame(background);
        // Edges between pixels, where a rasteriser's fill rules decide.
        windowed->drawTree(*root, Matrix{0.83, 0, 0, 0.77, 0.3, 0.6});
        windowed->endFrame();
        PixelBuffer picture = windowed->readPixels();
        windowed->present();
        return picture;
    };
    int frameIndex = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.change) step.change();
        for (int i = 0; i < 3; ++i, ++frameIndex) {
            mover->setX(frameIndex * 3.0);
            farMover->setY(100 - frameIndex % 7);
            if (cover) cover->setAlpha(0.4 + 0.1 * i);
            const PixelBuffer whole = draw(false, step.background);
            EXPECT_EQ(differences(draw(true, step.background), whole), "") << "frame " << i;
        }
    }
    EXPECT_GT(windowed->statistics().regionFrames, 0) << "small changes redraw regions only";
    EXPECT_GT(windowed->statistics().wholeRegionFrames, 0) << "the first frame and a new clear colour redraw all";
    EXPECT_GT(windowed->statistics().straightRegionFrames, 0) << "the cover's frames go straight to the window";
    EXPECT_GT(windowed->statistics().underlaysKept, 1) << "the unchanged backdrop's picture, made again after a change";
}

// A projectile's trail across a window: every piece of it fades a little each frame, so all of
// it changes, but it covers a thin diagonal. Redrawn as a string of small regions, a frame fills
// a fraction of the output; joined into the rectangle around the path it would cover most of
// the output and be drawn whole. Either way the pixels are a whole redraw's.
TEST_F(CostFixture, ATrailAcrossAWindowIsRedrawnAsSmallRegions) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler systemLibraries;  // the system's OpenGL libraries, as above
#endif
    constexpr int WIDTH = 640, HEIGHT = 360;
    RegionsWindow regions("trail", WIDTH, HEIGHT);
    if (!regions.skipReason.empty()) GTEST_SKIP() << regions.skipReason;
    const std::shared_ptr<SdlRenderer>& windowed = regions.renderer;
    addImage(*root, solidTexture(0xFF336699), 0, 0, WIDTH, HEIGHT);
    // One texture, so the whole trail is one batch that every region meets in part.
    const auto spark = solidTexture(0xFFFFC040);
    std::vector<std::shared_ptr<Image>> trail;
    for (int i = 0; i < 30; ++i) {
        trail.push_back(addImage(*root, spark, 10 + 20 * i, 10 + 11 * i, 8, 8));
        trail.back()->setBlendMode(BlendMode::of(BlendMode::Kind::Add));
    }
    auto draw = [&](bool regions) {
        windowed->setRedrawsChangedRegions(regions);
        windowed->beginFrame(0x000000);
        windowed->drawTree(*root);
        windowed->endFrame();
        PixelBuffer picture = windowed->readPixels();
        windowed->present();
        return picture;
    };
    const double outputArea = double{WIDTH} * HEIGHT;
    for (int frameIndex = 0; frameIndex < 8; ++frameIndex) {
        SCOPED_TRACE(frameIndex);
        for (std::size_t i = 0; i < trail.size(); ++i) trail[i]->setAlpha(1.0 - 0.02 * double(frameIndex + i % 5));
        const PixelBuffer whole = draw(false);
        const int regionFramesBefore = windowed->statistics().regionFrames;
        EXPECT_EQ(differences(draw(true), whole), "");
        // The first frames have no last frame of their own kind to compare with, or no underlay yet.
        if (frameIndex < 3) continue;
        EXPECT_EQ(windowed->statistics().regionFrames, regionFramesBefore + 1) << "drawn by its regions";
        // Less the copy of the kept picture into the window, where that is not the back buffer.
        const double copy = windowed->showsOnlyChangedRegions() ? 0 : outputArea;
        EXPECT_LT(windowed->lastFrameCost().pixelsFilled - copy, outputArea / 2);
    }
}

}  // namespace
}  // namespace engine
