/*
 * Keeps a registry of screens and moves from one to the next through a transition. showScreen and
 * clearScreen first end a running transition, then record the leaving and active screens, raise
 * "change" and call runTransition. Each transition ends in finishTransition, reached either by its
 * completion callback or by an interruption, and there the leaving screen is retired. A serial
 * number tells a current completion from a late one.
 */
#include "engine/ui/controls/ScreenNavigator.h"

#include <array>
#include <cmath>

#include "engine/animation/Tween.h"
#include "engine/ui/controls/UiClock.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 2> KINDS{ScreenNavigator::STYLE_KIND, Control::STYLE_KIND};
}  // namespace

ScreenNavigator::~ScreenNavigator() = default;

std::span<const std::string_view> ScreenNavigator::styleKinds() const { return KINDS; }

void ScreenNavigator::addScreen(const std::string& id, std::shared_ptr<DisplayObject> screen) {
    if (id == _activeId && _active) clearScreen();
    _screens[id] = Item{std::move(screen), {}};
}

void ScreenNavigator::addScreen(const std::string& id, ScreenFactory factory) {
    if (id == _activeId && _active) clearScreen();
    _screens[id] = Item{nullptr, std::move(factory)};
}

void ScreenNavigator::removeScreen(const std::string& id) {
    const auto found = _screens.find(id);
    if (found == _screens.end()) return;
    if (id == _activeId) {
        finishTransition();
        clearScreen();
        // Ends the transition that clearing has just started. The screen must be retired while its
        // entry is still in the map, since retire looks there to decide whether to dispose it.
        finishTransition();
    }
    if (found->second.screen) found->second.screen->dispose();
    _screens.erase(id);
}

void ScreenNavigator::removeAllScreens() {
    finishTransition();
    if (_active) {
        clearScreen();
        finishTransition();
    }
    for (auto& [id, item] : _screens) {
        if (item.screen) item.screen->dispose();
    }
    _screens.clear();
}

void ScreenNavigator::fit(DisplayObject& screen) const {
    screen.setPosition(0, 0);
    // A side that is still zero, as before the first layout, is not passed on, so the screen keeps
    // its own size instead of collapsing.
    if (actualWidth() > 0) screen.setWidth(actualWidth());
    if (actualHeight() > 0) screen.setHeight(actualHeight());
    if (auto* control = dynamic_cast<Control*>(&screen)) control->validate();
}

std::shared_ptr<DisplayObject> ScreenNavigator::showScreen(const std::string& id) {
    return showScreen(id, _transition);
}

std::shared_ptr<DisplayObject> ScreenNavigator::showScreen(const std::string& id, const Transition& transition) {
    const auto found = _screens.find(id);
    if (found == _screens.end()) return nullptr;
    if (id == _activeId && _active) return _active;
    finishTransition();

    std::shared_ptr<DisplayObject> screen = found->second.screen;
    if (!screen && found->second.factory) screen = found->second.factory();
    // The factory runs before any state changes, so one that returns null leaves the active screen
    // showing. A transition that was running has been ended by then all the same.
    if (!screen) return nullptr;

    _leavingId = _activeId;
    _leaving = _active;
    _activeId = id;
    _active = screen;
    // The screen is a child and has its size before "change" is raised and the transition starts,
    // so both see it ready for display.
    addChild(screen);
    fit(*screen);
    dispatchEventWith(Event::CHANGE);
    runTransition(transition);
    return screen;
}

void ScreenNavigator::runTransition(const Transition& transition) {
    _transitioning = true;
    const std::uint64_t serial = ++_transitionSerial;
    dispatchEventWith(EVENT_TRANSITION_START);
    // The completion may be called long after the navigator is gone, so it locks this weak pointer
    // before it touches any member. The lock also keeps the navigator alive while the transition
    // finishes.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    // A completion that comes after this transition was ended (or replaced) does nothing.
    auto complete = [weak, serial, this] {
        auto alive = weak.lock();
        // If transition 4 is interrupted, finishTransition raises the serial to 5 and the next
        // start takes 6, so a late completion carrying 4 is ignored.
        if (!alive || serial != _transitionSerial || !_transitioning) return;
        finishTransition();
    };
    if (transition) {
        transition(_leaving, _active, complete);
    } else {
        // Without a transition the change is finished before showScreen or clearScreen returns.
        complete();
    }
}

void ScreenNavigator::clearScreen() {
    if (!_active) return;
    finishTransition();
    _leavingId = _activeId;
    _leaving = _active;
    _activeId.clear();
    _active.reset();
    dispatchEventWith(Event::CHANGE);
    runTransition(_transition);
}

void ScreenNavigator::retire(const std::string& id, const std::shared_ptr<DisplayObject>& screen) {
    if (!screen) return;
    const auto found = _screens.find(id);
    // An entry without a stored screen comes from a factory. A screen whose entry is gone is
    // treated the same way and disposed.
    const bool made = found == _screens.end() || !found->second.screen;
    // A made screen goes with its showing; a given one is kept for the next time.
    removeChild(screen.get(), made);
    UiClock::juggler()->removeTweens(screen);
    if (!made) {
        // A slide leaves the old screen outside the box; the reset lets a kept screen start its
        // next showing from the origin.
        screen->setPosition(0, 0);
    }
}

void ScreenNavigator::finishTransition() {
    if (!_transitioning) return;
    // The flag, serial and leaving members are all settled before the screen is retired and the
    // event raised, so a listener can start another transition from "transitionComplete" without
    // this one interfering.
    _transitioning = false;
    ++_transitionSerial;  // a completion still on its way does nothing now
    auto leaving = std::move(_leaving);
    const std::string leavingId = std::move(_leavingId);
    _leaving.reset();
    _leavingId.clear();
    if (_active) {
        // An interrupted slide would otherwise go on moving the active screen; it is put at its
        // final place at once.
        UiClock::juggler()->removeTweens(_active);
        _active->setPosition(0, 0);
    }
    retire(leavingId, leaving);
    dispatchEventWith(EVENT_TRANSITION_COMPLETE);
}

void ScreenNavigator::dispose() {
    finishTransition();
    for (auto& [id, item] : _screens) {
        // The active screen is still a child here, so it is left out of this loop.
        if (item.screen && item.screen != _active) item.screen->dispose();
    }
    _screens.clear();
    _active.reset();
    Control::dispose();
}

bool ScreenNavigator::autoSizeIfNeeded() {
    double width = 0, height = 0;
    // The screen is measured only if a side has no explicit size. With an explicit width of 300
    // and a screen of 280 by 500, the result is 300 by 500.
    if (_active && (std::isnan(explicitWidth()) || std::isnan(explicitHeight()))) {
        if (auto* control = dynamic_cast<Control*>(_active.get())) control->validate();
        width = _active->width();
        height = _active->height();
    }
    return saveMeasurements(std::isnan(explicitWidth()) ? width : explicitWidth(),
                            std::isnan(explicitHeight()) ? height : explicitHeight());
}

void ScreenNavigator::layoutChildren() {
    // Fitting puts the screen at the origin, which would break a slide in progress, so it waits
    // until no transition runs.
    if (_active && !_transitioning) fit(*_active);
}

namespace SlideTransitions {

namespace {

// dx, dy: the direction the content moves, in widths and heights of the navigator.
ScreenNavigator::Transition slide(double dx, double dy, double duration, std::string_view easing) {
    // Copied into a string because the returned function can outlive the text behind the view.
    const std::string ease(easing);
    return [dx, dy, duration, ease](const std::shared_ptr<DisplayObject>& oldScreen,
                                    const std::shared_ptr<DisplayObject>& newScreen, std::function<void()> onComplete) {
        const DisplayObject* any = newScreen ? newScreen.get() : oldScreen.get();
        const DisplayObject* parent = any ? any->parent() : nullptr;
        const auto* box = dynamic_cast<const Control*>(parent);
        const double width = box ? box->actualWidth() : (any ? any->width() : 0);
        const double height = box ? box->actualHeight() : (any ? any->height() : 0);
        const auto& clock = UiClock::juggler();
        bool completionGiven = false;
        if (newScreen) {
            // For left (dx = -1) in a navigator 400 wide, the new screen starts at x = 400 and
            // moves to 0, while the old one goes from 0 to -400.
            newScreen->setPosition(-dx * width, -dy * height);
            auto tween = Tween::create(newScreen, duration, ease);
            tween->moveTo(0, 0);
            tween->onComplete(onComplete);
            completionGiven = true;
            clock->add(tween);
        }
        if (oldScreen) {
            oldScreen->setPosition(0, 0);
            auto tween = Tween::create(oldScreen, duration, ease);
            tween->moveTo(dx * width, dy * height);
            // Only one tween carries the completion: the new screen's, or the old one's when
            // clearing. With neither screen it is called directly.
            if (!completionGiven) tween->onComplete(onComplete);
            completionGiven = true;
            clock->add(tween);
        }
        if (!completionGiven) onComplete();
    };
}

}  // namespace

ScreenNavigator::Transition left(double duration, std::string_view easing) { return slide(-1, 0, duration, easing); }
ScreenNavigator::Transition right(double duration, std::string_view easing) { return slide(1, 0, duration, easing); }
ScreenNavigator::Transition up(double duration, std::string_view easing) { return slide(0, -1, duration, easing); }
ScreenNavigator::Transition down(double duration, std::string_view easing) { return slide(0, 1, duration, easing); }

}  // namespace SlideTransitions

}  // namespace engine
