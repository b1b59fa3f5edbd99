/*
 * Recolours pixels through one matrix, however many adjustments were made. Each adjustment builds
 * a matrix of its own and concat multiplies it into `_matrix`; apply and transformColor then run
 * colours through transformStraight. Values are cut only there, not between adjustments, so
 * adjustBrightness(1) followed by adjustBrightness(-1) adds up to offset 0 and loses nothing.
 */
#include "engine/display/filters/ColorMatrixFilter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The matrix that applies `first`, then `second` (5 x 5 with an implied last row 0 0 0 0 1).
ColorMatrixFilter::Values product(const ColorMatrixFilter::Values& second, const ColorMatrixFilter::Values& first) {
    ColorMatrixFilter::Values result{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            // The implied last row adds something only in the offset column, where it brings in
            // the second matrix's own offset. Offsets 255 and then -255 on identity matrices give
            // -255 + 1 * 255 = 0.
            double sum = column == 4 ? second[row * 5 + 4] : 0;
            for (int k = 0; k < 4; ++k) sum += second[row * 5 + k] * first[k * 5 + column];
            result[row * 5 + column] = sum;
        }
    }
    return result;
}

double cut(double value) { return std::clamp(value, 0.0, 255.0); }

}  // namespace

ColorMatrixFilter::ColorMatrixFilter(const Values& matrix) : _matrix(matrix) {}

void ColorMatrixFilter::setMatrix(const Values& matrix) { assignSetting(_matrix, matrix); }

// The order of the arguments matters: `after` must be the second matrix, or it would act on the
// source colours instead of the adjusted ones.
void ColorMatrixFilter::concat(const Values& after) { setMatrix(product(after, _matrix)); }

void ColorMatrixFilter::invert() { concat({-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0}); }

void ColorMatrixFilter::adjustSaturation(double saturation) {
    // The luma weights add up to 1, so each row does too and greys stay as they are. At saturation
    // 1, s is 2 and pure red gets green -0.299 * 255, which is cut to 0.
    const double s = saturation + 1;
    const double r = (1 - s) * LUMA_RED, g = (1 - s) * LUMA_GREEN, b = (1 - s) * LUMA_BLUE;
    concat({r + s, g, b, 0, 0, r, g + s, b, 0, 0, r, g, b + s, 0, 0, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustContrast(double contrast) {
    const double s = contrast + 1;
    // The offset makes 128 the fixed point: 128 * s + 128 * (1 - s) = 128. At contrast 1, 100
    // becomes 72 and 200 becomes 272, cut to 255.
    const double o = 128 * (1 - s);
    concat({s, 0, 0, 0, o, 0, s, 0, 0, o, 0, 0, s, 0, o, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustBrightness(double brightness) {
    const double o = brightness * 255;
    concat({1, 0, 0, 0, o, 0, 1, 0, 0, o, 0, 0, 1, 0, o, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::tint(std::uint32_t rgb, double amount) {
    // Mixes the old colour with the tint scaled by the pixel's luminance. Grey 100 tinted with
    // 0xFF0000 by 0.5 gives red 50 + 50 = 100 and green and blue 50.
    const double keep = 1 - amount;
    const double r = amount * ((rgb >> 16) & 0xFF) / 255.0;
    const double g = amount * ((rgb >> 8) & 0xFF) / 255.0;
    const double b = amount * (rgb & 0xFF) / 255.0;
    concat({keep + r * LUMA_RED, r * LUMA_GREEN, r * LUMA_BLUE, 0, 0,
            g * LUMA_RED, keep + g * LUMA_GREEN, g * LUMA_BLUE, 0, 0,
            b * LUMA_RED, b * LUMA_GREEN, keep + b * LUMA_BLUE, 0, 0,
            0, 0, 0, 1, 0});
}

void ColorMatrixFilter::transformStraight(const double (&in)[4], double (&out)[4]) const {
    for (int row = 0; row < 4; ++row) {
        const double* m = &_matrix[static_cast<std::size_t>(row) * 5];
        out[row] = cut(m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4]);
    }
}

std::uint32_t ColorMatrixFilter::transformColor(std::uint32_t argb) const {
    const double in[4] = {double((argb >> 16) & 0xFF), double((argb >> 8) & 0xFF), double(argb & 0xFF),
                          double(argb >> 24)};
    double out[4];
    transformStraight(in, out);
    // transformStraight has cut the values to 0 to 255, so each rounded result fits its byte and
    // the shifts below cannot overlap.
    const auto byte = [&](int i) { return static_cast<std::uint32_t>(std::lround(out[i])); };
    return byte(3) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2);
}

void ColorMatrixFilter::apply(PixelBuffer& picture, double) const {
    if (isIdentity()) return;
    auto& bytes = picture.rgba;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        std::uint8_t* p = &bytes[i];
        // Back to straight colours: a transparent pixel has none, and counts as black.
        const double alpha = p[3];
        // Avoids a division by zero. A transparent pixel can still become visible if the matrix
        // has an alpha offset.
        const double unpremultiply = alpha > 0 ? 255.0 / alpha : 0;
        const double in[4] = {p[0] * unpremultiply, p[1] * unpremultiply, p[2] * unpremultiply, alpha};
        double out[4];
        transformStraight(in, out);
        // Uses the new alpha, since the matrix may have changed it. Colour 64 at alpha 128 is
        // 127.5 straight; with alpha unchanged it returns to 64.
        const double premultiply = out[3] / 255.0;
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::lround(out[c] * premultiply));
        p[3] = static_cast<std::uint8_t>(std::lround(out[3]));
    }
}

}  // namespace engine
