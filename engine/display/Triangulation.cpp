#include "engine/display/Triangulation.h"

#include <cmath>

namespace engine::Triangulation {

namespace {
constexpr double EPSILON = 1e-10;

double cross(const Point& a, const Point& b, const Point& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool samePoint(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

// Inside or on the edge of a triangle wound the way `sign` says.
bool inTriangle(const Point& p, const Point& a, const Point& b, const Point& c, double sign) {
    return cross(a, b, p) * sign >= -EPSILON && cross(b, c, p) * sign >= -EPSILON && cross(c, a, p) * sign >= -EPSILON;
}
}  // namespace

void triangulate(const std::vector<Point>& outline, std::uint32_t base, std::vector<std::uint32_t>& indices) {
    std::vector<std::uint32_t> ring;
    ring.reserve(outline.size());
    for (std::uint32_t i = 0; i < outline.size(); ++i) {
        if (!ring.empty() && samePoint(outline[ring.back()], outline[i])) continue;
        ring.push_back(i);
    }
    while (ring.size() > 1 && samePoint(outline[ring.front()], outline[ring.back()])) ring.pop_back();
    if (ring.size() < 3) return;

    double area = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Point& a = outline[ring[i]];
        const Point& b = outline[ring[(i + 1) % ring.size()]];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area) <= EPSILON) return;
    const double sign = area > 0 ? 1 : -1;

    const auto emit = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.push_back(base + a);
        indices.push_back(base + b);
        indices.push_back(base + c);
    };

    std::size_t k = 0;
    std::size_t fruitless = 0;  // corners looked at since the ring last shrank
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        k %= n;
        const std::uint32_t prev = ring[(k + n - 1) % n], current = ring[k], next = ring[(k + 1) % n];
        const Point &a = outline[prev], &b = outline[current], &c = outline[next];
        const double turn = cross(a, b, c) * sign;

        bool cut = false;
        if (std::abs(turn) <= EPSILON) {
            cut = true;  // on a line with its neighbours (or a spike back along it): adds no area
        } else if (turn > 0) {
            bool empty = true;
            for (std::uint32_t other : ring) {
                if (other == prev || other == current || other == next) continue;
                const Point& p = outline[other];
                if (samePoint(p, a) || samePoint(p, b) || samePoint(p, c)) continue;
                if (inTriangle(p, a, b, c, sign)) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                emit(prev, current, next);
                cut = true;
            }
        }
        if (!cut && ++fruitless > n) {
            // No ear left: the outline crosses itself. Cut the corner anyway so the loop ends.
            if (turn > 0) emit(prev, current, next);
            cut = true;
        }
        if (cut) {
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            fruitless = 0;
            // Step back one: the previous corner's ear may have just opened.
            k = k == 0 ? 0 : k - 1;
        } else {
            ++k;
        }
    }
    if (cross(outline[ring[0]], outline[ring[1]], outline[ring[2]]) * sign > EPSILON) emit(ring[0], ring[1], ring[2]);
}

}  // namespace engine::Triangulation
