#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/Transitions.h"
#include "engine/core/Point.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace engine {
class Tween;
}

namespace vortalis {

// Gem tweens of the board actions on the gameplay clock. The tweens keep their gem weakly, and
// each returns null (and moves nothing) without a gameplay clock.
namespace GemMotion {

using TweenList = std::vector<std::weak_ptr<engine::Tween>>;

// Moves the gem's drawn position (through the gem, so its clips follow) to the point.
std::shared_ptr<engine::Tween> slide(const BlockPtr& gem, const engine::Point& to, double seconds, double delay = 0,
                                     std::string_view easing = engine::Transitions::LINEAR,
                                     std::function<void()> onStart = {}, std::function<void()> onComplete = {});
// Scales the gem's picture (both axes) to the factor; a gem without a picture does nothing.
std::shared_ptr<engine::Tween> scaleGraphic(const BlockPtr& gem, double factor, double seconds, double delay = 0,
                                            std::string_view easing = engine::Transitions::LINEAR);
// Brings the gem to the front of its layer.
void bringToFront(const BlockPtr& gem);
// Takes every tween of the list off the gameplay clock and empties the list.
void stopAll(TweenList& tweens);

}  // namespace GemMotion

}  // namespace vortalis
