#pragma once

#include "engine/core/Point.h"
#include "engine/display/Rectangle.h"

namespace engine {

// The parts a 2D affine matrix splits into, in the display tree's order: scale, then skew,
// then rotation, then translation. Angles in radians.
struct TransformParts {
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double skewX = 0;
    double skewY = 0;
};

// A 2D affine transformation acting on points as
//   x' = a x + c y + tx
//   y' = b x + d y + ty.
// Composition follows the display tree's convention: `m.concat(n)` gives the matrix that
// applies m first and then n (a child's matrix concatenated with its parent's maps the child's
// space into the grandparent's).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    friend bool operator==(const Matrix&, const Matrix&) = default;

    static Matrix identity() { return {}; }
    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    // The matrix of a display object's parts with a pivot: the pivot point lands on (x, y).
    static Matrix fromParts(const TransformParts& parts, double pivotX = 0, double pivotY = 0);

    double determinant() const { return a * d - b * c; }
    bool isInvertible() const;

    // Apply this, then `after`.
    Matrix concat(const Matrix& after) const {
        return {a * after.a + b * after.c, a * after.b + b * after.d,
                c * after.a + d * after.c, c * after.b + d * after.d,
                tx * after.a + ty * after.c + after.tx, tx * after.b + ty * after.d + after.ty};
    }
    // Apply `before`, then this.
    Matrix prepend(const Matrix& before) const { return before.concat(*this); }

    // Replaces the matrix by its inverse; a singular matrix (zero scale) stays as it is and
    // the call returns false.
    bool invert();
    // The inverse; `ok`, when given, tells whether there is one (a singular matrix comes back as is).
    Matrix inverted(bool* ok = nullptr) const;

    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy) { *this = concat({sx, 0, 0, sy, 0, 0}); }
    void rotate(double angle);
    // Skews x by angle skewX and y by angle skewY (both radians) after this matrix.
    void skew(double skewX, double skewY);

    Point transformPoint(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point transformPoint(const Point& p) const { return transformPoint(p.x, p.y); }
    Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // The axis-aligned bounds of the transformed rectangle.
    Rectangle transformRect(const Rectangle& r) const;

    // Splits the matrix into parts that `fromParts` turns back into the same matrix. A matrix
    // without skew gives skew 0; a mirrored one gives one negative scale, on the axis that
    // leaves the smaller rotation.
    TransformParts decompose() const;
};

}  // namespace engine
