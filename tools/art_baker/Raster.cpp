/*
 * Turns vector shapes into antialiased pixel coverage and holds the canvas whose colours are
 * converted to bytes. OutlineBuilder maps points through its affine transform and flattens curves
 * into contours, which strokeOutline can thicken and CoverageMask::fill turns into one coverage
 * value per pixel. Blur then softens the mask inside the bounds that fill stored, so it has to run
 * after fill. Curves are flattened after mapping, which keeps the tolerance in output pixels
 * whatever the scale.
 */
#include "tools/art_baker/Raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::artbaker {

namespace {
constexpr double TOLERANCE = 0.1;  // pixels a flattened chord may stray from its curve

double length(Vec v) { return std::hypot(v.x, v.y); }
}  // namespace

// The product applies first and then this transform, so the order matters: first's offset is
// turned and scaled by this one before e and f are added.
Affine Affine::after(const Affine& first) const {
    return {a * first.a + c * first.b,     b * first.a + d * first.b,     a * first.c + c * first.d,
            b * first.c + d * first.d,     a * first.e + c * first.f + e, b * first.e + d * first.f + f};
}

// Square root of the area factor, so a scale of 2 by 8 gives 4. The absolute value keeps mirrored
// transforms usable.
double Affine::meanScale() const { return std::sqrt(std::abs(a * d - b * c)); }

Affine Affine::rotate(double degrees) {
    const double r = degrees * std::numbers::pi / 180;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

void OutlineBuilder::moveTo(Vec p) {
    finish(false);
    _current.push_back(_map.apply(p));
    // Kept unmapped, because the next segment maps it again as its own start.
    _last = p;
}

void OutlineBuilder::lineTo(Vec p) {
    // After a close or finish the list is empty, so the new contour starts from the last point
    // given.
    if (_current.empty()) _current.push_back(_map.apply(_last));
    _current.push_back(_map.apply(p));
    _last = p;
}

void OutlineBuilder::quadTo(Vec control, Vec end) {
    const Vec p0 = _map.apply(_last), p1 = _map.apply(control), p2 = _map.apply(end);
    // This is the farthest the curve gets from a single chord. Cutting it into n equal steps
    // divides that by n squared, hence the square root below. From (0,0) over (5,8) to (10,0) the
    // deviation is 4, which gives 7 steps and leaves about 0.08 pixels.
    const double deviation = length({p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y}) / 4;
    const int steps = std::clamp(static_cast<int>(std::ceil(std::sqrt(deviation / TOLERANCE))), 1, 256);
    if (_current.empty()) _current.push_back(p0);
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        _current.push_back({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
    _last = end;
}

void OutlineBuilder::cubicTo(Vec control1, Vec control2, Vec end) {
    const Vec p0 = _map.apply(_last), p1 = _map.apply(control1), p2 = _map.apply(control2), p3 = _map.apply(end);
    const double d1 = length({p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y});
    const double d2 = length({p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y});
    // An upper bound rather than the exact distance: the larger second difference of the control
    // points limits the bend of the whole cubic.
    const double deviation = 0.75 * std::max(d1, d2);
    const int steps = std::clamp(static_cast<int>(std::ceil(std::sqrt(deviation / TOLERANCE))), 1, 512);
    if (_current.empty()) _current.push_back(p0);
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        _current.push_back({w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y});
    }
    _last = end;
}

void OutlineBuilder::close() { finish(true); }

// Ends the contour being built, dropping it if it has fewer than two points. The closed flag is
// pushed together with the contour so both lists share an index, which strokeOutline relies on
// when it picks the ends to join.
void OutlineBuilder::finish(bool closed) {
    if (_current.size() >= 2) {
        _outline.push_back(std::move(_current));
        _closed.push_back(closed);
    }
    _current.clear();
}

void OutlineBuilder::ellipse(Vec centre, double rx, double ry) {
    finish(false);
    const double radius = std::max(std::abs(rx), std::abs(ry)) * _map.meanScale();
    // The chord count that keeps the sagitta under the tolerance.
    const double step = radius > TOLERANCE ? std::acos(1 - TOLERANCE / radius) * 2 : std::numbers::pi / 4;
    const int steps = std::clamp(static_cast<int>(std::ceil(2 * std::numbers::pi / step)), 12, 2048);
    // Corners pushed out just enough that the polygon's area is the ellipse's, so a flattened
    // circle covers neither more nor less than the true one.
    const double wedge = 2 * std::numbers::pi / steps;
    // An n-gon's area falls short of its ellipse's by sin(wedge) / wedge, so each radius grows by
    // the root of the inverse. With 12 corners that is about 1.023. The minimum of 12 steps also
    // keeps the sine well above zero.
    const double grow = std::sqrt(wedge / std::sin(wedge));
    for (int i = 0; i < steps; ++i) {
        const double angle = wedge * i;
        _current.push_back(_map.apply({centre.x + grow * rx * std::cos(angle), centre.y + grow * ry * std::sin(angle)}));
    }
    close();
}

void OutlineBuilder::roundedRect(double x, double y, double w, double h, double radius) {
    // At half the shorter side the corners meet and the straight pieces between them shrink to
    // nothing.
    radius = std::clamp(radius, 0.0, std::min(w, h) / 2);
    if (radius <= 0) {
        polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
        return;
    }
    // A quarter circle as a cubic: the usual 0.5523 handle length.
    const double k = radius * 0.5522847498;
    moveTo({x + radius, y});
    lineTo({x + w - radius, y});
    cubicTo({x + w - radius + k, y}, {x + w, y + radius - k}, {x + w, y + radius});
    lineTo({x + w, y + h - radius});
    cubicTo({x + w, y + h - radius + k}, {x + w - radius + k, y + h}, {x + w - radius, y + h});
    lineTo({x + radius, y + h});
    cubicTo({x + radius - k, y + h}, {x, y + h - radius + k}, {x, y + h - radius});
    lineTo({x, y + radius});
    cubicTo({x, y + radius - k}, {x + radius - k, y}, {x + radius, y});
    close();
}

void OutlineBuilder::polygon(const std::vector<Vec>& points) {
    finish(false);
    for (const Vec& p : points) _current.push_back(_map.apply(p));
    close();
}

Outline OutlineBuilder::take() {
    // A path left open is still pending here and would otherwise be missing from the result.
    finish(false);
    return std::move(_outline);
}

CoverageMask::CoverageMask(int width, int height)
    : _width(width), _height(height), _coverage(static_cast<std::size_t>(width) * height, 0.0f) {}

// Edges first leave signed area changes in a buffer, then a running sum along each row turns them
// into coverage. Pixels outside the rows and columns visited keep the value they had.
void CoverageMask::fill(const Outline& outline) {
    // The limits start inside out, so an empty outline fails the test below and gets empty bounds.
    double minX = _width, minY = _height, maxX = 0, maxY = 0;
    for (const Contour& contour : outline)
        for (const Vec& p : contour) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    // Clamped before the conversion: a far-away point must not overflow an int.
    const auto toPixel = [](double v, int limit) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit))); };
    const int y0 = toPixel(std::floor(minY), _height);
    const int y1 = toPixel(std::ceil(maxY), _height);
    const int x0 = toPixel(std::floor(minX), _width);
    if (y1 <= y0 || minX >= _width) {
        _bounds = {0, 0, 0, 0};
        return;
    }
    // Two spare columns take what falls on the right edge.
    const int stride = _width + 2;
    std::vector<float> accumulation(static_cast<std::size_t>(stride) * _height, 0.0f);
    for (const Contour& contour : outline)
        for (std::size_t i = 0; i < contour.size(); ++i) addLine(contour[i], contour[(i + 1) % contour.size()], accumulation, stride);
    for (int y = y0; y < y1; ++y) {
        float sum = 0;
        const float* row = &accumulation[static_cast<std::size_t>(y) * stride];
        for (int x = x0; x < _width; ++x) {
            sum += row[x];
            // The absolute value accepts either winding direction. Contours wound the same way add
            // up and are capped at 1, while an opposite one inside subtracts and cuts a hole.
            at(x, y) = std::min(1.0f, std::abs(sum));
        }
    }
    _bounds = {x0, y0, toPixel(std::ceil(maxX) + 1, _width), y1};
}

// Adds one edge to the buffer so that the running sum gives the area to its right, positive for
// edges going down and negative for those going up. Parts beyond the left border are moved onto it
// rather than dropped, since they still decide whether the row starts inside the shape.
void CoverageMask::addLine(Vec p0, Vec p1, std::vector<float>& accumulation, int stride) {
    // Split at the left and right edges so that clamping x afterwards keeps every area exact.
    for (const double edge : {0.0, static_cast<double>(_width)}) {
        if ((p0.x < edge && p1.x > edge) || (p0.x > edge && p1.x < edge)) {
            const double t = (edge - p0.x) / (p1.x - p0.x);
            // The new point lies exactly on the border, so neither half crosses it again and the
            // recursion ends.
            const Vec middle{edge, p0.y + t * (p1.y - p0.y)};
            addLine(p0, middle, accumulation, stride);
            addLine(middle, p1, accumulation, stride);
            return;
        }
    }
    // A horizontal edge spans no height and adds nothing; leaving here also avoids a division by
    // zero in the slope.
    if (p0.y == p1.y) return;
    const double direction = p0.y < p1.y ? 1.0 : -1.0;
    if (p0.y > p1.y) std::swap(p0, p1);
    const double right = _width;
    p0.x = std::clamp(p0.x, 0.0, right), p1.x = std::clamp(p1.x, 0.0, right);
    const double dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    double x = p0.x;
    double top = p0.y;
    if (top < 0) {
        x -= top * dxdy;
        top = 0;
    }
    const double bottom = std::min(p1.y, static_cast<double>(_height));
    if (bottom <= top) return;
    for (int y = static_cast<int>(top); y < static_cast<int>(std::ceil(bottom)); ++y) {
        const double dy = std::min(y + 1.0, bottom) - std::max(static_cast<double>(y), top);
        // Clamped again because rounding in the slope could step just past a border and index
        // outside the row.
        const double xNext = std::clamp(x + dxdy * dy, 0.0, right);
        const double d = dy * direction;
        const double left = std::min(x, xNext), rightX = std::max(x, xNext);
        const double leftFloor = std::floor(left);
        const int leftIndex = static_cast<int>(leftFloor);
        const int rightIndex = static_cast<int>(std::ceil(rightX));
        float* row = &accumulation[static_cast<std::size_t>(y) * stride];
        if (rightIndex <= leftIndex + 1) {
            // The edge stays within one pixel column: its middle splits the area.
            const double middle = 0.5 * (x + xNext) - leftFloor;
            // An edge going down a full row from x 2.2 to 2.6 has middle 0.4: column 2 gets 0.6
            // and column 3 gets 0.4, so the sum is 0.6 in column 2 and 1 after it.
            row[leftIndex] += static_cast<float>(d - d * middle);
            row[leftIndex + 1] += static_cast<float>(d * middle);
        } else {
            // The edge crosses several columns, with s the share of its height spent in each full
            // one. The deposits add up to d. From x 0.5 to 2.5 over a full row they are 0.0625,
            // 0.4375, 0.4375 and 0.0625, giving sums of 0.0625, 0.5, 0.9375 and 1.
            const double s = 1 / (rightX - left);
            const double leftFraction = left - leftFloor;
            const double firstArea = 0.5 * s * (1 - leftFraction) * (1 - leftFraction);
            const double rightFraction = rightX - rightIndex + 1;
            const double lastArea = 0.5 * s * rightFraction * rightFraction;
            row[leftIndex] += static_cast<float>(d * firstArea);
            if (rightIndex == leftIndex + 2) {
                row[leftIndex + 1] += static_cast<float>(d * (1 - firstArea - lastArea));
            } else {
                const double secondArea = s * (1.5 - leftFraction);
                row[leftIndex + 1] += static_cast<float>(d * (secondArea - firstArea));
                for (int xi = leftIndex + 2; xi < rightIndex - 1; ++xi) row[xi] += static_cast<float>(d * s);
                const double beforeLast = secondArea + (rightIndex - leftIndex - 3) * s;
                row[rightIndex - 1] += static_cast<float>(d * (1 - beforeLast - lastArea));
            }
            row[rightIndex] += static_cast<float>(d * lastArea);
        }
        x = xNext;
    }
}

// Builds the stroke from a rectangle per segment and a disc per point, which makes joins and open
// ends round. The width is in the path's own units, after any mapping.
Outline strokeOutline(const Outline& path, double width, const std::vector<bool>& closed) {
    Outline result;
    const double half = width / 2;
    auto addWound = [&](Contour contour) {
        double area = 0;
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const Vec& p = contour[i];
            const Vec& q = contour[(i + 1) % contour.size()];
            area += p.x * q.y - q.x * p.y;
        }
        // All pieces must wind the same way, or overlapping ones would cancel in fill and leave
        // gaps.
        if (area < 0) std::reverse(contour.begin(), contour.end());
        if (area != 0) result.push_back(std::move(contour));
    };
    for (std::size_t c = 0; c < path.size(); ++c) {
        const Contour& contour = path[c];
        // A contour without an entry in the list counts as closed.
        const bool joinEnds = c >= closed.size() || closed[c];
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const Vec p = contour[i];
            const Vec q = contour[(i + 1) % contour.size()];
            const double len = length({q.x - p.x, q.y - p.y});
            // Repeated points have no direction to offset along, so they get just the disc. An
            // open contour also skips the segment from its last point back to its first.
            if (len > 1e-9 && (joinEnds || i + 1 < contour.size())) {
                const Vec n{-(q.y - p.y) / len * half, (q.x - p.x) / len * half};
                addWound({{p.x + n.x, p.y + n.y}, {q.x + n.x, q.y + n.y}, {q.x - n.x, q.y - n.y}, {p.x - n.x, p.y - n.y}});
            }
            OutlineBuilder join({});
            join.ellipse(p, half, half);
            for (Contour& c : join.take()) addWound(std::move(c));
        }
    }
    return result;
}

namespace {
// Running average over 2 * radius + 1 values, with step 1 for a row and the mask width for a
// column. Values beyond the ends count as zero, so 0, 3, 0 with radius 1 becomes 1, 1, 1.
void boxPass(float* data, int count, int step, int radius, std::vector<float>& scratch) {
    if (radius <= 0 || count <= 0) return;
    scratch.resize(static_cast<std::size_t>(count));
    // Copied first because the results overwrite data while the window still has to subtract the
    // old values.
    for (int i = 0; i < count; ++i) scratch[static_cast<std::size_t>(i)] = data[static_cast<std::ptrdiff_t>(i) * step];
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        if (i >= 0 && i < count) sum += scratch[static_cast<std::size_t>(i)];
    for (int i = 0; i < count; ++i) {
        data[static_cast<std::ptrdiff_t>(i) * step] = static_cast<float>(sum) * scale;
        const int leaving = i - radius, entering = i + radius + 1;
        if (leaving >= 0) sum -= scratch[static_cast<std::size_t>(leaving)];
        if (entering < count) sum += scratch[static_cast<std::size_t>(entering)];
    }
}
}  // namespace

void blur(CoverageMask& mask, double sigma) {
    if (sigma <= 0.05) return;
    // Three box passes of this width have the deviation asked for.
    const int radius = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    // Each pass spreads coverage by radius pixels, so the box must grow by three of them before
    // the first pass or the soft rim would be cut off.
    const int grow = 3 * radius + 1;
    auto box = mask.bounds();
    box = {std::max(0, box[0] - grow), std::max(0, box[1] - grow), std::min(mask.width(), box[2] + grow),
           std::min(mask.height(), box[3] + grow)};
    if (box[2] <= box[0] || box[3] <= box[1]) return;
    std::vector<float> scratch;
    float* base = mask.values().data();
    const int w = mask.width();
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = box[1]; y < box[3]; ++y) boxPass(base + static_cast<std::ptrdiff_t>(y) * w + box[0], box[2] - box[0], 1, radius, scratch);
        for (int x = box[0]; x < box[2]; ++x) boxPass(base + static_cast<std::ptrdiff_t>(box[1]) * w + x, box[3] - box[1], w, radius, scratch);
    }
    mask.setBounds(box);
}

Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * height) {}

// The stored colours are multiplied by their alpha, so they are divided by it here: red 0.25 at
// alpha 0.5 comes out as 128 with alpha 128.
std::vector<std::uint8_t> Canvas::toStraightRgba() const {
    std::vector<std::uint8_t> out(_pixels.size() * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < _pixels.size(); ++i) {
        const Color& c = _pixels[i];
        const float a = std::clamp(c.a, 0.0f, 1.0f);
        const std::uint8_t alpha = byte(a);
        // Leaves the pixel as four zeros and keeps an alpha of zero out of the divisions below.
        if (alpha == 0) continue;
        out[i * 4] = byte(c.r / a);
        out[i * 4 + 1] = byte(c.g / a);
        out[i * 4 + 2] = byte(c.b / a);
        out[i * 4 + 3] = alpha;
    }
    return out;
}

}  // namespace engine::artbaker
