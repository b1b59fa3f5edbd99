/*
 * Blurs in two one-dimensional passes, first along the rows and then along the columns, so the
 * work per pixel grows with the sum of the two kernel widths, not their product. blur copies the
 * bytes into floats, blurPlanes runs the passes, and rounding happens once at the end. radiusFor
 * decides both the kernel's size and whether an axis is blurred at all.
 */
#include "engine/display/filters/GaussianBlur.h"

#include <algorithm>
#include <cmath>

namespace engine::GaussianBlur {

namespace {

// `sigma` must be above 0, or the exponent divides by zero; blurPlanes ensures this by checking
// the radius first. A radius of 6 gives 13 weights, with the centre at index 6.
std::vector<float> kernelFor(double sigma) {
    const int radius = radiusFor(sigma);
    std::vector<float> weights(static_cast<std::size_t>(radius) * 2 + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double w = std::exp(-(i * i) / (2 * sigma * sigma));
        weights[static_cast<std::size_t>(i + radius)] = static_cast<float>(w);
        sum += w;
    }
    // Scaled to add up to 1, so an even area away from the edges keeps its value.
    for (float& w : weights) w = static_cast<float>(w / sum);
    return weights;
}

// One pass along rows (stride 1 pixel) or columns (stride one row): `count` lines of `length`
// pixels each, `step` apart in pixels between neighbours and `lineStep` between lines.
void pass(const std::vector<float>& in, std::vector<float>& out, int length, int count, int step, int lineStep,
          int channels, const std::vector<float>& kernel) {
    const int radius = static_cast<int>(kernel.size() / 2);
    for (int line = 0; line < count; ++line) {
        const std::size_t lineBase = static_cast<std::size_t>(line) * static_cast<std::size_t>(lineStep);
        for (int i = 0; i < length; ++i) {
            // Pixels beyond the ends count as zero and the remaining weights are not scaled up, so
            // the picture fades out at its border. On an even line the first pixel keeps only the
            // centre weight and one half of the kernel.
            const int from = std::max(0, i - radius), to = std::min(length - 1, i + radius);
            // Four slots are enough because blurPlanes turns away more than four channels.
            float sum[4] = {0, 0, 0, 0};
            for (int j = from; j <= to; ++j) {
                const float w = kernel[static_cast<std::size_t>(j - i + radius)];
                const std::size_t at = (lineBase + static_cast<std::size_t>(j) * static_cast<std::size_t>(step)) *
                                       static_cast<std::size_t>(channels);
                for (int c = 0; c < channels; ++c) sum[c] += w * in[at + static_cast<std::size_t>(c)];
            }
            const std::size_t at = (lineBase + static_cast<std::size_t>(i) * static_cast<std::size_t>(step)) *
                                   static_cast<std::size_t>(channels);
            for (int c = 0; c < channels; ++c) out[at + static_cast<std::size_t>(c)] = sum[c];
        }
    }
}

}  // namespace

double sigmaInUnits(double blur, double resolution) {
    // Written as negated comparisons so that NaN also ends up here; a plain `blur <= 0` would let
    // it through.
    if (!(blur > 0) || !(resolution > 0)) return 0;
    return blur * SIGMA_PER_BLUR / resolution;
}

double paddingInUnits(double sigmaUnits) {
    if (!(sigmaUnits > 0)) return 0;
    // Reaches three deviations, as the kernel does, plus one unit to spare.
    return std::ceil(3 * sigmaUnits) + 1;
}

int radiusFor(double sigma) {
    // A deviation under MIN_SIGMA, or NaN, gives radius 0, which the callers read as no blur on
    // that axis.
    if (!(sigma >= MIN_SIGMA)) return 0;
    return static_cast<int>(std::ceil(3 * sigma));
}

void blurPlanes(std::vector<float>& values, int width, int height, int channels, double sigmaX, double sigmaY) {
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4) return;
    // A pass cannot write into its own input, because later pixels still read the unblurred
    // neighbours.
    std::vector<float> scratch(values.size());
    if (radiusFor(sigmaX) > 0) {
        pass(values, scratch, width, height, 1, width, channels, kernelFor(sigmaX));
        values.swap(scratch);
    }
    if (radiusFor(sigmaY) > 0) {
        // Here a line is a column: `width` lines of `height` pixels, with neighbours one row
        // apart. The pass overwrites every pixel, so what the swap left in `scratch` does no harm.
        pass(values, scratch, height, width, width, 1, channels, kernelFor(sigmaY));
        values.swap(scratch);
    }
}

void blur(PixelBuffer& picture, double sigmaX, double sigmaY) {
    if (picture.isEmpty() || (radiusFor(sigmaX) == 0 && radiusFor(sigmaY) == 0)) return;
    std::vector<float> values(picture.rgba.begin(), picture.rgba.end());
    blurPlanes(values, picture.width, picture.height, 4, sigmaX, sigmaY);
    auto& bytes = picture.rgba;
    for (std::size_t i = 0; i < values.size(); i += 4) {
        // Alpha is settled first because its rounded value is the upper limit for the three
        // colours.
        const long alpha = std::clamp(std::lround(values[i + 3]), 0L, 255L);
        bytes[i + 3] = static_cast<std::uint8_t>(alpha);
        // Rounding may lift a colour a step above its alpha, which a premultiplied pixel cannot hold.
        for (std::size_t c = 0; c < 3; ++c)
            bytes[i + c] = static_cast<std::uint8_t>(std::clamp(std::lround(values[i + c]), 0L, alpha));
    }
}

}  // namespace engine::GaussianBlur
