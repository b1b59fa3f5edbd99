#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class MinigameManager;

// Destroys a number of randomly chosen gems of one type at once; with the suspend flag it does
// so again at every turn start on which its ability is continued. No lock, no show: the
// engine's own destruction is all there is.
class DestroyRandomBlocks : public ISkillAction {
public:
    DestroyRandomBlocks(const engine::Value& params, MinigameManager* minigame);

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback&, const engine::Value&, bool) override {}
    bool isUseful() override { return true; }
    void clean() override { _minigame = nullptr; }
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override {}
    void continueEffect() override { triggerDestroy(); }
    std::shared_ptr<IAbility> parentAbility() const override { return _parent.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parent = ability; }

private:
    void triggerDestroy();

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::weak_ptr<IAbility> _parent;
    std::string _type;
    std::int32_t _quantity = 0;
};

}  // namespace vortalis
