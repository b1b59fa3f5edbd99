/*
 * Builds 2D affine matrices from scale, skew, rotation and pivot, and inverts, turns and splits
 * them again. fromParts and decompose are the two halves of a round trip: both describe a matrix
 * by the length and direction of its two axes, so the signs and angle sums in one must match those
 * in the other. rotate and skew go through concat, so they act after what the matrix already does
 * and move its translation too.
 */
#include "engine/display/Matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr double PI = std::numbers::pi;

// The same angle in (-pi, pi].
double normalizedAngle(double angle) {
    angle = std::remainder(angle, 2 * PI);
    // remainder takes off the nearest whole number of turns, so 3 pi / 2 becomes -pi / 2; a result
    // of -pi is folded onto pi.
    return angle <= -PI ? angle + 2 * PI : angle;
}

bool sameAngle(double first, double second) { return std::abs(normalizedAngle(first - second)) < 1e-9; }
}  // namespace

Matrix Matrix::fromParts(const TransformParts& p, double pivotX, double pivotY) {
    Matrix m;
    if (p.rotation == 0 && p.skewX == 0 && p.skewY == 0) {
        m.a = p.scaleX;
        m.d = p.scaleY;
    } else {
        const double angleOfX = p.rotation + p.skewY;
        const double angleOfY = p.rotation + p.skewX;
        m.a = p.scaleX * std::cos(angleOfX);
        m.b = p.scaleX * std::sin(angleOfX);
        m.c = -p.scaleY * std::sin(angleOfY);
        m.d = p.scaleY * std::cos(angleOfY);
    }
    // Solved so that the pivot lands on (x, y): with scaleX 2, pivotX 10 and x 100, tx is 80, and
    // 2 * 10 + 80 gives 100 again.
    m.tx = p.x - pivotX * m.a - pivotY * m.c;
    m.ty = p.y - pivotX * m.b - pivotY * m.d;
    return m;
}

bool Matrix::isInvertible() const {
    const double det = determinant();
    return det != 0 && std::isfinite(det);
}

bool Matrix::invert() {
    const double det = determinant();
    if (det == 0 || !std::isfinite(det)) return false;
    const double na = d / det, nb = -b / det, nc = -c / det, nd = a / det;
    // The old translation is carried through the new linear part and negated: scale 2 with tx 10
    // gives na 0.5 and ntx -5.
    const double ntx = -(na * tx + nc * ty);
    const double nty = -(nb * tx + nd * ty);
    *this = {na, nb, nc, nd, ntx, nty};
    return true;
}

Matrix Matrix::inverted(bool* ok) const {
    Matrix m = *this;
    const bool done = m.invert();
    if (ok) *ok = done;
    return m;
}

void Matrix::rotate(double angle) {
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    *this = concat({cosA, sinA, -sinA, cosA, 0, 0});
}

void Matrix::skew(double skewX, double skewY) {
    *this = concat({std::cos(skewY), std::sin(skewY), -std::sin(skewX), std::cos(skewX), 0, 0});
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    // After a rotation or a skew any of the corners can be the extreme one, so all four are
    // needed.
    const Point corners[4] = {transformPoint(r.x, r.y), transformPoint(r.right(), r.y),
                              transformPoint(r.x, r.bottom()), transformPoint(r.right(), r.bottom())};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

TransformParts Matrix::decompose() const {
    TransformParts p;
    p.x = tx;
    p.y = ty;
    double scaleX = std::hypot(a, b);
    double scaleY = std::hypot(c, d);
    // The directions the two axes point to after the transformation.
    double angleOfX = std::atan2(b, a);
    double angleOfY = std::atan2(-c, d);
    // An axis scaled to nothing has no direction of its own; it borrows the other's, so that no
    // skew is reported.
    if (scaleX == 0) angleOfX = angleOfY;
    if (scaleY == 0) angleOfY = angleOfX;

    if (determinant() < 0) {
        // A mirror: one axis turned by half a turn. Either axis can take the negative scale;
        // take the one that leaves the smaller angles, so a plain mirror reads as scale -1.
        const double flippedX = normalizedAngle(angleOfX + PI);
        const double flippedY = normalizedAngle(angleOfY + PI);
        if (std::abs(flippedX) + std::abs(angleOfY) <= std::abs(angleOfX) + std::abs(flippedY)) {
            scaleX = -scaleX;
            angleOfX = flippedX;
        } else {
            scaleY = -scaleY;
            angleOfY = flippedY;
        }
    }
    p.scaleX = scaleX;
    p.scaleY = scaleY;
    // Compared across the full-turn seam: scale (-1, -1) gives the angles pi and -pi, which are
    // one rotation by half a turn.
    if (sameAngle(angleOfX, angleOfY)) {
        p.rotation = angleOfX;
    } else {
        // The names cross over because fromParts adds skewX to the y axis's angle and skewY to the
        // x axis's; rotation stays 0 here.
        p.skewX = angleOfY;
        p.skewY = angleOfX;
    }
    return p;
}

}  // namespace engine
