#include "utils/ui/WidgetUtils.h"

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/display/DisplayObject.h"

namespace vortalis {

namespace {

std::shared_ptr<engine::Tween> startTween(const std::shared_ptr<engine::DisplayObject>& target, double time,
                                          double delay, std::string_view transition) {
    const auto& menu = JugglerController::instance().menu();
    if (!target || !menu) return nullptr;
    auto tween = engine::Tween::create(target, time * WidgetUtils::SLOW_MOTION_FACTOR,
                                       transition.empty() ? engine::Transitions::LINEAR : transition);
    tween->setDelay(delay * WidgetUtils::SLOW_MOTION_FACTOR);
    return tween;
}

}  // namespace

std::shared_ptr<engine::Tween> WidgetUtils::displayObjectTweenFrom(const std::shared_ptr<engine::DisplayObject>& target,
                                                                   double time, double xDelta, double yDelta,
                                                                   double scale, double alpha, double delay,
                                                                   std::string_view transition) {
    auto tween = startTween(target, time, delay, transition);
    if (!tween) return nullptr;
    tween->animate("x", target->x());
    tween->animate("y", target->y());
    tween->animate("scaleX", target->scaleX());
    tween->animate("scaleY", target->scaleY());
    tween->animate("alpha", target->alpha());
    target->setPosition(target->x() + xDelta, target->y() + yDelta);
    target->setScaleX(target->scaleX() * scale);
    target->setScaleY(target->scaleY() * scale);
    target->setAlpha(alpha);
    JugglerController::instance().menu()->add(tween);
    return tween;
}

std::shared_ptr<engine::Tween> WidgetUtils::displayObjectTweenTo(const std::shared_ptr<engine::DisplayObject>& target,
                                                                 double time, double xDelta, double yDelta,
                                                                 double scale, double alpha, double delay,
                                                                 std::string_view transition) {
    auto tween = startTween(target, time, delay, transition);
    if (!tween) return nullptr;
    tween->animate("x", target->x() + xDelta);
    tween->animate("y", target->y() + yDelta);
    tween->animate("scaleX", target->scaleX() * scale);
    tween->animate("scaleY", target->scaleY() * scale);
    tween->animate("alpha", alpha);
    JugglerController::instance().menu()->add(tween);
    return tween;
}

}  // namespace vortalis
