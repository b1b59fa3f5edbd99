#include "utils/QuadraticBezier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vortalis {

namespace {

// The speed |B'(u)| of a quadratic Bezier is sqrt(a u^2 + b u + c) with
// a = 4|P0 - 2P1 + P2|^2, b = 8 (P1 - P0).(P0 - 2P1 + P2), c = 4|P1 - P0|^2.
struct SpeedPolynomial {
    double a;
    double b;
    double c;

    double speed(double u) const { return std::sqrt(std::max(0.0, (a * u + b) * u + c)); }
};

SpeedPolynomial speedOf(const engine::Point& p0, const engine::Point& p1, const engine::Point& p2) {
    const engine::Point first = p1 - p0;
    const engine::Point bend = p0 - p1 * 2.0 + p2;
    return {4.0 * (bend.x * bend.x + bend.y * bend.y), 8.0 * (first.x * bend.x + first.y * bend.y),
            4.0 * (first.x * first.x + first.y * first.y)};
}

// Gauss-Legendre with 16 nodes on [0, t]; used only where the speed is all but constant (an
// almost straight, evenly spaced segment), where it is exact to rounding and the closed form
// would lose its digits to cancellation.
double integrateSpeed(const SpeedPolynomial& s, double t) {
    static constexpr std::array<double, 8> nodes = {
        0.09501250983763744, 0.2816035507792589, 0.45801677765722737, 0.6178762444026438,
        0.755404408355003,   0.8656312023878318, 0.9445750230732326,  0.9894009349916499};
    static constexpr std::array<double, 8> weights = {
        0.18945061045506847, 0.1826034150449236, 0.16915651939500256,  0.14959598881657682,
        0.12462897125553395, 0.0951585116824929, 0.062253523938647776, 0.027152459411754058};
    const double half = t / 2.0;
    double sum = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        sum += weights[i] * (s.speed(half * (1.0 - nodes[i])) + s.speed(half * (1.0 + nodes[i])));
    }
    return sum * half;
}

// Antiderivative of sqrt(a u^2 + b u + c) for a > 0. The asinh form keeps its accuracy where
// the logarithm form cancels; the constant it differs by drops out of any definite integral.
double antiderivative(const SpeedPolynomial& s, double u, double discriminant) {
    const double linear = 2.0 * s.a * u + s.b;
    double value = linear * s.speed(u) / (4.0 * s.a);
    if (discriminant > 0) {
        value += discriminant / (8.0 * s.a * std::sqrt(s.a)) * std::asinh(linear / std::sqrt(discriminant));
    }
    return value;
}

}  // namespace

double QuadraticBezier::lengthTo(double t) const {
    const SpeedPolynomial s = speedOf(*start, *control, *end);
    if (s.a == 0 && s.c == 0) return 0;  // all three points coincide
    if (s.a <= 1e-6 * s.c) return integrateSpeed(s, t);
    // A discriminant of (relatively) zero means the control lies on the line through the end
    // points: the speed is then sqrt(a)|u - u0| and its integral has no logarithmic term.
    double discriminant = 4.0 * s.a * s.c - s.b * s.b;
    if (discriminant <= 1e-12 * (4.0 * s.a * s.c + s.b * s.b)) discriminant = 0;
    return antiderivative(s, t, discriminant) - antiderivative(s, 0.0, discriminant);
}

double QuadraticBezier::parameterAtLength(double length) const {
    if (length <= 0) return 0;
    const double total = this->length();
    if (!(length < total)) return 1;
    const SpeedPolynomial s = speedOf(*start, *control, *end);
    // Newton's method on the arc length, kept inside a shrinking bracket and falling back to
    // bisection where the speed vanishes (a cusp of a folded-back segment).
    double low = 0;
    double high = 1;
    double t = length / total;
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double error = lengthTo(t) - length;
        if (error == 0) return t;
        if (error > 0) {
            high = t;
        } else {
            low = t;
        }
        const double speed = s.speed(t);
        double candidate = speed > 0 ? t - error / speed : low - 1;
        if (!(candidate > low && candidate < high)) candidate = (low + high) / 2.0;
        if (candidate == t || high - low <= 4 * std::numeric_limits<double>::epsilon()) return candidate;
        t = candidate;
    }
    return t;
}

engine::Point QuadraticBezier::pointAt(double t) const {
    const double u = 1.0 - t;
    return {u * u * start->x + 2.0 * t * u * control->x + t * t * end->x,
            u * u * start->y + 2.0 * t * u * control->y + t * t * end->y};
}

}  // namespace vortalis
