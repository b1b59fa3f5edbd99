#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

// The sub-types an event carries into a condition test (damage types, use types, mana types,
// gem types). None (std::nullopt) differs from an empty list: none lets every condition type
// pass, an empty list only "ANY".
using SubTypes = std::optional<std::vector<std::string>>;

// One condition of an ability: the event name it reacts to and the sub-type the event must
// carry. Aura conditions may carry a maximum count of matches; the registry counts them.
class AbilityCondition {
public:
    static constexpr std::string_view TYPE_ANY = "ANY";

    AbilityCondition(std::string conditionName, std::string conditionType, std::int32_t conditionValue,
                     std::int32_t counter = 0);

    // One record of an outcome's "condition" list: "conditionName" (default ""), inside
    // "conditionParams" "type" (default "ANY") and "value" (default 0); with withCounter the
    // record's own "conditionCounter" (default 0) becomes the maximum count.
    static AbilityCondition fromRecord(const engine::Value& record, bool withCounter = false);
    // One condition per record of a "condition" list; none for anything that is no list.
    static std::vector<AbilityCondition> listFromData(const engine::Value& conditions, bool withCounter = false);

    // True when type is the condition's name and the params are none, contain the condition's
    // type, or the condition's type is "ANY". The counter is not touched here.
    bool validate(std::string_view type, const SubTypes& params) const;

    // "[name:type]", for log lines.
    std::string toString() const;

    std::string conditionName;
    std::string conditionType;
    std::int32_t conditionValue = 0;
    // How often the condition has let its ability match; starts at 0.
    std::int32_t conditionCounter = 0;
    // How often it may; 0 is without limit.
    std::int32_t maxConditionCounter = 0;
};

// "[a:b, c:d]" for a list of conditions.
std::string conditionsToString(const std::vector<AbilityCondition>& conditions);
// "a,b" for a list of sub-types, "null" for none.
std::string subTypesToString(const SubTypes& subTypes);

}  // namespace vortalis
