/*
 * Turns touches on the track into slider values: onTrackTouch follows one touch from began to
 * ended, and valueUnder converts its place to a value.
 */
#include "utils/ui/StickySlider.h"

#include <algorithm>

#include "engine/display/TouchEvent.h"
#include "engine/ui/controls/Button.h"

namespace vortalis {

double StickySlider::valueUnder(const engine::Point& location) const {
    const bool horizontal = direction() == engine::SliderDirection::Horizontal;
    const double thumbWidth = thumb() ? thumb()->width() : 0;
    const double thumbHeight = thumb() ? thumb()->height() : 0;
    if (horizontal) {
        // Half the thumb is taken off to centre it, then the result is kept on the track: width
        // 200, thumb 20 and x 195 give 185, clamped to 180. The inner max keeps the range valid
        // when the thumb is wider than the track.
        return locationToValue(
            {std::clamp(location.x - thumbWidth / 2, 0.0, std::max(0.0, actualWidth() - thumbWidth)), location.y});
    }
    return locationToValue(
        {location.x, std::clamp(location.y - thumbHeight / 2, 0.0, std::max(0.0, actualHeight() - thumbHeight))});
}

void StickySlider::onTrackTouch(const engine::Touch& touch) {
    if (!isEnabled()) {
        _touchId = -1;
        return;
    }
    const engine::Point location = touch.getLocation(*this);
    if (touch.phase == engine::TouchPhase::Began) {
        _touchStart = location;
        // Start place and value are stored before the drag begins and before either track mode
        // acts.
        _touchValue = valueUnder(location);
        beginDrag();
        if (showThumb() && trackInteractionMode() == engine::TrackInteractionMode::ByPage) {
            adjustPage();
            startRepeatTimer([this] { adjustPage(); });
        } else {
            setValue(_touchValue);
        }
    } else if (touch.phase == engine::TouchPhase::Moved) {
        setValue(valueUnder(location));
    } else if (touch.phase == engine::TouchPhase::Ended) {
        stopRepeatTimer();
        _touchId = -1;
        endDrag();
    }
}

}  // namespace vortalis
