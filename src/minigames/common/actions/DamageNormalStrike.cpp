#include "minigames/common/actions/DamageNormalStrike.h"

#include <cmath>
#include <optional>
#include <utility>

#include "engine/animation/Tween.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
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

struct DamageNormalStrike::Run : StreamStrikeRun {
    using StreamStrikeRun::StreamStrikeRun;

    double share = 0;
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

    auto run = std::make_shared<Run>(minigame, std::move(*opened), _dealDamage, data, _params);
    _runs.add(run);
    run->share = run->opening.value / strikesNumber;
    const engine::Point start =
        run->opening.sourcePoint.value_or(engine::Point{run->opening.owner->hpBarStartPoint().x, 350});
    const engine::Point target = run->opening.opponent->hpBarStartPoint();

    const engine::ParticleSettings& settings = run->buildEmitter(minigame, start, target, strikesNumber);
    // One sixtieth of the emission rate the capacity and particle life give, per update.
    const int burst = settings.lifespan > 0 ? static_cast<int>(run->emitter->capacity() / settings.lifespan / 60) : 0;

    std::weak_ptr<Run> weak = run;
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
        StreamStrikeRun::launch(stream, [this, weak] {
            if (auto held = weak.lock()) landStream(held);
        });
    }
}

void DamageNormalStrike::landStream(const std::shared_ptr<Run>& run) {
    --run->counter;
    if (run->share != 0) {
        if (run->dealDamage)
            run->dealDamage->execute({}, run->opening.damageData(run->share, ActionSupport::USE_OFFENSIVE));
        run->playImpact();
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
