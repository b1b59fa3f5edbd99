/*
 * Finds the cells whose gem has the given type, shows vines on those gems and locks the cells
 * together through one NodeLock. remove undoes this and has the board checked again, and _executed
 * keeps the two in step: a second execute first removes the earlier freeze, and a remove without a
 * freeze does nothing.
 */
#include "minigames/common/actions/BlockGemsByType.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

namespace {

constexpr std::string_view VINES = "vines";

}  // namespace

BlockGemsByType::BlockGemsByType(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

BlockGemsByType::~BlockGemsByType() = default;

void BlockGemsByType::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    if (_executed) remove(nullptr, engine::Value());
    IEngineSettings* settings = BoardActionSupport::settingsOf(*_minigame);
    if (!settings) return;
    const std::string type = ActionSupport::readText(data, _params, ActionSupport::TYPE);
    NodeList cells;
    for (const NodePtr& cell : settings->nodesList()) {
        const BlockPtr& gem = cell->block();
        if (!gem || gem->type() != type) continue;
        // A gem that is not a Block shows no vines, but its cell is locked all the same.
        if (auto* block = dynamic_cast<Block*>(gem.get())) block->addParticle(VINES, true);
        cells.push_back(cell);
    }
    _lock.lock(std::move(cells));
    _executed = true;
}

void BlockGemsByType::remove(const Callback&, const engine::Value&, bool) {
    if (!_executed) return;
    // Cleared first, so a remove that arrives during the recheck below returns at once.
    _executed = false;
    // The vines go before the lock lets go of its cells, because that list is the only record of
    // where they are. A cell that is empty by now is skipped.
    for (const NodePtr& cell : _lock.cells())
        if (auto* block = dynamic_cast<Block*>(cell->block().get())) block->clearParticle();
    _lock.releaseAndForget();
    // The recheck comes after the release, so that it sees the cells unlocked.
    if (_minigame && _minigame->engine()) BoardAreaScoring::NodeLock::recheckBoard(*_minigame->engine());
}

// The lock is not released here. A remove that follows still frees the cells, but skips the
// recheck.
void BlockGemsByType::clean() { _minigame = nullptr; }

}  // namespace vortalis
