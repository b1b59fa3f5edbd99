#include "minigames/common/actions/ChangeBlock.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

ChangeBlock::ChangeBlock(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

void ChangeBlock::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    IGameEngine* engine = _minigame ? _minigame->engine() : nullptr;
    if (!engine || !data.isArray()) return;
    BlockList group;
    for (std::size_t i = 0; i < data.size(); ++i)
        if (auto gem = data.at(i).native<IBlock>()) group.push_back(std::move(gem));
    const BlockPtr latest = group.empty() ? nullptr : engine->findLatesMoved(group);
    if (!latest) return;
    const engine::Value* mapped = DataUtils::find(_params, latest->type());
    if (!mapped || !mapped->isString()) return;
    const std::string typeId = mapped->toText();
    // The map comes from the game data: a type the gem factory cannot build is refused here
    // instead of failing in the middle of the destruction.
    if (!BoardActionSupport::knownGemType(*_minigame, typeId)) {
        Debug::warning("ChangeBlock: unknown gem type " + typeId);
        return;
    }
    // The old gem is in its destroy animation: the engine takes it away when that ends.
    engine->replaceBlock(latest, typeId);
}

void ChangeBlock::clean() {
    _minigame = nullptr;
    _params = engine::Value();
    _callback = nullptr;
}

}  // namespace vortalis
