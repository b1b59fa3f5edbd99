#include "engine/ui/gestures/SwipeRecognizer.h"

#include <cmath>

namespace engine {

SwipeRecognizer::SwipeRecognizer(const std::shared_ptr<DisplayObject>& target) : _target(target) {
    if (target) target->addEventListener(TouchEvent::TOUCH, this, &SwipeRecognizer::onTouchHandler);
}

SwipeRecognizer::~SwipeRecognizer() { dispose(); }

void SwipeRecognizer::dispose() {
    if (auto target = _target.lock()) target->removeEventListenersOf(this);
    _target.reset();
    reset();
}

void SwipeRecognizer::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) reset();
}

std::string_view SwipeRecognizer::directionName(Direction direction) {
    switch (direction) {
        case RIGHT: return "right";
        case LEFT: return "left";
        case UP: return "up";
        case DOWN: return "down";
        default: return "";
    }
}

void SwipeRecognizer::reset() {
    _tracking = false;
    _done = false;
    _touchId = -1;
}

void SwipeRecognizer::onTouchHandler(TouchEvent& event) {
    auto target = _target.lock();
    if (!_enabled || !target) return;
    const auto touches = event.getTouches(*target);
    if (touches.empty()) return;

    if (!_tracking && !_done) {
        const Touch* began = event.getTouch(*target, TouchPhase::Began);
        if (!began) return;
        _tracking = true;
        _touchId = began->id;
        _startX = began->globalX;
        _startY = began->globalY;
        _startTime = began->timestamp;
        _offsetX = _offsetY = 0;
        if (touches.size() > 1) _done = true;
        return;
    }

    bool anyDown = false;
    const Touch* ours = nullptr;
    for (const Touch* touch : touches) {
        if (touch->phase != TouchPhase::Ended) anyDown = true;
        if (touch->id == _touchId) ours = touch;
        // One touch only: a second finger cancels the swipe in progress.
        else if (touch->phase == TouchPhase::Began) _done = true;
    }
    if (!_done && ours && (ours->phase == TouchPhase::Moved || ours->phase == TouchPhase::Ended)) check(*ours);
    if (!anyDown) reset();
}

void SwipeRecognizer::check(const Touch& touch) {
    const double dx = touch.globalX - _startX;
    const double dy = touch.globalY - _startY;
    const double elapsed = touch.timestamp - _startTime;
    if (elapsed > _maxDuration) {
        _done = true;
        return;
    }
    const bool horizontal = std::abs(dx) >= std::abs(dy);
    const Direction moved = horizontal ? (dx >= 0 ? RIGHT : LEFT) : (dy >= 0 ? DOWN : UP);
    const double distance = horizontal ? std::abs(dx) : std::abs(dy);
    if (!(moved & _direction) || distance < _minOffset) return;
    // A touch that lands within one time step counts as fast enough.
    if (elapsed > 0 && distance / elapsed < _minVelocity) return;
    _done = true;
    _offsetX = dx;
    _offsetY = dy;
    _lastDirection = moved;
    // Listeners may dispose this recognizer: keep it alive through the dispatch.
    const auto keepAlive = weak_from_this().lock();
    dispatchEventWith(GESTURE_RECOGNIZED, false,
                      Value::object({{"offsetX", dx}, {"offsetY", dy}, {"direction", std::string(directionName(moved))}}));
}

}  // namespace engine
