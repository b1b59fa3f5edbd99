/*
 * Turns drawing commands into coloured triangles for the mesh that owns them. Lines and curves
 * grow one open path, while closed shapes go straight to a queue of outlines, each stored with the
 * fill and line in force at that moment. Changing a style, moving the pen or adding a closed shape
 * first ends the open path and queues it, which keeps the drawing order. Commands compute no
 * triangles; build does that, triangulating queued outlines once into kept arrays and the open
 * path anew each time.
 */
#include "engine/display/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/display/Triangulation.h"

namespace engine {

namespace {
constexpr double PI = std::numbers::pi;

// Splits a length into steps of about CURVE_STEP, held between the two limits. The negated test
// also sends NaN to the lower limit.
int piecesFor(double length, int least, int most) {
    if (!(length > 0)) return least;
    return std::clamp(static_cast<int>(std::ceil(length / Graphics::CURVE_STEP)), least, most);
}

// For whole ellipses: a multiple of four puts points on both axes, so the outline reaches the
// ellipse's full width and height.
int roundPiecesFor(double circumference) { return (piecesFor(circumference, 12, 128) + 3) / 4 * 4; }

double distance(const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Points of an elliptic arc around (cx, cy), from angle `from` to `to`, both ends included.
void appendArc(std::vector<Point>& out, double cx, double cy, double rx, double ry, double from, double to,
               int pieces) {
    // Both ends count, so this adds pieces + 1 points. Angle 0 lies on the +x side and PI / 2 on
    // the +y side.
    for (int i = 0; i <= pieces; ++i) {
        const double angle = from + (to - from) * i / pieces;
        out.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
    }
}

// The direction turned by a quarter: from (0, 0) to (10, 0) gives (0, 1). The points must differ,
// or the division is by zero; appendStroke drops repeated points beforehand for this reason.
Point unitNormal(const Point& from, const Point& to) {
    const double length = distance(from, to);
    return {-(to.y - from.y) / length, (to.x - from.x) / length};
}

Vertex vertexAt(const Point& p, std::uint32_t color, float alpha) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), 0, 0, color, alpha};
}
}  // namespace

// Starts with an empty mesh; its graphics get this shape as the owner that receives the geometry.
Shape::Shape() : Mesh({}, {}), _graphics(*this) {}

// Drops the styles and the pen position along with the drawing, so the next path starts at (0, 0)
// with no fill or line until they are set again.
void Graphics::clear() {
    _fill.reset();
    _line.reset();
    _pen = {};
    _path.clear();
    _pending.clear();
    _keptVertices.clear();
    _keptIndices.clear();
    update();
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    // The path so far must be queued with the old fill before the new one replaces it. The pen
    // stays, so a following lineTo goes on from the same point.
    endPath();
    _fill = Style{color & 0xFFFFFF, static_cast<float>(std::clamp(alpha, 0.0, 1.0))};
}

void Graphics::endFill() {
    endPath();
    _fill.reset();
}

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
    endPath();
    // Zero, negative, NaN or infinite thickness turns the line off.
    if (thickness > 0 && std::isfinite(thickness)) {
        _line = LineStyle{{color & 0xFFFFFF, static_cast<float>(std::clamp(alpha, 0.0, 1.0))}, thickness};
    } else {
        _line.reset();
    }
}

void Graphics::moveTo(double x, double y) {
    endPath();
    _pen = {x, y};
}

void Graphics::extendPath(const Point& to) {
    // A path gets its starting point, the pen, only when something is drawn from it, so a lone
    // moveTo leaves no point behind.
    if (_path.empty()) _path.push_back(_pen);
    _path.push_back(to);
    _pen = to;
}

void Graphics::lineTo(double x, double y) {
    extendPath({x, y});
    update();
}

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
    const Point start = _pen, control{controlX, controlY}, end{anchorX, anchorY};
    // The way over the control point is never shorter than the curve itself, so it serves as a
    // cheap upper estimate of the length.
    const int pieces = piecesFor(distance(start, control) + distance(control, end), 2, 64);
    // Starts at 1 because extendPath supplies the start point itself. The start was copied above,
    // since extendPath moves the pen at each step. Halfway, the weights of start, control and end
    // are 0.25, 0.5 and 0.25.
    for (int i = 1; i <= pieces; ++i) {
        const double t = double(i) / pieces, u = 1 - t;
        extendPath({u * u * start.x + 2 * u * t * control.x + t * t * end.x,
                    u * u * start.y + 2 * u * t * control.y + t * t * end.y});
    }
    update();
}

void Graphics::cubicCurveTo(double controlX1, double controlY1, double controlX2, double controlY2, double anchorX,
                            double anchorY) {
    const Point start = _pen, c1{controlX1, controlY1}, c2{controlX2, controlY2}, end{anchorX, anchorY};
    const int pieces = piecesFor(distance(start, c1) + distance(c1, c2) + distance(c2, end), 3, 96);
    for (int i = 1; i <= pieces; ++i) {
        const double t = double(i) / pieces, u = 1 - t;
        // The four weights add up to 1; halfway they are 1/8, 3/8, 3/8 and 1/8. At the last step u
        // is 0, so the curve ends exactly on the anchor.
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        extendPath({a * start.x + b * c1.x + c * c2.x + d * end.x, a * start.y + b * c1.y + c * c2.y + d * end.y});
    }
    update();
}

void Graphics::drawRect(double x, double y, double width, double height) {
    addClosedShape({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}}, true);
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    // NaN stands for "same as the width".
    if (std::isnan(ellipseHeight)) ellipseHeight = ellipseWidth;
    // The ellipse sizes are diameters, capped at the rectangle's sides so that opposite corners
    // cannot overlap: an ellipse width of 20 on a width of 100 gives a radius of 10, one of 300
    // gives 50.
    const double rx = std::min(std::abs(ellipseWidth), std::abs(width)) / 2;
    const double ry = std::min(std::abs(ellipseHeight), std::abs(height)) / 2;
    if (!(rx > 0) || !(ry > 0)) {
        drawRect(x, y, width, height);
        return;
    }
    // Normalised so the corners turn the same way whatever the signs of the size.
    const double left = std::min(x, x + width), top = std::min(y, y + height);
    const double right = std::max(x, x + width), bottom = std::max(y, y + height);
    const int pieces = piecesFor(PI / 2 * std::max(rx, ry), 2, 32);
    std::vector<Point> outline;
    // Quarter arcs run from the top right corner round to the top left. The straight sides need no
    // points of their own, as they join the end of one arc to the start of the next.
    appendArc(outline, right - rx, top + ry, rx, ry, -PI / 2, 0, pieces);
    appendArc(outline, right - rx, bottom - ry, rx, ry, 0, PI / 2, pieces);
    appendArc(outline, left + rx, bottom - ry, rx, ry, PI / 2, PI, pieces);
    appendArc(outline, left + rx, top + ry, rx, ry, PI, 1.5 * PI, pieces);
    addClosedShape(outline, true);
}

void Graphics::drawCircle(double x, double y, double radius) {
    // A negative radius gives the same circle, because drawEllipse takes the centre from the
    // signed size and the radii from its absolute value.
    drawEllipse(x - radius, y - radius, radius * 2, radius * 2);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    const double rx = std::abs(width) / 2, ry = std::abs(height) / 2;
    // A zero or NaN size returns before addClosedShape, so the open path and the pen stay as they
    // were.
    if (!(rx > 0) || !(ry > 0)) return;
    // Rounded up to a multiple of four: 13 pieces become 16, and the limit of 128 stays 128.
    const int pieces = roundPiecesFor(2 * PI * std::max(rx, ry));
    std::vector<Point> outline;
    appendArc(outline, x + width / 2, y + height / 2, rx, ry, 0, 2 * PI, pieces);
    outline.pop_back();  // the end is the start again
    addClosedShape(outline, true);
}

// The outline must not be empty, since its first point becomes the pen position. The pen moves
// there even when no style is set and nothing is queued.
void Graphics::addClosedShape(const std::vector<Point>& outline, bool convex) {
    endPath();
    if (_fill || _line) _pending.push_back({outline, convex, true, _fill, _line});
    _pen = outline.front();
    update();
}

// Queues the open path with the current styles, or drops it when it has fewer than two points or
// no style. A queued path yields the same triangles that build made for it while open, so the
// picture does not change and no update is needed. The pen is left alone.
void Graphics::endPath() {
    if (_path.size() >= 2 && (_fill || _line)) {
        _pending.push_back({std::move(_path), false, false, _fill, _line});
    }
    _path.clear();
}

void Graphics::triangulatePending() const {
    for (const Outline& outline : _pending) {
        // The fill goes first so that the stroke lies over its edge.
        if (outline.fill) appendFill(outline.points, outline.convex, *outline.fill, _keptVertices, _keptIndices);
        if (outline.line) appendStroke(outline.points, outline.closed, *outline.line, _keptVertices, _keptIndices);
    }
    // Emptied so that the next build does not add the same outlines to the kept arrays again.
    _pending.clear();
}

void Graphics::appendFill(const std::vector<Point>& outline, bool convex, const Style& fill,
                          std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
    if (outline.size() < 3) return;
    // Indices count from the start of the whole vertex array, so this outline's own are offset by
    // what is already there.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const Point& p : outline) vertices.push_back(vertexAt(p, fill.color, fill.alpha));
    // A fan from the first point: four points give triangles 0 1 2 and 0 2 3. In a concave outline
    // such a fan could cover area outside, so that case goes to the triangulation.
    if (convex) {
        for (std::uint32_t i = 1; i + 1 < outline.size(); ++i) {
            indices.push_back(base);
            indices.push_back(base + i);
            indices.push_back(base + i + 1);
        }
    } else {
        Triangulation::triangulate(outline, base, indices);
    }
}

void Graphics::appendStroke(const std::vector<Point>& outline, bool closed, const LineStyle& line,
                            std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
    std::vector<Point> points;
    points.reserve(outline.size());
    // Repeated points would make segments of no length, which have no normal.
    for (const Point& p : outline) {
        if (points.empty() || distance(points.back(), p) > 1e-9) points.push_back(p);
    }
    // A path that returns to its start is treated as a loop, so it gets a proper corner there
    // instead of two butt ends.
    if (points.size() > 2 && distance(points.front(), points.back()) <= 1e-9) {
        points.pop_back();
        closed = true;
    }
    if (points.size() < 2) return;
    // Two points make one segment; as a loop it would be drawn twice, there and back, and the
    // overlap would show when translucent.
    if (points.size() == 2) closed = false;

    const double half = line.thickness / 2;
    const std::uint32_t color = line.style.color;
    const float alpha = line.style.alpha;
    const std::size_t n = points.size();
    // Four points give four segments when closed and three when open.
    const std::size_t segments = closed ? n : n - 1;

    // Each segment's corners: left and right of its start and of its end (left is along the normal).
    struct Ends {
        Point startLeft, startRight, endLeft, endRight;
    };
    std::vector<Ends> ends(segments);
    std::vector<Point> normals(segments);
    for (std::size_t i = 0; i < segments; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % n];
        const Point normal = unitNormal(a, b);
        normals[i] = normal;
        ends[i] = {{a.x + normal.x * half, a.y + normal.y * half},
                   {a.x - normal.x * half, a.y - normal.y * half},
                   {b.x + normal.x * half, b.y + normal.y * half},
                   {b.x - normal.x * half, b.y - normal.y * half}};
    }

    const auto emitTriangle = [&](const Point& a, const Point& b, const Point& c) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(vertexAt(a, color, alpha));
        vertices.push_back(vertexAt(b, color, alpha));
        vertices.push_back(vertexAt(c, color, alpha));
        indices.insert(indices.end(), {base, base + 1, base + 2});
    };

    // Corners between segment `in` and the segment `out` after it, at point `at`.
    const std::size_t corners = closed ? segments : segments - 1;
    // An open line has no corner at its two ends, so these keep their square cut.
    for (std::size_t c = 0; c < corners; ++c) {
        const std::size_t in = c, out = (c + 1) % segments;
        const Point& at = points[(c + 1) % n];
        const Point& nIn = normals[in];
        const Point& nOut = normals[out];
        const Point sum{nIn.x + nOut.x, nIn.y + nOut.y};
        const double sumLength = std::hypot(sum.x, sum.y);
        if (sumLength < 1e-6) continue;  // turns straight back: the butt ends meet
        const Point miter{sum.x / sumLength, sum.y / sumLength};
        // The cosine of half the turn. The miter tip lies half / cosHalf from the point: for a
        // right angle and a thickness of 10 that is 5 / 0.707, about 7.07. Sharper turns push it
        // further out, hence the limit.
        const double cosHalf = miter.x * nIn.x + miter.y * nIn.y;
        const double miterLength = half / cosHalf;
        if (miterLength <= MITER_LIMIT * half) {
            const Point left{at.x + miter.x * miterLength, at.y + miter.y * miterLength};
            const Point right{at.x - miter.x * miterLength, at.y - miter.y * miterLength};
            // Both segments take over the same two corner points, so they meet without a gap or an
            // overlap.
            ends[in].endLeft = ends[out].startLeft = left;
            ends[in].endRight = ends[out].startRight = right;
        } else {
            // Bevel: fill the wedge on the outer side of the turn.
            const Point dirIn{nIn.y, -nIn.x}, dirOut{nOut.y, -nOut.x};
            // A positive cross product means the line turns towards its normal. The gap then opens
            // on the opposite side, so the offset is negative: going along +x and then +y, the
            // wedge lies on the -y side.
            const bool turnsTowardsLeft = dirIn.x * dirOut.y - dirIn.y * dirOut.x > 0;
            const double side = turnsTowardsLeft ? -half : half;
            emitTriangle(at, {at.x + nIn.x * side, at.y + nIn.y * side}, {at.x + nOut.x * side, at.y + nOut.y * side});
        }
    }

    // Runs after the corner loop, which may still move the segment ends. Each segment becomes two
    // triangles sharing the diagonal from startRight to endLeft.
    for (const Ends& e : ends) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const Point& p : {e.startLeft, e.startRight, e.endLeft, e.endRight}) vertices.push_back(vertexAt(p, color, alpha));
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
}

void Graphics::update() { _owner.drawingChanged(); }

void Graphics::build() const {
    triangulatePending();
    // Works on copies, because the open path may still grow; in the kept arrays its triangles
    // would pile up with each build.
    std::vector<Vertex> vertices = _keptVertices;
    std::vector<std::uint32_t> indices = _keptIndices;
    if (_path.size() >= 2) {
        if (_fill) appendFill(_path, false, *_fill, vertices, indices);
        if (_line) appendStroke(_path, false, *_line, vertices, indices);
    }
    _owner.takeGeometry(std::move(vertices), std::move(indices));
}

}  // namespace engine
