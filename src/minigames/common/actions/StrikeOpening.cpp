/*
 * Prepares strikes, flies them and lands their damage. StrikeOpening::open turns the run data into
 * a value, two players and an end-of-turn hold, or gives nothing. The run types carry that opening
 * through the flight, deal the damage and then release the hold. Runs live in a list owned by the
 * caller, while the landing step of a plain strike and the steering of a curve strike hold their
 * objects weakly, so a dropped run or emitter is skipped. Without a gameplay clock, streams and
 * delayed steps finish at once.
 */
#include "minigames/common/actions/StrikeOpening.h"

#include <cmath>
#include <limits>
#include <utility>

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/StageAnchors.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/interfaces/ICharacterAnimation.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/interfaces/IPlayerView.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/players/Player.h"

namespace vortalis {

// The value is settled in a fixed order: the number as read, then the property rule, then the
// condition, and last the percentage, which replaces everything before it.
std::optional<StrikeOpening> StrikeOpening::open(MinigameManager& minigame, const engine::Value& runData,
                                                 const engine::Value& params, Keys keys) {
    StrikeOpening opening;
    opening.hold = EndOfTurnHold::take(minigame);

    opening.value = ActionSupport::readNumber(runData, params, ActionSupport::VALUE, 1);
    opening.type = ActionSupport::read(runData, params, ActionSupport::TYPE);
    const engine::Value condition =
        keys.condition ? ActionSupport::read(runData, params, ActionSupport::CONDITION) : engine::Value();
    // A percentage given as none counts as not given, like a missing one.
    const engine::Value percent =
        keys.percentOfMax ? ActionSupport::read(runData, params, ActionSupport::PERCENT_OF_MAX) : engine::Value();
    // NaN stands for "not given", because 0 is a real percentage and makes the value 0.
    const double percentOfMax = percent.isNullish() ? std::numeric_limits<double>::quiet_NaN() : percent.toNumber();
    if (keys.sourcePoint)
        opening.sourcePoint = StrikeShow::pointOf(ActionSupport::read(runData, params, ActionSupport::SOURCE_POINT));
    const engine::Value propertyParam = ActionSupport::read(runData, params, ActionSupport::PLAYER_PROPERTY_PARAM);
    const std::string propertyTarget =
        ActionSupport::readText(runData, params, ActionSupport::PLAYER_PROPERTY_TARGET, ActionSupport::SIDE_PLAYER);

    opening.owner = ActionSupport::owner(minigame, runData, params);
    opening.opponent = ActionSupport::opponentOf(minigame, opening.owner);
    // A strike needs someone to fly from and someone to fly at; without either it has nothing
    // to act on and ends like a failed condition.
    if (!opening.owner || !opening.opponent) {
        opening.hold->release();
        return std::nullopt;
    }

    // The property may belong to either side, so both players have to be known before this step.
    const std::shared_ptr<Player> propertyHolder = ActionSupport::side(propertyTarget, opening.owner, opening.opponent);
    opening.value = PlayerPropertyHelper::modyfiValue(opening.value, propertyHolder.get(), propertyParam);

    if (keys.condition && !PlayerPropertyHelper::checkPlayerCondition(condition, opening.opponent.get())) {
        opening.hold->release();
        return std::nullopt;
    }
    // 20 percent of an enemy with 500 maximum health gives 100, whatever the property rule made of
    // the value.
    if (!std::isnan(percentOfMax)) opening.value = percentOfMax / 100 * opening.opponent->maxHealth();
    return opening;
}

engine::Value StrikeOpening::damageData(std::string_view useType) const { return damageData(value, useType); }

// Takes the amount apart from the stored value, so a strike that lands in several hits can send a
// part with each while type and use type stay the same.
engine::Value StrikeOpening::damageData(double share, std::string_view useType) const {
    return engine::Value::object({{std::string(ActionSupport::VALUE), share},
                                  {std::string(ActionSupport::TYPE), type},
                                  {std::string(ActionSupport::USE_TYPE), useType}});
}

// The base class is built before the members, so it copies the hold out of `opened` before the
// move empties it.
PlainStrikeRun::PlainStrikeRun(StrikeOpening opened, std::shared_ptr<ISkillAction> damage)
    : StrikeRun(opened.hold), opening(std::move(opened)), dealDamage(std::move(damage)) {}

// The damage is dealt while the hold is still taken. The release does not depend on there being a
// damage action, so the hold goes back either way.
void PlainStrikeRun::hit(std::string_view useType) {
    if (dealDamage) dealDamage->execute({}, opening.damageData(useType));
    release();
}

StreamStrikeRun::StreamStrikeRun(MinigameManager& minigame, StrikeOpening opened, std::shared_ptr<ISkillAction> damage,
                                 const engine::Value& runData, const engine::Value& params)
    : PlainStrikeRun(std::move(opened), std::move(damage)),
      impactSound(ActionSupport::readText(runData, params, ActionSupport::IMPACT_SOUND)) {
    // Held weakly, so a run in flight does not keep the sounds alive; without a sound proxy the
    // pointer stays empty and playImpact is silent.
    if (minigame.soundProxy()) sounds = minigame.soundProxy()->weak_from_this();
}

engine::ParticleSettings& StreamStrikeRun::buildEmitter(MinigameManager& minigame, const engine::Point& start,
                                                        const engine::Point& target, int capacityFactor) {
    emitter = ActionVisuals::createEmitter(minigame, PexConfigs::STRIKE, "blood_texture");
    // Scales whatever the preset gives: a factor of 3 on a capacity of 100 makes room for 300
    // particles, since several streams feed this one emitter.
    emitter->setCapacity(capacityFactor * emitter->capacity());
    engine::ParticleSettings& settings = emitter->settings();
    // Start minus target points backwards along the flight: from (0, 0) to (100, 0) the direction
    // is (-100, 0).
    settings.emitAngle = ActionVisuals::angleOf(start - target);
    settings.gravityX = 0;
    settings.gravityY = 0;
    // The returned settings belong to the emitter, so the reference is good only as long as the
    // emitter lives.
    keep(emitter);
    return settings;
}

// Without a clock `land` runs before this returns, so whatever it reads or counts down has to be
// set up before the launch.
void StreamStrikeRun::launch(const std::shared_ptr<engine::Tween>& stream, std::function<void()> land) {
    engine::Juggler* clock = StrikeShow::gameplayClock();
    if (!clock) {
        land();
        return;
    }
    // Set before the tween joins the clock, so it cannot finish without its landing step.
    stream->onComplete(std::move(land));
    clock->add(stream);
}

void StreamStrikeRun::playImpact() const {
    auto held = sounds.lock();
    if (held && !impactSound.empty()) held->playSoundByName(impactSound, true);
}

std::function<void()> landPlainHit(PlainStrikeRuns& runs, const std::shared_ptr<PlainStrikeRun>& run,
                                   std::string_view useType) {
    std::weak_ptr<PlainStrikeRun> weak = run;
    // The use type is captured as a view, not a copy: its text has to outlive the flight, as a
    // literal or a constant does.
    return [&runs, weak, useType] {
        // The locked pointer keeps the run alive through finish, even if the list lets go of its
        // own reference there. A run that is already gone deals no damage.
        auto held = weak.lock();
        if (!held) return;
        held->hit(useType);
        runs.finish(*held);
    };
}

// Builds the emitters, starts them at the launch and hands them to one flight whose steps move
// them and whose end lands the hit. The run joins the list first and then keeps the emitters and
// the flight.
void flyCurveStrike(MinigameManager& minigame, StrikeRunList<>& runs, std::shared_ptr<EndOfTurnHold> hold,
                    const std::shared_ptr<ISkillAction>& dealDamage, engine::Value hit, const CurveStrike& strike) {
    auto run = std::make_shared<StrikeRun>(std::move(hold));
    runs.add(run);
    std::vector<std::shared_ptr<engine::ParticleSystem>> emitters;
    for (const CurveStrike::Emitter& look : strike.emitters) {
        // The preset is dereferenced unchecked, so each emitter entry has to name one.
        auto emitter = ActionVisuals::createEmitter(minigame, *look.preset, look.texture);
        if (look.shape) look.shape(*emitter);
        emitters.push_back(std::move(emitter));
    }
    // The flight's step gets weak references only; the run is what keeps the emitters.
    std::vector<std::weak_ptr<engine::ParticleSystem>> steered;
    for (const auto& emitter : emitters) {
        // Placed before the start, so that the first particles already appear at the launch point.
        emitter->setEmitterPosition(strike.launch.x, strike.launch.y);
        run->keep(emitter);
        emitter->start();
        steered.push_back(emitter);
    }

    // Copied out because the step runs long after this call, when `strike`, a reference to the
    // caller's object, may be gone.
    const ActionVisuals::FlightStepForm form = strike.form;
    auto flight = ActionVisuals::CurveFlight::start(
        StrikeSupport::path(strike.launch, strike.target, strike.controls), strike.seconds,
        ActionVisuals::shownSteps(&minigame,
                                  [steered = std::move(steered), form](const engine::Point& point, const engine::Point&) {
                                      for (const auto& weak : steered)
                                          if (auto emitter = weak.lock())
                                              ActionVisuals::spownParticles(*emitter, form, point);
                                  }),
        StrikeSupport::landing(runs, run, dealDamage, std::move(hit)), strike.easing, strike.delay, strike.headStart);
    // Launch and target are tied to the top anchor, and the first centredControls controls to the
    // middle one.
    ActionVisuals::keepOnStage(minigame, flight, StageAnchors::top, StageAnchors::top,
                               {StageAnchors::middle, strike.centredControls});
    // Has to come before the next line, which moves the flight pointer away and leaves it empty.
    for (const auto& emitter : emitters) flight->carry(emitter);
    run->keep(std::move(flight));
}

namespace StrikeShow {

// The forms are tried in turn. An object without x or y gives none, as does an array of one;
// further array elements are ignored, so [3, 4, 5] is (3, 4).
std::optional<engine::Point> pointOf(const engine::Value& value) {
    if (auto native = value.native<engine::Point>()) return *native;
    if (value.isObject() && value.has("x") && value.has("y"))
        return engine::Point{value.get("x").toNumber(), value.get("y").toNumber()};
    if (value.isArray() && value.size() >= 2) return engine::Point{value.at(0).toNumber(), value.at(1).toNumber()};
    return std::nullopt;
}

ICharacterAnimation* heroOf(const std::shared_ptr<Player>& player) {
    if (!player || !player->view()) return nullptr;
    return player->view()->getAnim();
}

std::optional<engine::Point> bonePoint(const ICharacterAnimation& hero, std::string_view boneName) {
    if (boneName.empty()) return std::nullopt;
    const std::optional<engine::Point> bone = hero.boneWorldPosition(boneName);
    if (!bone) return std::nullopt;
    const engine::Point origin = hero.position();
    // Only x is mirrored: with the hero at x 200 and the bone at 30, the point is at 230, or at
    // 170 for a mirrored hero.
    return engine::Point{origin.x + (hero.mirrored() ? -bone->x : bone->x), origin.y + bone->y};
}

// Cuts the channels out by shifting and masking: 0xFF8000 gives 255, 128 and 0, which the other
// overload turns into 1, about 0.5 and 0.
engine::ParticleColor colorOf(std::uint32_t rgb, double alpha) {
    return colorOf(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                   static_cast<int>(rgb & 0xFF), alpha);
}

// Nothing is clamped here, so a channel above 255 comes out above 1.
engine::ParticleColor colorOf(int red, int green, int blue, double alpha) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
}

// A borrowed pointer, looked up anew on each call; callers have to test it for null.
engine::Juggler* gameplayClock() { return JugglerController::instance().gameplay().get(); }

// Without a clock the step has already run when the empty handle comes back, so a caller must not
// count on having the handle first.
engine::DelayedCallHandle after(double seconds, std::function<void()> step) {
    if (!gameplayClock()) {
        step();
        return {};
    }
    return ActionVisuals::delayedCall(seconds, std::move(step));
}

engine::DisplayObjectContainer* topLayer(MinigameManager& minigame) {
    IEffectsController* effects = minigame.effectsController();
    return effects ? effects->topLayer() : nullptr;
}

std::shared_ptr<engine::Image> addImage(engine::DisplayObjectContainer* layer, std::string_view textureId) {
    if (!layer) return nullptr;
    // Looked up before any image is made, so a missing texture leaves the layer unchanged.
    std::shared_ptr<engine::Texture> texture = BlockAssets::instance().getTexture(textureId);
    if (!texture) return nullptr;
    auto image = engine::Image::create(std::move(texture));
    layer->addChild(image);
    return image;
}

}  // namespace StrikeShow

}  // namespace vortalis
