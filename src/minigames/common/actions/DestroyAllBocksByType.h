#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class MinigameManager;

// Destroys every free gem of one type (the owner's two affinity types, or the types of a
// "paramList"); can heal the current player and, with a positive damage sum, gathers the gems
// in the centre of the screen and strikes the opponent with a comet before destroying them.
class DestroyAllBocksByType : public SkillAction {
public:
    static constexpr double GATHER_STEP = 0.1;
    static constexpr double IMPACT_AFTER_COMET = 1.6;

    DestroyAllBocksByType(const engine::Value& params, MinigameManager* minigame);
    ~DestroyAllBocksByType() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    struct Gathering;

private:
    void startDamageAnim(double damage, const std::string& type, BlockList gems);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::shared_ptr<ISkillAction> _damage;
    std::shared_ptr<ISkillAction> _heal;
    std::vector<std::shared_ptr<Gathering>> _gatherings;
};

}  // namespace vortalis
