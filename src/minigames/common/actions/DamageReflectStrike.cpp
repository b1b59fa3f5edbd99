/*
 * Sends damage back to the other player in two independent parts: an immediate hit through a fresh
 * inner DealDamage, and a comet that is only a show. execute reads its settings from the call's
 * data and the construction params, launches the comet when both players are known, then deals the
 * hit in the same call. The flight's completion callback holds the action, so it lives until
 * arrive, which retires the comet and calls clean. After clean the minigame pointer is null, and a
 * further execute deals nothing.
 */
#include "minigames/common/actions/DamageReflectStrike.h"

#include <cmath>
#include <numbers>

#include "config/particle/PexConfigs.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/StageAnchors.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/players/Player.h"
#include "utils/SmoothCurve.h"

namespace vortalis {

namespace {
constexpr std::string_view COMET_TEXTURE = "stoneTexture";
// #583D0D
constexpr engine::ParticleColor COMET_END_COLOR{0x58 / 255.0, 0x3D / 255.0, 0x0D / 255.0, 1};
}  // namespace

DamageReflectStrike::DamageReflectStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

DamageReflectStrike::~DamageReflectStrike() {
    // Without both players no comet flies and arrive never comes to clean the inner hit, so the
    // destructor does it.
    if (_dealDamage) _dealDamage->clean();
}

void DamageReflectStrike::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    MinigameManager& minigame = *_minigame;

    double value = ActionSupport::readNumber(data, _params, ActionSupport::VALUE, 1);
    const engine::Value type = ActionSupport::read(data, _params, ActionSupport::TYPE);
    const engine::Value useType = ActionSupport::read(data, _params, ActionSupport::USE_TYPE);
    const bool reflect = ActionSupport::readFlag(data, _params, ActionSupport::REFLECT, true);
    const std::shared_ptr<Player> owner = ActionSupport::owner(minigame, data, _params);
    const std::shared_ptr<Player> opponent = ActionSupport::opponentOf(minigame, owner);
    const std::shared_ptr<Player> propertyPlayer =
        ActionSupport::side(ActionSupport::readText(data, _params, ActionSupport::PLAYER_PROPERTY_TARGET,
                                                    ActionSupport::SIDE_PLAYER),
                            owner, opponent);
    // The value is adjusted before the hit is built, so the inner DealDamage receives the adjusted
    // number.
    value = PlayerPropertyHelper::modyfiValue(value, propertyPlayer.get(),
                                              ActionSupport::read(data, _params, ActionSupport::PLAYER_PROPERTY_PARAM));

    // The comet, for the show only.
    if (owner && opponent) {
        const engine::Point start =
            ActionSupport::readPoint(data, _params, ActionSupport::SOURCE_POINT).value_or(owner->hpBarStartPoint());
        const engine::Point end = opponent->hpBarStartPoint();
        auto comet = ActionVisuals::createEmitter(minigame, PexConfigs::COMMET, COMET_TEXTURE);
        comet->setX(start.x);
        comet->setY(start.y);
        auto& settings = comet->settings();
        settings.emitterXVariance = 0;
        settings.emitterYVariance = 0;
        settings.endColor = COMET_END_COLOR;
        // The difference runs from the target back to the start, so the heading points against the
        // flight; the emission angle below is half a turn from it.
        const double heading = ActionVisuals::angleOf(start - end);
        comet->setRotation(heading);
        settings.emitAngle = heading + std::numbers::pi;

        auto path = std::make_shared<SmoothCurve>(std::make_shared<engine::Point>(start),
                                                  std::make_shared<engine::Point>(end));
        // Smaller y is higher on the screen: with the centre at y 400 the control point sits at y
        // 100.
        path->pushControl(std::make_shared<engine::Point>(
            engine::Point{static_cast<double>(LayoutHelper::getCenterX()), LayoutHelper::getCenterY() - CONTROL_POINT_RISE}));
        // The control point has to be in place before the curve is updated and precalculated, and
        // both come before the flight uses the path.
        path->update();
        path->preCalculate();
        comet->start();
        // shared_from_this needs an existing shared_ptr owner; without one it throws
        // std::bad_weak_ptr. The strong copy in the completion callback keeps the action alive
        // even if its caller drops it at once.
        auto self = shared_from_this();
        auto flight = ActionVisuals::CurveFlight::startHeld(
            path, FLIGHT_TIME,
            ActionVisuals::shownSteps(&minigame,
                                      [comet](const engine::Point& point, const engine::Point&) {
                                          ActionVisuals::spownParticles(
                                              *comet, ActionVisuals::FlightStepForm::WholeEmitterReversed, point);
                                      }),
            [self, comet] { self->arrive(comet); });
        // Both bars stand on the top edge; the comet's arc rises over the screen's centre.
        ActionVisuals::keepOnStage(minigame, flight, StageAnchors::top, StageAnchors::top, {StageAnchors::middle});
        flight->carry(comet);
    }

    // The damage does not wait for the comet.
    engine::Value hit = engine::Value::object();
    hit.set(std::string(ActionSupport::VALUE), value);
    hit.set(std::string(ActionSupport::TYPE), type);
    hit.set(std::string(ActionSupport::USE_TYPE), useType);
    hit.set(std::string(ActionSupport::REFLECT), reflect);
    // The sides swap here: the hit's owner is the opponent of the player this action read as its
    // own owner.
    hit.set(std::string(ActionSupport::OWNER), ActionSupport::playerValue(opponent));
    _dealDamage = std::make_shared<DealDamage>(hit, _minigame);
    _dealDamage->execute(nullptr, engine::Value::object());
}

void DamageReflectStrike::arrive(const std::shared_ptr<engine::ParticleSystem>& comet) {
    ActionVisuals::retireEmitter(comet);
    clean();
}

// Can run twice, once early from outside and again from arrive; the null check and the resets
// leave the second pass nothing to do.
void DamageReflectStrike::clean() {
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
