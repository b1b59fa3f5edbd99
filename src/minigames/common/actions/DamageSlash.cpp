/*
 * Fills in an ink path style and hands it to InkShow::runInkPath with the inner DealDamage and the
 * run list. The flight and its hit are carried out there, while this action owns the runs and
 * cancels them in clean and on destruction.
 */
#include "minigames/common/actions/DamageSlash.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/InkShow.h"

namespace vortalis {

namespace {
const InkShow::InkColor SLASH_COLOR{41, 0, 0};
}  // namespace

DamageSlash::DamageSlash(const engine::Value& params, MinigameManager* minigame)
    : _params(params),
      _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DamageSlash::~DamageSlash() { _runs.cancelAll(); }

void DamageSlash::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    InkShow::InkPathStyle style;
    style.texture = InkShow::inkTextureName();
    style.capacityFactor = 1.5;
    // Start and end share one colour, so the ink keeps its hue.
    style.start = SLASH_COLOR;
    style.end = SLASH_COLOR;
    style.time = FLIGHT_TIME;
    style.blot = {SLASH_COLOR, {-100, 0}, {200, 150}, 0.3, 0, 0.3};
    InkShow::runInkPath(*_targetMinigame, data, _params, _dealDamage, _runs, style);
}

void DamageSlash::clean() {
    // Runs are cancelled before the DealDamage they use is dropped.
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
