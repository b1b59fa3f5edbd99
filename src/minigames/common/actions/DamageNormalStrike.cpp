#include "minigames/common/actions/DamageNormalStrike.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "config/particle/PexConfigs.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/common/actions/StrikeRun.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {
constexpr std::string_view STRIKES_NUMBER = "strikesNumber";
constexpr std::string_view STRIKES_DELAY = "strikesDelay";
constexpr double STREAM_SPACING = 50;

struct StreamPoint {
    double x = 0;
    double y = 0;
};
}  // namespace

struct DamageNormalStrike::Run : PlainStrikeRun {
    using PlainStrikeRun::PlainStrikeRun;

    std::weak_ptr<SoundProxy> sounds;
    std::shared_ptr<engine::ParticleSystem> emitter;
    std::string impactSound;
    double share = 0;
    int counter = 0;
};

DamageNormalStrike::DamageNormalStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params),
      _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DamageNormalStrike::~DamageNormalStrike() { _runs.cancelAll(); }

void DamageNormalStrike::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    MinigameManager& minigame = *_targetMinigame;
    std::optional<StrikeOpening> opened = StrikeOpening::open(minigame, data, _params, {});
    if (!opened) return;
    const std::int32_t strikesNumber = ActionSupport::readInt(data, _params, STRIKES_NUMBER, 1);
    const double strikesDelay = ActionSupport::readNumber(data, _params, STRIKES_DELAY, 0.3);
    // No stream flies and nothing is dealt, but the hold must not outlive the call.
    if (strikesNumber < 1) {
        opened->hold->release();
        return;
    }

    auto run = std::make_shared<Run>(std::move(*opened), _dealDamage);
    _runs.add(run);
    run->impactSound = ActionSupport::readText(data, _params, ActionSupport::IMPACT_SOUND);
    if (minigame.soundProxy()) run->sounds = minigame.soundProxy()->weak_from_this();
    run->share = run->opening.value / strikesNumber;
    const engine::Point start =
        run->opening.sourcePoint.value_or(engine::Point{run->opening.owner->hpBarStartPoint().x, 350});
    const engine::Point target = run->opening.opponent->hpBarStartPoint();

    run->emitter = ActionVisuals::createEmitter(minigame, PexConfigs::STRIKE, "blood_texture");
    run->emitter->setCapacity(strikesNumber * run->emitter->capacity());
    engine::ParticleSettings& settings = run->emitter->settings();
    settings.emitAngle = ActionVisuals::angleOf(start - target);
    settings.gravityX = 0;
    settings.gravityY = 0;
    run->keep(run->emitter);
    // One sixtieth of the emission rate the capacity and particle life give, per update.
    const int burst = settings.lifespan > 0 ? static_cast<int>(run->emitter->capacity() / settings.lifespan / 60) : 0;

    std::weak_ptr<Run> weak = run;
    engine::Juggler* clock = StrikeShow::gameplayClock();
    run->counter = strikesNumber;
    for (int i = 0; i < strikesNumber; ++i) {
        auto point = std::make_shared<StreamPoint>(StreamPoint{start.x, start.y + STREAM_SPACING * i});
        auto stream = engine::Tween::create(FLIGHT_TIME);
        stream->animate(point, &StreamPoint::x, target.x);
        stream->animate(point, &StreamPoint::y, target.y);
        stream->setDelay(i * strikesDelay);
        stream->onUpdate([weak, point, burst] {
            auto held = weak.lock();
            if (!held) return;
            held->emitter->setEmitterPosition(point->x, point->y);
            if (burst > 0) held->emitter->populate(burst);
        });
        stream->onComplete([this, weak] {
            if (auto held = weak.lock()) landStream(held);
        });
        if (clock)
            clock->add(stream);
        else
            landStream(run);
    }
}

void DamageNormalStrike::landStream(const std::shared_ptr<Run>& run) {
    --run->counter;
    if (run->share != 0) {
        if (run->dealDamage)
            run->dealDamage->execute({}, run->opening.damageData(run->share, ActionSupport::USE_OFFENSIVE));
        auto sounds = run->sounds.lock();
        if (sounds && !run->impactSound.empty()) sounds->playSoundByName(run->impactSound, true);
    }
    if (run->counter > 0) return;
    run->release();
    _runs.finish(*run);
}

void DamageNormalStrike::clean() {
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
