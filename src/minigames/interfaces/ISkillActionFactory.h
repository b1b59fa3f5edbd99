#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class MinigameManager;
class Spell;

// Makes skill actions by name from the ability data. The abilities build their actions once,
// when they are built, through the factory installed here (the skill actions' own factory once
// they exist; test doubles in tests).
//
// A name the factory does not know: it logs "Can't create action with name: " followed by the
// name and answers nullptr, and the ability leaves that action out. With no factory installed
// no name is known, and the abilities log the same line.
class ISkillActionFactory {
public:
    static constexpr std::string_view UNKNOWN_ACTION_MESSAGE = "Can't create action with name: ";
    static constexpr std::string_view DEFAULT_ACTION_NAME = "noName";
    // Actions the battle builds itself, by class name, outside the ability data: the board
    // instance's no-moves shuffle and the long-match observer's gem change.
    static constexpr std::string_view SHUFFLE_BOARD_ACTION = "ShuffleBoard";
    static constexpr std::string_view CHANGE_BLOCK_ACTION = "ChangeBlock";

    virtual ~ISkillActionFactory() = default;

    // An action record: "actionName" (default "noName"), "actionParams" (default an empty
    // record).
    virtual SkillActionPtr createActionByActionObject(const engine::Value& actionRecord, MinigameManager* minigame) = 0;
    virtual SkillActionPtr createAction(std::string_view actionName, const engine::Value& parameters,
                                        MinigameManager* minigame) = 0;
    // The charge of a spell with the mana of destroyed gems: charges at once when executed and
    // flies a particle from each source point (effects-layer coordinates) to the spell; a
    // negative bonus shows the reduction. nullptr: the caller charges the spell itself.
    virtual SkillActionPtr createManaCharge(MinigameManager* minigame, const std::shared_ptr<Spell>& spell,
                                            std::string manaType, double amount, std::vector<engine::Point> sources,
                                            double bonus) {
        (void)minigame, (void)spell, (void)manaType, (void)amount, (void)sources, (void)bonus;
        return nullptr;
    }

    // The installed factory; nullptr when none is.
    static ISkillActionFactory* current() noexcept;
    static void install(std::shared_ptr<ISkillActionFactory> factory);
    // Back to no factory (tests).
    static void reset();
    // Puts `other` in the installed factory's place and hands back the one that was there.
    static void exchange(std::shared_ptr<ISkillActionFactory>& other) noexcept;

    // Through the installed factory; without one, logs the unknown-name line and gives nullptr.
    static SkillActionPtr create(std::string_view actionName, const engine::Value& parameters,
                                 MinigameManager* minigame);
};

}  // namespace vortalis
