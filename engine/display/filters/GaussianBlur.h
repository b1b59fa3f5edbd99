#pragma once

#include <vector>

#include "engine/display/PixelBuffer.h"

namespace engine {

// Separable Gaussian blurs for the filters. Deviations are in pixels; a deviation below
// MIN_SIGMA leaves that axis alone. What lies beyond the edges counts as transparent (zero),
// which is why blurring filters ask for padding.
namespace GaussianBlur {

inline constexpr double MIN_SIGMA = 0.05;

// The filters' blur sizes: a blur of 1 is a Gaussian of deviation 1.5 root units at resolution
// 1; a lower resolution widens it by its inverse (the buffer's pixels grow), which is what makes
// low-resolution blurs softer.
inline constexpr double SIGMA_PER_BLUR = 1.5;
double sigmaInUnits(double blur, double resolution);
// Blur sizes and strengths as the filters keep them: negative values and NaN count as 0.
inline double nonNegative(double blur) { return blur > 0 ? blur : 0; }
// The room a blur of that deviation (in root units) spreads into: three deviations and a unit.
double paddingInUnits(double sigmaUnits);

// How far the kernel of a deviation reaches, in whole pixels (0 for no blur).
int radiusFor(double sigma);

// Blurs `channels` interleaved float channels of a width x height picture in place.
void blurPlanes(std::vector<float>& values, int width, int height, int channels, double sigmaX, double sigmaY);

// Blurs a premultiplied picture in place, all four channels alike.
void blur(PixelBuffer& picture, double sigmaX, double sigmaY);

}  // namespace GaussianBlur

}  // namespace engine
