#pragma once

#include <string_view>

namespace vortalis {

// When a cast ability fires: the value of an outcome entry's "trigger".
class TriggerTypeNames {
public:
    TriggerTypeNames() = delete;

    static constexpr std::string_view TRIGGER_IMMEDIATE = "TRIGGER_IMMEDIATE";
    static constexpr std::string_view TRIGGER_END_OF_TURN = "TRIGGER_END_OF_TURN";
    static constexpr std::string_view TRIGGER_DELAYED = "TRIGGER_DELAYED";
    // Named by the data, acted on by no battle rule: a cast ability with either never fires.
    static constexpr std::string_view TRIGGER_POINTER = "TRIGGER_POINTER";
    static constexpr std::string_view TRIGGER_PURCHASE = "TRIGGER_PURCHASE";
};

}  // namespace vortalis
