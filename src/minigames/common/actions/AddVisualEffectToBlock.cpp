/*
 * Puts a lasting particle on the gems of one type, both those on the board now and those announced
 * later through BLOCKS_CREATED. Both routes go through decorate, which records each gem so that
 * remove can clear it. remove stops listening and clears the particles; clean only drops the
 * references, so it does not replace remove.
 */
#include "minigames/common/actions/AddVisualEffectToBlock.h"

#include "minigames/common/actions/ActionSupport.h"
#include "minigames/match3/managers/display/BlockParticleEffects.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

AddVisualEffectToBlock::AddVisualEffectToBlock(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

void AddVisualEffectToBlock::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    _gems.clear();
    _blockType = ActionSupport::readText(data, _params, "blockType", "");
    // "effectType" is part of the data but the particle is always the same one.
    ActionSupport::readText(data, _params, "effectType", "");
    // The handler uses this action's members, so the listening must end before the action does;
    // remove and clean both stop it.
    _listener.listen(BLOCKS_CREATED, [this](const engine::Value& event) {
        if (!_minigame) return;
        const auto blocks = event.get("blocks").native<BlockList>();
        if (!blocks) return;
        // Walks a copy, so a change to the event's list while gems are being decorated cannot
        // upset the loop.
        const BlockList gems = *blocks;
        for (const BlockPtr& gem : gems)
            if (gem && gem->type() == _blockType) decorate(gem);
    });
    const NodeList cells =
        GemMarks::cellsWhere(_minigame, [this](const Node&, IBlock& gem) { return gem.type() == _blockType; });
    for (const NodePtr& cell : cells) decorate(cell->block());
}

void AddVisualEffectToBlock::decorate(const BlockPtr& gem) {
    _gems.push_back(gem);
    // The gem is recorded even when it is not a Block, but only a Block can show the particle.
    if (auto* shown = dynamic_cast<Block*>(gem.get()))
        shown->addParticle(BlockParticleEffects::IMMUNE, true, std::numeric_limits<double>::infinity(), true, true);
}

void AddVisualEffectToBlock::remove(const Callback&, const engine::Value&, bool) {
    // Stopped first, so that no new gem is decorated once the clearing has begun.
    _listener.stop();
    for (const BlockPtr& gem : _gems)
        if (auto* shown = dynamic_cast<Block*>(gem.get())) shown->clearParticle(true);
}

void AddVisualEffectToBlock::clean() {
    _listener.stop();
    _gems.clear();
    _minigame = nullptr;
    _callback = nullptr;
}

}  // namespace vortalis
