/*
 * Fires a shot at the enemy, deals the hit on impact, then sends small emitters to randomly picked
 * gems and asks the board to destroy those gems. Control runs through timed steps: execute,
 * launchProjectile, impact, createSharpnels and destroyBlocks, with one Run per execution carrying
 * the state between them. The timed callbacks hold that Run weakly, so a step whose run is gone
 * does nothing. Seeded draws choose the gems, while unseeded ones touch only flight times and
 * sounds. The board locks taken at the start are opened at once when no gem was picked, otherwise
 * just before the destruction request.
 */
#include "minigames/common/actions/DamageCanonWithSharpnelStrike.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/particle/PexConfigs.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/StageAnchors.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/StrikeRun.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/interfaces/ICharacterAnimation.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/Match3VectorFilters.h"
#include "minigames/players/Player.h"
#include "utils/Random.h"

namespace vortalis {

namespace {
constexpr std::string_view LAUNCH_SOUND = "SparkUltimate";
constexpr std::string_view IMPACT_SOUND = "SparkUltimateImpact";
constexpr std::string_view PIECE_SOUND = "Shrapnel";
constexpr double SOURCE_LIFT = 500;
constexpr double PIECE_WARP_POWER = 0.3;

struct Piece {
    BlockPtr gem;
    std::shared_ptr<engine::ParticleSystem> emitter;
};
}  // namespace

struct DamageCanonWithSharpnelStrike::Run : PlainStrikeRun {
    using PlainStrikeRun::PlainStrikeRun;

    // Weak because the steps are spread over seconds; each one locks it again and stops if the
    // minigame is gone.
    std::weak_ptr<MinigameManager> minigame;
    std::shared_ptr<BoardActionSupport::EngineLocks> boardLocks;
    std::shared_ptr<engine::ParticleSystem> firePS;
    // Both points are fixed at the execution. The target is also where the shrapnel pieces start.
    engine::Point source;
    engine::Point target;
    // The enemy's body moves with the heroes when the window changes shape; its bar stays.
    StageAnchors::Anchor targetAnchor = StageAnchors::top;
    int quantity = DEFAULT_QUANTITY;
    // The picked gems in pick order: the order of the destruction request.
    std::vector<BlockPtr> picks;
};

DamageCanonWithSharpnelStrike::DamageCanonWithSharpnelStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params),
      _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DamageCanonWithSharpnelStrike::~DamageCanonWithSharpnelStrike() { _runs.cancelAll(); }

void DamageCanonWithSharpnelStrike::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    MinigameManager& minigame = *_targetMinigame;
    std::optional<StrikeOpening> opened = StrikeOpening::open(minigame, data, _params, {.sourcePoint = false});
    // An opening that fails ends the execution before a run exists or a board lock is taken.
    if (!opened) return;

    auto run = std::make_shared<Run>(std::move(*opened), _dealDamage);
    // Registered before anything is scheduled, so that cancelAll in clean or the destructor also
    // reaches a run still waiting for its launch.
    _runs.add(run);
    run->minigame = minigame.weak_from_this();
    run->quantity = ActionSupport::readInt(data, _params, ActionSupport::QUANTITY, DEFAULT_QUANTITY);
    run->boardLocks = BoardActionSupport::EngineLocks::take(minigame);

    // From above the attacker's hero at the enemy's target bone; without the heroes, from
    // beside the attacker's bar at the enemy's bar.
    const ICharacterAnimation* attackerHero = StrikeShow::heroOf(run->opening.owner);
    const ICharacterAnimation* enemyHero = StrikeShow::heroOf(run->opening.opponent);
    // Centred over the hero: one at (100, 600) with a width of 80 gives the source (140, 100).
    run->source = attackerHero ? engine::Point{attackerHero->position().x + attackerHero->width() / 2,
                                               attackerHero->position().y - SOURCE_LIFT}
                               : StrikeSupport::besideHealthBar(*run->opening.owner, 20, 360);
    std::optional<engine::Point> bone;
    if (enemyHero) bone = StrikeShow::bonePoint(*enemyHero, enemyHero->targetBone());
    // The bone is missing without an enemy hero or when the hero has no such point. The health bar
    // then serves as target and the anchor stays at the top, to match it.
    run->target = bone.value_or(run->opening.opponent->hpBarStartPoint());
    if (bone) run->targetAnchor = StageAnchors::heroFeet;

    if (SoundProxy* sounds = minigame.soundProxy()) sounds->playSoundByName(LAUNCH_SOUND, false);
    // The run keeps the delayed call, so a strong pointer inside the callback would make the two
    // hold each other.
    std::weak_ptr<Run> weak = run;
    run->keep(StrikeShow::after(LAUNCH_DELAY, [this, weak] {
        if (auto held = weak.lock()) launchProjectile(held);
    }));
}

void DamageCanonWithSharpnelStrike::launchProjectile(const std::shared_ptr<Run>& run) {
    auto minigame = run->minigame.lock();
    if (!minigame) return;
    const engine::Point direction = ActionVisuals::unitDirection(run->target, run->source);
    run->firePS = ActionVisuals::createEmitter(*minigame, PexConfigs::FIREBULLET, "stoneTexture");
    // Only the sign of direction.x counts: 45 degrees when negative, otherwise 135, turned into
    // radians.
    run->firePS->settings().emitAngle = (direction.x < 0 ? 45 : 135) * std::numbers::pi / 180;
    run->firePS->setEmitterPosition(run->source.x, run->source.y);
    run->firePS->start();
    run->keep(run->firePS);
    // Kept against where it is going: its emission point is tweened inside it.
    ActionVisuals::keepOnStage(*minigame, run->firePS, run->targetAnchor);

    std::weak_ptr<Run> weak = run;
    engine::Juggler* clock = StrikeShow::gameplayClock();
    // No clock means no tween and no completion, so the impact follows at once and the damage and
    // the opening of the locks still happen.
    if (!clock) {
        impact(run);
        return;
    }
    auto shot = engine::Tween::create(run->firePS, SHOT_TIME);
    shot->animate(engine::ParticleSystem::EMITTER_X, run->target.x);
    shot->animate(engine::ParticleSystem::EMITTER_Y, run->target.y);
    shot->onComplete([this, weak] {
        if (auto held = weak.lock()) impact(held);
    });
    clock->add(shot);
}

void DamageCanonWithSharpnelStrike::impact(const std::shared_ptr<Run>& run) {
    auto minigame = run->minigame.lock();
    if (!minigame) return;
    if (SoundProxy* sounds = minigame->soundProxy()) sounds->playSoundByName(IMPACT_SOUND, false);
    // The damage first: its dodge roll draws from the seeded generator before the gem choice.
    if (run->dealDamage) run->dealDamage->execute({}, run->opening.damageData(ActionSupport::USE_OFFENSIVE));
    ActionVisuals::retireEmitter(run->firePS);
    createSharpnels(run, *minigame);
}

void DamageCanonWithSharpnelStrike::createSharpnels(const std::shared_ptr<Run>& run, MinigameManager& minigame) {
    IEngineSettings* settings = BoardActionSupport::settingsOf(minigame);
    Random* random = ActionSupport::seededRandom(minigame);
    // Missing settings, a missing generator or a quantity of zero or less leaves the picks empty,
    // which leads to the early end below.
    if (settings && random && run->quantity > 0) {
        NodeList candidates;
        // The draws below are indices into this list, so its order must be the same on both
        // devices for a draw to mean the same gem.
        for (const NodePtr& node : settings->nodesList())
            if (Match3VectorFilters::nodeIsNotLockedFilter(node) &&
                Match3VectorFilters::nodeHasDestroyableBlockFilter(node))
                candidates.push_back(node);
        if (!candidates.empty()) {
            std::vector<std::size_t> picked;
            // Duplicates are rejected but still use up a draw: 4, 1, 4, 2 picks 4, 1 and 2. With
            // three candidates and a quantity of five the goal is out of reach, and the cap ends
            // the loop after 300 draws. Each draw moves the seeded generator on, so changing the
            // number of draws changes what later users of it receive.
            for (int draws = 0; draws < MAX_DRAWS && static_cast<int>(picked.size()) < run->quantity; ++draws) {
                const auto index =
                    static_cast<std::size_t>(random->nextMinMax(0, static_cast<std::int32_t>(candidates.size())));
                if (std::find(picked.begin(), picked.end(), index) == picked.end()) picked.push_back(index);
            }
            // Gems are stored instead of indices, so destroyBlocks can ask each one whether it
            // still sits in a node.
            for (std::size_t index : picked) run->picks.push_back(candidates[index]->block());
        }
    }

    if (run->picks.empty()) {
        // Refill is locked while these are held, so they open before the refill is asked for. No
        // destruction request follows on this path, and the run ends here.
        run->boardLocks->release();
        if (settings && settings->refillLogic()) settings->refillLogic()->propagateAndRefill();
        run->release();
        _runs.finish(*run);
        return;
    }
    for (const BlockPtr& gem : run->picks) animateToBlock(run, minigame, gem);
    std::weak_ptr<Run> weak = run;
    run->keep(StrikeShow::after(DESTROY_DELAY, [this, weak] {
        if (auto held = weak.lock()) destroyBlocks(held);
    }));
}

void DamageCanonWithSharpnelStrike::animateToBlock(const std::shared_ptr<Run>& run, MinigameManager& minigame,
                                                   const BlockPtr& gem) {
    // The emitter is placed in the top layer's coordinates, so the gem's global point is
    // converted; without a layer it stays global.
    engine::Point goal = gem->globalCoordinates();
    if (engine::DisplayObjectContainer* layer = StrikeShow::topLayer(minigame)) goal = layer->globalToLocal(goal);

    auto piece = ActionVisuals::createEmitter(minigame, PexConfigs::STRIKE, "fireball_Texture");
    piece->setEmitterPosition(run->target.x, run->target.y);
    piece->setCapacity(14);
    engine::ParticleSettings& s = piece->settings();
    s.lifespan = 0.1;
    s.lifespanVariance = 0.1;
    s.startColor = StrikeShow::colorOf(255, 0, 5);
    s.endColor = StrikeShow::colorOf(255, 226, 145);
    // The particles get no speed of their own in flight; landPiece raises it for the burst.
    s.speed = 0;
    s.speedVariance = 0;
    s.emitAngleVariance = 2 * std::numbers::pi;
    piece->start();
    run->keep(piece);
    // Each piece flies to a gem of the board, which stands about the middle.
    ActionVisuals::keepOnStage(minigame, piece, StageAnchors::middle);

    engine::Juggler* clock = StrikeShow::gameplayClock();
    // Without a clock the piece stays at the impact point. The gem is still destroyed, as that
    // depends on the run's timer and not on the flight.
    if (!clock) return;
    // A draw of 0.5 gives a tween of 0.55 s, of which 0.45 s remain after the advance below.
    auto flight = engine::Tween::create(piece, PIECE_TIME_MIN + PIECE_TIME_SPREAD * engine::UnseededRandom::next());
    flight->animate(engine::ParticleSystem::EMITTER_X, goal.x);
    flight->animate(engine::ParticleSystem::EMITTER_Y, goal.y);
    std::weak_ptr<engine::ParticleSystem> weakPiece = piece;
    std::weak_ptr<MinigameManager> weakMinigame = run->minigame;
    std::weak_ptr<IBlock> weakGem = gem;
    // The run is not captured: a landing needs only these three, and landPiece copes with each of
    // them being gone.
    flight->onComplete(
        [weakPiece, weakMinigame, weakGem] { landPiece(weakPiece.lock(), weakMinigame.lock(), weakGem.lock()); });
    // Advanced before it joins the clock, so the piece is already on its way when first moved.
    flight->advanceTime(PIECE_ADVANCE);
    clock->add(flight);
}

// The landing is only seen and heard: the gem itself is destroyed with the others at the
// run's fixed moment.
void DamageCanonWithSharpnelStrike::landPiece(const std::shared_ptr<engine::ParticleSystem>& piece,
                                              const std::shared_ptr<MinigameManager>& minigame, const BlockPtr& gem) {
    // The emitter can be disposed while something still holds a pointer to it, so a successful
    // lock alone is not enough.
    if (!piece || piece->isDisposed() || !minigame) return;
    if (SoundProxy* sounds = minigame->soundProxy()) {
        // The rounding up gives 1 to 3, and max covers a draw of exactly 0. A draw of 0.4 gives
        // 1.2, so 2 and the sound "Shrapnel2".
        const int variant = std::max(1, static_cast<int>(std::ceil(3 * engine::UnseededRandom::next())));
        sounds->playSoundByName(std::string(PIECE_SOUND) + std::to_string(variant), true);
    }
    piece->settings().speed = 220;
    piece->setCapacity(30);
    // Ends the open-ended emission of the flight, so the restart makes a burst of 0.2 s with the
    // new speed and capacity.
    piece->stop();
    piece->start(0.2);
    std::weak_ptr<engine::ParticleSystem> weakPiece = piece;
    ActionVisuals::delayedCall(0.2, [weakPiece] { ActionVisuals::retireEmitter(weakPiece.lock()); });
    // A gem that has left the board gets no warp circle, since its coordinates no longer mark a
    // place on it.
    if (gem && gem->parentNode()) {
        if (IEffectsController* effects = minigame->effectsController())
            effects->addWarpCircleEffect(gem->globalCoordinates(), PIECE_WARP_POWER, 1, 0);
    }
}

void DamageCanonWithSharpnelStrike::destroyBlocks(const std::shared_ptr<Run>& run) {
    auto minigame = run->minigame.lock();
    if (!minigame) return;
    if (SoundProxy* sounds = minigame->soundProxy()) sounds->playSound(SoundProxy::ROW_DESTROY);
    run->boardLocks->release();
    // A gem that left the board meanwhile is skipped; the request goes out even when none is
    // left, as the board expects it after the locks open.
    std::vector<BlockPtr> onBoard;
    for (const BlockPtr& gem : run->picks)
        if (gem && gem->parentNode()) onBoard.push_back(gem);
    // Lets go of the gems now, so the run does not hold them through the release delay.
    run->picks.clear();
    BoardActionSupport::requestDestroy(*minigame, onBoard, true);
    std::weak_ptr<Run> weak = run;
    run->keep(StrikeShow::after(RELEASE_DELAY, [this, weak] {
        auto held = weak.lock();
        if (!held) return;
        // The strong pointer keeps the run valid while finish takes it off the list.
        held->release();
        _runs.finish(*held);
    }));
}

void DamageCanonWithSharpnelStrike::clean() {
    // The runs share the damage action, so they are cancelled before it is cleaned. With the
    // minigame pointer cleared, a later execute returns at once.
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
