#pragma once

namespace engine {

// A tween's value at an eased progress between its start and its end. Exact at both ends:
// start + (end - start) × 1 can miss the end by an ulp.
inline double tweenInterpolate(double startValue, double endValue, double progress) {
    if (progress == 1) return endValue;
    if (progress == 0) return startValue;
    return startValue + (endValue - startValue) * progress;
}

}  // namespace engine
