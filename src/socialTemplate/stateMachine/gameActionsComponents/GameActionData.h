#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vortalis {

// One item of a game action: what it is about (a resource type id, a machine variable address,
// a clicked object, or none for time), a value, and whether the value replaces or adds.
struct GameActionData {
    static constexpr std::string_view CHANGE_TYPE_SET = "set";
    static constexpr std::string_view CHANGE_TYPE_ADD = "add";

    std::optional<std::string> targetName;
    double value = 0;
    std::string changeType{CHANGE_TYPE_SET};

    // "[GameActionData targetName='<target>' value='<value>' changeType='<change type>']"
    std::string toString() const;
};

}  // namespace vortalis
