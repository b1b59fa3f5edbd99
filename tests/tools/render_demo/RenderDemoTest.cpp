/*
 * Renders the demo picture to a PNG, reads it back, and samples single pixels where the layout
 * constants say a feature must show. The fixture does this afresh for each test, so a test body
 * only looks up points and compares colours. Flat areas are compared with a tolerance of 2 per
 * NearColor, while glows are held to inequalities because their exact strength is not fixed here.
 */
#include "tools/render_demo/RenderDemo.h"

#include <gtest/gtest.h>

#include "engine/render/PngFile.h"
#include "support/PixelTesting.h"
#include "support/TempFolder.h"

namespace engine::demo {
namespace {

using namespace DemoLayout;
using vortalis::test::NearColor;
using vortalis::test::pixelAt;
using vortalis::test::Rgba;

// Splits a 0xRRGGBB number into channels and makes it opaque: 0x008000 becomes 0, 128, 0, 255.
Rgba rgb(unsigned color) { return {int(color >> 16 & 0xFF), int(color >> 8 & 0xFF), int(color & 0xFF), 255}; }

struct PixelCase {
    const char* name;
    Point at;
    Rgba expected;
};

class RenderDemoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = (folder.path() / "demo.png").string();
        std::string error;
        ASSERT_TRUE(renderDemo(path, &error)) << error;
        picture = PngFile::load(path, &error);
        // A fatal failure in SetUp keeps the test body from running, so no pixel is looked up in
        // an empty picture or one of another size.
        ASSERT_EQ(picture.width, WIDTH) << error;
        ASSERT_EQ(picture.height, HEIGHT);
    }
    // Layout points may carry fractions; the casts drop them to pick the pixel.
    Rgba at(Point p) const { return pixelAt(picture, int(p.x), int(p.y)); }

    TempFolder folder;
    PixelBuffer picture;
};

TEST_F(RenderDemoFixture, EveryFeatureShowsWhereItWasPut) {
    const Point text = TEXT_TOP_LEFT;
    // The points are chosen to tell a right picture from a nearly right one. A square with half
    // side 32 turned by 45 degrees reaches about 45 along the axis, so 42 out is red, but the
    // point 30 across and 30 down, inside an upright square, is now empty. In the text, the extra
    // 1 steps off the edge of a dot into its inside.
    const PixelCase cases[] = {
        {"background", {1000, 550}, rgb(BACKGROUND)},
        {"rotated square: centre", ROTATED_GEM, rgb(0xFF0000)},
        {"rotated square: a diagonal tip reaches 45 out", {ROTATED_GEM.x + 42, ROTATED_GEM.y}, rgb(0xFF0000)},
        {"rotated square: an upright corner is empty", {ROTATED_GEM.x + 30, ROTATED_GEM.y + 30}, rgb(BACKGROUND)},
        {"tinted square", TINTED_GEM, rgb(0x008000)},
        {"frame: corner", {FRAME_TOP_LEFT.x + 4, FRAME_TOP_LEFT.y + 4}, rgb(FRAME_GOLD)},
        {"frame: stretched edge keeps its width",
         {FRAME_TOP_LEFT.x + 200, FRAME_TOP_LEFT.y + FRAME_BORDER - 2}, rgb(FRAME_GOLD)},
        {"frame: centre begins after the border", {FRAME_TOP_LEFT.x + 200, FRAME_TOP_LEFT.y + FRAME_BORDER + 2},
         rgb(FRAME_CENTRE)},
        {"frame: far corner", {FRAME_TOP_LEFT.x + FRAME_WIDTH - 3, FRAME_TOP_LEFT.y + FRAME_HEIGHT - 3},
         rgb(FRAME_GOLD)},
        {"text: V's first dot", {text.x + 1, text.y + 1}, rgb(TEXT_COLOR)},
        {"text: between V's top dots", {text.x + 2 * TEXT_DOT + 1, text.y + 1}, rgb(FRAME_CENTRE)},
        {"text: V's point", {text.x + 2 * TEXT_DOT + 1, text.y + 6 * TEXT_DOT + 1}, rgb(TEXT_COLOR)},
        {"text: O's left side", {text.x + TEXT_ADVANCE + 1, text.y + 3 * TEXT_DOT + 1}, rgb(TEXT_COLOR)},
        {"text: O's hollow", {text.x + TEXT_ADVANCE + 2 * TEXT_DOT + 1, text.y + 3 * TEXT_DOT + 1},
         rgb(FRAME_CENTRE)},
        {"render texture: red quarter", {RENDER_TEXTURE_TOP_LEFT.x + 10, RENDER_TEXTURE_TOP_LEFT.y + 10},
         rgb(0xFF0000)},
        {"render texture: white rest", {RENDER_TEXTURE_TOP_LEFT.x + 100, RENDER_TEXTURE_TOP_LEFT.y + 10},
         rgb(0xFFFFFF)},
        {"render texture: ends at its size", {RENDER_TEXTURE_TOP_LEFT.x + 130, RENDER_TEXTURE_TOP_LEFT.y + 10},
         rgb(BACKGROUND)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(at(c.at), NearColor(c.expected, 2));
    }
}

TEST_F(RenderDemoFixture, GlowsAddLight) {
    // The filter's halo, just outside the tinted square's top edge.
    const Rgba halo = at({TINTED_GEM.x, TINTED_GEM.y - 32 - 3});
    EXPECT_GT(halo.r, 0x80);
    EXPECT_GT(halo.r, halo.g);
    EXPECT_THAT(at({TINTED_GEM.x, TINTED_GEM.y - 32 - 40}), NearColor(rgb(BACKGROUND), 2));

    // The additive glow brightens both its underlay and the background, and adds no blue.
    const Rgba underlay = rgb(GLOW_UNDERLAY), background = rgb(BACKGROUND);
    // Eight to the left of the centre the glow lies over the underlay, 20 to the right over the
    // bare background. Adding a colour without blue leaves that channel exactly as it was, so blue
    // is compared for equality while red only has to rise.
    const Rgba overUnderlay = at({ADDITIVE_GLOW.x - 8, ADDITIVE_GLOW.y});
    EXPECT_GT(overUnderlay.r, 200);
    EXPECT_GE(overUnderlay.g, underlay.g);
    EXPECT_EQ(overUnderlay.b, underlay.b);
    const Rgba overBackground = at({ADDITIVE_GLOW.x + 20, ADDITIVE_GLOW.y});
    EXPECT_GT(overBackground.r, background.r + 60);
    EXPECT_EQ(overBackground.b, background.b);
}

}  // namespace
}  // namespace engine::demo
