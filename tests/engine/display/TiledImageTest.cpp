/*
 * Checks that an image fills its box with copies of a texture, cutting the last copy in a row or
 * column instead of squeezing it. Sizes are set after creation and the resulting patches compared
 * with expected boxes and texture parts.
 */
#include "engine/display/TiledImage.h"

#include <memory>

#include <gtest/gtest.h>

#include "support/MeshTesting.h"

using namespace engine;
using vortalis::test::expectPatchesNear;
using vortalis::test::quadPatchesOf;
using vortalis::test::QuadPatch;

namespace {
struct TiledCase {
    const char* name;
    double textureScale, width, height;
    std::vector<QuadPatch> expected;
};
}  // namespace

// A 10 x 10 texture.
TEST(TiledImage, RepeatsTheTextureOverTheBoxAndCutsTheLastCopies) {
    // A cut copy shows the same share of the texture as of its box: at width 25 the third copy has
    // 5 of 10 units, so u spans 0.5. At half size a copy measures 5, and the last 2 of 12 units
    // span 2 / 5 = 0.4.
    const TiledCase cases[] = {
        {"one row, the last copy half", 1, 25, 10,
         {{{0, 0, 10, 10}, {0, 0, 1, 1}}, {{10, 0, 10, 10}, {0, 0, 1, 1}}, {{20, 0, 5, 10}, {0, 0, 0.5, 1}}}},
        {"both axes cut", 1, 15, 12,
         {{{0, 0, 10, 10}, {0, 0, 1, 1}},
          {{10, 0, 5, 10}, {0, 0, 0.5, 1}},
          {{0, 10, 10, 2}, {0, 0, 1, 0.2}},
          {{10, 10, 5, 2}, {0, 0, 0.5, 0.2}}}},
        {"half-size copies", 0.5, 12, 5,
         {{{0, 0, 5, 5}, {0, 0, 1, 1}}, {{5, 0, 5, 5}, {0, 0, 1, 1}}, {{10, 0, 2, 5}, {0, 0, 0.4, 1}}}},
        {"a box that is a whole number of copies leaves no sliver", 1, 30, 10,
         {{{0, 0, 10, 10}, {0, 0, 1, 1}}, {{10, 0, 10, 10}, {0, 0, 1, 1}}, {{20, 0, 10, 10}, {0, 0, 1, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = TiledImage::create(Texture::fromColor(10, 10, 0xFFFFFFFF), c.textureScale);
        // Before a size is set, the box is one scaled copy.
        EXPECT_EQ(image->width(), 10 * c.textureScale);
        image->setSize(c.width, c.height);
        expectPatchesNear(quadPatchesOf(*image), c.expected);
    }
}

// Copies must repeat the region itself, as wrapping the whole root would bring in its neighbours.
// The cut copy takes half of the region's 0.1 span.
TEST(TiledImage, TilesASubTextureWithinItsRegion) {
    auto atlas = Texture::fromColor(100, 100, 0xFFFFFFFF);
    auto image = TiledImage::create(Texture::fromTexture(atlas, {20, 40, 10, 10}));
    image->setSize(15, 10);
    expectPatchesNear(quadPatchesOf(*image), {{{0, 0, 10, 10}, {0.2, 0.4, 0.1, 0.1}}, {{10, 0, 5, 10}, {0.2, 0.4, 0.05, 0.1}}});
}
