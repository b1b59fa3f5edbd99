/*
 * Flies a display object through stage space as a small physics body, pulled by an optional target
 * and optional gravity, until it arrives, runs out of time or leaves the display tree. Adding it
 * to a parent puts it on the gameplay clock, whose advanceTime calls gather forces, update the
 * body and place the picture. All endings meet in complete, which runs the callback once.
 */
#include "minigames/ui/RigidBodyFly.h"

#include <algorithm>
#include <cmath>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/events/Event.h"

namespace vortalis {

std::shared_ptr<RigidBodyFly> RigidBodyFly::create(engine::Point source, std::optional<engine::Point> target,
                                                   std::optional<engine::Point> gravity, double time) {
    auto fly = std::make_shared<RigidBodyFly>(source, target, gravity, time);
    // The listeners need a weak pointer to the finished object, which a constructor cannot supply,
    // so they are attached here.
    std::weak_ptr<RigidBodyFly> weak = fly;
    fly->addEventListener(engine::Event::ADDED, [weak](engine::Event& event) {
        auto self = weak.lock();
        // Events whose target is another object, such as the clip, must not start or end the
        // flight.
        if (self && event.target() == self.get()) self->onAdded();
    });
    fly->addEventListener(engine::Event::REMOVED, [weak](engine::Event& event) {
        auto self = weak.lock();
        if (self && event.target() == self.get()) self->complete(true);
    });
    return fly;
}

RigidBodyFly::RigidBodyFly(engine::Point source, std::optional<engine::Point> target,
                           std::optional<engine::Point> gravity, double time)
    : _position(std::make_shared<Vector3D>(Vector3D{source.x, source.y, 0})),
      _target(target),
      _gravity(gravity),
      _time(time) {
    _body.initBody(std::make_shared<Vector3D>(Vector3D{1, 1, 0}), MASS);
    _body.initPosition(_position, 0);
    setTouchable(false);
}

RigidBodyFly::~RigidBodyFly() = default;

// Kicks add up until the next step: (3, 0) and then (1, 2) act together as (4, 2).
void RigidBodyFly::kick(const engine::Point& force) {
    _pendingKick.x += force.x;
    _pendingKick.y += force.y;
}

void RigidBodyFly::setClip(std::shared_ptr<engine::DisplayObject> clip) {
    if (_clip) _clip->removeFromParent();
    _clip = std::move(clip);
    if (_clip) addChild(_clip);
}

engine::Point RigidBodyFly::bodyPosition() const { return {_position->x, _position->y}; }

engine::Point RigidBodyFly::velocity() const { return {_body.velocity()->x, _body.velocity()->y}; }

// The pull weakens as the target nears and is capped far away: with a distance of 300, no random
// part, an ease factor of 100 and a cap of 2, the result is 2 rather than 3.
double RigidBodyFly::steeringForce() const {
    if (!_target) return 0;
    const double distance = std::hypot(_target->x - _position->x, _target->y - _position->y);
    return std::min((distance + _randomFactor) / _easeFactor, _maxForce);
}

void RigidBodyFly::onAdded() {
    if (_completed) return;
    if (!_onClock)
        if (const auto& clock = JugglerController::instance().gameplay()) {
            clock->add(std::static_pointer_cast<RigidBodyFly>(shared_from_this()));
            _onClock = true;
        }
    place();
}

void RigidBodyFly::place() {
    const engine::Point stagePoint{_position->x, _position->y};
    // The body moves in stage coordinates, so its position is converted for the current parent at
    // every step.
    const engine::Point local = parent() ? parent()->globalToLocal(stagePoint) : stagePoint;
    setPosition(local.x, local.y);
}

void RigidBodyFly::advanceTime(double seconds) {
    if (_completed) return;
    _time -= seconds;
    if (_time < 0) {
        complete();
        return;
    }
    // The lifetime loses the whole frame but the body moves by a capped step: with a cap of 0.05,
    // a 0.2 s frame costs 0.2 of the time and moves the body by 0.05.
    const double step = std::min(seconds, _timeChangeCap);
    if (_pendingKick.x != 0 || _pendingKick.y != 0) {
        // A kick acts in this step only.
        _body.addForce({_pendingKick.x, _pendingKick.y, 0});
        _pendingKick = {};
    }
    if (_target) {
        const double dx = _target->x - _position->x;
        const double dy = _target->y - _position->y;
        const double distance = std::hypot(dx, dy);
        // Finishing here also keeps a zero distance out of the division below, provided
        // _completeDistance is above zero.
        if (distance < _completeDistance) {
            complete();
            return;
        }
        // The clip shrinks on approach: at a distance of 50 it has 1.5 times SCALE_FACTOR, nearing
        // SCALE_FACTOR itself at the target.
        if (distance < _scaleDistance && _clip) _clip->setScale(SCALE_FACTOR * (100 + distance) / 100);
        const double force = steeringForce();
        _body.addForce({dx / distance * force, dy / distance * force, 0});
    }
    if (_gravity) _body.addForce({_gravity->x, _gravity->y, 0});
    _body.update(step);
    Vector3D& velocity = *_body.velocity();
    const double speed = std::hypot(velocity.x, velocity.y);
    if (speed != 0) {
        // Friction alone would only ever shrink the speed, so a slow body is stopped outright.
        if (speed < REST_SPEED) velocity = {};
        else {
            velocity.x *= _frictionFactor;
            velocity.y *= _frictionFactor;
        }
    }
    place();
}

void RigidBodyFly::complete(bool leavingTree) {
    if (_completed) return;
    // Set before anything else, because leaving the parent raises an event that leads back here.
    _completed = true;
    // Kept alive through the callback, which may drop the last other owner.
    auto self = std::static_pointer_cast<RigidBodyFly>(shared_from_this());
    if (_onClock)
        if (const auto& clock = JugglerController::instance().gameplay()) clock->remove(static_cast<engine::IAnimatable*>(this));
    _onClock = false;
    removeEventListeners();
    // When the call comes from the removal event, the object is already on its way out of its
    // parent.
    if (!leavingTree) removeFromParent();
    if (_clip) {
        _clip->removeFromParent(true);
        _clip.reset();
    }
    dispose();
    // Runs last, once the flight is off the clock and disposed; moving the callback out first
    // releases what it captured when it ends.
    if (auto callback = std::move(_onComplete)) callback();
}

}  // namespace vortalis
