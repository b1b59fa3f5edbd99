/*
 * Blurs each axis by its own amount through GaussianBlur. padding and apply derive their
 * deviations from the same settings, so the margin follows the blur; padding stays in units, while
 * apply multiplies by `pixelsPerUnit` to work in pixels.
 */
#include "engine/display/filters/BlurFilter.h"

#include <algorithm>

#include "engine/display/filters/GaussianBlur.h"

namespace engine {

BlurFilter::BlurFilter(double blurX, double blurY, double resolution)
    : _blurX(GaussianBlur::nonNegative(blurX)), _blurY(GaussianBlur::nonNegative(blurY)) {
    setResolution(resolution);
}

void BlurFilter::setBlurX(double value) { assignSetting(_blurX, GaussianBlur::nonNegative(value)); }

void BlurFilter::setBlurY(double value) { assignSetting(_blurY, GaussianBlur::nonNegative(value)); }

void BlurFilter::setBlur(double both) {
    setBlurX(both);
    setBlurY(both);
}

FilterPadding BlurFilter::padding() const {
    // With blur 1 at resolution 1 the deviation is 1.5, so the margin is ceil(4.5) + 1 = 6 units
    // on both sides of the axis.
    const double x = GaussianBlur::paddingInUnits(GaussianBlur::sigmaInUnits(_blurX, resolution()));
    const double y = GaussianBlur::paddingInUnits(GaussianBlur::sigmaInUnits(_blurY, resolution()));
    return {x, x, y, y};
}

void BlurFilter::apply(PixelBuffer& picture, double pixelsPerUnit) const {
    GaussianBlur::blur(picture, GaussianBlur::sigmaInUnits(_blurX, resolution()) * pixelsPerUnit,
                       GaussianBlur::sigmaInUnits(_blurY, resolution()) * pixelsPerUnit);
}

}  // namespace engine
