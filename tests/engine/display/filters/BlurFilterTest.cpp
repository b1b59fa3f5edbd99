/*
 * Blurs a single opaque white pixel and checks the result by measuring how far its alpha has
 * spread. The anonymous helpers build that picture and reduce it to one number, a standard
 * deviation, which the first test compares with 1.5 x blur x pixels per unit / resolution. The
 * other tests cover the blurred row itself, the padding the filter reports and its revision
 * counter.
 */
#include "engine/display/filters/BlurFilter.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace engine;

namespace {
// One opaque white pixel in the middle of a transparent picture.
PixelBuffer dot(int size) {
    PixelBuffer picture(size, size);
    std::fill_n(picture.pixel(size / 2, size / 2), 4, 255);
    return picture;
}

double alphaAt(const PixelBuffer& p, int x, int y) { return p.pixel(x, y)[3]; }

// The spread of the alpha along one axis, as a deviation in pixels.
double deviationAlongX(const PixelBuffer& p) {
    double sum = 0, moment = 0;
    // Moments are taken about the place where dot() puts its pixel, not about a computed mean, so
    // a blur that shifted the picture would also raise the result.
    const int centre = p.width / 2;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            sum += alphaAt(p, x, y);
            moment += alphaAt(p, x, y) * (x - centre) * (x - centre);
        }
    }
    return std::sqrt(moment / sum);
}
}  // namespace

TEST(BlurFilter, SpreadsAPixelByTheDeviationItsUnitsGive) {
    struct SpreadCase {
        const char* name;
        double blur, resolution, pixelsPerUnit, deviation;
    };
    const SpreadCase cases[] = {
        {"blur 1 at full resolution", 1, 1, 1, 1.5},
        {"blur 2", 2, 1, 1, 3},
        {"twice the pixels per unit", 1, 1, 2, 3},
        {"half resolution widens it in units", 1, 0.5, 0.5, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 41 pixels leave 20 on each side of the dot, more than three times the largest
        // deviation tested, 3, so the edges cut off next to nothing.
        PixelBuffer picture = dot(41);
        BlurFilter(c.blur, 0, c.resolution).apply(picture, c.pixelsPerUnit);
        EXPECT_NEAR(deviationAlongX(picture), c.deviation, 0.05 * c.deviation);
    }
}

TEST(BlurFilter, KeepsCoverageSymmetryAndPremultipliedColours) {
    PixelBuffer picture = dot(21);
    BlurFilter(1, 0).apply(picture, 1);
    double total = 0;
    for (int x = 0; x < 21; ++x) {
        total += alphaAt(picture, x, 10);
        EXPECT_EQ(alphaAt(picture, x, 10), alphaAt(picture, 20 - x, 10));
        EXPECT_EQ(alphaAt(picture, x, 9), 0);  // blurred across only
        // In premultiplied pixels no colour may exceed its alpha.
        for (int c = 0; c < 3; ++c) EXPECT_LE(picture.pixel(x, 10)[c], picture.pixel(x, 10)[3]);
    }
    // Each of the 21 pixels is rounded to a whole byte, so the sum may miss 255 slightly.
    EXPECT_NEAR(total, 255, 4);
    EXPECT_LT(alphaAt(picture, 10, 10), 255);
    EXPECT_GT(alphaAt(picture, 12, 10), 0);
}

TEST(BlurFilter, PaddingCoversThreeDeviations) {
    EXPECT_EQ(BlurFilter(1, 0).padding(), (FilterPadding{6, 6, 0, 0}));  // ceil(4.5) + 1
    // Halving the resolution doubles the deviation to 3 units: ceil(9) + 1 = 10, on both axes as
    // both blurs are 1.
    EXPECT_EQ(BlurFilter(1, 1, 0.5).padding(), (FilterPadding{10, 10, 10, 10}));
    EXPECT_EQ(BlurFilter(-3, 0).padding(), FilterPadding{});
}

TEST(BlurFilter, SettingsMoveTheRevisionAndResolutionStaysPositive) {
    BlurFilter filter;
    const auto start = filter.revision();
    // A new filter already has this blur, so setting it again must not count as a change.
    filter.setBlur(1);
    EXPECT_EQ(filter.revision(), start);
    filter.setBlurY(2);
    // The deviation is divided by the resolution, so zero is raised to 0.01; it still counts as
    // one change.
    filter.setResolution(0);
    EXPECT_EQ(filter.revision(), start + 2);
    EXPECT_DOUBLE_EQ(filter.resolution(), 0.01);
}
