/*
 * Draws particle streams in two chained tweens: the first spreads and swells them across the
 * board, the second gathers them at the enemy. execute sets up each emitter, starts it and hands
 * it to the gameplay clock; the end of the second tween retires it. Only weak references are kept
 * here, so clean can end the streams that still exist and skip those already gone.
 */
#include "minigames/common/actions/RemoveEffectVisual.h"

#include <algorithm>
#include <numbers>

#include "config/particle/PexConfigs.h"
#include "engine/animation/Juggler.h"
#include "engine/core/UnseededRandom.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionPictures.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"

namespace vortalis {

namespace {
constexpr double SPEED_FACTOR = 1.3;
constexpr double LIFESPAN_FACTOR = 0.4;
constexpr double CAPACITY_FACTOR = 1.5;
constexpr double RADIAL_FACTOR = 0.8;
constexpr double GRAVITY_X = 200;
constexpr double STREAM_ALPHA = 0.35;
constexpr double SPREAD_X = 300;
constexpr double SPREAD_Y_STEP = 160;
constexpr double SPREAD_SIZE_FACTOR = 4;
constexpr double GATHER_SIZE_FACTOR = 0.3;

// Without an enemy the streams go to the centre of the layout. Otherwise the point is converted to
// the top layer's coordinates.
engine::Point targetPoint(MinigameManager& minigame, const std::shared_ptr<Player>& enemy) {
    if (!enemy) return {static_cast<double>(LayoutHelper::getCenterX()), static_cast<double>(LayoutHelper::getCenterY())};
    const SpellPtr spell = enemy->getSpellByType(RemoveEffectVisual::TARGET_SPELL);
    return ActionPictures::toTopLayer(&minigame, spell ? spell->chargePoint() : enemy->hpBarStartPoint());
}
}  // namespace

void RemoveEffectVisual::execute(const Callback&, const engine::Value&) {
    engine::Juggler* clock = ActionPictures::gameplayClock();
    PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
    if (!players || !clock) return;
    const std::shared_ptr<Player>& caster = players->currentPlayer();
    // The side mirrors the effect: a caster on the right gives -1, so the start lies 200 to the
    // right of the centre, and gravity and spread point left.
    const double side = caster && caster->rightSidePlayer() ? -1 : 1;
    const engine::Point target = targetPoint(*_minigame, players->currentEnemy());
    // Finished streams are dropped here so that the list doesn't grow with each cast.
    std::erase_if(_streams, [](const std::weak_ptr<engine::ParticleSystem>& stream) { return stream.expired(); });

    for (int i = 0; i < STREAMS; ++i) {
        const auto stream = ActionVisuals::createEmitter(*_minigame, PexConfigs::PRETZEL, TEXTURE);
        engine::ParticleSettings& settings = stream->settings();
        const double x = LayoutHelper::getCenterX() - START_OFFSET_X * side;
        stream->setPosition(x, START_Y);
        settings.speed *= SPEED_FACTOR;
        settings.lifespan *= LIFESPAN_FACTOR;
        // The cast cuts off the fraction, so a capacity of 101 becomes 151, and the result is
        // capped at the particle system's maximum.
        stream->setCapacity(std::min(engine::ParticleSystem::MAX_CAPACITY, static_cast<int>(stream->capacity() * CAPACITY_FACTOR)));
        settings.emitAngle += i;
        settings.radialAcceleration *= RADIAL_FACTOR;
        settings.gravityX = GRAVITY_X * side;
        stream->setAlpha(STREAM_ALPHA);
        stream->start();
        _streams.push_back(stream);

        // A draw between 0 and 1 gives a twist from -3 pi to 3 pi; 0.75 gives 1.5 pi.
        const double twist = 6 * std::numbers::pi * (engine::UnseededRandom::next() - 0.5);
        const std::weak_ptr<engine::ParticleSystem> weak = stream;
        // The emitter tween works relative to the stream's own position, so the start is
        // subtracted: a start x of 300 and a target x of 900 give 600.
        const engine::Point gathered{target.x - x, target.y - START_Y};
        clock
            ->tween(stream, SPREAD_TIME,
                    {{"emitAngle", settings.emitAngle + twist},
                     {engine::ParticleSystem::EMITTER_X, SPREAD_X * side},
                     {engine::ParticleSystem::EMITTER_Y, SPREAD_Y_STEP * i},
                     {"startSize", settings.startSize * SPREAD_SIZE_FACTOR}})
            ->onComplete([weak, gathered] {
                // The stream or the clock may be gone by the time the spread ends, so both are
                // looked up again.
                const auto flowing = weak.lock();
                engine::Juggler* gatherClock = ActionPictures::gameplayClock();
                if (!flowing || !gatherClock) return;
                // These are the values after the spread, so the start size ends at 4 x 0.3 = 1.2
                // times the size set before it.
                const engine::ParticleSettings& now = flowing->settings();
                gatherClock
                    ->tween(flowing, GATHER_TIME,
                            {{"startSize", now.startSize * GATHER_SIZE_FACTOR},
                             {"emitAngle", now.emitAngle + 3 * std::numbers::pi},
                             {engine::ParticleSystem::EMITTER_X, gathered.x},
                             {engine::ParticleSystem::EMITTER_Y, gathered.y}})
                    ->onComplete([weak] {
                        if (const auto done = weak.lock()) ActionVisuals::retireEmitter(done);
                    });
            });
    }
}

void RemoveEffectVisual::clean() {
    for (const auto& weak : _streams)
        if (const auto stream = weak.lock()) ActionVisuals::retireEmitter(stream);
    _streams.clear();
    _minigame = nullptr;
    _parentAbility.reset();
}

}  // namespace vortalis
