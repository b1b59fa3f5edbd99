#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "engine/animation/IAnimatable.h"
#include "engine/core/Point.h"
#include "engine/display/DisplayObjectContainer.h"
#include "utils/RigidBody.h"

namespace vortalis {

// A container carried by a point mass: steered toward a target by a force that grows with the
// distance (capped, eased), and/or pulled by a constant force, damped by friction, its content
// shrinking near the target. It ends at the target, at its time limit or when anyone takes it
// out of the display tree; ending leaves the gameplay clock, removes and disposes the flight
// and its content and calls the completion callback, exactly once.
//
// Joining the display tree puts it on the gameplay clock (which then holds it) and places it.
// Positions are stage points; the body's mass of 0.01 turns a force F into 100 F per second of
// velocity.
class RigidBodyFly final : public engine::DisplayObjectContainer, public engine::IAnimatable {
public:
    static constexpr double NO_LIMIT = std::numeric_limits<double>::max();
    static constexpr double MASS = 0.01;
    static constexpr double SCALE_FACTOR = 0.5;
    static constexpr double REST_SPEED = 0.01;

    static std::shared_ptr<RigidBodyFly> create(engine::Point source, std::optional<engine::Point> target = std::nullopt,
                                                std::optional<engine::Point> gravity = std::nullopt,
                                                double time = NO_LIMIT);
    RigidBodyFly(engine::Point source, std::optional<engine::Point> target, std::optional<engine::Point> gravity,
                 double time);
    ~RigidBodyFly() override;

    // A force for the next step only.
    void kick(const engine::Point& force);
    void setOnComplete(std::function<void()> onComplete) { _onComplete = std::move(onComplete); }
    // Replaces the content; the old one is taken off, not disposed.
    void setClip(std::shared_ptr<engine::DisplayObject> clip);
    const std::shared_ptr<engine::DisplayObject>& clip() const { return _clip; }
    void setRandomFactor(double value) { _randomFactor = value; }
    void setCompleteDistance(double value) { _completeDistance = value; }
    void setMaxForce(double value) { _maxForce = value; }
    void setEaseFactor(double value) { _easeFactor = value; }
    void setScaleDistance(double value) { _scaleDistance = value; }
    void setFrictionFactor(double value) { _frictionFactor = value; }
    void setTimeChangeCap(double value) { _timeChangeCap = value; }

    // The steering force the next step would add (0 without a target).
    double steeringForce() const;
    engine::Point bodyPosition() const;
    engine::Point velocity() const;
    bool completed() const { return _completed; }

    void advanceTime(double seconds) override;
    bool isFinished() const override { return _completed; }

private:
    void onAdded();
    void place();
    // Once; `leavingTree` when it runs because the flight is being taken out of the tree.
    void complete(bool leavingTree = false);

    RigidBody _body;
    std::shared_ptr<Vector3D> _position;
    std::optional<engine::Point> _target;
    std::optional<engine::Point> _gravity;
    double _time;
    engine::Point _pendingKick;
    std::function<void()> _onComplete;
    std::shared_ptr<engine::DisplayObject> _clip;
    double _randomFactor = 0;
    double _completeDistance = 2;
    double _maxForce = NO_LIMIT;
    double _easeFactor = 1;
    double _scaleDistance = 0;
    double _frictionFactor = 0.92;
    double _timeChangeCap = NO_LIMIT;
    bool _onClock = false;
    bool _completed = false;
};

}  // namespace vortalis
