/*
 * Shows the charge, wave and wave-out pictures of a strike at a cell and animates them on the
 * gameplay clock. Each picture is recorded in _pictures when it is made, and a finished tween
 * retires its own picture. Finished pictures stay in the list until clear(), which retires
 * whatever is recorded, at whatever stage its tween is.
 */
#include "minigames/common/actions/BoardStrikeVisuals.h"

#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/display/DisplayObjectContainer.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionPictures.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis::BoardStrikeVisuals {

namespace {
using engine::TweenProperties::ALPHA;
using engine::TweenProperties::ROTATION;
using engine::TweenProperties::SCALE_X;
using engine::TweenProperties::SCALE_Y;

void retireWhenDone(const std::shared_ptr<engine::Tween>& tween, const std::shared_ptr<engine::DisplayObject>& picture) {
    // The callback holds the picture weakly, so it does not itself keep alive a picture that
    // clear() has let go.
    std::weak_ptr<engine::DisplayObject> weak = picture;
    tween->onComplete([weak] { ActionPictures::retire(weak.lock()); });
}
}  // namespace

std::shared_ptr<engine::DisplayObject> Pictures::place(MinigameManager& minigame, const Node& target, double scale) {
    auto picture = ActionPictures::create("effectWaveLight");
    engine::Point at = target.globalPosition();
    if (engine::DisplayObjectContainer* container = minigame.container()) {
        // The cell reports a global position, while x and y are read in the parent's space.
        // Without a container the picture has no parent and keeps the global values.
        at = container->globalToLocal(at);
        container->addChild(picture);
    }
    picture->setX(at.x);
    picture->setY(at.y);
    picture->setScale(scale);
    _pictures.push_back(picture);
    return picture;
}

void Pictures::showCharge(MinigameManager& minigame, const Node& target) {
    engine::Juggler* clock = ActionPictures::gameplayClock();
    auto charge = ActionPictures::create("effectCharge");
    engine::Point at = target.globalPosition();
    if (engine::DisplayObjectContainer* container = minigame.container()) {
        at = container->globalToLocal(at);
        container->addChild(charge);
    }
    charge->setX(at.x);
    charge->setY(at.y);
    _pictures.push_back(charge);
    auto wave = place(minigame, target, 1);
    // The wave starts invisible at full size, then shrinks to 0.1 while fading in. This is set
    // before the clock check, so without a clock it stays hidden until clear().
    wave->setAlpha(0);
    if (!clock) return;
    // The charge runs for 5 × 0.025 = 0.125 and the wave for 4 × 0.025 = 0.1, so the wave is
    // retired first.
    retireWhenDone(clock->tween(charge, 5 * TIME_SCALE, {{SCALE_X, 0.2}, {SCALE_Y, 0.2}, {ALPHA, 0.4}, {ROTATION, 0.1}},
                                engine::Transitions::EASE_IN_BACK),
                   charge);
    retireWhenDone(clock->tween(wave, 4 * TIME_SCALE, {{SCALE_X, 0.1}, {SCALE_Y, 0.1}, {ALPHA, 1}}), wave);
}

void Pictures::showWaveOut(MinigameManager& minigame, const Node& target) {
    engine::Juggler* clock = ActionPictures::gameplayClock();
    auto waveOut = place(minigame, target, 0.33);
    if (!clock) return;
    std::weak_ptr<engine::DisplayObject> weak = waveOut;
    clock->tween(waveOut, 2 * TIME_SCALE, {{SCALE_X, 1}, {SCALE_Y, 1}})->onComplete([weak] {
        const auto picture = weak.lock();
        engine::Juggler* fadeClock = ActionPictures::gameplayClock();
        // The strike may have been cleared between the two tweens, so the picture and the clock
        // are both looked up again before the fade starts. The growth takes 0.05 and the fade
        // 0.025.
        if (!picture || picture->isDisposed() || !fadeClock) return;
        retireWhenDone(fadeClock->tween(picture, TIME_SCALE, {{SCALE_X, 1.33}, {SCALE_Y, 1.33}, {ALPHA, 0}}), picture);
    });
}

void Pictures::clear() {
    for (const auto& picture : _pictures) ActionPictures::retire(picture);
    _pictures.clear();
}

}  // namespace vortalis::BoardStrikeVisuals
