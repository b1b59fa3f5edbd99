/*
 * Turns a range, a page and a value into a thumb's length and place, and turns touches back into
 * values. The range and value setters store and invalidate; the next validation runs
 * layoutChildren, where computeThumb fills the thumb fields that the touch code reads, so a press
 * validates first. One touch is held from Began to Ended and either drags the thumb or pages the
 * value through a delayed call followed by a repeating one. Both kinds close through
 * endInteraction.
 */
#include "engine/ui/controls/ScrollBar.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/display/Mesh.h"
#include "engine/ui/controls/ExclusiveTouch.h"
#include "engine/ui/controls/UiClock.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 2> KINDS{ScrollBar::STYLE_KIND, Control::STYLE_KIND};

// The square's side matters for the thumb: autoSizeIfNeeded takes the bar's thickness from the
// thumb skin. layoutChildren stretches it afterwards.
std::shared_ptr<DisplayObject> plainSkin(std::uint32_t color, double alpha) {
    auto quad = Quad::create(ScrollBar::DEFAULT_THICKNESS, ScrollBar::DEFAULT_THICKNESS, color);
    quad->setAlpha(alpha);
    return quad;
}
}  // namespace

ScrollBar::ScrollBar(Direction direction) : _direction(direction) {
    addEventListener(TouchEvent::TOUCH, this, &ScrollBar::onTouchHandler);
}

// The paging callbacks hold the bar weakly, but a repeating call would go on ticking on the
// juggler if it were not cancelled.
ScrollBar::~ScrollBar() { stopRepeat(); }

std::span<const std::string_view> ScrollBar::styleKinds() const { return KINDS; }

void ScrollBar::initialize() {
    // Before the theme runs, so a theme's skins replace these.
    if (!_trackSkin) setTrackSkin(plainSkin(0x000000, 0.35));
    if (!_thumbSkin) setThumbSkin(plainSkin(0xFFFFFF, 0.6));
}

void ScrollBar::setRange(double minimum, double maximum, double page) {
    // The minimum is settled first because a bad maximum falls back to it. An infinite or NaN page
    // becomes 0, which makes a track press jump by the whole range.
    if (!std::isfinite(minimum)) minimum = 0;
    if (!std::isfinite(maximum) || maximum < minimum) maximum = minimum;
    if (!std::isfinite(page) || page < 0) page = 0;
    if (minimum == _minimum && maximum == _maximum && page == _page) return;
    _minimum = minimum;
    _maximum = maximum;
    _page = page;
    // A shrinking range pulls the value in without raising "change": with value 250, a new range
    // of 0 to 200 leaves 200.
    _value = std::clamp(_value, _minimum, _maximum);
    invalidate(INVALIDATION_FLAG_DATA);
}

void ScrollBar::setValue(double value) {
    // NaN would pass through the clamp unchanged, since every comparison with it is false.
    // Infinities are fine and land on an end of the range.
    if (std::isnan(value)) return;
    value = std::clamp(value, _minimum, _maximum);
    if (value == _value) return;
    _value = value;
    invalidate(INVALIDATION_FLAG_DATA);
}

void ScrollBar::changeByTouch(double value) {
    // Compares after the clamp, so paging on at the end of the range raises nothing.
    const double before = _value;
    setValue(value);
    if (_value != before) dispatchEventWith(Event::CHANGE);
}

void ScrollBar::setTrackSkin(std::shared_ptr<DisplayObject> skin) {
    if (_trackSkin == skin) return;
    // The replaced track is disposed, so a caller cannot put it to use again.
    if (_trackSkin) removeChild(_trackSkin.get(), true);
    _trackSkin = std::move(skin);
    if (_trackSkin) addChildAt(_trackSkin, 0);
    invalidate(INVALIDATION_FLAG_SKIN);
}

void ScrollBar::setThumbSkin(std::shared_ptr<DisplayObject> skin) {
    if (_thumbSkin == skin) return;
    replaceThumbSkin(_thumbSkin, std::move(skin));
}

void ScrollBar::setThumbDownSkin(std::shared_ptr<DisplayObject> skin) {
    if (_thumbDownSkin == skin) return;
    replaceThumbSkin(_thumbDownSkin, std::move(skin));
}

// Serves both thumb slots, hence the slot by reference. The old skin is disposed, and _shownThumb
// must forget it before showThumbSkin compares and removes what was shown.
void ScrollBar::replaceThumbSkin(std::shared_ptr<DisplayObject>& slot, std::shared_ptr<DisplayObject> skin) {
    if (slot) {
        if (slot->parent() == this) removeChild(slot.get());
        if (_shownThumb == slot) _shownThumb.reset();
        slot->dispose();
    }
    slot = std::move(skin);
    showThumbSkin();
    invalidate(INVALIDATION_FLAG_SKIN);
}

void ScrollBar::showThumbSkin() {
    // At most one of the two thumb skins is put on show; the other is kept off the display list.
    auto wanted = _draggingThumb && _thumbDownSkin ? _thumbDownSkin : _thumbSkin;
    if (wanted == _shownThumb) return;
    if (_shownThumb && _shownThumb->parent() == this) removeChild(_shownThumb.get());
    _shownThumb = wanted;
    if (_shownThumb) addChild(_shownThumb);
    invalidate(INVALIDATION_FLAG_SKIN);
}

void ScrollBar::setEnabled(bool enabled) {
    // A disabled bar ignores touches, so it would miss the Ended phase and hold its touch for
    // good. The interaction is therefore closed here, with its end event.
    if (!enabled && _touchId >= 0) {
        ExclusiveTouch::release(_touchId, this);
        _touchId = -1;
        endInteraction();
    }
    Control::setEnabled(enabled);
}

void ScrollBar::dispose() {
    stopRepeat();
    ExclusiveTouch::releaseAll(this);
    // The skin not on show is not a child, so the tree's dispose would miss it.
    for (auto* skin : {&_thumbSkin, &_thumbDownSkin}) {
        if (*skin && (*skin)->parent() != this) (*skin)->dispose();
    }
    Control::dispose();
}

// --- size and layout -----------------------------------------------------------------------------

bool ScrollBar::autoSizeIfNeeded() {
    const bool needWidth = std::isnan(explicitWidth());
    const bool needHeight = std::isnan(explicitHeight());
    // A NaN explicit size means "measure it". With nothing set and an 8 wide thumb skin, a
    // vertical bar measures 8 by 16.
    if (!needWidth && !needHeight) return saveMeasurements(explicitWidth(), explicitHeight());
    const bool vertical = _direction == Direction::Vertical;
    double thickness = DEFAULT_THICKNESS;
    if (_thumbSkin) thickness = vertical ? _thumbSkin->width() : _thumbSkin->height();
    if (thickness <= 0) thickness = DEFAULT_THICKNESS;
    const double width = vertical ? thickness : MINIMUM_THUMB_SIZE;
    const double height = vertical ? MINIMUM_THUMB_SIZE : thickness;
    return saveMeasurements(needWidth ? width : explicitWidth(), needHeight ? height : explicitHeight());
}

double ScrollBar::length() const { return _direction == Direction::Vertical ? actualHeight() : actualWidth(); }

void ScrollBar::computeThumb() {
    const double bar = length();
    const double range = _maximum - _minimum;
    const double content = range + _page;
    // For a bar of 200, a range of 0 to 300 and a page of 100, the content is 400 and the thumb
    // 200 * 100 / 400 = 50. At value 150 it stands at 150 * 150 / 300 = 75. Without any content
    // the thumb fills the bar.
    double thumb = content > 0 ? bar * _page / content : bar;
    // The inner min covers a bar shorter than MINIMUM_THUMB_SIZE: the thumb then fills it and has
    // no travel.
    thumb = std::min(bar, std::max(thumb, std::min(bar, MINIMUM_THUMB_SIZE)));
    const double travel = bar - thumb;
    _thumbLength = std::round(thumb);
    _thumbPosition = range > 0 ? std::round(travel * (_value - _minimum) / range) : 0;
}

void ScrollBar::layoutChildren() {
    computeThumb();
    const bool vertical = _direction == Direction::Vertical;
    if (_trackSkin) {
        _trackSkin->setPosition(0, 0);
        _trackSkin->setWidth(actualWidth());
        _trackSkin->setHeight(actualHeight());
    }
    // The skin not on show is placed too, so a swap at the start or end of a drag shows it in the
    // right spot at once.
    for (const auto& thumb : {_thumbSkin, _thumbDownSkin}) {
        if (!thumb) continue;
        if (vertical) {
            thumb->setPosition(0, _thumbPosition);
            thumb->setWidth(actualWidth());
            thumb->setHeight(_thumbLength);
        } else {
            thumb->setPosition(_thumbPosition, 0);
            thumb->setWidth(_thumbLength);
            thumb->setHeight(actualHeight());
        }
    }
}

// --- touches -------------------------------------------------------------------------------------

double ScrollBar::alongBar(const Point& point) const { return _direction == Direction::Vertical ? point.y : point.x; }

void ScrollBar::onTouchHandler(TouchEvent& event) {
    if (!isEnabled()) return;
    if (_touchId < 0) {
        const Touch* began = event.getTouch(*this, TouchPhase::Began);
        if (!began || ExclusiveTouch::isClaimedByOther(began->id, this)) return;
        if (!ExclusiveTouch::claim(began->id, this)) return;
        _touchId = began->id;
        // The thumb's place may be stale after a recent setValue or setRange; the hit check below
        // needs the current one.
        validate();
        const double at = alongBar(began->getLocation(*this));
        dispatchEventWith(EVENT_BEGIN_INTERACTION);
        if (at >= _thumbPosition && at < _thumbPosition + _thumbLength) {
            _draggingThumb = true;
            _dragStart = at;
            // Moves are reckoned from this start and not from the last move, so rounding does not
            // add up and a finger that returns restores the value.
            _dragStartValue = _value;
            showThumbSkin();
            return;
        }
        _pressAt = at;
        pageTowardPress();
        std::weak_ptr<DisplayObject> weak = weak_from_this();
        _repeat = UiClock::juggler()->delayCall(
            [weak] {
                auto alive = std::dynamic_pointer_cast<ScrollBar>(weak.lock());
                // The touch may have ended or been given up before this call comes due.
                if (!alive || alive->_touchId < 0) return;
                alive->pageTowardPress();
                // _repeat now points at the repeating call, so stopRepeat cancels whichever of the
                // two is pending.
                alive->_repeat = UiClock::juggler()->repeatCall(
                    [weak] {
                        if (auto bar = std::dynamic_pointer_cast<ScrollBar>(weak.lock())) bar->pageTowardPress();
                    },
                    PAGE_REPEAT_DELAY);
            },
            PAGE_REPEAT_FIRST_DELAY);
        return;
    }
    const Touch* touch = event.getTouch(*this, std::nullopt, _touchId);
    if (!touch) return;
    const double at = alongBar(touch->getLocation(*this));
    if (touch->phase == TouchPhase::Moved) {
        if (_draggingThumb) {
            const double travel = length() - _thumbLength;
            const double range = _maximum - _minimum;
            // With a travel of 150 and a range of 300, moving the finger by 30 changes the value
            // by 60. A thumb that fills the bar has no travel, and the check avoids dividing by
            // zero.
            if (travel > 0) changeByTouch(_dragStartValue + (at - _dragStart) * range / travel);
        } else {
            _pressAt = at;  // the page repeat follows the finger
        }
    } else if (touch->phase == TouchPhase::Ended) {
        ExclusiveTouch::release(_touchId, this);
        _touchId = -1;
        endInteraction();
    }
}

void ScrollBar::pageTowardPress() {
    validate();
    // Stops once the thumb lies under the press: a held press never makes the thumb shake.
    if (_pressAt >= _thumbPosition && _pressAt < _thumbPosition + _thumbLength) return;
    // With the thumb at 75 to 125, a page of 100 and a press at 180, the value goes from 150 to
    // 250 (thumb at 125), then to 300 (thumb at 150 to 200), where the press is covered and paging
    // stops.
    const double step = _page > 0 ? _page : (_maximum - _minimum);
    changeByTouch(_pressAt < _thumbPosition ? _value - step : _value + step);
    validate();
}

void ScrollBar::stopRepeat() {
    // The handle is weak: a call that is already gone gives null here and needs no cancelling.
    if (auto call = _repeat.lock()) call->cancel();
    _repeat.reset();
}

void ScrollBar::endInteraction() {
    stopRepeat();
    const bool wasDragging = _draggingThumb;
    // Cleared before showThumbSkin, which picks the skin by this flag. The end event comes last,
    // so listeners find the bar at rest.
    _draggingThumb = false;
    if (wasDragging) showThumbSkin();
    dispatchEventWith(EVENT_END_INTERACTION);
}

}  // namespace engine
