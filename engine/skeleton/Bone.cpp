/*
 * Combines a bone's local pose with its parent's stored matrix, and reads rotation and scale back
 * out of the result. The update takes whatever the parent holds at that moment, so parents have to
 * be updated before their children.
 */
#include "engine/skeleton/Bone.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr double DEGREES = std::numbers::pi / 180;
}

// (_a, _c) is the direction of the local x axis with y up; an axis at 30 degrees counter-clockwise
// reads as -30.
double Bone::worldRotation() const { return -std::atan2(_c, _a) / DEGREES; }
double Bone::worldScaleX() const { return std::hypot(_a, _c); }
double Bone::worldScaleY() const { return std::hypot(_b, _d); }

void Bone::updateWorldTransform() {
    // The local axes: x along rotation + shearX with length scaleX, y along
    // rotation + 90 + shearY with length scaleY.
    const double xAngle = (pose.rotation + pose.shearX) * DEGREES;
    const double yAngle = (pose.rotation + 90 + pose.shearY) * DEGREES;
    const double la = std::cos(xAngle) * pose.scaleX, lc = std::sin(xAngle) * pose.scaleX;
    const double lb = std::cos(yAngle) * pose.scaleY, ld = std::sin(yAngle) * pose.scaleY;

    if (!_parent) {
        _a = la, _b = lb, _c = lc, _d = ld;
        _worldX = pose.x;
        _worldY = pose.y;
        return;
    }
    const Bone& p = *_parent;
    // The position goes through the parent's full matrix in every mode; the mode only changes what
    // the axes inherit.
    _worldX = p._a * pose.x + p._b * pose.y + p._worldX;
    _worldY = p._c * pose.x + p._d * pose.y + p._worldY;

    // The part of the parent's transformation the bone inherits, as a 2x2 matrix.
    double pa = p._a, pb = p._b, pc = p._c, pd = p._d;
    switch (_data->transformMode) {
        case BoneTransformMode::Normal:
            break;
        case BoneTransformMode::OnlyTranslation:
            pa = 1, pb = 0, pc = 0, pd = 1;
            break;
        case BoneTransformMode::NoRotationOrReflection: {
            const double scaleX = std::hypot(p._a, p._c);
            // The determinant over the x length is the extent perpendicular to x, so shear and
            // mirroring drop out. With a=0, b=-3, c=2, d=0 this is 6 / 2 = 3. A zero x length
            // skips the division.
            const double scaleY = scaleX > 0 ? std::abs(p._a * p._d - p._b * p._c) / scaleX : 0;
            pa = scaleX, pb = 0, pc = 0, pd = scaleY;
            break;
        }
        case BoneTransformMode::NoScale:
        case BoneTransformMode::NoScaleOrReflection: {
            const double angle = std::atan2(p._c, p._a);
            // A negative determinant means the parent mirrors. NoScale keeps that by flipping the
            // y axis; NoScaleOrReflection inherits a pure rotation.
            const double mirror =
                _data->transformMode == BoneTransformMode::NoScale && p._a * p._d - p._b * p._c < 0 ? -1 : 1;
            pa = std::cos(angle), pc = std::sin(angle);
            pb = -pc * mirror, pd = pa * mirror;
            break;
        }
    }
    _a = pa * la + pb * lc;
    _b = pa * lb + pb * ld;
    _c = pc * la + pd * lc;
    _d = pc * lb + pd * ld;
}

}  // namespace engine
