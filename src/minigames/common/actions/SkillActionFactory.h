#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"
#include "minigames/interfaces/ISkillActionFactory.h"

namespace vortalis {

class MinigameManager;

// Builds the skill actions of the ability data by name, each with (action parameters, board
// instance). Names are compared exactly, letter case included; a name it does not know logs
// "Can't create action with name: " and the name as an error and gives nullptr, and the
// ability goes on without that action.
class SkillActionFactory {
public:
    SkillActionFactory() = delete;

    static SkillActionPtr createAction(std::string_view actionName, const engine::Value& actionParams,
                                       MinigameManager* minigame);
    // "actionName" (default "noName") and "actionParams" (default an empty object).
    static SkillActionPtr createActionByActionObject(const engine::Value& actionObject, MinigameManager* minigame);

    // The names createAction builds.
    static std::vector<std::string_view> actionNames();

    // Installs an Installed factory as the battle's factory.
    static void install();

    // The factory the abilities, observers and board instance reach through
    // ISkillActionFactory: the name table, plus the two actions the battle builds by class name
    // (ISkillActionFactory::SHUFFLE_BOARD_ACTION and CHANGE_BLOCK_ACTION), which no ability data
    // may name.
    class Installed : public ISkillActionFactory {
    public:
        SkillActionPtr createActionByActionObject(const engine::Value& actionRecord, MinigameManager* minigame) override;
        SkillActionPtr createAction(std::string_view actionName, const engine::Value& parameters,
                                    MinigameManager* minigame) override;
        SkillActionPtr createManaCharge(MinigameManager* minigame, const std::shared_ptr<Spell>& spell,
                                        std::string manaType, double amount, std::vector<engine::Point> sources,
                                        double bonus) override;
    };
};

}  // namespace vortalis
