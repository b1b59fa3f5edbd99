#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

// Removes every ability of use type "control" that the owner's opponent holds (the control
// effects cast on the owner's side end up filed under the opponent), in list order.
class RemoveAllControlSkills : public SkillAction {
public:
    static constexpr std::string_view CONTROL = "control";

    RemoveAllControlSkills(const engine::Value& params, MinigameManager* minigame)
        : _params(params), _minigame(minigame) {}

    void execute(const Callback& callback, const engine::Value& data) override;
    // Whether the opponent of the parameters' owner (default the current player) holds one.
    bool isUseful() override;
    void clean() override {
        _minigame = nullptr;
        _parentAbility.reset();
    }
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
};

}  // namespace vortalis
