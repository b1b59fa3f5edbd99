/*
 * Shows the blood of a damage-over-time effect whose schedule is run by a shared ticker. The
 * constructor gives the ticker its hooks: one builds two emitters at the victim, one fires a short
 * burst, one drops both emitters and one logs a message. Execution, removal, wake-up and the
 * parent ability are passed straight to the ticker, so this class keeps just the emitters and the
 * burst position. The victim is the opponent of the player handed to the build hook.
 */
#include "minigames/common/actions/DamageBloodOverTime.h"

#include "config/particle/PexConfigs.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/OverTimeTicker.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
constexpr std::string_view BLOOD_TEXTURE = "blood_texture";
constexpr double BURST_CAPACITY_FACTOR = 0.3;
constexpr double BURST_LIFESPAN_VARIANCE_FACTOR = 0.5;
constexpr double BURST_SPREAD = 50;
constexpr double BURST_DROP = 50;
// The depth is the height of the random band below the head: the first burst lies 50 to 170 units
// down, a tick's burst 50 to 200.
constexpr double BURST_FIRST_DEPTH = 120;
constexpr double BURST_TICK_DEPTH = 150;
constexpr double BLEED_SIDE_OFFSET = 40;
constexpr double BLEED_DROP = 10;
constexpr double BLEED_X_VARIANCE = 40;

// Cosmetic placement only: the unseeded random.
engine::Point burstPoint(const engine::Point& head, double depth) {
    // The shift is centred on the head, so x moves by at most 25 units either way.
    const double x = head.x + BURST_SPREAD * (engine::UnseededRandom::next() - 0.5);
    const double y = head.y + BURST_DROP + depth * engine::UnseededRandom::next();
    return {x, y};
}
}  // namespace

DamageBloodOverTime::DamageBloodOverTime(const engine::Value& params, MinigameManager* minigame) {
    // The ticker lives and dies with this action (its clock and bus callbacks hold it weakly),
    // so its hooks may call the action directly.
    OverTimeTicker::Show show;
    show.build = [this](Player& owner) { buildParticles(owner); };
    show.tick = [this] { startParticleAnim(); };
    show.teardown = [this] { dropParticles(); };
    show.timeUp = [] { Debug::log(STOP_MESSAGE); };
    _ticker = OverTimeTicker::create(params, minigame, std::move(show));
}

MinigameManager* DamageBloodOverTime::targetMinigame() const { return _ticker->minigame(); }
std::shared_ptr<IAbility> DamageBloodOverTime::parentAbility() const { return _ticker->parentAbility(); }
void DamageBloodOverTime::setParentAbility(const std::weak_ptr<IAbility>& ability) { _ticker->setParentAbility(ability); }

void DamageBloodOverTime::execute(const Callback&, const engine::Value& data) {
    // The local copy keeps the ticker alive until the call returns, even if the call leads to this
    // action being destroyed.
    const auto ticker = _ticker;
    ticker->execute(data);
}

void DamageBloodOverTime::activateeffect() {
    const auto ticker = _ticker;
    ticker->activateEffect();
}

void DamageBloodOverTime::remove(const Callback&, const engine::Value&, bool) { _ticker->remove(); }

void DamageBloodOverTime::suspendEffect() {
    if (_psBloodHit) _psBloodHit->stop();
}

void DamageBloodOverTime::continueEffect() {
    if (_psBloodHit) _psBloodHit->start();
}

void DamageBloodOverTime::buildParticles(const Player& owner) {
    MinigameManager* minigame = _ticker->minigame();
    if (!minigame) return;
    PlayerManager* players = minigame->playerManager();
    const std::shared_ptr<Player> victim = players ? players->playersOpponent(&owner) : nullptr;
    if (!victim) return;
    // Dropped only after the checks, so a build without a victim leaves the current emitters
    // alone, and a repeated build replaces them instead of adding a second pair.
    dropParticles();
    // Read once per build: later bursts use this stored point, not the victim's current head.
    _sourcePosition = victim->headPoint();

    _psBloodHit = ActionVisuals::createEmitter(*minigame, PexConfigs::HIT, BLOOD_TEXTURE);
    // The cast drops the fraction: a configured capacity of 55 gives 16.5 and so 16 particles.
    _psBloodHit->setCapacity(static_cast<int>(_psBloodHit->capacity() * BURST_CAPACITY_FACTOR));
    _psBloodHit->settings().lifespanVariance *= BURST_LIFESPAN_VARIANCE_FACTOR;
    _psBloodHit->settings().gravityY = -_psBloodHit->settings().gravityY;
    const engine::Point burst = burstPoint(_sourcePosition, BURST_FIRST_DEPTH);
    // Placed but not started, unlike the bleeding emitter below; startParticleAnim starts it on a
    // tick.
    _psBloodHit->setEmitterPosition(burst.x, burst.y);
    if (IEffectsController* effects = minigame->effectsController()) {
        if (engine::DisplayObjectContainer* layer = effects->bottomLayer()) layer->addChild(_psBloodHit);
    }

    _psBleeding = ActionVisuals::createEmitter(*minigame, PexConfigs::BLOOD, BLOOD_TEXTURE);
    const engine::Point& bar = victim->hpBarStartPoint();
    // With the bar at x = 100 the blood starts at 140 for an owner on the right side and at 60
    // otherwise.
    _psBleeding->setEmitterPosition(bar.x + (owner.rightSidePlayer() ? BLEED_SIDE_OFFSET : -BLEED_SIDE_OFFSET),
                                    bar.y + BLEED_DROP);
    _psBleeding->settings().emitterXVariance = BLEED_X_VARIANCE;
    _psBleeding->settings().emitterYVariance = 0;
    _psBleeding->start();
}

void DamageBloodOverTime::startParticleAnim() {
    // A tick before the build or after the teardown finds no emitter and shows nothing.
    if (!_psBloodHit) return;
    const engine::Point burst = burstPoint(_sourcePosition, BURST_TICK_DEPTH);
    _psBloodHit->setEmitterPosition(burst.x, burst.y);
    _psBloodHit->start(BURST_SECONDS);
}

void DamageBloodOverTime::dropParticles() {
    ActionVisuals::retireEmitter(_psBloodHit);
    ActionVisuals::retireEmitter(_psBleeding);
    _psBloodHit.reset();
    _psBleeding.reset();
}

void DamageBloodOverTime::clean() {
    // The ticker is cleaned first, while the emitters used by its hooks still exist.
    _ticker->clean();
    dropParticles();
}

}  // namespace vortalis
