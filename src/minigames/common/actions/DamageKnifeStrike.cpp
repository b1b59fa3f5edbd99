#include "minigames/common/actions/DamageKnifeStrike.h"

#include <algorithm>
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
#include "engine/display/Mesh.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/StageAnchors.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/StrikeHold.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/common/actions/StrikeRun.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/interfaces/IAbility.h"
#include "minigames/interfaces/ICharacterAnimation.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/players/Player.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
constexpr std::string_view START_SOUND = "Ultimate";
constexpr int TRAIL_BURST = 10;
}  // namespace

struct DamageKnifeStrike::Run : PlainStrikeRun {
    using PlainStrikeRun::PlainStrikeRun;

    std::weak_ptr<IAbility> parentAbility;
    std::weak_ptr<SoundProxy> sounds;
    std::shared_ptr<engine::ParticleSystem> trail;
    engine::Point source;
    engine::Point target;
    // The heights of the layout they stand against: a hero's bone goes with the heroes when
    // the window changes shape; a bar, or a point given in the run's data, stays.
    StageAnchors::Anchor sourceAnchor = StageAnchors::top;
    StageAnchors::Anchor targetAnchor = StageAnchors::top;
    // Knives of the run not yet hit; a knife without a display is a bare object that only
    // keeps the show's timing.
    std::vector<std::shared_ptr<engine::DisplayObject>> projectiles;
    int knivesMade = 0;
    int knivesReady = 0;
    bool hitLanded = false;
    bool showOver = false;
    bool launchedAny = false;
    // Paused by the developers' hold once the first knife was halfway: the knife that lands
    // farthest from where its target then stands is reported for them all.
    bool held = false;
    double worstMiss = -1;
    engine::Point worstLanding;
    engine::Point worstTarget;

    // Where the knives are aimed at this moment: the enemy's target bone, else its bar.
    engine::Point targetNow() const {
        std::optional<engine::Point> bone;
        if (const ICharacterAnimation* enemy = StrikeShow::heroOf(opening.opponent))
            bone = StrikeShow::bonePoint(*enemy, enemy->targetBone());
        return bone.value_or(opening.opponent->hpBarStartPoint());
    }
    void noteLanding(const engine::Point& at) {
        const engine::Point now = targetNow();
        const double miss = engine::Point::distance(at, now);
        if (miss <= worstMiss) return;
        worstMiss = miss;
        worstLanding = at;
        worstTarget = now;
    }
};

DamageKnifeStrike::DamageKnifeStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params),
      _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DamageKnifeStrike::~DamageKnifeStrike() { _runs.cancelAll(); }

namespace {

void feedTrail(engine::ParticleSystem& trail, const engine::DisplayObject& knife) {
    ActionVisuals::emitAt(trail, {knife.x(), knife.y()});
    trail.populate(TRAIL_BURST);
}

// The knife's way feeds its trail on every step, where a trail can show anything. A trail that
// is kept empty (nothing draws the battle) spawns nothing wherever it stands, so nothing reads
// the knife between the ends of its way: the tween only keeps its time there, and its end comes
// on the same step.
template <class Run>
void followWithTrail(engine::Tween& way, const std::shared_ptr<Run>& run, const std::shared_ptr<engine::DisplayObject>& knife) {
    if (!run->trail || run->trail->keptEmpty()) {
        way.setEndsOnly(true);
        return;
    }
    std::weak_ptr<Run> weak = run;
    std::weak_ptr<engine::DisplayObject> weakKnife = knife;
    way.onUpdate([weak, weakKnife] {
        auto held = weak.lock();
        auto heldKnife = weakKnife.lock();
        if (held && heldKnife && held->trail) feedTrail(*held->trail, *heldKnife);
    });
}

}  // namespace

void DamageKnifeStrike::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    MinigameManager& minigame = *_targetMinigame;
    std::optional<StrikeOpening> opened = StrikeOpening::open(minigame, data, _params, {});
    if (!opened) return;

    auto run = std::make_shared<Run>(std::move(*opened), _dealDamage);
    _runs.add(run);
    run->parentAbility = _parentAbility;
    if (minigame.soundProxy()) run->sounds = minigame.soundProxy()->weak_from_this();

    // startAttack: the given point, else the caster's attachment bone, else beside its bar.
    const ICharacterAnimation* ownerHero = StrikeShow::heroOf(run->opening.owner);
    const ICharacterAnimation* enemyHero = StrikeShow::heroOf(run->opening.opponent);
    std::optional<engine::Point> source = run->opening.sourcePoint;
    if (!source && ownerHero) {
        source = StrikeShow::bonePoint(*ownerHero, ownerHero->attachmentBone());
        if (source) run->sourceAnchor = StageAnchors::heroFeet;
    }
    run->source = source.value_or(StrikeSupport::besideHealthBar(*run->opening.owner, 20, 360));
    // The target bone's point now; it does not follow the hero. A skeleton without the bone
    // (or no skeleton) aims at the health bar.
    std::optional<engine::Point> target;
    if (enemyHero) target = StrikeShow::bonePoint(*enemyHero, enemyHero->targetBone());
    run->target = target.value_or(run->opening.opponent->hpBarStartPoint());
    if (target) run->targetAnchor = StageAnchors::heroFeet;
    // Knives gather about the source and fly at the target after these are read: both points
    // follow a change of the window's shape for as long as the run lasts.
    if (IEffectsController* effects = minigame.effectsController()) {
        std::weak_ptr<Run> followed = run;
        for (engine::Point Run::*point : {&Run::source, &Run::target})
            effects->followOnStage(
                point == &Run::source ? run->sourceAnchor : run->targetAnchor,
                [followed, point](double offset) {
                    const auto held = followed.lock();
                    if (held) ((*held).*point).y += offset;
                    return held != nullptr;
                },
                run);
    }

    run->trail = ActionVisuals::createEmitter(minigame, PexConfigs::FIRE, "fire_Texture");
    engine::ParticleSettings& trail = run->trail->settings();
    trail.startColor = StrikeShow::colorOf(0x6600CC);
    trail.endColor = StrikeShow::colorOf(0x9900FF);
    trail.gravityX = 0;
    trail.gravityY = 200;
    run->keep(run->trail);
    // Its particles go with the knives they trail when the window changes shape.
    ActionVisuals::keepOnStage(minigame, run->trail, run->targetAnchor);

    std::weak_ptr<Run> weak = run;
    // Without a clock no knife would ever fly; the hit still comes.
    run->showOver = StrikeShow::gameplayClock() == nullptr;
    for (int i = 0; i < NUMBER_OF_PROJECTILES; ++i) {
        run->keep(ActionVisuals::delayedCall(engine::UnseededRandom::next() * APPEAR_SPREAD, [this, weak] {
            if (auto held = weak.lock()) addKnifeProjectile(held);
        }));
    }
    if (minigame.soundProxy()) minigame.soundProxy()->playSoundByName(START_SOUND, false);

    run->keep(StrikeShow::after(HIT_TIME, [this, weak] {
        auto held = weak.lock();
        if (!held) return;
        held->hitLanded = true;
        auto ability = held->parentAbility.lock();
        auto sounds = held->sounds.lock();
        if (ability && sounds && ability->triggerSound()) sounds->playSoundByName(*ability->triggerSound(), true);
        held->hit(ActionSupport::USE_OFFENSIVE);
        if (held->showOver) _runs.finish(*held);
    }));
}

void DamageKnifeStrike::addKnifeProjectile(const std::shared_ptr<Run>& run) {
    engine::Juggler* clock = StrikeShow::gameplayClock();
    if (!clock || !_targetMinigame) return;
    const engine::Point gather{run->source.x - 75 + 150 * engine::UnseededRandom::next(),
                               run->source.y - 250 + 500 * engine::UnseededRandom::next()};
    const double scale = 0.2 + 0.6 * engine::UnseededRandom::next();
    const double turn = engine::UnseededRandom::next() * 2 * std::numbers::pi;
    std::shared_ptr<engine::DisplayObject> knife =
        StrikeShow::addImage(StrikeShow::topLayer(*_targetMinigame), "knifeTexture");
    if (knife) {
        run->keep(knife);
        // Kept against where it flies at last, its tweens with it.
        ActionVisuals::keepOnStage(*_targetMinigame, knife, run->targetAnchor);
    } else
        knife = engine::DisplayObjectContainer::create();
    knife->setScale(scale);
    knife->setPosition(run->source.x, run->source.y);
    knife->setTint(0x6600FF);
    knife->setRotation(turn);
    knife->setAlpha(0);
    run->projectiles.push_back(knife);
    ++run->knivesMade;

    std::weak_ptr<Run> weak = run;
    auto gatherTween = engine::Tween::create(knife, GATHER_TIME, engine::Transitions::EASE_ACCEL);
    gatherTween->moveTo(gather.x, gather.y);
    gatherTween->fadeTo(0.6);
    gatherTween->animate(engine::TweenProperties::ROTATION, ActionVisuals::angleOf(run->target - gather));
    followWithTrail(*gatherTween, run, knife);
    gatherTween->onComplete([this, weak] {
        if (auto held = weak.lock()) triggerStrike(held);
    });
    clock->add(gatherTween);
}

void DamageKnifeStrike::triggerStrike(const std::shared_ptr<Run>& run) {
    ++run->knivesReady;
    Debug::log(std::to_string(run->knivesReady));
    // The launch waits until every knife of the run exists and has gathered.
    if (run->knivesMade < NUMBER_OF_PROJECTILES || run->knivesReady != static_cast<int>(run->projectiles.size()))
        return;
    run->knivesReady = 0;
    std::weak_ptr<Run> weak = run;
    for (const auto& knife : run->projectiles) {
        std::weak_ptr<engine::DisplayObject> weakKnife = knife;
        run->keep(ActionVisuals::delayedCall(engine::UnseededRandom::next() * LAUNCH_SPREAD, [this, weak, weakKnife] {
            auto held = weak.lock();
            auto heldKnife = weakKnife.lock();
            if (held && heldKnife) launchKnife(held, heldKnife);
        }));
    }
}

void DamageKnifeStrike::launchKnife(const std::shared_ptr<Run>& run,
                                    const std::shared_ptr<engine::DisplayObject>& knife) {
    engine::Juggler* clock = StrikeShow::gameplayClock();
    if (!clock) return;
    std::weak_ptr<Run> weak = run;
    std::weak_ptr<engine::DisplayObject> weakKnife = knife;
    if (!run->launchedAny && StrikeHold::claim(ActionNames::ACTION_DAMAGE_KNIFE_STRIKE))
        run->keep(ActionVisuals::delayedCall(FLIGHT_TIME / 2, [weak, weakKnife] {
            auto held = weak.lock();
            auto heldKnife = weakKnife.lock();
            if (!held || !heldKnife) return;
            held->held = true;
            StrikeHold::pause({heldKnife->x(), heldKnife->y()}, held->target);
        }));
    run->launchedAny = true;
    auto flight = engine::Tween::create(knife, FLIGHT_TIME, engine::Transitions::EASE_ACCEL);
    flight->moveTo(run->target.x, run->target.y);
    followWithTrail(*flight, run, knife);
    flight->onComplete([this, weak, weakKnife] {
        auto held = weak.lock();
        if (!held) return;
        auto heldKnife = weakKnife.lock();
        if (held->held && heldKnife) held->noteLanding({heldKnife->x(), heldKnife->y()});
        removeProjectile(held, heldKnife);
    });
    clock->add(flight);
}

void DamageKnifeStrike::removeProjectile(const std::shared_ptr<Run>& run,
                                         const std::shared_ptr<engine::DisplayObject>& knife) {
    if (knife) {
        knife->removeFromParent(true);
        std::erase(run->projectiles, knife);
    }
    if (!run->projectiles.empty()) return;
    if (run->held && run->worstMiss >= 0) StrikeHold::landed(run->worstLanding, run->worstTarget);
    run->showOver = true;
    ActionVisuals::retireEmitter(run->trail);
    if (run->hitLanded) _runs.finish(*run);
}

void DamageKnifeStrike::clean() {
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
