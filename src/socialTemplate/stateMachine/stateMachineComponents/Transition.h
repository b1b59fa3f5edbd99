#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "socialTemplate/resources/common/Reward.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "socialTemplate/stateMachine/interfaces/ICondition.h"

namespace vortalis {

class State;

// A way out of a state: it fires when its condition is fulfilled and the store can pay its
// cost, moves the machine to the state at position nextStateId and works out its final reward
// (which the machine's listeners pay, not the machine).
//
// A "damaged" transition carries `total` (reward amounts replaced) or `decrease` (amounts taken
// off, not below 0).
class Transition : public std::enable_shared_from_this<Transition> {
public:
    using AmountTable = std::map<std::string, double, std::less<>>;

    static constexpr std::string_view SKIP = "skip";
    static constexpr std::string_view CRAFT = "craft";
    static constexpr std::string_view PLAY = "play";
    static constexpr std::string_view WIN = "win";
    static constexpr std::string_view LOOSE = "loose";
    static constexpr std::string_view ANIMATION = "animation";
    static constexpr std::string_view CANCEL = "cancel";
    static constexpr std::string_view WAIT = "wait";
    static constexpr std::string_view COLLECT = "collect";
    static constexpr std::string_view COLLECT_PART = "collectPart";
    static constexpr std::string_view COLLECT_ALL = "collectAll";
    static constexpr std::string_view SKIP_PRODUCTION = "skipProduction";
    static constexpr std::string_view PRODUCE = "produce";
    static constexpr std::string_view UPGRADE = "upgrade";
    static constexpr std::string_view RESEARCH = "research";
    static constexpr std::string_view SELL = "sell";
    static constexpr std::string_view REMOVE_OBSTACLE = "start-destroy";
    static constexpr std::string_view CLAIM = "claim";
    static constexpr std::string_view BUY = "buy";

    Transition(std::int32_t id, std::shared_ptr<ICondition> condition, std::string name, std::int32_t nextStateId,
               std::string nextStateName, std::shared_ptr<TypeValueList> cost = nullptr,
               std::shared_ptr<Reward> reward = nullptr, State* parentState = nullptr);

    // Same definition and parent; copies of the condition (not activated), of the cost (time
    // skips worked out) and of the reward. No final reward and no damage.
    std::shared_ptr<Transition> clone();
    void clean();

    std::int32_t id() const noexcept { return _id; }
    const std::string& name() const noexcept { return _name; }
    const std::shared_ptr<ICondition>& condition() const noexcept { return _condition; }
    std::int32_t nextStateId() const noexcept { return _nextStateId; }
    const std::string& nextStateName() const noexcept { return _nextStateName; }
    State* parentState() const noexcept { return _parentState; }
    void parentState(State* state) noexcept { _parentState = state; }

    // The cost list, with its time-skip entries priced first.
    const std::shared_ptr<TypeValueList>& cost();
    void calculateCost();
    const std::shared_ptr<Reward>& reward() const noexcept { return _reward; }
    const std::shared_ptr<Reward>& finalReward() const noexcept { return _finalReward; }
    void calculateReward(double startTimestamp, double currentTimestamp);
    double getFirstRewardValue() const;
    std::string getFirstRewardType() const;
    double getFirstRewardMaxValue() const;

    bool waitsForAction(std::int32_t actionId) const { return _condition && _condition->waitsForAction(actionId); }
    bool waitsOnlyForAction(std::int32_t actionId) const {
        return _condition && _condition->waitsOnlyForAction(actionId);
    }

    // Seconds left on its time conditions while active (0 for each when damaged by `total`);
    // the defined duration when not active.
    double remainingTime() const;
    // The duration of its "wait" condition; 0 without one.
    double targetTime() const;
    // The latest end timestamp among its time conditions; 0 without one.
    double getEndingTime() const;

    const std::optional<AmountTable>& total() const noexcept { return _total; }
    void total(std::optional<AmountTable> table) { _total = std::move(table); }
    const std::optional<AmountTable>& decrease() const noexcept { return _decrease; }
    void decrease(std::optional<AmountTable> table) { _decrease = std::move(table); }
    bool damaged() const noexcept { return _total.has_value() || _decrease.has_value(); }
    void resetLootedReward() {
        _total.reset();
        _decrease.reset();
    }

private:
    // The first entry of the defined reward: time-scaled first, else fixed.
    const SingleTypeValue* firstRewardEntry() const;

    std::int32_t _id;
    std::shared_ptr<ICondition> _condition;
    std::string _name;
    std::int32_t _nextStateId;
    std::string _nextStateName;
    std::shared_ptr<TypeValueList> _cost;
    std::shared_ptr<Reward> _reward;
    std::shared_ptr<Reward> _finalReward;
    State* _parentState;
    std::optional<AmountTable> _total;
    std::optional<AmountTable> _decrease;
};

}  // namespace vortalis
