/*
 * Counts the matching gems on the board and turns each count into one delayed heal. execute takes
 * the count at once and schedules the heal with the finished sum, so later board changes no longer
 * affect it. The inner Heal is created on first need, shared by the scheduled calls and dropped by
 * clean, which also cancels the calls still waiting.
 */
#include "minigames/common/actions/HealFromGem.h"

#include <string>
#include <vector>

#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/Heal.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/Match3VectorFilters.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {
constexpr std::string_view AFFINITY = "affinity";
constexpr std::string_view HEAL_PER_GEM = "heal";

// The two filters are tested before the gem's type because block() is used there without a null
// check. Without an engine or its settings the count is 0, so no heal follows.
int countGems(MinigameManager& minigame, const std::string& type) {
    IGameEngine* engine = minigame.engine();
    IEngineSettings* settings = engine ? engine->engineSettings() : nullptr;
    if (!settings) return 0;
    int count = 0;
    for (const NodePtr& node : settings->nodesList())
        if (Match3VectorFilters::nodeIsNotLockedFilter(node) && Match3VectorFilters::nodeHasDestroyableBlockFilter(node) &&
            node->block()->type() == type)
            ++count;
    return count;
}
}  // namespace

HealFromGem::HealFromGem(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

void HealFromGem::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    const std::shared_ptr<Player> owner = ActionSupport::owner(*_minigame, data, _params);
    const std::shared_ptr<Player> opponent = ActionSupport::opponentOf(*_minigame, owner);
    if (!PlayerPropertyHelper::checkPlayerCondition(ActionSupport::read(data, _params, ActionSupport::CONDITION),
                                                    opponent.get()))
        return;
    std::vector<std::string> types;
    // With "affinity" the "type" parameter is not read at all. Two equal elements are counted
    // separately and give two full heals.
    if (ActionSupport::flagOf(ActionSupport::readParam(_params, AFFINITY, false))) {
        for (std::size_t i = 0; i < 2; ++i)
            types.push_back(owner && i < owner->elements().size() ? owner->elements()[i] : std::string());
    } else {
        types.push_back(ActionSupport::readText(data, _params, ActionSupport::TYPE));
    }
    // A missing "heal" becomes -1, which makes the sum zero or negative, and the check below then
    // skips it. With 5 points per gem and 4 gems the sum is 20.
    const int perGem = ActionSupport::readParam(_params, HEAL_PER_GEM, -1).toInt32();
    for (const std::string& type : types) {
        const double sum = static_cast<double>(perGem) * countGems(*_minigame, type);
        if (sum <= 0) continue;
        // The Heal gets empty parameters, so the amount comes only from the run data passed when
        // the call fires.
        if (!_heal) _heal = std::make_shared<Heal>(engine::Value::object(), _minigame);
        std::weak_ptr<Heal> heal = _heal;
        _pending.push_back(ActionVisuals::delayedCall(HEAL_DELAY, [heal, sum] {
            if (auto alive = heal.lock()) alive->execute(nullptr, engine::Value::object({{"value", sum}}));
        }));
    }
    // Handles of calls that are already gone are dropped here, so repeated use does not pile them
    // up.
    std::erase_if(_pending, [](const engine::DelayedCallHandle& handle) { return handle.expired(); });
}

void HealFromGem::clean() {
    // Cancelling comes first, so no waiting call is left to reach the Heal that is cleaned and
    // released next.
    for (const auto& pending : _pending) ActionVisuals::cancelDelayedCall(pending);
    _pending.clear();
    if (_heal) _heal->clean();
    _heal.reset();
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
