/*
 * Paints a single-colour halo into a premultiplied RGBA buffer, in place. The constructor and
 * setters bring settings into range first, so apply can use them unchecked. It blurs a copy of the
 * picture's alpha, turns that into a glow opacity for each pixel, then composites glow and object
 * according to the inner and knockout flags. Padding and apply derive their deviation from the
 * same blur and resolution, so the room asked for follows the blur drawn.
 */
#include "engine/display/filters/GlowFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/display/filters/GaussianBlur.h"

namespace engine {

namespace {
// NaN fails the comparison and becomes 0.
double unit(double value) { return value > 0 ? std::min(value, 1.0) : 0; }
std::uint8_t toByte(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value * 255), 0L, 255L)); }
}  // namespace

GlowFilter::GlowFilter(std::uint32_t color, double alpha, double blur, double strength, bool inner)
    : _color(color & 0xFFFFFF),
      _alpha(unit(alpha)),
      _blur(GaussianBlur::nonNegative(blur)),
      _strength(GaussianBlur::nonNegative(strength)),
      _inner(inner) {}

void GlowFilter::setColor(std::uint32_t rgb) { assignSetting(_color, rgb & 0xFFFFFF); }

void GlowFilter::setAlpha(double value) { assignSetting(_alpha, unit(value)); }

void GlowFilter::setBlur(double value) { assignSetting(_blur, GaussianBlur::nonNegative(value)); }

void GlowFilter::setStrength(double value) { assignSetting(_strength, GaussianBlur::nonNegative(value)); }

void GlowFilter::setInner(bool value) { assignSetting(_inner, value); }

void GlowFilter::setKnockout(bool value) { assignSetting(_knockout, value); }

FilterPadding GlowFilter::padding() const {
    if (_inner) return {};
    const double room = GaussianBlur::paddingInUnits(GaussianBlur::sigmaInUnits(_blur, resolution()));
    return {room, room, room, room};
}

void GlowFilter::apply(PixelBuffer& picture, double pixelsPerUnit) const {
    if (picture.isEmpty()) return;
    const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    auto& bytes = picture.rgba;

    // The blur needs its own plane because the loop below still reads each pixel's unblurred
    // alpha.
    std::vector<float> coverage(count);
    for (std::size_t i = 0; i < count; ++i) coverage[i] = static_cast<float>(bytes[i * 4 + 3] / 255.0);
    const double sigma = GaussianBlur::sigmaInUnits(_blur, resolution()) * pixelsPerUnit;
    GaussianBlur::blurPlanes(coverage, picture.width, picture.height, 1, sigma, sigma);

    const double red = ((_color >> 16) & 0xFF) / 255.0;
    const double green = ((_color >> 8) & 0xFF) / 255.0;
    const double blue = (_color & 0xFF) / 255.0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* p = &bytes[i * 4];
        const double sourceAlpha = p[3] / 255.0;
        // Inverting after the blur makes everything beyond the buffer count as uncovered, so an
        // inner glow also forms along edges the object touches, without padding.
        const double covered = _inner ? 1.0 - coverage[i] : coverage[i];
        // Strength acts before the cap and alpha after it: coverage 0.6, strength 2 and alpha 0.5
        // give min(1, 1.2) x 0.5 = 0.5.
        const double glow = std::min(1.0, std::max(0.0, covered) * _strength) * _alpha;
        double r, g, b, a;
        if (_inner) {
            // Over the object and clipped to it (the glow's coverage times the object's alpha).
            const double keep = _knockout ? 0.0 : 1.0 - glow;
            r = red * glow * sourceAlpha + p[0] / 255.0 * keep;
            g = green * glow * sourceAlpha + p[1] / 255.0 * keep;
            b = blue * glow * sourceAlpha + p[2] / 255.0 * keep;
            // Without knockout the glow only tints: glow x alpha plus alpha x (1 - glow) is alpha
            // again.
            a = _knockout ? glow * sourceAlpha : sourceAlpha;
        } else {
            // Under the object: what the object leaves uncovered shows the glow.
            const double under = glow * (1.0 - sourceAlpha);
            const double keep = _knockout ? 0.0 : 1.0;
            r = red * under + p[0] / 255.0 * keep;
            g = green * under + p[1] / 255.0 * keep;
            b = blue * under + p[2] / 255.0 * keep;
            // With source alpha 0.25 and glow 0.5, under is 0.375 and the result 0.625.
            a = under + sourceAlpha * keep;
        }
        const std::uint8_t alphaByte = toByte(a);
        // Premultiplied colour must not exceed alpha, which separate rounding could otherwise
        // allow.
        p[0] = std::min(toByte(r), alphaByte);
        p[1] = std::min(toByte(g), alphaByte);
        p[2] = std::min(toByte(b), alphaByte);
        p[3] = alphaByte;
    }
}

}  // namespace engine
