/*
 * Flies the projectiles of one volley and turns their last arrival into a single hit. create
 * builds the shared emitters and enters the volley in the run list; fire then adds one projectile
 * with its own flight. While a flight moves, step places its projectile and feeds both emitters,
 * and at its end arrive removes the projectile. The projectiles share the emitters, the hit and
 * the count of arrivals, so only the arrival that completes the count deals damage and ends the
 * run.
 */
#include "minigames/common/actions/ProjectileVolley.h"

#include <numbers>
#include <utility>

#include "config/particle/PexConfigs.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/StageAnchors.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

namespace {

// The whole volley feeds the same two emitters, with each projectile adding 1 spark and 3 trail
// particles a step, so they get ten times their configured room.
constexpr int CAPACITY_FACTOR = 10;
constexpr double SPARK_SPREAD = 70;

// A holder stretched along its x axis with a square turned 45 degrees inside, centred half a
// side behind the holder's origin: a long diamond pointing along the holder's heading.
std::shared_ptr<engine::DisplayObject> buildProjectile(const engine::Point& start) {
    // The stretch sits on the holder so that it acts on the square after its turn. A side of 20
    // has a diagonal of about 28.3, so the diamond is about 85 long and 28 wide, reaching about 12
    // ahead of the origin and 72 behind it.
    auto holder = std::make_shared<engine::Sprite>();
    auto square = engine::Quad::create(ProjectileVolley::PROJECTILE_SIZE, ProjectileVolley::PROJECTILE_SIZE,
                                       ProjectileVolley::PROJECTILE_COLOR);
    square->setPivot(ProjectileVolley::PROJECTILE_SIZE / 2, ProjectileVolley::PROJECTILE_SIZE / 2);
    square->setPosition(-ProjectileVolley::PROJECTILE_SIZE / 2, 0);
    square->setRotation(std::numbers::pi / 4);
    holder->addChild(square);
    holder->setScaleX(ProjectileVolley::PROJECTILE_STRETCH);
    holder->setPosition(start.x, start.y);
    return holder;
}

}  // namespace

// The volley has to be owned by a shared_ptr before fire is called, since fire takes
// weak_from_this. The private token type keeps other code from constructing one directly, while
// make_shared can still reach the public constructor.
std::shared_ptr<ProjectileVolley> ProjectileVolley::create(MinigameManager& minigame, StrikeRunList<>& runs,
                                                           std::shared_ptr<EndOfTurnHold> hold,
                                                           const std::shared_ptr<ISkillAction>& dealDamage,
                                                           engine::Value hit, const engine::Point& start,
                                                           const engine::Point& target, bool leavesFromCentre) {
    auto volley = std::make_shared<ProjectileVolley>(ConstructionToken{}, minigame, runs, std::move(hold), dealDamage,
                                                     std::move(hit));
    volley->_start = start;
    volley->_leavesFromCentre = leavesFromCentre;
    volley->buildEmitters(minigame, start, target);
    runs.add(volley);
    return volley;
}

ProjectileVolley::ProjectileVolley(ConstructionToken, MinigameManager& minigame, StrikeRunList<>& runs,
                                   std::shared_ptr<EndOfTurnHold> hold, const std::shared_ptr<ISkillAction>& dealDamage,
                                   engine::Value hit)
    : StrikeRun(std::move(hold)), _runs(runs), _minigame(minigame), _layer(StrikeShow::topLayer(minigame)), _dealDamage(dealDamage),
      _hit(std::move(hit)) {}

void ProjectileVolley::buildEmitters(MinigameManager& minigame, const engine::Point& start,
                                     const engine::Point& target) {
    // The trail first, so the sparks lie above it (and the projectiles, added later, above both).
    _trail = ActionVisuals::createEmitter(minigame, PexConfigs::PLASMA, "plasmaPurpleTextur");
    _trail->setCapacity(_trail->capacity() * CAPACITY_FACTOR);
    _sparks = ActionVisuals::createEmitter(minigame, PexConfigs::STRIKE, "blood_texture");
    _sparks->setCapacity(_sparks->capacity() * CAPACITY_FACTOR);
    engine::ParticleSettings& settings = _sparks->settings();
    // Target first, start second: the angle points back along the course, against the flight.
    settings.emitAngle = ActionVisuals::angleOf(ActionVisuals::unitDirection(target, start));
    // Without gravity the sparks keep to that heading instead of bending away from it.
    settings.gravityX = 0;
    settings.gravityY = 0;
    settings.startColor = StrikeShow::colorOf(0x9900FF);
    settings.endColor = StrikeShow::colorOf(0xFFFFFF);
    settings.emitterXVariance = SPARK_SPREAD;
    settings.emitterYVariance = SPARK_SPREAD;
    keep(_trail);
    keep(_sparks);
    _emittersCarry = std::make_shared<ActionVisuals::SharedCarry>(
        std::vector<std::weak_ptr<engine::DisplayObject>>{_trail, _sparks});
}

void ProjectileVolley::fire(std::shared_ptr<SmoothCurve> track, double seconds, std::string_view easing,
                            double delay) {
    auto projectile = buildProjectile(_start);
    keep(projectile);
    // The volley keeps the flight, so handlers that captured the volley strongly would make the
    // two keep each other alive.
    std::weak_ptr<ProjectileVolley> weak = weak_from_this();
    std::weak_ptr<engine::DisplayObject> weakProjectile = projectile;
    // Counted before the flight starts, so no arrival can come ahead of its own count.
    sent();
    // Without an effects layer nothing shows the projectile or its emitters.
    ActionVisuals::CurveFlight::StepHandler onStep;
    // With no layer the step handler stays empty, but the flight still runs to its end and arrive
    // still deals the damage.
    if (_layer)
        onStep = [weak, weakProjectile](const engine::Point& point, const engine::Point& direction) {
            auto volley = weak.lock();
            auto shown = weakProjectile.lock();
            if (volley && shown) volley->step(shown, point, direction);
        };
    auto flight = ActionVisuals::CurveFlight::start(
        std::move(track), seconds, std::move(onStep),
        [weak, weakProjectile] {
            if (auto volley = weak.lock()) volley->arrive(weakProjectile.lock());
        },
        easing, delay);
    flight->share(_emittersCarry);
    ActionVisuals::keepOnStage(_minigame, flight, _leavesFromCentre ? nullptr : StageAnchors::Anchor(StageAnchors::top),
                               StageAnchors::top, {StageAnchors::middle, ActionVisuals::CurveFlight::ALL_CONTROLS, _leavesFromCentre});
    // Handed over last, because the move empties the pointer that the two calls above need.
    keep(std::move(flight));
}

void ProjectileVolley::step(const std::shared_ptr<engine::DisplayObject>& projectile, const engine::Point& point,
                            const engine::Point& direction) {
    // Shown from its first move on: until its flight starts it waits off the display.
    if (_layer && !projectile->parent()) _layer->addChild(projectile);
    // Sparks go out at the projectile's old position and the trail at its new one: on a step from
    // (100, 200) to (112, 196) the sparks appear at the first point and the trail at the second.
    // Each emitter is moved right before it is fed, since another projectile may have moved it in
    // between.
    ActionVisuals::emitAt(*_sparks, {projectile->x(), projectile->y()});
    _sparks->populate(SPARKS_PER_STEP);
    projectile->setRotation(ActionVisuals::angleOf(direction));
    projectile->setPosition(point.x, point.y);
    ActionVisuals::emitAt(*_trail, point);
    _trail->populate(TRAIL_PER_STEP);
}

void ProjectileVolley::arrive(const std::shared_ptr<engine::DisplayObject>& projectile) {
    if (projectile) projectile->removeFromParent(true);
    if (!arrived()) return;
    // Ending the run takes the volley off the list, which may drop its last owner; this reference
    // keeps it valid until the function returns.
    auto self = shared_from_this();
    // The damage comes before the run is ended, so it is dealt while the turn is still held. If
    // the damage action is already gone, the hit is skipped and the run ends all the same.
    if (auto damage = _dealDamage.lock()) damage->execute(nullptr, _hit);
    StrikeSupport::endLanded(_runs, *this);
}

}  // namespace vortalis
