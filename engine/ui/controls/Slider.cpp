/*
 * Lets a touch choose a number between two limits, by dragging a thumb or by pressing the track
 * beside it. Touch points become values in locationToValue, and setValue snaps, stores and
 * announces them; layoutChildren then does the reverse and places the thumb from the stored value.
 * Thumb and tracks are buttons built by createParts, which has to run before layout. _touchId ties
 * one finger to the slider from press to release, and the fields recorded at the press stay fixed
 * while that finger moves. Holding the track can also repeat page steps on the UI clock until
 * release, disabling or disposal.
 */
#include "engine/ui/controls/Slider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/controls/UiClock.h"

namespace engine {

namespace {
// Has static storage because styleKinds returns a span over it, not a copy.
constexpr std::array<std::string_view, 2> KINDS{Slider::STYLE_KIND, Control::STYLE_KIND};
}  // namespace

Slider::Slider() { addEventListener(TouchEvent::TOUCH, this, &Slider::onTouchHandler); }

Slider::~Slider() { stopRepeatTimer(); }

std::span<const std::string_view> Slider::styleKinds() const { return KINDS; }

// Rounds to the nearest step counted from the minimum, then clamps. With limits 0 to 11 and step
// 3, 5 becomes 6, while 11 rounds to 12 and is clamped back to 11. NaN becomes the minimum, and a
// step of zero or less turns rounding off. The limits are ordered before the clamp because
// std::clamp needs low <= high, so a minimum above the maximum also works.
double Slider::snap(double value) const {
    if (std::isnan(value)) value = _minimum;
    if (_step > 0) value = _minimum + std::floor((value - _minimum) / _step + 0.5) * _step;
    return std::clamp(value, std::min(_minimum, _maximum), std::max(_minimum, _maximum));
}

void Slider::setValue(double value) {
    value = snap(value);
    // Compared after snapping, so small finger movements within one step cause neither a redraw
    // nor an event.
    if (value == _value) return;
    _value = value;
    invalidate(INVALIDATION_FLAG_DATA);
    // With live dragging off, the value and the thumb still follow the finger; only the CHANGE
    // event waits, and endDrag sends it.
    if (_isDragging && !_liveDragging) {
        _changedWhileDragging = true;
        return;
    }
    dispatchEventWith(Event::CHANGE);
}

void Slider::setMinimum(double minimum) {
    if (_minimum == minimum) return;
    _minimum = minimum;
    // Needed even when the value stays the same, since the thumb's place depends on the whole
    // range. The setValue call after it pulls the value into the new limits and sends CHANGE only
    // if that moved it.
    invalidate(INVALIDATION_FLAG_DATA);
    setValue(_value);
}

void Slider::setMaximum(double maximum) {
    if (_maximum == maximum) return;
    _maximum = maximum;
    invalidate(INVALIDATION_FLAG_DATA);
    setValue(_value);
}

void Slider::setStep(double step) {
    _step = step;
    setValue(_value);
}

void Slider::setDirection(SliderDirection direction) {
    if (_direction == direction) return;
    _direction = direction;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void Slider::setTrackLayoutMode(TrackLayoutMode mode) {
    if (_trackLayoutMode == mode) return;
    _trackLayoutMode = mode;
    // createParts decides whether a maximum track exists, so a new mode needs the parts rebuilt
    // and not just laid out again.
    invalidate(INVALIDATION_FLAG_PARTS);
}

void Slider::setShowThumb(bool show) {
    if (_showThumb == show) return;
    _showThumb = show;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void Slider::setMinimumPadding(double padding) {
    _minimumPadding = padding;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void Slider::setMaximumPadding(double padding) {
    _maximumPadding = padding;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void Slider::setThumbFactory(ButtonFactory factory) {
    _thumbFactory = std::move(factory);
    invalidate(INVALIDATION_FLAG_PARTS);
}

void Slider::setMinimumTrackFactory(ButtonFactory factory) {
    _minimumTrackFactory = std::move(factory);
    invalidate(INVALIDATION_FLAG_PARTS);
}

void Slider::setMaximumTrackFactory(ButtonFactory factory) {
    _maximumTrackFactory = std::move(factory);
    invalidate(INVALIDATION_FLAG_PARTS);
}

void Slider::setEnabled(bool enabled) {
    // Disabling in the middle of a touch ends the interaction here, so listeners that got the
    // begin event also get the end event. The id is cleared before endDrag, so a listener that
    // disables the slider again does not enter this branch twice.
    if (!enabled && _touchId >= 0) {
        stopRepeatTimer();
        _touchId = -1;
        if (_isDragging) endDrag();
    }
    Control::setEnabled(enabled);
    for (const auto& part : {_thumb, _minimumTrack, _maximumTrack}) {
        if (part) part->setEnabled(enabled);
    }
}

void Slider::dispose() {
    stopRepeatTimer();
    Control::dispose();
}

// --- parts ---------------------------------------------------------------------------------------

void Slider::createParts() {
    // A missing factory, or one that returns null, falls back to a plain button, so the thumb and
    // the minimum track are set once createParts has run.
    const auto make = [](const ButtonFactory& factory) {
        std::shared_ptr<Button> part = factory ? factory() : nullptr;
        return part ? part : Button::create();
    };
    for (auto* part : {&_thumb, &_minimumTrack, &_maximumTrack}) {
        if (*part) removeChild(part->get(), true);
        // Without the reset, going from split to a single track would leave _maximumTrack pointing
        // at the removed button, and layoutChildren would go on placing it.
        part->reset();
    }
    _minimumTrack = make(_minimumTrackFactory);
    _minimumTrack->setKeepDownStateOnRollOut(true);
    addChild(_minimumTrack);
    if (_trackLayoutMode == TrackLayoutMode::Split) {
        _maximumTrack = make(_maximumTrackFactory);
        _maximumTrack->setKeepDownStateOnRollOut(true);
        addChild(_maximumTrack);
    }
    _thumb = make(_thumbFactory);
    _thumb->setKeepDownStateOnRollOut(true);
    addChild(_thumb);
    for (const auto& part : {_thumb, _minimumTrack, _maximumTrack}) {
        if (part) part->setEnabled(isEnabled());
    }
}

void Slider::draw() {
    // Must come before the base draw: layoutChildren uses _thumb and _minimumTrack without a null
    // check.
    if (isInvalid(INVALIDATION_FLAG_PARTS)) createParts();
    Control::draw();
}

// The distance the thumb's leading edge can travel: a 200 long slider with a 20 long thumb and no
// paddings gives 180. A hidden thumb takes no length, and the result never drops below zero.
double Slider::trackScrollableLength() const {
    const bool horizontal = _direction == SliderDirection::Horizontal;
    const double thumbSize = _thumb && _showThumb ? (horizontal ? _thumb->width() : _thumb->height()) : 0;
    const double length = horizontal ? actualWidth() : actualHeight();
    return std::max(0.0, length - _minimumPadding - _maximumPadding - thumbSize);
}

// Takes the thumb's top left corner, not the finger's position. With a travel of 180, no paddings
// and limits 0 to 100, x = 45 gives ratio 0.25 and value 25; on a vertical slider y = 45 gives 75.
// With no travel the ratio stays 0, which avoids a division by zero and yields the minimum.
double Slider::locationToValue(const Point& thumbLocation) const {
    const double scrollable = trackScrollableLength();
    double ratio = 0;
    if (scrollable > 0) {
        if (_direction == SliderDirection::Horizontal) {
            ratio = (thumbLocation.x - _minimumPadding) / scrollable;
        } else {
            // A vertical slider grows upwards.
            ratio = 1 - (thumbLocation.y - _minimumPadding) / scrollable;
        }
    }
    ratio = std::clamp(ratio, 0.0, 1.0);
    return _minimum + ratio * (_maximum - _minimum);
}

bool Slider::autoSizeIfNeeded() {
    const bool needWidth = std::isnan(explicitWidth());
    const bool needHeight = std::isnan(explicitHeight());
    if (!needWidth && !needHeight) return saveMeasurements(explicitWidth(), explicitHeight());
    double width = 0, height = 0;
    // Tracks and thumb overlap, so each dimension takes the largest part rather than a sum; along
    // the slider's direction the thumb must also fit together with both paddings.
    for (const auto& part : {_minimumTrack, _maximumTrack, _thumb}) {
        if (!part) continue;
        part->validate();
        width = std::max(width, part->width());
        height = std::max(height, part->height());
    }
    if (_direction == SliderDirection::Horizontal && _thumb) width = std::max(width, _thumb->width() + _minimumPadding + _maximumPadding);
    if (_direction == SliderDirection::Vertical && _thumb) height = std::max(height, _thumb->height() + _minimumPadding + _maximumPadding);
    return saveMeasurements(needWidth ? width : explicitWidth(), needHeight ? height : explicitHeight());
}

void Slider::layoutChildren() {
    const bool horizontal = _direction == SliderDirection::Horizontal;
    // Validated first because trackScrollableLength and the centring below read the thumb's size.
    _thumb->validate();
    _thumb->setVisible(_showThumb);
    const double range = _maximum - _minimum;
    // Equal limits would divide by zero, so the thumb then rests at the minimum end.
    const double ratio = range != 0 ? (_value - _minimum) / range : 0;
    const double scrollable = trackScrollableLength();
    if (horizontal) {
        _thumb->setPosition(std::round(_minimumPadding + scrollable * ratio),
                            std::round((actualHeight() - _thumb->height()) / 2));
    } else {
        _thumb->setPosition(std::round((actualWidth() - _thumb->width()) / 2),
                            std::round(_minimumPadding + scrollable * (1 - ratio)));
    }
    const auto placeTrack = [&](Button& track, double from, double to) {
        track.validate();
        if (horizontal) {
            // A track keeps its own thickness and is centred across the slider; one that has none
            // fills the full cross size. Only its length is stretched.
            const double thickness = track.height() > 0 ? track.height() : actualHeight();
            track.setPosition(from, std::round((actualHeight() - thickness) / 2));
            track.setSize(std::max(0.0, to - from), thickness);
        } else {
            const double thickness = track.width() > 0 ? track.width() : actualWidth();
            track.setPosition(std::round((actualWidth() - thickness) / 2), from);
            track.setSize(thickness, std::max(0.0, to - from));
        }
        track.validate();
    };
    const double length = horizontal ? actualWidth() : actualHeight();
    if (_maximumTrack && _showThumb) {
        // Read after the thumb has been placed, so the two tracks meet under its middle.
        const double centre = horizontal ? _thumb->x() + _thumb->width() / 2 : _thumb->y() + _thumb->height() / 2;
        // Horizontal: the minimum side is left of the thumb; vertical: below it.
        if (horizontal) {
            placeTrack(*_minimumTrack, 0, centre);
            placeTrack(*_maximumTrack, centre, length);
        } else {
            placeTrack(*_maximumTrack, 0, centre);
            placeTrack(*_minimumTrack, centre, length);
        }
        _maximumTrack->setVisible(true);
    } else {
        placeTrack(*_minimumTrack, 0, length);
        if (_maximumTrack) _maximumTrack->setVisible(false);
    }
}

// --- touches -------------------------------------------------------------------------------------

void Slider::beginDrag() {
    _isDragging = true;
    _changedWhileDragging = false;
    dispatchEventWith(EVENT_BEGIN_INTERACTION);
}

void Slider::endDrag() {
    _isDragging = false;
    if (!_liveDragging) dispatchEventWith(Event::CHANGE);
    dispatchEventWith(EVENT_END_INTERACTION);
}

// Moves one page towards the pressed value without passing it. With no step, a page of 10 and a
// press at 45, a value of 20 goes to 30, 40 and 45, and further repeats change nothing. A NaN page
// means one step.
void Slider::adjustPage() {
    const double page = std::isnan(_page) ? _step : _page;
    if (_touchValue < _value) {
        setValue(std::max(_touchValue, _value - page));
    } else if (_touchValue > _value) {
        setValue(std::min(_touchValue, _value + page));
    }
}

void Slider::startRepeatTimer(std::function<void()> action) {
    // Keeps at most one repeating call alive. A delay of zero or less leaves just the first page
    // move that onTrackTouch makes itself.
    stopRepeatTimer();
    if (_repeatDelay <= 0) return;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    _repeat = UiClock::juggler()->repeatCall(
        [weak, action = std::move(action)] {
            // The action captures a bare this, so it runs only while the lock succeeds, and the
            // lock keeps the slider alive until the action returns.
            if (auto alive = weak.lock()) action();
        },
        _repeatDelay);
}

void Slider::stopRepeatTimer() {
    if (auto call = _repeat.lock()) call->cancel();
    _repeat.reset();
}

void Slider::onTouchHandler(TouchEvent& event) {
    if (!isEnabled()) {
        _touchId = -1;
        return;
    }
    // Other fingers are ignored until the one being followed ends.
    if (_touchId < 0) {
        const Touch* began = event.getTouch(*this, TouchPhase::Began);
        if (!began) return;
        _touchId = began->id;
        if (_showThumb && _thumb && began->isTouching(*_thumb)) {
            _trackTouch = false;
            _touchStart = began->getLocation(*this);
            _thumbStart = {_thumb->x(), _thumb->y()};
            beginDrag();
            return;
        }
        _trackTouch = true;
        onTrackTouch(*began);
        return;
    }
    const Touch* touch = event.getTouch(*this, std::nullopt, _touchId);
    if (!touch) return;
    if (_trackTouch) {
        onTrackTouch(*touch);
        return;
    }
    if (touch->phase == TouchPhase::Moved) {
        const Point location = touch->getLocation(*this);
        // The finger's travel is added to where the thumb was at the press, so the thumb does not
        // jump to the finger. Grabbed at x = 50 with its edge at 45, a thumb dragged to 68 goes to
        // 63. Measuring from the press also keeps snapping errors from adding up.
        setValue(locationToValue(_thumbStart + (location - _touchStart)));
    } else if (touch->phase == TouchPhase::Ended) {
        // Cleared before the events go out, so a listener that disables the slider does not end
        // the drag a second time.
        _touchId = -1;
        endDrag();
    }
}

void Slider::onTrackTouch(const Touch& touch) {
    const bool horizontal = _direction == SliderDirection::Horizontal;
    const Point location = touch.getLocation(*this);
    // Paging needs a visible thumb; without one the press sets the value directly.
    const bool byPage = _trackInteractionMode == TrackInteractionMode::ByPage && _showThumb;
    if (touch.phase == TouchPhase::Began) {
        const double thumbWidth = _thumb ? _thumb->width() : 0;
        const double thumbHeight = _thumb ? _thumb->height() : 0;
        _touchStart = location;
        if (horizontal) {
            // Stands in for a thumb centred under the finger and kept inside the box, so later
            // moves use the same sum as a thumb drag.
            _thumbStart = {std::clamp(location.x - thumbWidth / 2, 0.0, std::max(0.0, actualWidth() - thumbWidth)),
                           location.y};
        } else {
            _thumbStart = {location.x,
                           std::clamp(location.y - thumbHeight / 2, 0.0, std::max(0.0, actualHeight() - thumbHeight))};
        }
        _touchValue = locationToValue(_thumbStart);
        // Comes before any setValue so that the begin event precedes CHANGE and the held-back
        // CHANGE applies to the press too.
        beginDrag();
        if (byPage) {
            adjustPage();
            startRepeatTimer([this] { adjustPage(); });
        } else {
            setValue(_touchValue);
        }
    } else if (touch.phase == TouchPhase::Moved) {
        // While paging, movement is ignored and the target stays the value pressed at first.
        if (!byPage) setValue(locationToValue(_thumbStart + (location - _touchStart)));
    } else if (touch.phase == TouchPhase::Ended) {
        stopRepeatTimer();
        _touchId = -1;
        endDrag();
    }
}

}  // namespace engine
