#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class DisplayObject;
class Tween;
}  // namespace engine

namespace vortalis {

// Small building blocks the screens share. The tweens run on the menu clock and are returned
// so that the caller can stop them; they hold their target weakly.
class WidgetUtils {
public:
    WidgetUtils() = delete;

    // Multiplies every tween duration and delay (a slow-motion switch for developers).
    static constexpr double SLOW_MOTION_FACTOR = 1;

    // Animates x, y, both scales and opacity towards the target's current values from the
    // state offset by the deltas, scaled by `scale` and at opacity `alpha`; the target shows
    // that start state at once (during the delay too). Null when there is no menu clock.
    static std::shared_ptr<engine::Tween> displayObjectTweenFrom(const std::shared_ptr<engine::DisplayObject>& target,
                                                                 double time, double xDelta, double yDelta,
                                                                 double scale, double alpha, double delay,
                                                                 std::string_view transition = {});
    // Animates from the current state to the offset, scaled state at opacity `alpha`.
    static std::shared_ptr<engine::Tween> displayObjectTweenTo(const std::shared_ptr<engine::DisplayObject>& target,
                                                               double time, double xDelta, double yDelta, double scale,
                                                               double alpha, double delay,
                                                               std::string_view transition = {});
};

}  // namespace vortalis
