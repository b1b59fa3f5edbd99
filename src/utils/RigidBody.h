#pragma once

#include <memory>

namespace vortalis {

// A vector of the rigid body; the step moves only x and y.
struct Vector3D {
    double x = 0;
    double y = 0;
    double z = 0;
};

// A 2D box body stepped by semi-implicit Euler. Every gem wobbles with one, and the flying
// clips of the battle presentation ride one each.
//
// The vectors are live objects: initBody and initPosition hold the caller's vectors rather
// than copy them, and the accessors hand out the body's own vectors, through which callers
// damp the velocity and reset the position. The step allocates nothing.
class RigidBody {
public:
    using VectorRef = std::shared_ptr<Vector3D>;

    RigidBody();

    // Holds halfSize; inertia is that of a box of twice the half size about its centre.
    void initBody(VectorRef halfSize, double mass);
    // Holds position as the body's position; the previous position becomes a copy of it.
    void initPosition(VectorRef position, double angle);
    // Adds the force; applied at offset from the centre it also adds offset x force (z) torque.
    void addForce(const Vector3D& force, const Vector3D* offset = nullptr);
    void addForce(const Vector3D& force, const Vector3D& offset) { addForce(force, &offset); }
    // One step: the forces change the velocity, which then moves the body in the same step;
    // the forces are used up. Torque turns the body only in a step that has some.
    void update(double timeStep);
    // True until position, forces and velocity are all zero in x and y: gems rest at the origin.
    bool inMove() const;
    // Drops the vectors. A cleaned body does nothing and reports no movement.
    void clean();

    const VectorRef& velocity() const noexcept { return _velocity; }
    const VectorRef& position() const noexcept { return _position; }
    const VectorRef& prevPosition() const noexcept { return _prevPosition; }
    const VectorRef& forces() const noexcept { return _forces; }
    const VectorRef& prevForces() const noexcept { return _prevForces; }
    const VectorRef& halfSize() const noexcept { return _halfSize; }
    double mass() const noexcept { return _mass; }
    double massInvert() const noexcept { return _massInvert; }
    double inertia() const noexcept { return _inertia; }
    double torque() const noexcept { return _torque; }
    double angle() const noexcept { return _angle; }
    void setAngle(double angle) noexcept { _angle = angle; }
    double angularVelocity() const noexcept { return _angularVelocity; }
    void setAngularVelocity(double angularVelocity) noexcept { _angularVelocity = angularVelocity; }

private:
    double _mass = 1;
    double _massInvert = 1;
    double _inertia = 1;
    double _angle = 0;
    double _angularVelocity = 0;
    double _torque = 0;
    VectorRef _halfSize;
    VectorRef _velocity;
    VectorRef _position;
    VectorRef _prevPosition;
    VectorRef _forces;
    VectorRef _prevForces;
};

}  // namespace vortalis
