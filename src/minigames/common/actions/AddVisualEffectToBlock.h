#pragma once

#include <string>

#include "engine/core/Value.h"
#include "minigames/common/actions/GemMarks.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// Shows the "immune" particle on every gem of one type, and on every gem of that type the
// refill brings later, until the ability ends. Only a show: no gem changes.
class AddVisualEffectToBlock : public SkillAction {
public:
    static constexpr std::string_view BLOCKS_CREATED = "BLOCKS_CREATED";

    AddVisualEffectToBlock(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    const BlockList& decoratedGems() const { return _gems; }
    bool listening() const { return _listener.listening(); }

private:
    void decorate(const BlockPtr& gem);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::string _blockType;
    BlockList _gems;
    GemMarks::BusListener _listener;
};

}  // namespace vortalis
