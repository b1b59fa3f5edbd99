/*
 * Works out who is healed and by how much, gives the heal, and plays a sound and a particle glow
 * along the health bar. execute does this in one pass and showGlow handles the particles. The glow
 * emitter is stored with the healed player under a fixed name rather than in the action, so
 * separate Heal objects that heal the same player share it. It is either running, on the gameplay
 * clock, or put away and waiting for the next heal.
 */
#include "minigames/common/actions/Heal.h"

#include <algorithm>

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/Event.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {
constexpr std::string_view PERCENTS = "percents";
constexpr std::string_view HEAL_SOUND = "HEAL";
constexpr std::string_view GLOW_NAME = "heal";
constexpr std::string_view GLOW_TEXTURE = "leaf";
constexpr double ABSENT_VALUE = -1;
constexpr double GLOW_SIZE_FACTOR = 0.4;
constexpr int GLOW_BASE_PARTICLES = 100;
constexpr double GLOW_PARTICLES_PER_POINT = 60;
constexpr double GLOW_MAX_EXTRA_PARTICLES = 400;
// A key of the glow's completion listener, so each heal keeps one registration.
const int GLOW_DONE_TAG = 0;

engine::DisplayObjectContainer* topLayer(MinigameManager& minigame) {
    IEffectsController* effects = minigame.effectsController();
    return effects ? effects->topLayer() : nullptr;
}

// The preset is adjusted through the new emitter's own settings after creation. This happens once
// per player, since the emitter is then kept and reused.
std::shared_ptr<engine::ParticleSystem> buildGlow(MinigameManager& minigame) {
    auto glow = ActionVisuals::createEmitter(minigame, PexConfigs::MAGIC, GLOW_TEXTURE);
    engine::ParticleSettings& settings = glow->settings();
    settings.startSize *= GLOW_SIZE_FACTOR;
    settings.startSizeVariance *= GLOW_SIZE_FACTOR;
    settings.endSize *= GLOW_SIZE_FACTOR;
    settings.startColor = {0, 1, 0, 0.64};
    settings.startColorVariance = {0, 1, 0, 0.78};
    settings.endColor = {0.23, 0.92, 0.52, 0.84};
    settings.endColorVariance = {0.4, 0.98, 0.75, 0.74};
    return glow;
}
}  // namespace

Heal::Heal(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

// Each early return leaves the callback uncalled: no minigame, no owner, a failed condition or no
// player on the chosen side. A caller that waits for the callback must allow for that.
void Heal::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    const std::shared_ptr<Player> owner = ActionSupport::owner(*_minigame, data, _params);
    if (!owner) return;
    _condition = ActionSupport::read(data, _params, ActionSupport::CONDITION);
    if (!PlayerPropertyHelper::checkPlayerCondition(_condition, owner.get())) return;
    const std::string target = ActionSupport::readText(data, _params, ActionSupport::TARGET, ActionSupport::SIDE_PLAYER);
    const std::shared_ptr<Player> healed =
        ActionSupport::side(target, owner, ActionSupport::opponentOf(*_minigame, owner));
    if (!healed) return;

    // The steps build on each other, so their order counts. "percentOfMax" replaces the plain
    // value, then "percents" scales whatever stands. With a maximum health of 500, "percentOfMax"
    // 20 gives 100, and "percents" 50 brings that down to 50.
    double amount = ActionSupport::readNumber(data, _params, ActionSupport::VALUE, 1);
    // Here only the action's own parameters are read, so the -1 from the run data cannot come back
    // from there; without a "value" the amount is 1.
    if (amount == ABSENT_VALUE) amount = ActionSupport::readParam(_params, ActionSupport::VALUE, 1).toNumber();
    const engine::Value percentOfMax = ActionSupport::read(data, _params, ActionSupport::PERCENT_OF_MAX);
    if (!percentOfMax.isNullish()) amount = percentOfMax.toNumber() / 100 * healed->maxHealth();
    const engine::Value percents = ActionSupport::read(data, _params, PERCENTS);
    if (!percents.isNullish()) amount = percents.toNumber() / 100 * amount;

    const engine::Value useType = ActionSupport::read(data, _params, ActionSupport::USE_TYPE);
    healed->heal(amount, useType.toTextOrNull());
    showGlow(*_minigame, *healed, amount);
    if (SoundProxy* sounds = _minigame->soundProxy()) sounds->playSound(HEAL_SOUND);
    if (callback) callback();
}

void Heal::showGlow(MinigameManager& minigame, Player& healed, double amount) {
    // A heal of 3 adds 180 particles; a heal of 10 would add 600 and is capped at 400.
    const int extra = static_cast<int>(std::min(amount * GLOW_PARTICLES_PER_POINT, GLOW_MAX_EXTRA_PARTICLES));
    std::shared_ptr<engine::ParticleSystem> glow = healed.getCommonParticles(GLOW_NAME);
    const auto& clock = JugglerController::instance().gameplay();
    // Being on the clock is the sign that the glow is still running, because the completion
    // listener below takes it off. Position, timing and listener of the running glow stay
    // untouched.
    if (glow && clock && clock->contains(glow)) {
        // Still glowing from an earlier heal: feed the running glow rather than start a second.
        glow->setCapacity(glow->capacity() + extra);
        return;
    }
    if (!glow) {
        glow = buildGlow(minigame);
        healed.setCommonParticles(GLOW_NAME, glow);
    } else {
        // A glow that was put away has left both the clock and its layer, so it must be added to
        // both again before it can show.
        if (clock) clock->add(glow);
        if (engine::DisplayObjectContainer* layer = topLayer(minigame)) layer->addChild(glow);
    }
    const engine::Point& start = healed.hpBarStartPoint();
    // A reused emitter still stands where its last run ended, 260 units along the bar, and its
    // lifespan variance was tweened to 0. Position and settings are therefore set again for each
    // run.
    glow->setEmitterPosition(start.x, start.y);
    glow->setCapacity(GLOW_BASE_PARTICLES + extra);
    engine::ParticleSettings& settings = glow->settings();
    settings.speed = 0;
    settings.lifespan = 0.1;
    settings.lifespanVariance = 0.5;

    // Put away once its last particle has died; the player keeps it for the next heal.
    std::weak_ptr<engine::ParticleSystem> weak = glow;
    // The listener holds the glow weakly, since a strong reference would make the glow own itself
    // through its own listener. It removes the listeners when it fires, and the next run registers
    // a new one.
    glow->addEventListener(engine::Event::COMPLETE, engine::ListenerKey(&GLOW_DONE_TAG, 0), [weak] {
        auto held = weak.lock();
        if (!held) return;
        if (const auto& gameplay = JugglerController::instance().gameplay()) gameplay->remove(held);
        held->removeEventListeners();
        held->removeFromParent();
    });
    glow->start(GLOW_SECONDS);
    if (clock) {
        auto run = engine::Tween::create(glow, GLOW_SECONDS, engine::Transitions::EASE_IN);
        // The emitter travels for as long as it emits. From x 300 it ends at 560, or at 40 for the
        // player on the right, whose glow runs the other way.
        run->animate(engine::ParticleSystem::EMITTER_X, start.x + (healed.rightSidePlayer() ? -GLOW_TRAVEL : GLOW_TRAVEL));
        run->animate("lifespanVariance", 0);
        clock->add(run);
    }
}

void Heal::clean() {
    // The glow belongs to the player, which disposes it.
    _callback = nullptr;
    // With the minigame cleared, a later execute returns before it heals anyone.
    _minigame = nullptr;
}

}  // namespace vortalis
