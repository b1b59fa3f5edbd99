#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class Player;

// A dispel: clears the status properties of one sign of the current player ("target"
// "player") or the current enemy (any other target), unless "effectTarget" is "board", and
// removes the running and the waiting abilities of that player whose effect style matches
// "effectType" and "effectTarget" ("any" matches every value). Running abilities end through
// the registry with the safe-remove flag; waiting ones are only dropped.
class RemoveEffect : public SkillAction {
public:
    static constexpr std::string_view ANY = "any";
    static constexpr std::string_view POSITIVE = "positive";
    static constexpr std::string_view BOARD = "board";

    RemoveEffect(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

    void execute(const Callback& callback, const engine::Value& data) override;
    // The references stay: nothing runs after an execute returns.
    void clean() override {}
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    void resetProperties(Player& player, bool negativeMode) const;
    bool matches(const IAbility& ability) const;

    engine::Value _params;
    MinigameManager* _minigame;
    std::string _target;
    std::string _effectType;
    std::string _effectTarget;
};

}  // namespace vortalis
