/*
 * Draws a wavy, bubbling liquid over the lower board and runs its motion on the gameplay clock.
 * The constructor builds the emitter and the wave shape, puts both into one clipped container and
 * starts two tweens: a long sway of the waves and a rise of the container. Later fades and the
 * drain share one slot, so a new one replaces the one before. Every ending goes through clear,
 * whether it comes from a finished drain, the destructor or a caller, and after it the other
 * methods find null pointers and do nothing.
 */
#include "minigames/common/actions/LiquidPicture.h"

#include <cmath>
#include <numbers>

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Graphics.h"
#include "engine/display/Rectangle.h"
#include "engine/display/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/StageAnchors.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/BoardEffectLayers.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/utils/GridHelper.h"

namespace vortalis {

namespace {

constexpr std::string_view BUBBLE_TEXTURE = "bubble";
// The shape is drawn this much wider than the board, and the sway moves it left by the same
// amount. With a board 600 wide the shape spans 0 to 700, and at the far end of the sway -100 to
// 600, so its right edge never comes inside the clip.
constexpr double WAVE_OVERHANG = 100;
constexpr double WAVE_STEP = 100;
constexpr double WAVE_SWING = 10;
constexpr double CLIP_TOP = 20;
constexpr double START_SCALE = 0.2;
constexpr double START_ALPHA = 0.1;

engine::Juggler* gameplayClock() { return JugglerController::instance().gameplay().get(); }

}  // namespace

LiquidPicture::LiquidPicture(MinigameManager& minigame, const Look& look) {
    // Without engine settings the pitch and width stay 0: no wave is drawn and the clip has no
    // width, but the object is still built in full.
    IEngineSettings* settings = BoardActionSupport::settingsOf(minigame);
    const GridHelper* grid = settings ? &settings->gridHelper() : nullptr;
    const double pitch = grid ? grid->gridCellSize() : 0;
    const double width = grid ? grid->gridWidth() * pitch : 0;
    const double height = look.height;

    _bubbles = ActionVisuals::createEmitter(minigame, PexConfigs::DRAIN, BUBBLE_TEXTURE);
    if (_bubbles) {
        // createEmitter puts it on the top layer; it belongs inside the liquid.
        _bubbles->removeFromParent();
        auto& s = _bubbles->settings();
        s.emitterXVariance = width / 2;
        s.emitterYVariance = 20;
        // The y axis grows downwards, so minus a quarter turn sends the bubbles straight up from
        // the bottom edge set below.
        s.emitAngle = -std::numbers::pi / 2;
        s.emitAngleVariance = 0;
        s.startSize = 8;
        s.endSize = 7;
        s.speed = 32;
        s.speedVariance = 0;
        // The life grows with the height so that bubbles cover the same share of any liquid. For a
        // height of 200 it is 4.6, which at speed 32 is a climb of about 147, near three quarters
        // of the way, leaving aside what else the preset applies.
        s.lifespan = height / 100 * 2.3;
        s.startColor = {1, 1, 1, 0x40 / 255.0};
        s.endColor = {1, 0xCC / 255.0, 0, 0x40 / 255.0};
        _bubbles->setCapacity(50);
        _bubbles->setAlpha(0.5);
        _bubbles->setEmitterPosition(width / 2, height);
    }

    _waves = engine::Shape::create();
    engine::Graphics& pen = _waves->graphics();
    pen.beginFill(look.colour, look.fillAlpha);
    const double span = width + WAVE_OVERHANG;
    const int waves = static_cast<int>(width / WAVE_STEP);
    // Each wave dips 10 to 20 below the zero line, swells as far above it and ends on it, so
    // neighbours join without a step. A width of 600 gives 6 waves of about 116.7 each. Below a
    // width of 100 the count is 0 and the loop, with its division, is skipped.
    for (int k = 0; k < waves; ++k) {
        const double step = span / waves;
        pen.cubicCurveTo(step * (k + 0.33), WAVE_SWING + WAVE_SWING * engine::UnseededRandom::next(), step * (k + 0.66),
                         -WAVE_SWING - WAVE_SWING * engine::UnseededRandom::next(), step * (k + 1), 0);
    }
    pen.lineTo(span, height);
    pen.lineTo(0, height);
    pen.lineTo(0, 0);
    pen.endFill();

    _container = engine::Sprite::create();
    _container->addChild(_waves);
    if (_bubbles) _container->addChild(_bubbles);
    _container->setTouchable(false);
    // The clip begins 20 above the zero line because the control points reach up to 20 there;
    // starting it at 0 would cut off the crests.
    _container->setClipRect(engine::Rectangle{0, -CLIP_TOP, width, height + CLIP_TOP});
    if (_bubbles) _bubbles->start();
    engine::DisplayObjectContainer* top = BoardEffectLayers::topLayer(minigame);
    if (top) top->addChild(_container);
    // Without a layer nothing draws the liquid (a battle without a display): its tweens only
    // keep their time between their ends, and start nothing there.
    const bool drawn = top != nullptr;

    engine::Juggler* clock = gameplayClock();
    if (clock) {
        _sway = engine::Tween::create(std::static_pointer_cast<engine::DisplayObject>(_waves), SWAY_TIME);
        _sway->moveTo(-WAVE_OVERHANG, 0);
        _sway->setReverse(true);
        _sway->setRepeatCount(SWAY_REPEATS);
        _sway->setEndsOnly(!drawn);
        clock->add(_sway);
    }

    // The board's zero point is taken as the middle of the first cell, hence the half pitch off
    // both axes. With the pivot on the bottom edge, scaling vertically grows the liquid upwards.
    // For an origin of (100, 200), a pitch of 80 and 8 rows, the container stands at (60, 800).
    const engine::Point origin = BoardEffectLayers::boardToTop(minigame, {0, 0});
    _container->setPivotY(height);
    _container->setPosition(origin.x - pitch / 2, origin.y + (grid ? grid->gridHeight() : 0) * pitch - pitch / 2);
    // It fills the board from below; the board stands about the middle.
    ActionVisuals::keepOnStage(minigame, _container, StageAnchors::middle);
    _container->setScaleY(START_SCALE);
    _container->setAlpha(START_ALPHA);
    if (clock) {
        auto rise = engine::Tween::create(std::static_pointer_cast<engine::DisplayObject>(_container), RISE_TIME,
                                          engine::Transitions::EASE_OUT_ELASTIC);
        rise->animate("scaleY", 1);
        // When this is skipped, the opacity stays at 0.1 until fadeTo changes it.
        if (look.riseFadesIn) rise->fadeTo(1);
        rise->setEndsOnly(!drawn);
        clock->add(rise);
    }
}

LiquidPicture::~LiquidPicture() { clear(); }

void LiquidPicture::startBubbles() {
    if (_bubbles) _bubbles->start();
}

void LiquidPicture::stopBubbles() {
    if (_bubbles) _bubbles->stop();
}

void LiquidPicture::fadeTo(double alpha, double seconds) {
    engine::Juggler* clock = gameplayClock();
    if (!_container) return;
    if (!clock) {
        _container->setAlpha(alpha);
        return;
    }
    // An earlier fade or drain has to leave the clock first, or two tweens would write the same
    // opacity. The slot is weak: the clock keeps the tween alive, not the picture.
    clock->remove(_fade);
    auto fade = engine::Tween::create(std::static_pointer_cast<engine::DisplayObject>(_container), seconds,
                                      engine::Transitions::EASE_IN);
    fade->fadeTo(alpha);
    clock->add(fade);
    _fade = fade;
}

void LiquidPicture::drain() {
    engine::Juggler* clock = gameplayClock();
    // With no clock the tween would never finish, and neither would its cleanup, so the picture is
    // cleared at once.
    if (!_container || !clock) {
        clear();
        return;
    }
    clock->remove(_fade);
    auto tween = engine::Tween::create(std::static_pointer_cast<engine::DisplayObject>(_container), DRAIN_TIME,
                                       engine::Transitions::EASE_IN);
    tween->animate("scaleY", 0);
    tween->fadeTo(0);
    // The callback holds a bare this, which may be gone by the time the tween ends. The weak token
    // tells it whether the picture still exists and has not been cleared.
    std::weak_ptr<bool> alive = _alive;
    tween->onComplete([this, alive] {
        if (alive.lock()) clear();
    });
    clock->add(tween);
    _fade = tween;
}

void LiquidPicture::clear() {
    if (!_alive) return;
    // Dropping the token first turns a second call into a no-op and disarms a drain callback that
    // is still waiting.
    _alive.reset();
    if (engine::Juggler* clock = gameplayClock()) {
        clock->remove(_sway);
        clock->remove(_fade);
        if (_bubbles) clock->remove(_bubbles);
    }
    if (_bubbles) _bubbles->removeFromParent(true);
    if (_waves) _waves->removeFromParent(true);
    if (_container) _container->removeFromParent(true);
    _sway.reset();
    _bubbles.reset();
    _waves.reset();
    _container.reset();
}

}  // namespace vortalis
