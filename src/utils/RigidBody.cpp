/*
 * Steps a box-shaped mass through time. initBody and initPosition supply the mass data and the
 * starting place; addForce then gathers force and torque, and update turns the sums into velocity,
 * position and angle before zeroing them. The vector pointers also mark whether the body is in
 * use: after clean has reset them, the null checks in addForce, update and inMove make those calls
 * return early.
 */
#include "utils/RigidBody.h"

namespace vortalis {

RigidBody::RigidBody()
    : _velocity(std::make_shared<Vector3D>()),
      _position(std::make_shared<Vector3D>()),
      _prevPosition(std::make_shared<Vector3D>()),
      _forces(std::make_shared<Vector3D>()),
      _prevForces(std::make_shared<Vector3D>()) {}

// The mass is a divisor and halfSize is read at once, so it must not be null. Half size (1, 1) and
// mass 3 give sides of 2 and an inertia of 8 / 12 * 3 = 2.
void RigidBody::initBody(VectorRef halfSize, double mass) {
    _halfSize = std::move(halfSize);
    _mass = mass;
    _massInvert = 1.0 / mass;
    const double width = 2.0 * _halfSize->x;
    const double height = 2.0 * _halfSize->y;
    _inertia = 0.08333333333333333 * (width * width + height * height) * mass;
}

void RigidBody::initPosition(VectorRef position, double angle) {
    _position = std::move(position);
    _prevPosition = std::make_shared<Vector3D>(*_position);
    _angle = angle;
}

void RigidBody::addForce(const Vector3D& force, const Vector3D* offset) {
    if (!_forces) return;
    _forces->x += force.x;
    _forces->y += force.y;
    if (offset != nullptr) _torque += offset->x * force.y - offset->y * force.x;
}

void RigidBody::update(double timeStep) {
    if (!_position) return;
    // With mass 2, force 4 and a step of 0.5, k is 0.25: a resting body gains velocity 1 and moves
    // 0.5.
    const double k = _massInvert * timeStep;
    _velocity->x += _forces->x * k;
    _velocity->y += _forces->y * k;
    _prevPosition->x = _position->x;
    _prevPosition->y = _position->y;
    _position->x += _velocity->x * timeStep;
    _position->y += _velocity->y * timeStep;
    _prevForces->x = _forces->x;
    _prevForces->y = _forces->y;
    _forces->x = 0;
    _forces->y = 0;
    if (_torque != 0) {
        _angularVelocity += (_torque / _inertia) * timeStep;
        _angle += _angularVelocity * timeStep;
        _torque = 0;
    }
}

bool RigidBody::inMove() const {
    if (!_position) return false;
    return _position->x != 0 || _position->y != 0 || _forces->x != 0 || _forces->y != 0 || _velocity->x != 0 ||
           _velocity->y != 0;
}

void RigidBody::clean() {
    _halfSize.reset();
    _velocity.reset();
    _position.reset();
    _prevPosition.reset();
    _forces.reset();
    _prevForces.reset();
}

}  // namespace vortalis
