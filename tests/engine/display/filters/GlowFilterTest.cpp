/*
 * Runs the glow over an opaque red square and samples single pixels inside it, just outside it and
 * far away. Distinct glow colours make it possible to tell from the channels which part of a pixel
 * came from the object and which from the glow. The tests go through outer, inner and knockout
 * glows, then the padding that each placement asks for.
 */
#include "engine/display/filters/GlowFilter.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// An opaque red 5 x 5 square in the middle of a transparent 15 x 15 picture.
PixelBuffer redSquare() {
    PixelBuffer picture(15, 15);
    for (int y = 5; y < 10; ++y) {
        for (int x = 5; x < 10; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            // Green and blue stay 0, so any of either found later comes from the glow.
            p[0] = 255;
            p[3] = 255;
        }
    }
    return picture;
}

// Copies the four bytes of a pixel, so that one comparison covers all channels and a failure
// prints them together.
std::vector<std::uint8_t> at(const PixelBuffer& p, int x, int y) { return {p.pixel(x, y), p.pixel(x, y) + 4}; }
}  // namespace

TEST(GlowFilter, OuterGlowLiesUnderTheObjectAndFadesOutwards) {
    PixelBuffer picture = redSquare();
    // The arguments are colour, alpha, blur and strength, with an optional inner flag after them.
    GlowFilter(0x00FF00, 1, 1, 1).apply(picture, 1);
    EXPECT_EQ(at(picture, 7, 7), (std::vector<std::uint8_t>{255, 0, 0, 255}));  // inside: the object
    EXPECT_EQ(at(picture, 5, 5), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    // The square starts at 5, so these lie one and three pixels outside it. The corner is five
    // away on both axes, beyond three deviations of 1.5, and must stay empty.
    const auto near = at(picture, 4, 7), further = at(picture, 2, 7), corner = at(picture, 0, 0);
    EXPECT_GT(near[3], further[3]);
    EXPECT_GT(further[3], 0);
    EXPECT_EQ(corner[3], 0);
    EXPECT_EQ(near[0], 0);
    EXPECT_EQ(near[1], near[3]);  // premultiplied pure green
    EXPECT_EQ(near[2], 0);
}

TEST(GlowFilter, StrengthAndAlphaShapeTheHalo) {
    PixelBuffer strong = redSquare();
    // Strength 100 drives the blurred coverage to full before alpha 0.5 halves it: 255 x 0.5
    // rounds to 128, in every channel as white is premultiplied.
    GlowFilter(0xFFFFFF, 0.5, 1, 100).apply(strong, 1);
    EXPECT_EQ(at(strong, 4, 7), (std::vector<std::uint8_t>{128, 128, 128, 128}));  // saturated, at half alpha
}

TEST(GlowFilter, InnerGlowStaysInsideAlongTheEdges) {
    PixelBuffer picture = redSquare();
    GlowFilter(0x0000FF, 1, 1, 1, true).apply(picture, 1);
    EXPECT_EQ(at(picture, 4, 7), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    const auto edge = at(picture, 5, 7), centre = at(picture, 7, 7);
    EXPECT_EQ(edge[3], 255);
    EXPECT_GT(edge[2], centre[2]);  // bluer at the edge than in the middle
    EXPECT_LT(edge[0], 255);
    // Mixing two opaque colours shares 255 between them, so what the glow adds in blue the object
    // loses in red.
    EXPECT_EQ(edge[0] + edge[2], 255);  // the edge is red and blue mixed, opaque
}

TEST(GlowFilter, KnockoutLeavesOnlyTheHalo) {
    PixelBuffer outer = redSquare();
    GlowFilter knockout(0x00FF00);
    knockout.setKnockout(true);
    knockout.apply(outer, 1);
    // The object's own pixels are cleared, alpha included, while the halo around them remains.
    EXPECT_EQ(at(outer, 7, 7), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_GT(at(outer, 4, 7)[1], 0);
}

TEST(GlowFilter, OnlyTheOuterGlowNeedsPadding) {
    GlowFilter glow(0x61A0FF, 1, 1.25, 5.75);
    glow.setResolution(0.08);
    // Deviation 1.25 x 1.5 / 0.08 = 23.4 units: ceil(70.3) + 1.
    EXPECT_EQ(glow.padding(), (FilterPadding{72, 72, 72, 72}));
    glow.setInner(true);
    // An inner glow paints nothing outside the object, so the picture need not grow, however wide
    // the blur.
    EXPECT_EQ(glow.padding(), FilterPadding{});
}
