#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

// Changes the property named after the acting player's strongest mana type ("fire" gives
// "fire-value"), at every execute; "type" serves only the override test and "onRemove" has no
// effect. Nothing happens while every mana bar of the player is empty.
class SetPlayerPropertyByManaLevel : public SkillAction {
public:
    static constexpr std::string_view PROPERTY_SUFFIX = "-value";

    SetPlayerPropertyByManaLevel(const engine::Value& params, MinigameManager* minigame)
        : _params(params), _minigame(minigame) {}

    void execute(const Callback& callback, const engine::Value& data) override;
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
