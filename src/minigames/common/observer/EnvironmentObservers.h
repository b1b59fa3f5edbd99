#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/interfaces/IDestroyedGroupObserver.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class IGameEngine;
class MinigameManager;

// A matched group of the wanted length and shape flies onto its latest-moved gem, tells the
// tutorial, and the skill's change-block action leaves a mapped gem in that gem's cell.
class LongMatch : public IDestroyedGroupObserver {
public:
    static constexpr std::string_view ONLY_IN_LINE = "onlyInline";
    static constexpr std::string_view NOT_IN_LINE = "notInline";

    // The engine comes from the board instance unless given (a board without a battle).
    LongMatch(const engine::Value& conditions, const engine::Value& actions, MinigameManager* minigame,
              IGameEngine* engine = nullptr);

    void beforeGroupDestroy(const BlockList& group, bool byMatch) override;
    void afterGroupDestroy(const BlockList& group, bool byMatch) override;
    void clean() override;

    static bool groupIsALine(const BlockList& group, std::string_view comparator, long matchLength);

private:
    bool longEnoughToTry(const BlockList& group) const;
    bool shapeHolds(const BlockList& group) const;
    IGameEngine* engine() const;

    MinigameManager* _minigame;
    IGameEngine* _engine;
    std::string _operator = "==";
    long _matchLength = 0;
    std::string _inLineType = "none";
    bool _checkInLine = false;
    bool _operatorKnown = true;
    SkillActionPtr _action;
};

// For every destroyed gem of a type whose property has a value, the skill's actions run once.
class MatchAction : public IDestroyedGroupObserver {
public:
    MatchAction(const engine::Value& conditions, const engine::Value& actions, std::string_view name,
                MinigameManager* minigame);

    void beforeGroupDestroy(const BlockList&, bool) override {}
    void afterGroupDestroy(const BlockList& group, bool byMatch) override;
    void clean() override;

private:
    MinigameManager* _minigame;
    std::optional<std::string> _conditionBlockType;
    std::string _conditionBlockPropertyName = "default";
    std::optional<std::string> _conditionBlockPropertyValue;
    std::string _name;
    std::vector<SkillActionPtr> _actions;
};

}  // namespace vortalis
