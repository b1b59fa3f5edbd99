#pragma once

#include <string>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

// Spreads stagnation: every healing stagnant gem passes its status to up to "quantity"
// neighbours of "spreadOnType". The running stagnations hear of it on the global bus; when
// nothing could spread, the parentless ones are told to stagnate their next pick for sure.
class SpreadGem : public SkillAction {
public:
    static constexpr std::string_view PROPERTY_STAGNATE = "STAGNATE";

    SpreadGem(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
};

}  // namespace vortalis
