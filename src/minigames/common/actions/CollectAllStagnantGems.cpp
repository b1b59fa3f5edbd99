/*
 * Counts the board's gems that hold the STAGNATE property and sends a single heal for all of them
 * through a heal action, which is made on the first execute that needs it and reused until clean()
 * drops it.
 */
#include "minigames/common/actions/CollectAllStagnantGems.h"

#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/GemMarks.h"
#include "minigames/consts/ActionNames.h"
#include "minigames/interfaces/ISkillActionFactory.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

CollectAllStagnantGems::CollectAllStagnantGems(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

void CollectAllStagnantGems::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    const double healValue = ActionSupport::readNumber(data, _params, "healValue", 0);
    // Zero, which is also the fallback when neither data nor params hold the value, ends here
    // before a heal action is made.
    if (healValue == 0) return;
    const auto stagnant = GemMarks::cellsWhere(
        _minigame, [](const Node&, IBlock& gem) { return gem.hasProperty(BlockProperties::STAGNATE); });
    // One call carries the whole sum: a healValue of 3 with 4 stagnant gems heals 12.
    if (!_heal) _heal = ISkillActionFactory::create(ActionNames::ACTION_HEAL, engine::Value::object(), _minigame);
    // No stagnant gem still heals by 0: the heal's modifiers, effect and sound run all the same.
    if (_heal)
        _heal->execute(nullptr,
                       engine::Value::object({{"value", engine::Value(healValue * static_cast<double>(stagnant.size()))}}));
}

void CollectAllStagnantGems::clean() {
    if (_heal) _heal->clean();
    _heal.reset();
    _minigame = nullptr;
    _params = engine::Value();
    _callback = nullptr;
}

}  // namespace vortalis
