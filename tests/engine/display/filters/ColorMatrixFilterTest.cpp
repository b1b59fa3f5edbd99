/*
 * Checks colour adjustments through two routes: transformColor on single straight colours, and
 * apply on a buffer of premultiplied pixels. A table of cases runs each adjustment on a fresh
 * filter, so that nothing carries over between rows, and some rows chain two adjustments to pin
 * down their order. The last test covers the revision counter and the identity state.
 */
#include "engine/display/filters/ColorMatrixFilter.h"

#include <functional>

#include <gtest/gtest.h>

using namespace engine;

namespace {
// One row of the table: adjust receives a new filter and may call several adjustments on it, in
// the order they should take effect.
struct AdjustmentCase {
    const char* name;
    std::function<void(ColorMatrixFilter&)> adjust;
    std::uint32_t in, out;  // straight 0xAARRGGBB
};
}  // namespace

TEST(ColorMatrixFilter, AdjustmentsRecolourStraightColours) {
    // Expected values can be worked out by hand. Saturation +1 on 128, 96, 64 has a grey of about
    // 102, and doubling the distance from it gives 154, 90, 26, or 9A5A1A. Half tint towards white
    // on pure red keeps 127.5 and adds half the grey of 76, giving 166, 38, 38. Brightness -0.6
    // subtracts 153, so 255 becomes 102 while 128 stops at 0.
    const AdjustmentCase cases[] = {
        {"a new filter changes nothing", [](ColorMatrixFilter&) {}, 0x80123456, 0x80123456},
        {"saturation -1 gives the grey of equal luminance", [](ColorMatrixFilter& f) { f.adjustSaturation(-1); },
         0xFFFF0000, 0xFF4C4C4C},
        {"saturation +1 pushes colours away from their grey", [](ColorMatrixFilter& f) { f.adjustSaturation(1); },
         0xFF806040, 0xFF9A5A1A},
        {"brightness adds to every colour", [](ColorMatrixFilter& f) { f.adjustBrightness(0.5); }, 0xFF102030,
         0xFF90A0B0},
        {"brightness -0.6 darkens", [](ColorMatrixFilter& f) { f.adjustBrightness(-0.6); }, 0xFFFF8000, 0xFF660000},
        {"contrast -1 flattens to middle grey", [](ColorMatrixFilter& f) { f.adjustContrast(-1); }, 0x40FF0010,
         0x40808080},
        {"contrast +1 doubles the distance from middle grey", [](ColorMatrixFilter& f) { f.adjustContrast(1); },
         0xFF907060, 0xFFA06040},
        {"full tint towards black is black", [](ColorMatrixFilter& f) { f.tint(0x000000, 1); }, 0xFF80C0FF,
         0xFF000000},
        {"half tint towards white keeps half the colour", [](ColorMatrixFilter& f) { f.tint(0xFFFFFF, 0.5); },
         0xFFFF0000, 0xFFA62626},
        {"invert", [](ColorMatrixFilter& f) { f.invert(); }, 0xFF00FF40, 0xFFFF00BF},
        // Order matters: the grey of a half-darkened red, against a darkened grey.
        {"tint then saturation", [](ColorMatrixFilter& f) { f.tint(0, 0.5); f.adjustSaturation(-1); }, 0xFFFF0000,
         0xFF262626},
        {"brightness then contrast", [](ColorMatrixFilter& f) { f.adjustBrightness(-0.6); f.adjustContrast(-0.6); },
         0xFFFFFFFF, 0xFF767676},
        {"contrast then brightness", [](ColorMatrixFilter& f) { f.adjustContrast(-0.6); f.adjustBrightness(-0.6); },
         0xFFFFFFFF, 0xFF1A1A1A},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColorMatrixFilter filter;
        c.adjust(filter);
        // The streamed value shows the actual colour in hex on failure, in the same form as the
        // table.
        EXPECT_EQ(filter.transformColor(c.in), c.out) << std::hex << filter.transformColor(c.in);
    }
}

// Pixels come premultiplied: they are recoloured as the straight colour they stand for.
TEST(ColorMatrixFilter, AppliesToPremultipliedPixels) {
    PixelBuffer picture(3, 1);
    // Bytes run red, green, blue, alpha here, unlike the packed 0xAARRGGBB of the table above.
    const std::uint8_t in[] = {64, 0, 0, 128, /**/ 0, 0, 0, 0, /**/ 255, 255, 255, 255};
    // The 3 x 1 picture holds exactly these 12 bytes; a longer list would write past its end.
    std::copy(std::begin(in), std::end(in), picture.rgba.begin());
    ColorMatrixFilter filter;
    filter.invert();
    filter.apply(picture, 1);
    // Half-transparent red of straight 127.5 inverts to straight 127.5, 255, 255; the
    // transparent pixel stays transparent; white turns black.
    EXPECT_EQ(picture.rgba, (std::vector<std::uint8_t>{64, 128, 128, 128, 0, 0, 0, 0, 0, 0, 0, 255}));
}

TEST(ColorMatrixFilter, RevisionCountsRealChanges) {
    ColorMatrixFilter filter;
    const auto start = filter.revision();
    // Resetting an untouched filter and adding zero brightness both leave the matrix as it was, so
    // the revision must stay.
    filter.reset();
    filter.adjustBrightness(0);
    EXPECT_EQ(filter.revision(), start);
    filter.adjustSaturation(-1);
    // Only growth is required, not a step of exactly one.
    EXPECT_GT(filter.revision(), start);
    EXPECT_FALSE(filter.isIdentity());
    filter.reset();
    EXPECT_TRUE(filter.isIdentity());
}
