/*
 * Charges the spell first and then draws it: execute() starts one glow per source, arrive() counts
 * them in, and the last arrival stops the emitters, calls back and books finish() for later. The
 * gameplay clock drives the flights and the wait; without one, each flight counts as arrived at
 * once and finish() follows directly. A negative modified value adds a second, falling glow per
 * source, which isn't counted.
 */
#include "minigames/common/actions/ChargeSpellWithMana.h"

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/Tween.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/StageAnchors.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/ManaSupport.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/players/spells/Spell.h"

namespace vortalis {

namespace {
constexpr std::string_view TIME = "time";
constexpr std::string_view GLOW_TEXTURE = "unitselect2";
constexpr double FLIGHT_CAPACITY_FACTOR = 0.35;
constexpr double TRAIL_CAPACITY_FACTOR = 0.3;
constexpr double TRAIL_UNITS_PER_FLIGHT_TIME = 270;
constexpr double TRAIL_EXTRA_FALL = 50;

// The cast cuts the fraction off: 50 particles at 0.35 make 17.5, so 17.
void scaleCapacity(engine::ParticleSystem& emitter, double factor) {
    emitter.setCapacity(static_cast<int>(emitter.capacity() * factor));
}
}  // namespace

ChargeSpellWithMana::ChargeSpellWithMana(MinigameManager* minigame, std::shared_ptr<Spell> spell, std::string manaType,
                                         double manaValue, std::vector<engine::Point> sources, double modifiedValue)
    : _minigame(minigame),
      _spell(std::move(spell)),
      _manaType(std::move(manaType)),
      _manaValue(manaValue),
      _sources(std::move(sources)),
      _modifiedValue(modifiedValue) {}

void ChargeSpellWithMana::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    _time = ActionSupport::readNumber(data, engine::Value(), TIME, DEFAULT_FLIGHT_SECONDS);
    // Charged ahead of the board check, so without a board the mana still counts and only the
    // picture is left out.
    if (_spell) _spell->charge(_manaType, _manaValue);
    if (!_minigame || !_spell) return;
    // The trails need the board after the flights have begun. Without a clock the last flight
    // arrives inside startFlight(), and finish() has then already set _minigame to null, so the
    // reference is taken beforehand.
    MinigameManager& minigame = *_minigame;
    for (const engine::Point& source : _sources) startFlight(minigame, source);
    if (_modifiedValue < 0)
        for (const engine::Point& source : _sources) startTrail(minigame, source);
}

void ChargeSpellWithMana::startFlight(MinigameManager& minigame, const engine::Point& source) {
    auto emitter = ActionVisuals::createEmitter(minigame, PexConfigs::SELECT_PEX, GLOW_TEXTURE);
    scaleCapacity(*emitter, FLIGHT_CAPACITY_FACTOR);
    emitter->setEmitterPosition(source.x, source.y);
    emitter->settings().startColor = ManaSupport::manaColor(_manaType);
    emitter->settings().endColor = ManaSupport::manaColor(_manaType, 0);
    emitter->start();
    _emitters.push_back(emitter);
    // On its way to the button, which stands on the bottom edge.
    if (auto* effects = minigame.effectsController()) effects->keepOnStage(emitter, StageAnchors::bottom);

    const auto& clock = JugglerController::instance().gameplay();
    if (!clock) {
        arrive();
        return;
    }
    const engine::Point& target = _spell->chargePoint();
    auto tween = engine::Tween::create(emitter, _time);
    tween->animate(engine::ParticleSystem::EMITTER_X, target.x);
    tween->animate(engine::ParticleSystem::EMITTER_Y, target.y);
    // The flight owns the action until the last one has arrived and tidied up.
    tween->onComplete([self = shared_from_this()] { self->arrive(); });
    clock->add(tween);
}

void ChargeSpellWithMana::startTrail(MinigameManager& minigame, const engine::Point& source) {
    // Kept out of _emitters, so arrive() and finish() leave it alone.
    auto trail = ActionVisuals::createEmitter(minigame, PexConfigs::SELECT_PEX, GLOW_TEXTURE);
    scaleCapacity(*trail, TRAIL_CAPACITY_FACTOR);
    trail->setEmitterPosition(source.x, source.y);
    trail->settings().startColor = ManaSupport::manaColor(_manaType);
    trail->settings().endColor = {1, 1, 1, 0};
    const double screenHeight = LayoutHelper::getHeight();
    // The time grows with the height above the bottom edge: at a flight time of 1 s, a source 540
    // above it falls for 540 / 270 = 2 s.
    const double seconds = _time / TRAIL_UNITS_PER_FLIGHT_TIME * (screenHeight - source.y);
    ManaSupport::emitThenRetire(trail, seconds);
    // Falling out of the screen at its bottom edge.
    if (auto* effects = minigame.effectsController()) effects->keepOnStage(trail, StageAnchors::bottom);
    if (const auto& clock = JugglerController::instance().gameplay()) {
        auto fall = engine::Tween::create(trail, seconds);
        fall->animate(engine::ParticleSystem::EMITTER_Y, source.y + screenHeight + TRAIL_EXTRA_FALL);
        clock->add(fall);
    }
}

void ChargeSpellWithMana::arrive() {
    ++_arrivals;
    // Compared with the sources, not with _emitters: without a clock the first flight arrives when
    // only one emitter is listed, and that count would end a charge with three sources too early.
    if (_arrivals != _sources.size()) return;
    for (const auto& emitter : _emitters) emitter->stop();
    // Called through a copy, since the callback may call clean(), which empties _callback while it
    // would still be running.
    if (Callback callback = _callback) callback();
    const auto& clock = JugglerController::instance().gameplay();
    if (!clock) {
        finish();
        return;
    }
    clock->delayCall([self = shared_from_this()] { self->finish(); }, LINGER_SECONDS);
}

void ChargeSpellWithMana::finish() {
    for (const auto& emitter : _emitters) {
        if (const auto& clock = JugglerController::instance().gameplay()) clock->remove(emitter);
        emitter->stop(true);
        ActionVisuals::retireEmitter(emitter);
    }
    _emitters.clear();
    _finished = true;
    clean();
}

// Leaves _sources, _emitters and the count as they are, because arrive() and finish() still need
// them when this comes in mid-flight; the callback is then no longer called.
void ChargeSpellWithMana::clean() {
    _callback = nullptr;
    _minigame = nullptr;
    _spell.reset();
}

}  // namespace vortalis
