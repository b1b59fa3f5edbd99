/*
 * Builds tweens on the gameplay juggler that move a gem or scale its picture, and takes them off
 * again. slide and scaleGraphic return a tween that is already on the clock; a caller that may
 * need to stop it early keeps it in a TweenList and hands that to stopAll. The juggler is looked
 * up again on each call, so nothing is stored here between calls.
 */
#include "minigames/common/actions/GemMotion.h"

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/DisplayObjectContainer.h"
#include "minigames/match3/interfaces/IBlock.h"

namespace vortalis::GemMotion {

namespace {

engine::Juggler* gameplayClock() { return JugglerController::instance().gameplay().get(); }

}  // namespace

std::shared_ptr<engine::Tween> slide(const BlockPtr& gem, const engine::Point& to, double seconds, double delay,
                                     std::string_view easing, std::function<void()> onStart,
                                     std::function<void()> onComplete) {
    engine::Juggler* clock = gameplayClock();
    if (!gem || !clock) return nullptr;
    std::weak_ptr<IBlock> weak = gem;
    auto tween = engine::Tween::create(seconds, easing);
    // Both accessors lock the gem on each use, so a gem freed in mid-slide is no longer touched
    // and reads as 0.
    tween->animate([weak] { auto g = weak.lock(); return g ? g->x() : 0.0; },
                   [weak](double x) { if (auto g = weak.lock()) g->setX(x); }, to.x);
    tween->animate([weak] { auto g = weak.lock(); return g ? g->y() : 0.0; },
                   [weak](double y) { if (auto g = weak.lock()) g->setY(y); }, to.y);
    tween->setDelay(delay);
    if (onStart) tween->onStart(std::move(onStart));
    if (onComplete) tween->onComplete(std::move(onComplete));
    clock->add(tween);
    return tween;
}

std::shared_ptr<engine::Tween> scaleGraphic(const BlockPtr& gem, double factor, double seconds, double delay,
                                            std::string_view easing) {
    engine::Juggler* clock = gameplayClock();
    if (!gem || !clock || !gem->graphic()) return nullptr;
    auto tween = engine::Tween::create(gem->graphic(), seconds, easing);
    tween->scaleTo(factor);
    tween->setDelay(delay);
    clock->add(tween);
    return tween;
}

void bringToFront(const BlockPtr& gem) {
    if (!gem) return;
    // Children are indexed from 0, so in a layer of 5 the gem goes to index 4. A gem with no
    // parent is left alone.
    if (engine::DisplayObjectContainer* layer = gem->parent()) layer->setChildIndex(gem.get(), layer->numChildren() - 1);
}

void stopAll(TweenList& tweens) {
    if (engine::Juggler* clock = gameplayClock())
        for (const auto& tween : tweens) clock->remove(tween);
    // The list is emptied even when there is no clock.
    tweens.clear();
}

}  // namespace vortalis::GemMotion
