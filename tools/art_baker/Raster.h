#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace engine::artbaker {

struct Vec {
    double x = 0;
    double y = 0;
};

// A picture's geometry after curves are flattened: closed contours of straight edges, in
// pixels of the picture being drawn.
using Contour = std::vector<Vec>;
using Outline = std::vector<Contour>;

// Row-major 2x3 affine map: x' = a*x + c*y + e, y' = b*x + d*y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Vec apply(Vec p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // This map after `first`.
    Affine after(const Affine& first) const;
    double meanScale() const;
    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    static Affine rotate(double degrees);
};

// Builds outlines; curves are flattened finely enough that no chord strays more than a tenth
// of a pixel from the true curve, so edges look the same at every scale.
class OutlineBuilder {
public:
    explicit OutlineBuilder(const Affine& toPixels) : _map(toPixels) {}
    void moveTo(Vec p);
    void lineTo(Vec p);
    void quadTo(Vec control, Vec end);
    void cubicTo(Vec control1, Vec control2, Vec end);
    // Ends the contour as closed; a contour ended by the next moveTo or by take() stays open
    // (a stroke does not join its ends; a fill closes every contour anyway).
    void close();
    void ellipse(Vec centre, double rx, double ry);
    void roundedRect(double x, double y, double w, double h, double radius);
    void polygon(const std::vector<Vec>& points);
    Outline take();
    // Whether each contour of the last take() was closed.
    const std::vector<bool>& closedContours() const { return _closed; }

private:
    void finish(bool closed);
    Affine _map;
    std::vector<bool> _closed;
    Outline _outline;
    Contour _current;
    Vec _last{};  // in description units
};

// Exact-area coverage of filled outlines: every edge adds its signed area to an accumulation
// buffer and a running sum along each row gives each pixel the covered fraction (non-zero
// winding, clamped to 1). Only the rows and columns the outline touches are visited.
class CoverageMask {
public:
    CoverageMask(int width, int height);
    void fill(const Outline& outline);
    int width() const { return _width; }
    int height() const { return _height; }
    float at(int x, int y) const { return _coverage[static_cast<std::size_t>(y) * _width + x]; }
    float& at(int x, int y) { return _coverage[static_cast<std::size_t>(y) * _width + x]; }
    const std::vector<float>& values() const { return _coverage; }
    std::vector<float>& values() { return _coverage; }
    // The box of pixels that may be non-zero: x0, y0 inclusive, x1, y1 exclusive.
    std::array<int, 4> bounds() const { return _bounds; }
    void setBounds(std::array<int, 4> box) { _bounds = box; }

private:
    void addLine(Vec p0, Vec p1, std::vector<float>& accumulation, int stride);
    int _width;
    int _height;
    std::vector<float> _coverage;
    std::array<int, 4> _bounds{0, 0, 0, 0};
};

// The outline of a stroke along each contour: a quad per edge and a round join at every
// vertex, all wound the same way so that their union fills.
// `closed` tells per contour whether its last point joins its first; missing entries count as
// closed.
Outline strokeOutline(const Outline& path, double width, const std::vector<bool>& closed = {});

// Separable three-pass box blur approximating a Gaussian of the given deviation, within the
// mask's bounds grown by three deviations.
void blur(CoverageMask& mask, double sigma);

struct Color {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied, 0..1
};

// A float canvas of premultiplied RGBA.
class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return _width; }
    int height() const { return _height; }
    Color& at(int x, int y) { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    const Color& at(int x, int y) const { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    // Straight-alpha 8-bit RGBA, rounded.
    std::vector<std::uint8_t> toStraightRgba() const;

private:
    int _width;
    int _height;
    std::vector<Color> _pixels;
};

}  // namespace engine::artbaker
