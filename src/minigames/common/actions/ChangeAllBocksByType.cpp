/*
 * Turns gems of one type on the board into another type. execute resolves the two types against
 * the owner and the opponent, collects the matching gems from the free cells and hands them to
 * GemTypeChange::run, whose result is kept in _runs. An unknown target type or a missing random
 * source ends the call before any gem is touched. clean cancels what _runs still holds, and the
 * destructor goes through it as well.
 */
#include "minigames/common/actions/ChangeAllBocksByType.h"

#include <algorithm>
#include <cmath>

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/GemTypeChange.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "utils/Debug.h"
#include "utils/Random.h"

namespace vortalis {

ChangeAllBocksByType::ChangeAllBocksByType(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

ChangeAllBocksByType::~ChangeAllBocksByType() { clean(); }

// A percent of 25 gives 0.25, 150 gives 1 and -20 gives 0. The NaN test has to come first, because
// std::clamp passes a NaN through and the later cast to std::size_t would be undefined.
double ChangeAllBocksByType::shareOf(double percent) {
    if (std::isnan(percent)) return 1;
    return std::clamp(percent / 100, 0.0, 1.0);
}

void ChangeAllBocksByType::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    const bool withAnim = ActionSupport::readFlag(data, _params, "withAnim", false);
    const std::string typeFrom = ActionSupport::readText(data, _params, "typeFrom");
    const std::string typeTo = ActionSupport::readText(data, _params, "typeTo");
    const std::string destroy = ActionSupport::readText(data, _params, "destroy");
    const double share = shareOf(ActionSupport::readNumber(data, _params, "percent", 100));
    const std::shared_ptr<Player> owner = ActionSupport::owner(*_minigame, data, _params);
    const std::shared_ptr<Player> opponent = ActionSupport::opponentOf(*_minigame, owner);
    const BoardActionSupport::TypeChange change = BoardActionSupport::resolveAffinity(typeFrom, typeTo, owner, opponent);
    if (!BoardActionSupport::knownGemType(*_minigame, BoardActionSupport::typeIdOf(change.target))) {
        Debug::warning("ChangeAllBocksByType: unknown gem type " + BoardActionSupport::typeIdOf(change.target));
        return;
    }
    Random* random = ActionSupport::seededRandom(*_minigame);
    if (!random) return;

    BlockList gems;
    for (const NodePtr& cell : BoardActionSupport::freeCells(*_minigame))
        if (cell->block()->type() == change.source) gems.push_back(cell->block());
    // At a full share nothing is drawn here, so this step does not advance the seeded sequence.
    if (share != 1) {
        // Halves go up; with the share kept within 0 and 1, never more than the list holds.
        const auto takeOut = static_cast<std::size_t>(std::floor(share * static_cast<double>(gems.size()) + 0.5));
        for (std::size_t i = 0; i < takeOut && !gems.empty(); ++i) {
            const auto index = random->nextMax(static_cast<std::int32_t>(gems.size()) - 1);
            gems.erase(gems.begin() + index);
        }
    }

    _runs.add(GemTypeChange::run(*_minigame, std::move(gems), change.target, withAnim, destroy,
                                       GemTypeChange::Settle::ValidateBoard));
}

void ChangeAllBocksByType::clean() {
    // Cancelled before the pointer is dropped; afterwards execute returns at its null check.
    _runs.cancelAll();
    _minigame = nullptr;
}

}  // namespace vortalis
