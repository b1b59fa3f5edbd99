/*
 * Collects pointer input and turns it into touch events. Touch and mouse input goes into `_queue`;
 * advanceTime swaps that into `_batch` and splits it into runs in which no id occurs twice. For
 * each run, runPass lets apply update `_touches` and note the objects left by hovers, then deliver
 * sends the one reused event to the objects concerned. Wheel turns bypass the queue. Targets are
 * held weakly between deliveries, and `_delivering` keeps a listener from starting a second
 * delivery inside the first.
 */
#include "engine/display/TouchProcessor.h"

#include <algorithm>

#include "engine/display/MouseWheelEvent.h"
#include "engine/display/Stage.h"

namespace engine {

namespace {
bool isPressed(TouchPhase phase) {
    return phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
}

bool sameTarget(const std::weak_ptr<DisplayObject>& a, const std::weak_ptr<DisplayObject>& b) {
    // Compares ownership rather than locked pointers, so it also tells expired targets apart, and
    // two empty ones count as equal.
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

TouchProcessor::TouchProcessor(std::shared_ptr<Stage> stage) : _stage(stage) {}

void TouchProcessor::enqueue(std::int64_t id, TouchPhase phase, double stageX, double stageY) {
    if (phase == TouchPhase::Stationary) return;  // nothing to tell: stillness is worked out per pass
    _queue.push_back({id, phase, stageX, stageY, false});
}

void TouchProcessor::mouseMoved(double stageX, double stageY) {
    // `_mouseDown` follows the input as it arrives, not as it is delivered, so a move queued right
    // after a press is already a Moved.
    enqueue(MOUSE_ID, _mouseDown ? TouchPhase::Moved : TouchPhase::Hover, stageX, stageY);
}

void TouchProcessor::mouseDown(double stageX, double stageY) {
    // A second press without a release between is dropped, as is a release without a press in
    // mouseUp.
    if (_mouseDown) return;
    _mouseDown = true;
    enqueue(MOUSE_ID, TouchPhase::Began, stageX, stageY);
}

void TouchProcessor::mouseUp(double stageX, double stageY) {
    if (!_mouseDown) return;
    _mouseDown = false;
    enqueue(MOUSE_ID, TouchPhase::Ended, stageX, stageY);
}

void TouchProcessor::mouseLeft() {
    if (_mouseDown) return;  // a held button keeps the touch until it is released
    // The zeros are placeholders: apply returns for a leaving pointer before it reads the
    // position.
    _queue.push_back({MOUSE_ID, TouchPhase::Hover, 0, 0, true});
}

bool TouchProcessor::mouseWheel(double stageX, double stageY, double deltaX, double deltaY) {
    if (deltaX == 0 && deltaY == 0) return false;
    // The locked pointer keeps the target alive through the dispatch, even if a listener removes
    // it from the stage.
    std::shared_ptr<DisplayObject> target = hitTestAt(stageX, stageY).lock();
    if (!target) return false;
    MouseWheelEvent event(deltaX, deltaY, stageX, stageY);
    target->dispatchEvent(event);
    return event.isDefaultPrevented();
}

void TouchProcessor::setModifierKeys(bool shiftKey, bool ctrlKey) {
    _shiftKey = shiftKey;
    _ctrlKey = ctrlKey;
}

void TouchProcessor::cancelTouches() {
    // Works through the same queue as ordinary input, so the endings come after whatever already
    // waits there and listeners hear them as normal events.
    for (const State& t : _touches) {
        if (isPressed(t.phase)) {
            _queue.push_back({t.id, TouchPhase::Ended, t.x, t.y, false});
        } else {
            _queue.push_back({t.id, TouchPhase::Hover, 0, 0, true});
        }
    }
    _mouseDown = false;
    // Zero seconds delivers at once without moving the clock. When a listener cancels during a
    // delivery, the endings wait for the next advanceTime.
    if (!_delivering) advanceTime(0);
}

std::vector<Touch> TouchProcessor::currentTouches() const {
    std::vector<Touch> touches;
    for (const State& t : _touches)
        touches.push_back({t.id, t.phase, t.x, t.y, t.previousX, t.previousY, t.timestamp, t.target.lock()});
    return touches;
}

void TouchProcessor::advanceTime(double seconds) {
    // Added before the guard, so the seconds of a nested call still count although it delivers
    // nothing.
    _time += seconds;
    if (_delivering) return;
    _delivering = true;
    // A destructor does the clean-up so that it also happens when a listener throws; otherwise
    // `_delivering` would stay set and nothing would be delivered again.
    struct Done {
        TouchProcessor& processor;
        ~Done() {
            processor._batch.clear();
            processor._delivering = false;
        }
    } done{*this};

    // Listeners may queue input during the passes. It lands in `_queue` and so cannot reallocate
    // or lengthen the batch being walked.
    std::swap(_queue, _batch);
    std::size_t begin = 0;
    while (begin < _batch.size()) {
        // Began 1, Moved 2, Ended 1 gives two passes: the first two inputs, then Ended 1. The
        // searched range starts empty, so each pass takes at least one input and the loop ends.
        std::size_t end = begin;
        auto idSeen = [&](std::int64_t id) {
            return std::any_of(_batch.begin() + static_cast<std::ptrdiff_t>(begin),
                               _batch.begin() + static_cast<std::ptrdiff_t>(end),
                               [id](const Input& in) { return in.id == id; });
        };
        while (end < _batch.size() && !idSeen(_batch[end].id)) ++end;
        runPass(begin, end);
        begin = end;
    }
}

TouchProcessor::State* TouchProcessor::find(std::int64_t id) {
    for (State& t : _touches) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

std::weak_ptr<DisplayObject> TouchProcessor::hitTestAt(double x, double y) const {
    auto stage = _stage.lock();
    if (!stage) return {};
    DisplayObject* hit = stage->hitTest(stage->globalToLocal({x, y}));
    return hit ? hit->weak_from_this() : std::weak_ptr<DisplayObject>{};
}

// Updates one touch and returns whether anything changed. Input that does not fit the touch's
// state, such as a move without a press, returns false and leaves the state alone.
bool TouchProcessor::apply(const Input& input) {
    State* t = find(input.id);
    if (input.leaves) {
        if (!t || isPressed(t->phase)) return false;
        // deliver leaves a gone touch out of the event, so its target has to be noted here to be
        // told.
        _leftTargets.push_back(t->target);
        t->gone = true;
        return true;
    }
    switch (input.phase) {
        case TouchPhase::Hover:
            if (t && isPressed(t->phase)) return false;
            break;
        case TouchPhase::Began:
            if (t && isPressed(t->phase)) return false;
            break;
        case TouchPhase::Moved:
        case TouchPhase::Ended:
            if (!t || !isPressed(t->phase)) return false;
            break;
        case TouchPhase::Stationary: return false;
    }
    if (!t) {
        // The previous position starts equal to the current one, so a new touch reports no
        // movement.
        _touches.push_back({input.id, input.phase, input.x, input.y, input.x, input.y, _time, {}, false, false});
        t = &_touches.back();
    } else {
        t->previousX = t->x;
        t->previousY = t->y;
        t->x = input.x;
        t->y = input.y;
        t->phase = input.phase;
        t->timestamp = _time;
    }
    t->updated = true;
    if (input.phase == TouchPhase::Hover || input.phase == TouchPhase::Began) {
        std::weak_ptr<DisplayObject> target = hitTestAt(input.x, input.y);
        // This also covers a press that lands on another object than the last hover did. Moved and
        // Ended never get here, which is how a pressed touch keeps its target.
        if (!t->target.expired() && !sameTarget(t->target, target)) _leftTargets.push_back(t->target);
        t->target = std::move(target);
    }
    return true;
}

void TouchProcessor::runPass(std::size_t begin, std::size_t end) {
    for (State& t : _touches) t.updated = false;
    _leftTargets.clear();
    bool changed = false;
    // apply stands first on purpose: with `changed ||` in front, the inputs after the first change
    // would be skipped.
    for (std::size_t i = begin; i < end; ++i) changed = apply(_batch[i]) || changed;
    for (State& t : _touches) {
        // Hovers are left out, as stillness only means something for a pressed touch.
        if (!t.updated && (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)) t.phase = TouchPhase::Stationary;
    }
    if (changed) deliver();
    // Removed only after delivery, so listeners still see the Ended touch. A later hover or press
    // with the same id starts a new entry.
    std::erase_if(_touches, [](const State& t) { return t.gone || t.phase == TouchPhase::Ended; });
    _leftTargets.clear();
}

void TouchProcessor::deliver() {
    // The event names every touch that exists; its receivers are the changed touches' targets
    // and the objects hovers have left, each chain once.
    auto& touches = _event.mutableTouches();
    touches.clear();
    auto& receivers = _receivers;
    receivers.clear();
    for (const State& t : _touches) {
        if (t.gone) continue;
        touches.push_back({t.id, t.phase, t.x, t.y, t.previousX, t.previousY, t.timestamp, t.target.lock()});
        // Unchanged touches are listed in the event but bring no receivers of their own.
        if (t.updated && touches.back().target) receivers.push_back(touches.back().target);
    }
    for (const auto& left : _leftTargets) {
        if (auto object = left.lock()) receivers.push_back(std::move(object));
    }
    _event.setModifiers(_shiftKey, _ctrlKey);
    _reached.clear();
    // The receivers are strong references, so an object released by an earlier listener still
    // exists when its turn comes.
    for (const auto& receiver : receivers) receiver->dispatchEventSkipping(_event, _reached);
    _event.mutableTouches().clear();
    _reached.clear();
    receivers.clear();  // no object is kept alive by the processor between frames
}

}  // namespace engine
