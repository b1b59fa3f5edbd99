/*
 * Plays a two-step shield animation on the gameplay clock: a swell tween whose completion starts a
 * flight tween, whose completion removes the picture and dispatches the ready event. The steps are
 * chained by callbacks that hold the drawing, the shield and the board weakly and never touch the
 * action itself, so they can run after clean has cleared _minigame.
 */
#include "minigames/common/actions/ShieldVisual.h"

#include "engine/animation/Juggler.h"
#include "engine/display/BlendMode.h"
#include "engine/display/DisplayObject.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/match3/events/TutorialEvent.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/players/Player.h"

namespace vortalis {

void ShieldVisual::execute(const Callback&, const engine::Value& data) {
    engine::Juggler* clock = ActionPictures::gameplayClock();
    if (!_minigame || !clock) return;
    const std::shared_ptr<Player> owner = ActionSupport::owner(*_minigame, data, _params);
    // Worked out once, before the swell, so the shield flies to where the bar started at that
    // moment. Without an owner the default point is converted instead.
    const engine::Point arrival =
        ActionPictures::toTopLayer(_minigame, owner ? owner->hpBarStartPoint() : engine::Point{});
    const std::weak_ptr<MinigameManager> board = _minigame->weak_from_this();

    const std::shared_ptr<ActionPictures::Drawing> drawing = _drawings.start();
    auto shield = ActionPictures::create(TEXTURE);
    shield->setTouchable(false);
    shield->setAlpha(1);
    shield->setBlendMode(engine::BlendMode::of(engine::BlendMode::Kind::Add));
    shield->setPosition(LayoutHelper::getCenterX(), LayoutHelper::getCenterY());
    ActionPictures::show(_minigame, shield);
    drawing->pictures.push_back(shield);
    const std::weak_ptr<ActionPictures::Drawing> weakDrawing = drawing;
    const std::weak_ptr<engine::DisplayObject> weakShield = shield;

    // Defined before fly, which captures a copy of it, although it runs last.
    const auto arrive = [weakDrawing, weakShield, board] {
        const auto drawn = weakDrawing.lock();
        if (!drawn) return;
        // The picture is retired even when the board is gone; only the event needs a living board
        // and dispatcher.
        drawn->retire(weakShield.lock());
        const auto minigame = board.lock();
        IGameEngine* engine = minigame ? minigame->engine() : nullptr;
        if (engine && engine->eventDispatcher()) {
            TutorialEvent ready(SHIELD_READY);
            engine->eventDispatcher()->dispatchEvent(ready);
        }
    };
    const auto fly = [weakShield, arrival, board, arrive] {
        const auto flying = weakShield.lock();
        // The clock is fetched again, since the swell took time and it may no longer be there.
        engine::Juggler* flightClock = ActionPictures::gameplayClock();
        if (!flying || !flightClock) return;
        // The sound marks the start of the flight, 0.4 s after execute, not the appearance of the
        // shield.
        if (const auto minigame = board.lock(); minigame && minigame->soundProxy())
            minigame->soundProxy()->playSound(SHIELD_ACTIVATED);
        flightClock
            ->tween(flying, FLIGHT_TIME,
                    {{engine::TweenProperties::SCALE_X, ARRIVAL_SCALE},
                     {engine::TweenProperties::SCALE_Y, ARRIVAL_SCALE},
                     {engine::TweenProperties::ALPHA, 1},
                     {engine::TweenProperties::X, arrival.x},
                     {engine::TweenProperties::Y, arrival.y}},
                    engine::Transitions::EASE_IN)
            ->onComplete(arrive);
    };
    // The shield grows to scale 3 while fading to half alpha; the flight then shrinks it to 0.25
    // and brings alpha back to 1.
    clock
        ->tween(shield, SWELL_TIME,
                {{engine::TweenProperties::SCALE_X, SWELL_SCALE},
                 {engine::TweenProperties::SCALE_Y, SWELL_SCALE},
                 {engine::TweenProperties::ALPHA, SWELL_ALPHA}},
                engine::Transitions::EASE_OUT)
        ->onComplete(fly);
}

}  // namespace vortalis
