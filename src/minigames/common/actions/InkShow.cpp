/*
 * Draws strikes in ink: it turns particle emitters into ink sprays, drops blots that run and fade,
 * and flies a spray along a curve to the opponent's health bar. runInkPath ties these together: it
 * opens a strike run, moves the emitter with a tween, drops blots on the way and lands the hit
 * when the flight completes. The random choices made here are unseeded. Movement runs on the
 * gameplay clock; without one the hit lands at once and no blots are dropped.
 */
#include "minigames/common/actions/InkShow.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <numbers>

#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/particles/ParticleSystem.h"
#include "config/particle/PexConfigs.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/players/Player.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/common/actions/StrikeRun.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "utils/SmoothCurve.h"

namespace vortalis::InkShow {

namespace {
// OpenGL's ONE and ONE_MINUS_SRC_ALPHA.
constexpr std::uint32_t BLEND_ONE = 1;
constexpr std::uint32_t BLEND_ONE_MINUS_SOURCE_ALPHA = 0x0303;
constexpr double BLOT_SCALE = 0.75;
constexpr double DRIP = 100;
}  // namespace

std::string inkTextureName() {
    return "ink_0" + std::to_string(static_cast<int>(std::lround(engine::UnseededRandom::next() + 1)));
}

// The factors multiply what the emitter already has, so calling this twice on one emitter
// compounds them. A factor of 1 changes nothing, and a negative gravity factor reverses the pull:
// -2 turns 100 into -200.
void setupInkEmitter(engine::ParticleSystem& emitter, double capacityFactor, double speedFactor, double gravityFactor,
                     InkColor start, InkColor end) {
    emitter.setCapacity(static_cast<int>(emitter.capacity() * capacityFactor));
    engine::ParticleSettings& s = emitter.settings();
    // Half a turn with a variance of half a turn either way covers the full circle, so particles
    // leave in all directions.
    s.emitAngle = std::numbers::pi;
    s.emitAngleVariance = std::numbers::pi;
    s.speed *= speedFactor;
    s.gravityY *= gravityFactor;
    emitter.setBlendFactors(BLEND_ONE, BLEND_ONE_MINUS_SOURCE_ALPHA);
    s.startColor = StrikeShow::colorOf(start.red, start.green, start.blue);
    s.startColorVariance = {0.1, 0, 0.1, 0};
    s.endColor = StrikeShow::colorOf(end.red, end.green, end.blue);
    s.endColorVariance = {0.1, 0, 0.1, 0};
}

void dropBlot(engine::DisplayObjectContainer* layer, const engine::Point& point, const BlotStyle& style) {
    // Checked before the image is added, because without a clock no tween would run to remove the
    // blot again.
    engine::Juggler* clock = StrikeShow::gameplayClock();
    if (!layer || !clock) return;
    auto blot = StrikeShow::addImage(layer, inkTextureName());
    if (!blot) return;
    // Adds 0 to 14 to the blue for draws below 1, so blots differ slightly. The cap at 255 below
    // keeps the sum out of the green byte: 250 + 14 would be 264, which no longer fits in eight
    // bits.
    const int blue = style.tint.blue + static_cast<int>(15 * engine::UnseededRandom::next());
    blot->setTint((static_cast<std::uint32_t>(style.tint.red) << 16) |
                  (static_cast<std::uint32_t>(style.tint.green) << 8) |
                  static_cast<std::uint32_t>(std::min(blue, 255)));
    blot->setPivot(blot->width() / 2, blot->height() / 2);
    // The offset runs from the minimum over the span: a minimum of -20 with a span of 40 scatters
    // the blot between -20 and 20 around the point.
    const double x = point.x + style.spreadMin.x + style.spreadSpan.x * engine::UnseededRandom::next();
    const double y = point.y + style.spreadMin.y + style.spreadSpan.y * engine::UnseededRandom::next();
    blot->setPosition(x, y);
    blot->setScale(BLOT_SCALE);

    auto fade = engine::Tween::create(blot, style.fadeTime, engine::Transitions::EASE_IN);
    fade->setDelay(style.fadeDelay + style.fadeDelaySpread * engine::UnseededRandom::next());
    fade->fadeTo(0);
    // While it fades, the blot slides 100 down, stretches from 0.75 to 2.5 in height and narrows
    // to 0.35 in width, so it looks like ink running down.
    fade->animate(engine::TweenProperties::Y, y + DRIP);
    fade->animate(engine::TweenProperties::SCALE_Y, 2.5);
    fade->animate(engine::TweenProperties::SCALE_X, 0.35);
    std::weak_ptr<engine::Image> weak = blot;
    fade->onComplete([weak] {
        if (auto held = weak.lock()) held->removeFromParent(true);
    });
    clock->add(fade);
}

void runInkPath(MinigameManager& minigame, const engine::Value& runData, const engine::Value& params,
                const std::shared_ptr<ISkillAction>& dealDamage, PlainStrikeRuns& runs, const InkPathStyle& style) {
    std::optional<StrikeOpening> opened = StrikeOpening::open(minigame, runData, params, {});
    if (!opened) return;
    auto run = std::make_shared<PlainStrikeRun>(std::move(*opened), dealDamage);
    runs.add(run);
    // A source point in the opening wins; otherwise the ink starts beside the owner's health bar.
    const engine::Point source =
        run->opening.sourcePoint.value_or(StrikeSupport::besideHealthBar(*run->opening.owner, 20, 360));
    const engine::Point target = run->opening.opponent->hpBarStartPoint();
    const bool enemyOnRight = run->opening.opponent->rightSidePlayer();
    std::function<void()> arrive = landPlainHit(runs, run, ActionSupport::USE_OFFENSIVE);

    auto emitter = ActionVisuals::createEmitter(minigame, PexConfigs::HIT, style.texture);
    setupInkEmitter(*emitter, style.capacityFactor, 1, -2, style.start, style.end);
    emitter->setEmitterPosition(source.x, source.y);
    emitter->start();
    run->keep(emitter);

    engine::Juggler* clock = StrikeShow::gameplayClock();
    // The hit must not depend on the picture, so without a clock it lands here instead of at the
    // end of the flight.
    if (!clock) {
        arrive();
        return;
    }
    const engine::Point centre = StrikeSupport::screenCentre();
    // The middle point lies 700 to the opponent's side of the screen centre, so the path bulges
    // outwards instead of running straight: with a centre at 500 it is at 1200 or -200.
    const std::shared_ptr<SmoothCurve> curve =
        StrikeSupport::path(source, target, {{centre.x + (enemyOnRight ? 700 : -700), centre.y}});
    struct Travel {
        double step = 0;
    };
    // Shared between the tween, which raises step from 0 to the curve's length, and the update
    // callback, which reads it as the distance travelled.
    auto travel = std::make_shared<Travel>();
    auto flight = engine::Tween::create(style.time, engine::Transitions::EASE_IN_BOUNCE);
    flight->animate(travel, &Travel::step, curve->length());
    std::weak_ptr<MinigameManager> weakMinigame = minigame.weak_from_this();
    std::weak_ptr<engine::ParticleSystem> weakEmitter = emitter;
    // Copied because style is only a reference, and the updates run after this function has
    // returned.
    const BlotStyle blot = style.blot;
    flight->onUpdate([weakMinigame, weakEmitter, curve, travel, blot] {
        auto held = weakEmitter.lock();
        // If the emitter is gone the picture stops, but the tween still runs to its end and lands
        // the hit.
        if (!held || held->isDisposed()) return;
        const engine::Point point = curve->getPointByDistance(travel->step);
        held->setEmitterPosition(point.x, point.y);
        auto board = weakMinigame.lock();
        engine::DisplayObjectContainer* layer = board ? StrikeShow::topLayer(*board) : nullptr;
        // About every second update drops a blot, so their number grows with the number of updates
        // in the flight.
        if (layer && engine::UnseededRandom::next() < 0.5) dropBlot(layer, point, blot);
    });
    flight->onComplete(std::move(arrive));
    // Starts the flight part of the way in. It comes after both handlers are set, so they are in
    // place for the skipped time too.
    if (style.advance > 0) flight->advanceTime(style.advance);
    clock->add(flight);
}

}  // namespace vortalis::InkShow
