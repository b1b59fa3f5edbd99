/*
 * Picks random gems from the free cells and turns them into one target type. execute checks the
 * owner's condition and the target type, lists the candidates, draws distinct indices into that
 * list and passes the gems to GemTypeChange::run, whose result goes into _runs so that clean and
 * the destructor can cancel it. A check that fails returns before anything is drawn.
 */
#include "minigames/common/actions/ChangeRandomBlocks.h"

#include <algorithm>

#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/GemTypeChange.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "utils/Debug.h"
#include "utils/Random.h"

namespace vortalis {

ChangeRandomBlocks::ChangeRandomBlocks(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

ChangeRandomBlocks::~ChangeRandomBlocks() { clean(); }

void ChangeRandomBlocks::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    const bool withAnim = ActionSupport::readFlag(data, _params, "withAnim", false);
    const std::string typeFrom = ActionSupport::readText(data, _params, "typeFrom");
    const std::string typeTo = ActionSupport::readText(data, _params, "typeTo");
    const std::string destroy = ActionSupport::readText(data, _params, "destroy");
    const std::int32_t quantity = ActionSupport::readInt(data, _params, ActionSupport::QUANTITY, 0);
    const engine::Value condition = ActionSupport::read(data, _params, ActionSupport::CONDITION);
    const std::shared_ptr<Player> owner = ActionSupport::owner(*_minigame, data, _params);
    if (!owner || !PlayerPropertyHelper::checkPlayerCondition(condition, owner.get())) return;
    const std::shared_ptr<Player> opponent = ActionSupport::opponentOf(*_minigame, owner);
    // typeFrom only goes into resolving the target; it does not limit which gems are picked below.
    const std::string target = BoardActionSupport::resolveAffinity(typeFrom, typeTo, owner, opponent).target;
    // Refused before anything is drawn or locked, so a bad type in the data leaves the board and
    // the turn as they were.
    if (!BoardActionSupport::knownGemType(*_minigame, BoardActionSupport::typeIdOf(target))) {
        Debug::warning("ChangeRandomBlocks: unknown gem type " + BoardActionSupport::typeIdOf(target));
        return;
    }
    Random* random = ActionSupport::seededRandom(*_minigame);
    if (!random) return;

    NodeList candidates;
    for (const NodePtr& cell : BoardActionSupport::freeCells(*_minigame)) {
        const std::string& type = cell->block()->type();
        // Gems that already have the target type would use up a pick without changing. The order
        // of this list decides which gem an index means, so equal draws give equal gems only while
        // the order is kept.
        if (type != "amplifier" && type != target) candidates.push_back(cell);
    }
    const int count = static_cast<int>(candidates.size());
    // A quantity of 8 with 5 candidates gives 5, and -2 gives 0.
    const int wanted = std::min<int>(std::max<std::int32_t>(quantity, 0), count);
    BlockList gems;
    // With no candidates the range is 0 to -1, but the number wanted is then 0 too.
    for (int index : BoardActionSupport::randomWithoutRepetition(*random, BoardActionSupport::RandomChoice::Plain, 0,
                                                                 count - 1, wanted))
        gems.push_back(candidates[static_cast<std::size_t>(index)]->block());

    // An empty selection is passed on as well.
    _runs.add(GemTypeChange::run(*_minigame, std::move(gems), target, withAnim, destroy,
                                       GemTypeChange::Settle::PropagateAndRefill));
}

void ChangeRandomBlocks::clean() {
    _runs.cancelAll();
    _minigame = nullptr;
}

}  // namespace vortalis
