#include "minigames/common/actions/DamageStrikeBase.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/particle/PexConfigs.h"
#include "engine/core/UnseededRandom.h"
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
#include "minigames/interfaces/ICharacterAnimation.h"
#include "minigames/interfaces/IPlayerView.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {

constexpr std::string_view DAMAGE_TYPE_KEY = "damageType";
constexpr std::string_view DEFAULT_DAMAGE_TYPE = "fire";
constexpr std::string_view DEFAULT_PROJECTILE_TYPE = "mud";
constexpr std::string_view EMISSION_WOBBLE = "wobble";
constexpr double WOBBLE_SPEED = 300;
constexpr double FALLBACK_OUTWARD = 60;
constexpr double FALLBACK_HEIGHT = 390;
constexpr int FEWEST_WIGGLE_BENDS = 3;
constexpr int WIGGLE_BEND_CHOICES = 3;

struct EmitterLook {
    const engine::ParticlePreset* preset;
    std::string_view texture;
};

constexpr std::string_view ORB_TEXTURE = "manaRingTexturepng";
constexpr std::string_view SLICE = "slice";

// The projectile and trail presets of each "projectileType"; any other type flies an orb with a
// fire trail.
std::pair<EmitterLook, EmitterLook> looksOf(std::string_view projectileType) {
    const EmitterLook orb{&PexConfigs::SHADOWBOLTORB, ORB_TEXTURE};
    if (projectileType == "mud") return {orb, {&PexConfigs::MUD, "scrapTexture"}};
    if (projectileType == "fire") return {{&PexConfigs::FIREORB, "fire_Texture"}, {&PexConfigs::FIRE, "fire_Texture"}};
    if (projectileType == "shadowbolt") return {orb, {&PexConfigs::SHADOWBOLT, ORB_TEXTURE}};
    if (projectileType == "stab") return {{&PexConfigs::KNIFE, "stabTexture"}, {&PexConfigs::STAB, "fire_Texture"}};
    if (projectileType == SLICE) return {orb, {&PexConfigs::SLICE, "sawTexture"}};
    if (projectileType == "nature") return {orb, {&PexConfigs::NATURE, "leaf"}};
    if (projectileType == "clown") return {orb, {&PexConfigs::CLOWN, "smokeTexture"}};
    if (projectileType == "electric") return {orb, {&PexConfigs::ELECTRIC, "sawTexture"}};
    return {orb, {&PexConfigs::FIRE, "fire_Texture"}};
}

// The slice's orb is a pale, shrinking blade of light.
void shapeSliceOrb(engine::ParticleSystem& orb) {
    engine::ParticleSettings& settings = orb.settings();
    settings.startSize = 40;
    settings.startSizeVariance = 20;
    settings.endSize = 20;
    settings.endSizeVariance = 20;
    settings.startColor = {0.6, 0.6, 0.4, 1};
    settings.endColor = {0.7, 0.6, 0.4, 0};
}

ICharacterAnimation* animationOf(const std::weak_ptr<IPlayerView>& view) {
    auto held = view.lock();
    return held ? held->getAnim() : nullptr;
}

void playNamedSound(MinigameManager* minigame, const std::string& name) {
    if (name.empty() || !minigame || !minigame->soundProxy()) return;
    minigame->soundProxy()->playSoundByName(name, true);
}

}  // namespace

// One strike from execute to its hit. The heroes are reached through their views, held weakly,
// since a view may go before a run does.
struct DamageStrikeBase::Run : StrikeRun {
    using StrikeRun::StrikeRun;

    ~Run() override { stopListening(); }

    void stopListening() {
        if (ICharacterAnimation* hero = animationOf(ownerView)) {
            if (updateListener) hero->removeUpdateListener(updateListener);
            if (eventListener) hero->removeEventListener(eventListener);
        }
        updateListener = 0;
        eventListener = 0;
        ActionVisuals::cancelDelayedCall(launchWait);
        ActionVisuals::cancelDelayedCall(holdWait);
    }

    // The caster's attachment bone in the heroes' space; none without a hero or the bone.
    std::optional<engine::Point> followPoint() const {
        ICharacterAnimation* hero = animationOf(ownerView);
        if (!hero) return std::nullopt;
        return StrikeShow::bonePoint(*hero, hero->attachmentBone());
    }
    // What the strike flies at: the opponent's target bone (aimed at the body), else the start
    // of the opponent's health bar.
    engine::Point target(bool* atBody = nullptr) const {
        std::optional<engine::Point> aimed;
        if (ICharacterAnimation* enemy = animationOf(opponentView)) aimed = StrikeShow::bonePoint(*enemy, enemy->targetBone());
        if (atBody) *atBody = aimed.has_value();
        return aimed.value_or(opponent->hpBarStartPoint());
    }
    // Where the emitters gather before the launch: the bone, or the launch point without one.
    engine::Point restingPoint() const { return followPoint().value_or(launchPoint.value_or(engine::Point{})); }

    // Moves both emission points to the current point and turns the trail along the motion.
    void follow() {
        if (wobble) trail->settings().speed = WOBBLE_SPEED;
        const engine::Point current = launched ? projectilePoint : restingPoint();
        if (!followed) {
            // The first frame has no motion yet: start where the emitters rest.
            ActionVisuals::emitAt(*trail, restingPoint());
            followed = true;
        }
        ActionVisuals::spownParticles(*trail, ActionVisuals::FlightStepForm::Fire, current);
        ActionVisuals::spownParticles(*projectile, ActionVisuals::FlightStepForm::EmitterOnly, current);
    }

    MinigameManager* minigame = nullptr;
    std::shared_ptr<Player> opponent;
    std::weak_ptr<IPlayerView> ownerView;
    std::weak_ptr<IPlayerView> opponentView;
    double damage = 1;
    engine::Value damageType;
    double travelTime = 1;
    std::string activateSound;
    std::string impactSound;
    std::string emitMode;
    std::string moveType;
    int wiggleCount = 5;
    double wiggleDistance = 300;
    bool wobble = false;
    std::optional<engine::Point> launchPoint;
    // The height of the layout the launch point stands against: the caster for its bone; a
    // point given in the run's data, or the one beside the bar without a hero, stays put.
    StageAnchors::Anchor launchAnchor = StageAnchors::heroFeet;
    engine::Point projectilePoint;
    std::shared_ptr<engine::ParticleSystem> projectile;
    std::shared_ptr<engine::ParticleSystem> trail;
    ICharacterAnimation::ListenerId updateListener = 0;
    ICharacterAnimation::ListenerId eventListener = 0;
    engine::DelayedCallHandle launchWait;
    engine::DelayedCallHandle holdWait;
    std::shared_ptr<ActionVisuals::CurveFlight> flight;
    bool armed = false;
    bool launched = false;
    bool followed = false;
    // Paused halfway by the developers' hold: its landing is reported.
    bool held = false;
};

DamageStrikeBase::DamageStrikeBase(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DamageStrikeBase::~DamageStrikeBase() = default;

void DamageStrikeBase::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    MinigameManager& minigame = *_targetMinigame;
    auto opening = StrikeOpening::open(minigame, data, _params, {});
    if (!opening) return;

    auto run = std::make_shared<Run>(opening->hold);
    run->minigame = &minigame;
    run->opponent = opening->opponent;
    run->ownerView = opening->owner->view();
    run->opponentView = opening->opponent->view();
    run->damage = opening->value;
    run->damageType = ActionSupport::read(data, _params, DAMAGE_TYPE_KEY, DEFAULT_DAMAGE_TYPE);
    const double travelTime = ActionSupport::readNumber(data, _params, "travelTime", 1);
    // A flight of no (or no readable) length lands on the next frame rather than never.
    run->travelTime = travelTime > 0 ? travelTime : 0;
    run->activateSound = ActionSupport::readText(data, _params, "activateSound");
    run->impactSound = ActionSupport::readText(data, _params, ActionSupport::IMPACT_SOUND);
    run->emitMode = ActionSupport::readText(data, _params, "emitMode", EMIT_MODE_PRELAUNCH);
    run->moveType = ActionSupport::readText(data, _params, "moveType", MOVE_TYPE_CURVED);
    run->wiggleCount = ActionSupport::readInt(data, _params, "wiggleCount", 5);
    run->wiggleDistance = ActionSupport::readNumber(data, _params, "wiggleDistance", 300);
    run->wobble = ActionSupport::readText(data, _params, "emissionEffect") == EMISSION_WOBBLE;
    run->launchPoint = opening->sourcePoint;
    if (opening->sourcePoint) run->launchAnchor = StageAnchors::top;
    _runs.add(run);

    // The trail first, so that the projectile lies above it.
    const std::string projectileType = ActionSupport::readText(data, _params, "projectileType", DEFAULT_PROJECTILE_TYPE);
    const auto [projectileLook, trailLook] = looksOf(projectileType);
    run->trail = ActionVisuals::createEmitter(minigame, *trailLook.preset, trailLook.texture);
    run->projectile = ActionVisuals::createEmitter(minigame, *projectileLook.preset, projectileLook.texture);
    if (projectileType == SLICE) shapeSliceOrb(*run->projectile);
    run->keep(run->trail);
    run->keep(run->projectile);

    if (!run->followPoint()) {
        run->launchPoint = StrikeSupport::besideHealthBar(*opening->owner, FALLBACK_OUTWARD, FALLBACK_HEIGHT);
        run->launchAnchor = StageAnchors::top;
    }
    ActionVisuals::emitAt(*run->trail, run->restingPoint());

    if (run->emitMode == EMIT_MODE_PRELAUNCH) {
        run->trail->start();
        run->projectile->start();
    }

    ICharacterAnimation* hero = animationOf(run->ownerView);
    if (!hero) {
        // Nothing will ever report the caster's moment: the strike leaves at once.
        run->armed = true;
        launch(run);
        return;
    }
    std::weak_ptr<Run> weak = run;
    run->updateListener = hero->addUpdateListener([weak] {
        if (auto held = weak.lock()) held->follow();
    });
    run->armed = true;
    run->eventListener = hero->addEventListener([this, weak](int, std::string_view) {
        if (auto held = weak.lock()) launch(held);
    });
    // A strike run outside a cast may find the hero idle; it leaves anyway.
    const double wait = std::max(LAUNCH_WAIT_LIMIT, hero->attackEventAtTime() + LAUNCH_WAIT_MARGIN);
    run->launchWait = ActionVisuals::delayedCall(wait, [this, weak] {
        if (auto held = weak.lock()) launch(held);
    });
}

void DamageStrikeBase::launch(const std::shared_ptr<Run>& run) {
    if (!run->armed) return;
    run->armed = false;
    if (ICharacterAnimation* hero = animationOf(run->ownerView)) {
        if (run->eventListener) hero->removeEventListener(run->eventListener);
        run->eventListener = 0;
    }
    ActionVisuals::cancelDelayedCall(run->launchWait);

    playNamedSound(run->minigame, run->activateSound);
    if (!run->launchPoint) run->launchPoint = run->restingPoint();
    run->projectilePoint = *run->launchPoint;
    if (run->emitMode == EMIT_MODE_POSTLAUNCH) {
        run->trail->start();
        run->projectile->start();
    }
    run->launched = true;
    fly(run);
}

void DamageStrikeBase::fly(const std::shared_ptr<Run>& run) {
    bool aimed = false;
    const engine::Point target = run->target(&aimed);
    const engine::Point launchPoint = *run->launchPoint;

    std::shared_ptr<SmoothCurve> path = run->moveType == MOVE_TYPE_STRAIGHT
                                            ? StrikeSupport::path(launchPoint, target)
                                            : StrikeSupport::path(launchPoint, target, {StrikeSupport::screenCentre()});

    // The wiggle flies the curved path's course and timing, but each stretch of it shows the
    // projectile on another wobbly copy of the path; the hit still comes once, at the end.
    std::vector<SmoothCurve> wiggles;
    if (run->moveType == MOVE_TYPE_WIGGLE) {
        const int count = std::clamp(run->wiggleCount, 1, MAX_WIGGLE_COUNT);
        const double length = path->length();
        for (int index = 0; index < count; ++index) {
            const int bends =
                FEWEST_WIGGLE_BENDS + static_cast<int>(std::floor(engine::UnseededRandom::next() * WIGGLE_BEND_CHOICES));
            const bool firstPushLeft = engine::UnseededRandom::next() > 0.5;
            const double spread = run->wiggleDistance / (bends + 1);
            wiggles.push_back(ActionVisuals::buildSubTrack(*path, bends, firstPushLeft, [length, spread] {
                return engine::UnseededRandom::next() * length / 6 + spread;
            }));
        }
    }

    std::weak_ptr<Run> weak = run;
    // Without a hero no "UPDATE" comes, so the flight itself moves the emitters.
    const bool drivenByHero = animationOf(run->ownerView) != nullptr;
    const double length = path->length();
    run->flight = ActionVisuals::CurveFlight::start(
        path, run->travelTime,
        // The projectile's point only places its emitters.
        ActionVisuals::shownSteps(
            run->minigame,
            [weak, wiggles = std::move(wiggles), length, drivenByHero](const engine::Point& point, const engine::Point&) {
                auto held = weak.lock();
                if (!held) return;
                held->projectilePoint = point;
                if (!wiggles.empty() && length > 0 && held->flight) {
                    const double ratio = std::clamp(held->flight->step() / length, 0.0, 1.0);
                    const auto stretch = std::min(wiggles.size() - 1, static_cast<std::size_t>(ratio * wiggles.size()));
                    const SmoothCurve& wiggle = wiggles[stretch];
                    held->projectilePoint = wiggle.getPointByDistance(ratio * wiggle.length()) + held->flight->drift();
                }
                if (!drivenByHero) held->follow();
            }),
        [this, weak] {
            if (auto held = weak.lock()) arrive(held);
        });
    // A hero's body moves with the hero when the window changes shape; the bar stays at the top.
    ActionVisuals::keepOnStage(*run->minigame, run->flight, run->launchAnchor,
                               aimed ? StageAnchors::Anchor(StageAnchors::heroFeet) : StageAnchors::Anchor(StageAnchors::top));
    run->flight->carry(run->trail);
    run->flight->carry(run->projectile);
    run->keep(run->flight);
    if (StrikeHold::claim(ActionNames::ACTION_DAMAGE_STRIKEBASE)) holdHalfway(run, target);
}

void DamageStrikeBase::holdHalfway(const std::shared_ptr<Run>& run, const engine::Point& target) {
    std::weak_ptr<Run> weak = run;
    // On the gameplay clock, as the flight: it pauses at the same share of the way on any machine.
    run->holdWait = ActionVisuals::delayedCall(run->travelTime / 2, [weak, target] {
        auto held = weak.lock();
        if (!held || !held->launched) return;
        held->held = true;
        StrikeHold::pause(held->projectilePoint, target);
    });
}

void DamageStrikeBase::arrive(const std::shared_ptr<Run>& run) {
    if (run->held) StrikeHold::landed(run->projectilePoint, run->target());
    playNamedSound(run->minigame, run->impactSound);
    if (_dealDamage)
        _dealDamage->execute(nullptr, engine::Value::object({{std::string(ActionSupport::VALUE), run->damage},
                                                             {std::string(ActionSupport::TYPE), run->damageType},
                                                             {std::string(ActionSupport::USE_TYPE),
                                                              ActionSupport::USE_OFFENSIVE}}));
    run->release();
    run->launched = false;
    // The projectile goes at once; the trail's particles live on until they die.
    run->projectile->stop(true);
    run->retireEmitters();
    run->stopListening();
    _runs.finish(*run);
}

void DamageStrikeBase::clean() {
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
