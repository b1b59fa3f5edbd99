#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class MinigameManager;

// Destroys every free gem of one type (the owner's two affinity types, or the types of a
// "paramList"); can heal the current player and, with a positive damage sum, gathers the gems
// in the centre of the screen and strikes the opponent with a comet before destroying them.
class DestroyAllBocksByType : public ISkillAction {
public:
    static constexpr double GATHER_STEP = 0.1;
    static constexpr double IMPACT_AFTER_COMET = 1.6;

    DestroyAllBocksByType(const engine::Value& params, MinigameManager* minigame);
    ~DestroyAllBocksByType() override;

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback&, const engine::Value&, bool) override {}
    bool isUseful() override { return true; }
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override {}
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parent.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parent = ability; }

    struct Gathering;

private:
    void startDamageAnim(double damage, const std::string& type, BlockList gems);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::weak_ptr<IAbility> _parent;
    std::shared_ptr<ISkillAction> _damage;
    std::shared_ptr<ISkillAction> _heal;
    std::vector<std::shared_ptr<Gathering>> _gatherings;
};

}  // namespace vortalis
