/*
 * Supplies the flame for a damage-over-time effect and leaves the timing, the damage and the link
 * to the ability to a ticker. The constructor gives the ticker three hooks: one builds a calm
 * flame, one flares it up, one drops it. A flare starts a rise, and the end of that rise puts the
 * calm settings back, so the emitter swings between two states while it lives. The hooks share the
 * emitter and a weak handle on the running rise.
 */
#include "minigames/common/actions/DamageFireOverTime.h"

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/Tween.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/OverTimeTicker.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {
constexpr std::string_view FIRE_TEXTURE = "fire_Texture";
constexpr double CALM_X_VARIANCE = 70;
constexpr int CALM_PARTICLES = 70;
constexpr double CALM_GRAVITY_Y = -100;
constexpr double FLARE_X_VARIANCE = 10;
constexpr int FLARE_PARTICLES = 140;
constexpr double FLARE_GRAVITY_Y = -500;
}  // namespace

DamageFireOverTime::DamageFireOverTime(const engine::Value& params, MinigameManager* minigame) {
    // The ticker lives and dies with this action (its clock and bus callbacks hold it weakly),
    // so its hooks may call the action directly.
    OverTimeTicker::Show show;
    // The hooks capture the bare pointer because weak_from_this() gives an empty pointer until
    // make_shared has finished the constructor.
    show.build = [this](Player& owner) { buildFireParticles(owner); };
    show.tick = [this] { startParticleAnim(); };
    show.teardown = [this] { dropFlame(); };
    _ticker = OverTimeTicker::create(params, minigame, std::move(show));
}

MinigameManager* DamageFireOverTime::targetMinigame() const { return _ticker->minigame(); }
std::shared_ptr<IAbility> DamageFireOverTime::parentAbility() const { return _ticker->parentAbility(); }
void DamageFireOverTime::setParentAbility(const std::weak_ptr<IAbility>& ability) { _ticker->setParentAbility(ability); }

void DamageFireOverTime::execute(const Callback&, const engine::Value& data) {
    // A tick may remove the ability, which may drop the last other owner of this action.
    const auto ticker = _ticker;
    ticker->execute(data);
}

void DamageFireOverTime::activateeffect() {
    // The local copy keeps the ticker alive until the call returns, as in execute.
    const auto ticker = _ticker;
    ticker->activateEffect();
}

void DamageFireOverTime::remove(const Callback&, const engine::Value&, bool) { _ticker->remove(); }

void DamageFireOverTime::suspendEffect() {
    if (_ps) _ps->stop();
}

void DamageFireOverTime::continueEffect() {
    if (_ps) _ps->start();
}

void DamageFireOverTime::buildFireParticles(const Player& owner) {
    MinigameManager* minigame = _ticker->minigame();
    if (!minigame) return;
    // An owner on the right burns a victim on the left, so the flame stands at x 124; for an owner
    // on the left it is 900.
    _sourcePosition = {owner.rightSidePlayer() ? FLAME_X_RIGHT_OWNER : FLAME_X_LEFT_OWNER, FLAME_Y};
    // _ps is overwritten next, so an earlier flame and its rise must go first or nothing here
    // could reach them any more.
    dropFlame();
    _ps = ActionVisuals::createEmitter(*minigame, PexConfigs::FIRE, FIRE_TEXTURE);
    _ps->settings().emitterXVariance = CALM_X_VARIANCE;
    _ps->setCapacity(CALM_PARTICLES);
    _ps->setEmitterPosition(_sourcePosition.x, _sourcePosition.y);
    _ps->settings().gravityY = CALM_GRAVITY_Y;
    // The flame stands below the heroes.
    if (IEffectsController* effects = minigame->effectsController()) {
        if (engine::DisplayObjectContainer* layer = effects->bottomLayer()) layer->addChild(_ps);
    }
    _ps->start();
}

void DamageFireOverTime::startParticleAnim() {
    if (!_ps) return;
    _ps->settings().emitterXVariance = FLARE_X_VARIANCE;
    _ps->setCapacity(FLARE_PARTICLES);
    _ps->settings().gravityY = FLARE_GRAVITY_Y;
    const auto& clock = JugglerController::instance().gameplay();
    if (!clock) return;
    // A rise still running from the last tick would move the same emitter, and its completion
    // would calm the new flare too early.
    clock->remove(_tweenUp);
    auto rise = engine::Tween::create(_ps, RISE_SECONDS);
    rise->animate(engine::ParticleSystem::EMITTER_Y, RISE_TO_Y);
    // The clock holds the tween and may outlast this action, so the completion takes a weak
    // pointer.
    std::weak_ptr<DamageFireOverTime> weak = weak_from_this();
    rise->onComplete([weak] {
        if (auto alive = weak.lock()) alive->resetParticle();
    });
    _tweenUp = rise;
    clock->add(rise);
}

void DamageFireOverTime::resetParticle() {
    _tweenUp.reset();
    if (!_ps) return;
    _ps->settings().emitterXVariance = CALM_X_VARIANCE;
    _ps->setCapacity(CALM_PARTICLES);
    // The rise moves only y, from 600 to 200, so y is the only coordinate to put back.
    _ps->setEmitterY(_sourcePosition.y);
    _ps->settings().gravityY = CALM_GRAVITY_Y;
}

// Also runs before the first build, when both handles are still empty.
void DamageFireOverTime::dropFlame() {
    if (const auto& clock = JugglerController::instance().gameplay()) clock->remove(_tweenUp);
    _tweenUp.reset();
    ActionVisuals::retireEmitter(_ps);
    _ps.reset();
}

void DamageFireOverTime::clean() {
    _ticker->clean();
    dropFlame();
}

}  // namespace vortalis
