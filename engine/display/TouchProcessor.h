#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/TouchEvent.h"

namespace engine {

class Stage;

// Turns raw pointer input into touch events on the stage's objects. Input is queued as it
// arrives (in stage units) and delivered by `advanceTime`, once per frame, in passes: a pass
// takes queued input in order until an id repeats, updates those touches, turns the other
// pressed ones "stationary", and tells the targets of the changed touches (see TouchEvent).
// A press and release within one frame thus still arrive as "began" and then "ended".
//
// Targets: a touch that begins is hit-tested and keeps that target until it ends, wherever
// it goes; a hover is hit-tested at every move, and the object it leaves hears of it. A touch
// whose target is destroyed meanwhile carries no target.
//
// The mouse is touch MOUSE_ID: moving without the button hovers, pressing begins, moving with
// the button held moves, releasing ends; leaving the window ends the hover.
class TouchProcessor {
public:
    static constexpr std::int64_t MOUSE_ID = 0;

    explicit TouchProcessor(std::shared_ptr<Stage> stage);

    void enqueue(std::int64_t id, TouchPhase phase, double stageX, double stageY);
    void mouseMoved(double stageX, double stageY);
    void mouseDown(double stageX, double stageY);
    void mouseUp(double stageX, double stageY);
    void mouseLeft();
    // A wheel turn at the pointer (deltas in notches, see MouseWheelEvent), dispatched at once on
    // the object under the pointer; true when something took it (called preventDefault).
    bool mouseWheel(double stageX, double stageY, double deltaX, double deltaY);
    void setModifierKeys(bool shiftKey, bool ctrlKey);

    // Delivers everything queued. Input queued by a listener meanwhile waits for the next call.
    void advanceTime(double seconds);
    // Ends every pressed touch where it is and forgets hovers (the app lost the focus).
    void cancelTouches();

    std::size_t numCurrentTouches() const { return _touches.size(); }
    // The touches as they stand after the last delivery.
    std::vector<Touch> currentTouches() const;

private:
    struct Input {
        std::int64_t id;
        TouchPhase phase;
        double x, y;
        bool leaves;  // the pointer left the window
    };
    struct State {
        std::int64_t id;
        TouchPhase phase;
        double x, y, previousX, previousY;
        double timestamp;
        std::weak_ptr<DisplayObject> target;
        bool updated;
        bool gone;  // forgotten after this pass
    };

    void runPass(std::size_t begin, std::size_t end);
    bool apply(const Input& input);
    State* find(std::int64_t id);
    std::weak_ptr<DisplayObject> hitTestAt(double x, double y) const;
    void deliver();

    std::weak_ptr<Stage> _stage;
    std::vector<Input> _queue;
    std::vector<Input> _batch;
    std::vector<State> _touches;
    std::vector<std::weak_ptr<DisplayObject>> _leftTargets;  // hover targets left in this pass
    std::vector<std::shared_ptr<DisplayObject>> _receivers;
    std::vector<const DisplayObject*> _reached;
    TouchEvent _event;
    double _time = 0;
    bool _mouseDown = false;
    bool _shiftKey = false;
    bool _ctrlKey = false;
    bool _delivering = false;
};

}  // namespace engine
