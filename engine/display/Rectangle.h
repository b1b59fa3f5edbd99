#pragma once

#include <algorithm>

#include "engine/core/Point.h"

namespace engine {

// An axis-aligned rectangle: x, y is the top-left corner (y grows downwards).
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const Rectangle&, const Rectangle&) = default;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }

    // Left and top edges are inside, right and bottom edges outside, so rectangles that share
    // an edge never both contain a point on it.
    bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool contains(const Point& p) const { return contains(p.x, p.y); }

    Rectangle intersection(const Rectangle& o) const {
        const double l = std::max(x, o.x), t = std::max(y, o.y);
        const double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    bool intersects(const Rectangle& o) const { return !intersection(o).isEmpty(); }

    // The smallest rectangle holding both; an empty rectangle adds nothing.
    Rectangle united(const Rectangle& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        const double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
};

}  // namespace engine
