/*
 * Throws a flickering lightning bolt from the caster to the enemy's health bar and deals one
 * offensive hit. The execution builds a holder that is scaled, rotated and placed to span the two
 * points, then schedules its growth and collapse, the further bolts, two flashes and the hit. Each
 * bolt is a new jagged line in the holder's own coordinates, so the holder alone decides where it
 * appears. The hit has its own timer, apart from the tweens. The random draws are unseeded and
 * shape only what is seen.
 */
#include "minigames/common/actions/DamageElectricStrike.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "config/particle/PexConfigs.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/BlendMode.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Graphics.h"
#include "engine/display/filters/GlowFilter.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/StrikeHold.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/common/actions/StrikeRun.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {

constexpr double TEMPLATE_LENGTH = 250;
// The template is drawn four times larger: a bolt spans 1000 units of its holder.
constexpr double BOLT_SCALE = 4;
constexpr int LATER_BOLTS = 16;
// The first bolt is drawn at once and the sixteenth later one at 16/15, about 1.07 s, during the
// collapse that runs from 1 to 1.1 s.
constexpr double BOLT_INTERVAL = 1.0 / 15.0;
constexpr double GROW_TIME = 0.12;
constexpr double COLLAPSE_DELAY = 1;
constexpr double COLLAPSE_TIME = 0.1;
constexpr double BOLT_FADE_DELAY = 0.2;
constexpr double BOLT_FADE_TIME = 0.1;
constexpr int SPARKS_PER_BOLT = 60;

// The bolt template: 64 jagged points from (0, 0) (not included) to (250, 0).
std::vector<engine::Point> calculateJaggedPoints() {
    constexpr double COUNT_DIVISOR = 4;
    constexpr double STRENGTH = 0.65;
    constexpr double SWAY = 80;
    constexpr double JAGGEDNESS = 1 / SWAY;

    std::vector<double> positions{0};
    // The limit is 62.5, so 63 positions are drawn. The leading 0 only serves as the predecessor
    // of the first one, and the end point added last makes 64 points.
    for (int step = 0; step < TEMPLATE_LENGTH / COUNT_DIVISOR; ++step)
        positions.push_back(engine::UnseededRandom::next());
    // Sorted so that the line runs forward and no gap between neighbours is negative.
    std::sort(positions.begin(), positions.end());

    std::vector<engine::Point> points;
    points.reserve(positions.size());
    engine::Point normal{0, -1};
    double previousDisplacement = 0;
    for (std::size_t i = 1; i < positions.size(); ++i) {
        const double p = positions[i];
        // This is 3.125 times the gap to the previous position: the closer two points are, the
        // less their heights may differ.
        const double scale = TEMPLATE_LENGTH * JAGGEDNESS * (p - positions[i - 1]);
        double displacement = -SWAY + 2 * SWAY * engine::UnseededRandom::next();
        // With a gap of 0.016 the scale is 0.05, so a drawn 60 after a previous 20 becomes 60 - 40
        // * 0.95 = 22.
        displacement -= (displacement - previousDisplacement) * (1 - scale);
        // The normal keeps the direction it was left in, reversed by every negative factor.
        const double length = normal.length();
        if (length > 0) normal = normal * (displacement * STRENGTH / length);
        points.push_back(engine::Point{p * TEMPLATE_LENGTH, 0} + normal);
        // A displacement of zero leaves a vector without direction, so it is set upright again;
        // otherwise the length check would keep all later points on the axis.
        if (normal.length() == 0) normal = {0, -1};
        previousDisplacement = std::trunc(displacement);
    }
    // Ends exactly on the axis, so the bolt meets the point the holder is aimed at.
    points.push_back({TEMPLATE_LENGTH, 0});
    return points;
}

void setupSparks(engine::ParticleSystem& sparks, const engine::Point& start) {
    sparks.setCapacity(150);
    engine::ParticleSettings& s = sparks.settings();
    s.lifespan = 0.5;
    s.lifespanVariance = 0;
    s.emitterXVariance = 10;
    s.emitterYVariance = 10;
    s.startSize = 8;
    s.endSize = 6;
    s.startRotationVariance = std::numbers::pi;
    s.gravityX = 0;
    s.gravityY = 700;
    s.speed = 200;
    s.emitAngleVariance = 2 * std::numbers::pi;
    s.startColor = StrikeShow::colorOf(0xFFFFFF);
    s.endColor = StrikeShow::colorOf(0x92C8FF);
    sparks.setEmitterPosition(start.x, start.y);
}

void setupFlash(engine::ParticleSystem& flash, const engine::Point& at) {
    flash.setCapacity(3);
    engine::ParticleSettings& s = flash.settings();
    s.lifespan = 0;
    s.lifespanVariance = 0.5;
    s.emitterXVariance = 10;
    s.emitterYVariance = 10;
    // With no speed or gravity the particles grow in place from 26 to 80.
    s.startSize = 26;
    s.endSize = 80;
    s.gravityX = 0;
    s.gravityY = 0;
    s.speed = 0;
    s.emitAngleVariance = 2 * std::numbers::pi;
    s.startColor = StrikeShow::colorOf(0xFFFFFF);
    s.endColor = StrikeShow::colorOf(0x92C8FF);
    flash.setEmitterPosition(at.x, at.y);
}

// A flash emits for its time and then goes once its last particle has died; it belongs to no
// run, since it outlasts none of the state.
void flashFor(const std::shared_ptr<engine::ParticleSystem>& flash, double delay, double duration) {
    std::weak_ptr<engine::ParticleSystem> weak = flash;
    ActionVisuals::delayedCall(delay, [weak, duration] {
        auto held = weak.lock();
        if (!held) return;
        held->start(duration);
        // Scheduled when the emission starts, so the delay adds up: 0.1 and 0.99 retire the flash
        // at 1.09 s.
        ActionVisuals::delayedCall(duration, [weak] { ActionVisuals::retireEmitter(weak.lock()); });
    });
}

}  // namespace

DamageElectricStrike::DamageElectricStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params),
      _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DamageElectricStrike::~DamageElectricStrike() { _runs.cancelAll(); }

namespace {

void drawBolt(engine::DisplayObjectContainer& holder, engine::ParticleSystem* sparks) {
    auto bolt = engine::Shape::create();
    engine::Graphics& graphics = bolt->graphics();
    // A random width from 2 to 6, in holder units, so the holder's scale changes it too.
    graphics.lineStyle(2 + 4 * engine::UnseededRandom::next(), 0xEDF4FF, 1);
    graphics.moveTo(0, 0);
    const std::vector<engine::Point> points = calculateJaggedPoints();
    for (const engine::Point& point : points) graphics.lineTo(point.x * BOLT_SCALE, point.y * BOLT_SCALE);
    bolt->setBlendMode(engine::BlendMode::of(engine::BlendMode::Kind::Add));
    holder.addChild(bolt);

    // Never the last point; the first is twice as likely as each other.
    const auto index = static_cast<std::size_t>(std::trunc(64 * engine::UnseededRandom::next() - 1));
    const engine::Point local = points[std::min(index, points.size() - 2)] * BOLT_SCALE;
    if (sparks) {
        // The sparks are not children of the holder, so the point goes from the bolt to global
        // coordinates and from there into the layer of the sparks.
        engine::Point at = bolt->localToGlobal(local);
        if (auto* layer = sparks->parent()) at = layer->globalToLocal(at);
        sparks->setEmitterPosition(at.x, at.y);
        sparks->populate(SPARKS_PER_BOLT);
    }

    if (engine::Juggler* clock = StrikeShow::gameplayClock()) {
        auto fade = engine::Tween::create(bolt, BOLT_FADE_TIME, engine::Transitions::EASE_IN);
        fade->fadeTo(0);
        fade->setDelay(BOLT_FADE_DELAY);
        std::weak_ptr<engine::Shape> weak = bolt;
        fade->onComplete([weak] {
            // A bolt is gone 0.3 s after it was drawn, so about five overlap at a time. Without
            // the removal they would pile up, invisible, until the run ends.
            if (auto held = weak.lock()) held->removeFromParent(true);
        });
        clock->add(fade);
    }
}

// The bolt's far end, where it strikes, in the holder's layer.
engine::Point boltEnd(const engine::DisplayObjectContainer& holder) {
    // The tip is at x = 1000 in the holder, so the result follows the holder's current scale,
    // rotation and position.
    engine::Point end = holder.localToGlobal({TEMPLATE_LENGTH * BOLT_SCALE, 0});
    if (const auto* layer = holder.parent()) end = layer->globalToLocal(end);
    return end;
}

}  // namespace

void DamageElectricStrike::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    MinigameManager& minigame = *_targetMinigame;
    std::optional<StrikeOpening> opened = StrikeOpening::open(minigame, data, _params, {});
    if (!opened) return;

    auto run = std::make_shared<PlainStrikeRun>(std::move(*opened), _dealDamage);
    _runs.add(run);
    const engine::Point start =
        run->opening.sourcePoint.value_or(StrikeSupport::besideHealthBar(*run->opening.owner, 20, 360));
    const engine::Point target = run->opening.opponent->hpBarStartPoint();

    auto holder = engine::DisplayObjectContainer::create();
    if (auto* layer = StrikeShow::topLayer(minigame)) layer->addChild(holder);
    run->keep(std::static_pointer_cast<engine::DisplayObject>(holder));
    // Drawn before the holder's width is read below, as an empty holder has none. The sparks do
    // not exist yet, hence the null.
    drawBolt(*holder, nullptr);

    auto sparks = ActionVisuals::createEmitter(minigame, PexConfigs::DRAIN, "pice");
    setupSparks(*sparks, start);
    run->keep(sparks);
    auto sourceFlash = ActionVisuals::createEmitter(minigame, PexConfigs::SCALE_CIRCLE, "fireball_Texture");
    setupFlash(*sourceFlash, start);
    auto targetFlash = ActionVisuals::createEmitter(minigame, PexConfigs::SCALE_CIRCLE, "fireball_Texture");
    setupFlash(*targetFlash, target);
    flashFor(sourceFlash, 0, 0.7);
    flashFor(targetFlash, 0.1, 0.99);

    const engine::Point direction = ActionVisuals::unitDirection(start, target);

    // addLightning: the holder's 1000-unit bolt is scaled to span start to target exactly.
    const double boltWidth = holder->width();
    // Points 500 units apart give 500 / 250 / 4 = 0.5.
    const double span = engine::Point::distance(start, target) / TEMPLATE_LENGTH / BOLT_SCALE;
    auto glow = engine::GlowFilter::create(0x61A0FF, 1, 1.25, 5.75);
    glow->setResolution(0.08);
    holder->setFilter(glow);
    holder->setScale(span);
    // Overrides the x part of the scale just set: the bolt starts short at full thickness and the
    // grow tween stretches it to the span.
    holder->setScaleX(0.1);
    holder->setAlpha(0.1);
    // The bolt starts at the holder's origin, so turning the holder and placing it at the start
    // aims the bolt at the target.
    holder->setRotation(ActionVisuals::angleOf(direction));
    holder->setPosition(start.x, start.y);

    if (engine::Juggler* clock = StrikeShow::gameplayClock()) {
        auto grow = engine::Tween::create(holder, GROW_TIME);
        grow->animate(engine::TweenProperties::SCALE_X, span);
        grow->fadeTo(1);
        clock->add(grow);

        auto collapse = engine::Tween::create(holder, COLLAPSE_TIME);
        collapse->setDelay(COLLAPSE_DELAY);
        collapse->scaleTo(0.1);
        // At scale 0.1 a bolt 1000 wide is 100 long, so the holder moves to 100 units before the
        // target. The tip stays on the target while the bolt shrinks towards it.
        const engine::Point end = target - direction * (boltWidth * 0.1);
        collapse->moveTo(end.x, end.y);
        collapse->fadeTo(0.2);
        clock->add(collapse);
    }
    // The hit keeps its own call rather than the collapse's completion, so it lands on time
    // also when there is nothing to draw on. The run's end releases the holder and its bolts.
    std::function<void()> hit = landPlainHit(_runs, run, ActionSupport::USE_OFFENSIVE);
    std::weak_ptr<engine::DisplayObjectContainer> weakHolder = holder;
    // When the claim succeeds, a pause is called for at half the hit time and the landing is
    // reported with the hit. Otherwise the plain hit runs alone.
    if (StrikeHold::claim(ActionNames::ACTION_DAMAGE_ELECTRIC_STRIKE)) {
        std::weak_ptr<PlainStrikeRun> weakRun = run;
        run->keep(ActionVisuals::delayedCall(HIT_TIME / 2, [weakHolder, target] {
            if (const auto heldHolder = weakHolder.lock()) StrikeHold::pause(boltEnd(*heldHolder), target);
        }));
        // The earlier function is captured by value, so assigning the wrapper to the same variable
        // does not make it call itself.
        hit = [hit, weakHolder, weakRun] {
            const auto heldHolder = weakHolder.lock();
            const auto heldRun = weakRun.lock();
            // Reported before the hit, which ends the run and releases the holder whose end is
            // read here. The health bar's point is read anew, whereas the pause uses the one from
            // the execution.
            if (heldHolder && heldRun) StrikeHold::landed(boltEnd(*heldHolder), heldRun->opening.opponent->hpBarStartPoint());
            hit();
        };
    }
    run->keep(StrikeShow::after(HIT_TIME, std::move(hit)));
    std::weak_ptr<engine::ParticleSystem> weakSparks = sparks;
    for (int k = 1; k <= LATER_BOLTS; ++k) {
        // Kept by the run, so that cancelling it also stops the bolts still to come.
        run->keep(ActionVisuals::delayedCall(k * BOLT_INTERVAL, [weakHolder, weakSparks] {
            auto heldHolder = weakHolder.lock();
            auto heldSparks = weakSparks.lock();
            // If the sparks are gone a null goes in, and the bolt is drawn without them.
            if (heldHolder && !heldHolder->isDisposed()) drawBolt(*heldHolder, heldSparks.get());
        }));
    }
}

void DamageElectricStrike::clean() {
    // Cancelled first, as the runs still use the damage action that is cleaned and dropped next.
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
