#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// Destroys a number of randomly chosen gems of one type at once; with the suspend flag it does
// so again at every turn start on which its ability is continued. No lock, no show: the
// engine's own destruction is all there is.
class DestroyRandomBlocks : public SkillAction {
public:
    DestroyRandomBlocks(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override { _minigame = nullptr; }
    MinigameManager* targetMinigame() const override { return _minigame; }
    void continueEffect() override { triggerDestroy(); }

private:
    void triggerDestroy();

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::string _type;
    std::int32_t _quantity = 0;
};

}  // namespace vortalis
