/*
 * Sums, differences and scalings return new points, equality is exact on both coordinates, and
 * distance is the length of a difference, so (1, 1) to (4, 5) gives 5.
 */
#pragma once

#include <cmath>

namespace engine {

// A 2D point or vector in 64-bit floats.
struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    Point operator*(double s) const { return {x * s, y * s}; }
    double length() const { return std::hypot(x, y); }
    static double distance(const Point& a, const Point& b) { return (a - b).length(); }
};

}  // namespace engine
