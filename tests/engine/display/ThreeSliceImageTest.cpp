/*
 * Checks how an image cut into two ends and a middle is laid out at different sizes. Each case
 * builds an image, sets its size and compares the resulting rectangles and their texture parts
 * with a worked-out list.
 */
#include "engine/display/ThreeSliceImage.h"

#include <memory>

#include <gtest/gtest.h>

#include "support/MeshTesting.h"

using namespace engine;
using vortalis::test::expectPatchesNear;
using vortalis::test::quadPatchesOf;
using vortalis::test::QuadPatch;

namespace {
// Each piece takes 10 of the texture's 30 units.
constexpr double T = 1.0 / 3;

// A patch pairs a box (x, y, width, height) with its part of the texture in the same form.
struct ThreeSliceCase {
    const char* name;
    ThreeSliceImage::Direction direction;
    double width, height;
    std::vector<QuadPatch> expected;
};
}  // namespace

// Regions 10 and 10 of a 30-unit texture (30 x 10 across, 10 x 30 upright).
TEST(ThreeSliceImage, LaysOutThreePiecesAlongItsDirection) {
    using D = ThreeSliceImage::Direction;
    // The ends scale with the cross size: at height 20 the factor is 20 / 10 = 2, so they are 20
    // wide and the middle gets 60 - 40 = 20. At 20 x 20 the ends would need 40, so each shrinks to
    // 10 but still shows its whole region.
    const ThreeSliceCase cases[] = {
        {"horizontal: ends scale with the height", D::Horizontal, 60, 20,
         {{{0, 0, 20, 20}, {0, 0, T, 1}}, {{20, 0, 20, 20}, {T, 0, T, 1}}, {{40, 0, 20, 20}, {2 * T, 0, T, 1}}}},
        {"horizontal, longer: only the middle grows", D::Horizontal, 100, 10,
         {{{0, 0, 10, 10}, {0, 0, T, 1}}, {{10, 0, 80, 10}, {T, 0, T, 1}}, {{90, 0, 10, 10}, {2 * T, 0, T, 1}}}},
        {"horizontal, too short: the ends shrink, no middle", D::Horizontal, 20, 20,
         {{{0, 0, 10, 20}, {0, 0, T, 1}}, {{10, 0, 10, 20}, {2 * T, 0, T, 1}}}},
        {"vertical", D::Vertical, 20, 100,
         {{{0, 0, 20, 20}, {0, 0, 1, T}}, {{0, 20, 20, 60}, {0, T, 1, T}}, {{0, 80, 20, 20}, {0, 2 * T, 1, T}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool horizontal = c.direction == D::Horizontal;
        auto image = ThreeSliceImage::create(Texture::fromColor(horizontal ? 30 : 10, horizontal ? 10 : 30, 0xFFFFFFFF),
                                             10, 10, c.direction);
        image->setSize(c.width, c.height);
        expectPatchesNear(quadPatchesOf(*image), c.expected);
    }
}

TEST(ThreeSliceImage, RegionsAreKeptWithinTheTexture) {
    // No size is set, so the image keeps the texture's 30 x 10.
    auto image = ThreeSliceImage::create(Texture::fromColor(30, 10, 0xFFFFFFFF), 25, 10);
    // First region 25, middle cut to the 5 left, nothing after it.
    expectPatchesNear(quadPatchesOf(*image), {{{0, 0, 25, 10}, {0, 0, 25.0 / 30, 1}}, {{25, 0, 5, 10}, {25.0 / 30, 0, 5.0 / 30, 1}}});
}
