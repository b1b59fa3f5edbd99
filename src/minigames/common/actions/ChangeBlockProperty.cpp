/*
 * Marks or strips a property on gems of one type and keeps a record for undoing it. process
 * handles one gem, both for the gems found by execute and for those announced later through
 * onBlocksCreated. remove reads the records back, so it has to run before clean, which drops them
 * without touching the gems.
 */
#include "minigames/common/actions/ChangeBlockProperty.h"

#include "minigames/common/actions/ActionSupport.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

ChangeBlockProperty::ChangeBlockProperty(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

void ChangeBlockProperty::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    _restores.clear();
    _processed.clear();
    _blockType = ActionSupport::readText(data, _params, "blockType", "");
    _propertyType = ActionSupport::readText(data, _params, "propertyType", "");
    _operator = ActionSupport::readText(data, _params, "operator", "");
    _listener.listen(BLOCKS_CREATED, [this](const engine::Value& event) { onBlocksCreated(event); });
    // The cells are gathered before the first gem changes, so process cannot disturb the search.
    const NodeList cells =
        GemMarks::cellsWhere(_minigame, [this](const Node&, IBlock& gem) { return gem.type() == _blockType; });
    for (const NodePtr& cell : cells) process(cell->block());
}

void ChangeBlockProperty::process(const BlockPtr& gem) {
    if (_operator == OPERATOR_ADD) {
        gem->addProperty(_propertyType);
    } else if (gem->hasProperty(_propertyType)) {
        // The parameter is saved before the entry goes, and as a clone so that later changes to
        // the original do not reach it. A gem without the property gets no record, so remove will
        // not give it one.
        _restores.push_back({gem, gem->getPropertyParam(_propertyType).clone()});
        GemMarks::removeEntryKeepingParam(*gem, _propertyType);
    }
    _processed.push_back(gem);
}

void ChangeBlockProperty::onBlocksCreated(const engine::Value& data) {
    if (!_minigame) return;
    const auto blocks = data.get("blocks").native<BlockList>();
    if (!blocks) return;
    // A copy: processing must not depend on the announcer keeping its list unchanged.
    const BlockList gems = *blocks;
    for (const BlockPtr& gem : gems)
        if (gem && gem->type() == _blockType) process(gem);
}

void ChangeBlockProperty::remove(const Callback&, const engine::Value&, bool) {
    // Stopped first, so that no newly announced gem is processed after the undo.
    _listener.stop();
    if (_operator == OPERATOR_ADD) {
        for (const BlockPtr& gem : _processed) GemMarks::removeEntryKeepingParam(*gem, _propertyType);
        return;
    }
    // Each stripped entry comes back once, however often its gem was processed.
    for (const Restore& restore : _restores) {
        restore.block->addProperty(_propertyType);
        // When no parameter was saved, only the entry comes back.
        if (!restore.param.isUndefined()) restore.block->setPropertyParam(_propertyType, GemMarks::valueAndType(restore.param));
    }
}

void ChangeBlockProperty::clean() {
    _listener.stop();
    _processed.clear();
    _restores.clear();
    _minigame = nullptr;
    _callback = nullptr;
}

}  // namespace vortalis
