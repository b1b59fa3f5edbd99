#pragma once

#include <string>

#include "engine/core/Value.h"
#include "minigames/common/actions/GemMarks.h"
#include "minigames/interfaces/ISkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// Shows the "immune" particle on every gem of one type, and on every gem of that type the
// refill brings later, until the ability ends. Only a show: no gem changes.
class AddVisualEffectToBlock : public ISkillAction {
public:
    static constexpr std::string_view BLOCKS_CREATED = "BLOCKS_CREATED";

    AddVisualEffectToBlock(const engine::Value& params, MinigameManager* minigame);

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    bool isUseful() override { return true; }
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override {}
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parent.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parent = ability; }

    const BlockList& decoratedGems() const { return _gems; }
    bool listening() const { return _listener.listening(); }

private:
    void decorate(const BlockPtr& gem);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::weak_ptr<IAbility> _parent;
    std::string _blockType;
    BlockList _gems;
    GemMarks::BusListener _listener;
};

}  // namespace vortalis
