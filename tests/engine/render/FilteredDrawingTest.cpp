/*
 * Draws small trees offscreen with filters set on some objects, then checks the resulting pixels
 * and what the filter was handed. Flat, pure colours make each stage visible: a red quad that
 * comes out green went through the swap once, and one that is still red went through it twice or
 * not at all. The filter's own counter tells a fresh pass from a reused picture, which the pixels
 * alone cannot show. Most tests add to the fixture's `root` and read the result of `frame()`;
 * others draw a stage or a render texture of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/filters/GlowFilter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlRenderer.h"
#include "support/PixelTesting.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace engine {
namespace {

using vortalis::test::NearColor;
using vortalis::test::pixelAt;
using vortalis::test::Rgba;

// Swaps red and green and records what it was given: an easy filter to see and to count.
class ChannelSwapFilter : public DisplayFilter {
public:
    // Without an argument there is no padding, so the picture is exactly as large as the object.
    explicit ChannelSwapFilter(FilterPadding room = {}) : _room(room) {}
    FilterPadding padding() const override { return _room; }
    void apply(PixelBuffer& picture, double pixelsPerUnit) const override {
        ++applied;
        lastSize = {picture.width, picture.height};
        lastPixelsPerUnit = pixelsPerUnit;
        // Four bytes make a pixel, so `i` and `i + 1` are its red and green; blue and alpha stay
        // as they were.
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) std::swap(picture.rgba[i], picture.rgba[i + 1]);
    }
    // Reports a change although the swap works as before, so a test can tell whether the report
    // alone causes a new pass.
    void touch() { markChanged(); }

    // Mutable because `apply` is const. The count runs on over the filter's whole life, so tests
    // compare it with a running total.
    mutable int applied = 0;
    mutable std::pair<int, int> lastSize;
    mutable double lastPixelsPerUnit = 0;

private:
    FilterPadding _room;
};

// Hands back a picture of another size than the one it was given: 1 x 1 in place of 16 x 16 in the
// test below.
class BrokenFilter : public DisplayFilter {
public:
    void apply(PixelBuffer& picture, double) const override { picture = PixelBuffer(1, 1); }
};

using FilterFixture = test::OffscreenFixture;

TEST_F(FilterFixture, TheFilterPassShapesWhatIsDrawn) {
    auto filter = std::make_shared<ChannelSwapFilter>();
    auto quad = addQuad(*root, 8, 8, 16, 16, 0xFF0000);
    quad->setFilter(filter);
    addQuad(*root, 40, 8, 16, 16, 0xFF0000);

    const PixelBuffer picture = frame();
    EXPECT_THAT(pixelAt(picture, 10, 10), NearColor(Rgba{0, 255, 0, 255}, 0));
    EXPECT_THAT(pixelAt(picture, 42, 10), NearColor(Rgba{255, 0, 0, 255}, 0)) << "the sibling is drawn plainly";
    EXPECT_EQ(filter->lastSize, std::make_pair(16, 16));
    EXPECT_DOUBLE_EQ(filter->lastPixelsPerUnit, 1);
}

TEST_F(FilterFixture, PicturesAreKeptUntilSomethingChanges) {
    auto filter = std::make_shared<ChannelSwapFilter>();
    // Three levels, layer over filtered over quad, so that changes can come from above the
    // filtered object, from below it and from the filter itself.
    auto layer = DisplayObjectContainer::create();
    root->addChild(layer);
    auto filtered = DisplayObjectContainer::create();
    filtered->setFilter(filter);
    layer->addChild(filtered);
    auto quad = addQuad(*filtered, 0, 0, 8, 8, 0xFF0000);

    frame();
    frame();
    EXPECT_EQ(filter->applied, 1) << "an unchanged object is not filtered again";

    layer->setPosition(20, 20);
    const PixelBuffer moved = frame();
    EXPECT_EQ(filter->applied, 1) << "a move reuses the picture";
    EXPECT_THAT(pixelAt(moved, 22, 22), NearColor(Rgba{0, 255, 0, 255}, 0));
    // The old place must be empty again: the quad now covers 20 to 28 each way.
    EXPECT_THAT(pixelAt(moved, 2, 2), NearColor(Rgba{0, 0, 0, 255}, 0));

    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a descendant changes", [&] { quad->setColor(0xFF00FF); }},
        {"the filter changes", [&] { filter->touch(); }},
        {"an ancestor turns it", [&] { layer->setRotation(0.5); }},
        {"an ancestor fades it", [&] { layer->setAlpha(0.5); }},
        {"an ancestor tints it", [&] { layer->setTint(0x00FFFF); }},
    };
    // The one pass so far. The changes below are not undone between rounds, and each must add
    // exactly one pass, which leaves this at 6.
    int expected = 1;
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        frame();
        EXPECT_EQ(filter->applied, ++expected);
    }

    // A picture not drawn in a frame is let go of.
    filtered->setVisible(false);
    // This frame must be drawn while the object is hidden. Hiding and showing it between two
    // frames would leave no frame without the picture.
    frame();
    filtered->setVisible(true);
    frame();
    EXPECT_EQ(filter->applied, expected + 1);
}

TEST_F(FilterFixture, PaddingAndTheStageScaleSizeThePicture) {
    auto filter = std::make_shared<ChannelSwapFilter>(FilterPadding{2, 2, 4, 0});
    auto stage = Stage::create(128, 128);  // 1024 x 1024 units over 64 pixels: 1/16 pixel each
    auto quad = Quad::create(160, 160, 0xFF0000);
    quad->setPosition(160, 160);
    quad->setFilter(filter);
    stage->addChild(quad);
    renderer->renderStage(*stage);
    EXPECT_DOUBLE_EQ(filter->lastPixelsPerUnit, 1.0 / 16);
    // 164 x 164 units, 10.25 pixels each way, grown to whole pixels: 9.875 to 20.125 across
    // becomes 9 to 21, 9.75 to 20 down becomes 9 to 20.
    EXPECT_EQ(filter->lastSize, std::make_pair(12, 11));
    // The quad itself covers pixels 10 to 20 each way, so this one lies inside it and clear of the
    // padding.
    EXPECT_THAT(pixelAt(renderer->readPixels(), 12, 12), NearColor(Rgba{0, 255, 0, 255}, 0));

    // Half the resolution halves the 12 x 11 picture to 6 x 5.5, grown to 6 x 6. Rounding the
    // bounds outwards at 1/32 instead would give 7 across (4.94 to 10.06).
    filter->setResolution(0.5);
    renderer->renderStage(*stage);
    EXPECT_DOUBLE_EQ(filter->lastPixelsPerUnit, 1.0 / 32);
    EXPECT_EQ(filter->lastSize, std::make_pair(6, 6));
}

TEST_F(FilterFixture, FiltersNestAndTheFrameGoesOnAfterThem) {
    auto outer = DisplayObjectContainer::create();
    outer->setFilter(std::make_shared<ChannelSwapFilter>());
    root->addChild(outer);
    auto doubleSwapped = addQuad(*outer, 0, 0, 8, 8, 0xFF0000);
    doubleSwapped->setFilter(std::make_shared<ChannelSwapFilter>());
    // Has no filter of its own, so it shows that the outer pass ran; without it, the red of the
    // quad beside it could also mean that neither filter did.
    addQuad(*outer, 10, 0, 8, 8, 0xFF0000);

    auto clipped = DisplayObjectContainer::create();
    clipped->setClipRect(Rectangle{0, 20, 30, 10});
    root->addChild(clipped);
    auto filteredInClip = addQuad(*clipped, 0, 20, 8, 8, 0xFF0000);
    filteredInClip->setFilter(std::make_shared<ChannelSwapFilter>());
    addQuad(*clipped, 20, 20, 20, 20, 0x0000FF);  // drawn after the filter, still clipped

    const PixelBuffer picture = frame();
    EXPECT_THAT(pixelAt(picture, 4, 4), NearColor(Rgba{255, 0, 0, 255}, 0)) << "swapped twice";
    EXPECT_THAT(pixelAt(picture, 14, 4), NearColor(Rgba{0, 255, 0, 255}, 0)) << "swapped once";
    EXPECT_THAT(pixelAt(picture, 4, 24), NearColor(Rgba{0, 255, 0, 255}, 0));
    EXPECT_THAT(pixelAt(picture, 25, 25), NearColor(Rgba{0, 0, 255, 255}, 0));
    // Inside the blue quad (20 to 40) but right of the clip, which ends at 30. It turns blue if
    // the clip is lost after the filtered sibling is drawn.
    EXPECT_THAT(pixelAt(picture, 35, 25), NearColor(Rgba{0, 0, 0, 255}, 0)) << "the clip came back";
}

TEST_F(FilterFixture, ThePictureTakesTheObjectsBlendMode) {
    auto quad = addQuad(*root, 0, 0, 16, 16, 0x400000);
    quad->setFilter(std::make_shared<ChannelSwapFilter>());
    quad->setBlendMode(BlendMode::of(BlendMode::Kind::Add));
    // The swap turns 0x400000 into 0x004000, which added to the 0x202020 background gives
    // 0x206020. Drawn normally, the quad would hide the background and leave 0x004000.
    EXPECT_THAT(pixelAt(frame(0x202020), 8, 8), NearColor(Rgba{0x20, 0x60, 0x20, 255}, 1));
}

TEST_F(FilterFixture, AGlowSpreadsBeyondTheObject) {
    auto quad = addQuad(*root, 24, 24, 16, 16, 0xFFFFFF);
    quad->setFilter(GlowFilter::create(0xFF0000, 1, 1, 2));
    const PixelBuffer picture = frame();
    EXPECT_THAT(pixelAt(picture, 32, 32), NearColor(Rgba{255, 255, 255, 255}, 0));
    const Rgba halo = pixelAt(picture, 32, 22);
    EXPECT_GT(halo.r, 60) << "two pixels out: red glow";
    // No green: the white quad itself must not reach this pixel, only the glow's red.
    EXPECT_EQ(halo.g, 0);
    EXPECT_THAT(pixelAt(picture, 32, 5), NearColor(Rgba{0, 0, 0, 255}, 0));
}

TEST_F(FilterFixture, WhatIsAddedIntoAPictureShowsAndGlows) {
    // An added child lands on the picture's transparent pixels: its colour must come with its
    // opacity, or the glow has nothing to spread and the child itself drops out.
    struct Case {
        double resolution;
        int haloRow;  // above the line, within the glow's reach
    };
    // At a quarter of the resolution the glow reaches further, so the second case looks nine rows
    // above the line's top at 28, the first only two.
    for (const auto [resolution, haloRow] : {Case{1, 26}, Case{0.25, 19}}) {
        SCOPED_TRACE(resolution);
        // Each round starts with a new tree and a new filter, so no picture kept from the last
        // resolution can be shown.
        root->removeChildren();
        auto holder = DisplayObjectContainer::create();
        root->addChild(holder);
        auto glow = GlowFilter::create(0x0000FF, 1, 1, 4);
        glow->setResolution(resolution);
        holder->setFilter(glow);
        auto line = addQuad(*holder, 8, 28, 48, 8, 0xFFFFFF);
        line->setBlendMode(BlendMode::of(BlendMode::Kind::Add));

        const PixelBuffer picture = frame();
        const Rgba middle = pixelAt(picture, 32, 29);
        EXPECT_GT(middle.r, 200) << "the added line itself";
        const Rgba halo = pixelAt(picture, 32, haloRow);
        EXPECT_GT(halo.b, 60) << "its glow above it";
        // Little red means that the white line does not cover this row, so the blue found there is
        // the glow's.
        EXPECT_LT(halo.r, 40);
        EXPECT_THAT(pixelAt(picture, 32, 4), NearColor(Rgba{0, 0, 0, 255}, 0));
    }

    RenderTexture target(renderer, 16, 16);
    auto added = Quad::create(16, 16, 0xFFFFFF);
    added->setBlendMode(BlendMode::of(BlendMode::Kind::Add));
    target.draw(*added);
    // The alpha of 255 matters as much as the white: the added quad has to bring its opacity into
    // the texture.
    EXPECT_THAT(pixelAt(target.readPixels(), 8, 8), NearColor(Rgba{255, 255, 255, 255}, 0)) << "kept pictures too";
}

TEST_F(FilterFixture, AFilterThatBreaksItsPictureIsNotDrawn) {
    std::vector<std::string> logged;
    // The sink is shared by all renderers and holds a reference to the local `logged`, so it must
    // be taken off before the test returns. The checks are EXPECTs, which do not leave early, so
    // the reset is reached.
    SdlRenderer::setLogSink([&](std::string_view line) { logged.emplace_back(line); });
    auto quad = addQuad(*root, 0, 0, 16, 16, 0xFFFFFF);
    quad->setFilter(std::make_shared<BrokenFilter>());
    EXPECT_THAT(pixelAt(frame(), 8, 8), NearColor(Rgba{0, 0, 0, 255}, 0));
    // One line for the one frame drawn, and the object is left out rather than drawn unfiltered in
    // white.
    EXPECT_EQ(logged.size(), 1u);
    SdlRenderer::setLogSink(nullptr);
}

TEST_F(FilterFixture, RenderTexturesApplyFiltersToo) {
    RenderTexture target(renderer, 16, 16);
    auto quad = Quad::create(16, 16, 0xFF0000);
    quad->setFilter(std::make_shared<ChannelSwapFilter>());
    target.draw(*quad);
    EXPECT_THAT(pixelAt(target.readPixels(), 8, 8), NearColor(Rgba{0, 255, 0, 255}, 0));
}

}  // namespace
}  // namespace engine
