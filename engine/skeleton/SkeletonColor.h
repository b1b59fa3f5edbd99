#pragma once

namespace engine {

// Colour channels as multipliers. Nothing clamps them on the way: a skeleton tinted above 1
// brightens slots darker than white, and only the final vertex colour is cut to 0..1.
struct SkeletonColor {
    double r = 1;
    double g = 1;
    double b = 1;
    double a = 1;
    friend bool operator==(const SkeletonColor&, const SkeletonColor&) = default;
};

}  // namespace engine
