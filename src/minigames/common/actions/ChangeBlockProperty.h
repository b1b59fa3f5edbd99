#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/GemMarks.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// Adds a property to (operator "add"), or strips it from (any other operator), every gem of one
// type on the board and every gem of that type the refill brings later, until the ability ends;
// then it undoes what it did.
class ChangeBlockProperty : public SkillAction {
public:
    static constexpr std::string_view OPERATOR_ADD = "add";
    // The refill's announcement of the gems it moved or made, on the global bus.
    static constexpr std::string_view BLOCKS_CREATED = "BLOCKS_CREATED";

    ChangeBlockProperty(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    // A gem is listed once per processing.
    const BlockList& processedGems() const { return _processed; }
    bool listening() const { return _listener.listening(); }

private:
    struct Restore {
        BlockPtr block;
        engine::Value param;
    };

    void process(const BlockPtr& gem);
    void onBlocksCreated(const engine::Value& data);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::string _blockType;
    std::string _propertyType;
    std::string _operator;
    BlockList _processed;
    std::vector<Restore> _restores;
    GemMarks::BusListener _listener;
};

}  // namespace vortalis
