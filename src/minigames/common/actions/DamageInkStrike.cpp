#include "minigames/common/actions/DamageInkStrike.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/InkShow.h"

namespace vortalis {

namespace {
const InkShow::InkColor INK_START{42, 0, 90};
}  // namespace

DamageInkStrike::DamageInkStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params),
      _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DamageInkStrike::~DamageInkStrike() { _runs.cancelAll(); }

void DamageInkStrike::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    InkShow::InkPathStyle style;
    style.texture = "blood_texture";
    style.start = INK_START;
    style.end = {54, 0, 117};
    style.time = FLIGHT_TIME;
    style.advance = FLIGHT_ADVANCE;
    style.blot = {INK_START, {-100, 0}, {200, 150}, 0.2, 0.5, 0.6};
    InkShow::runInkPath(*_targetMinigame, data, _params, _dealDamage, _runs, style);
}

void DamageInkStrike::clean() {
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
