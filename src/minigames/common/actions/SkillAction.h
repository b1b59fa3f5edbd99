#pragma once

#include <memory>

#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

// What most actions share: nothing to do on activate, at the turn hooks or on removal, always
// useful, and the owning ability held weakly. An action overrides what it does otherwise.
class SkillAction : public ISkillAction {
public:
    void activate(const Callback&) override {}
    void remove(const Callback&, const engine::Value&, bool = false) override {}
    bool isUseful() override { return true; }
    void suspendEffect() override {}
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parentAbility.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parentAbility = ability; }

protected:
    std::weak_ptr<IAbility> _parentAbility;
};

}  // namespace vortalis
