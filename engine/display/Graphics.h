#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Point.h"
#include "engine/display/Mesh.h"

namespace engine {

class Shape;

// The drawing commands of a Shape, turned into triangles as they come (those of the path in
// progress are made when the shape's triangles are next read, so a path drawn point by point
// is cut into triangles once, not at every point).
//
// A path starts at the pen (0, 0 at first, then wherever the last command left it) or at a
// moveTo; lineTo, curveTo (quadratic) and cubicCurveTo extend it. While a fill is on, every path
// is filled as a closed outline, each on its own (outlines inside one another add up; they cut
// no holes). While a line is on, the path is stroked with that thickness and colour: butt ends,
// mitred corners that turn bevelled when sharper than the miter limit. A path that ends where it
// began is stroked as a ring. The draw commands (rectangles, rounded rectangles, circles,
// ellipses) are closed paths of their own with the current fill and line. beginFill, endFill and
// lineStyle end the path in progress; the next one starts at the pen.
//
// Curves and round outlines are cut into straight pieces about CURVE_STEP units long.
class Graphics {
public:
    static constexpr double CURVE_STEP = 4;
    static constexpr double MITER_LIMIT = 3;  // longest mitre, in half thicknesses

    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Drops everything drawn, the fill and the line; the pen goes back to (0, 0).
    void clear();
    // A colour 0xRRGGBB and an opacity from 0 to 1.
    void beginFill(std::uint32_t color, double alpha = 1);
    void endFill();
    // A thickness of 0 or less (or none) turns the line off.
    void lineStyle(double thickness = 0, std::uint32_t color = 0, double alpha = 1);

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void cubicCurveTo(double controlX1, double controlY1, double controlX2, double controlY2, double anchorX,
                      double anchorY);

    void drawRect(double x, double y, double width, double height);
    // The corners are quarters of an ellipse of the given full width and height (height: the
    // width when not given), at most the rectangle's own size.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
    void drawCircle(double x, double y, double radius);
    // The ellipse inside the rectangle from (x, y) of that width and height.
    void drawEllipse(double x, double y, double width, double height);

    Point pen() const { return _pen; }

private:
    friend class Shape;
    explicit Graphics(Shape& owner) : _owner(owner) {}

    struct Style {
        std::uint32_t color;
        float alpha;
    };
    struct LineStyle {
        Style style;
        double thickness;
    };

    // Turns the path in progress into kept triangles and starts none.
    void endPath();
    void extendPath(const Point& to);
    // A closed outline of its own, kept at once.
    void addClosedShape(const std::vector<Point>& outline, bool convex);
    static void appendFill(const std::vector<Point>& outline, bool convex, const Style& fill,
                           std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices);
    static void appendStroke(const std::vector<Point>& outline, bool closed, const LineStyle& line,
                             std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices);
    // Turns the finished outlines into kept triangles, in the order they were drawn.
    void triangulatePending() const;
    // The shape's triangles no longer show the drawing.
    void update();
    // Hands the kept triangles and those of the path in progress to the shape.
    void build() const;

    Shape& _owner;
    std::optional<Style> _fill;
    std::optional<LineStyle> _line;
    Point _pen;
    std::vector<Point> _path;
    // A finished outline with the styles it was drawn in. Outlines are triangulated only when
    // the shape's triangles are needed: a picture that is never drawn (a headless battle's)
    // never pays for it.
    struct Outline {
        std::vector<Point> points;
        bool convex;
        bool closed;
        std::optional<Style> fill;
        std::optional<LineStyle> line;
    };
    mutable std::vector<Outline> _pending;
    mutable std::vector<Vertex> _keptVertices;
    mutable std::vector<std::uint32_t> _keptIndices;
};

// A mesh drawn with vector commands (see Graphics). Its bounds and hit tests follow the
// triangles of its fills and lines.
class Shape : public Mesh {
public:
    Shape();
    static std::shared_ptr<Shape> create() { return std::make_shared<Shape>(); }

    Graphics& graphics() { return _graphics; }
    const Graphics& graphics() const { return _graphics; }

private:
    friend class Graphics;
    void drawingChanged() { geometryStale(); }
    void rebuildGeometry() override { _graphics.build(); }
    void takeGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
        replaceGeometry(std::move(vertices), std::move(indices));
    }

    Graphics _graphics;
};

}  // namespace engine
