#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vortalis {

// The kinds of game action, and the words that machine data uses for them.
class GameActionNames {
public:
    GameActionNames() = delete;

    static constexpr std::int32_t INVALID = -1;
    static constexpr std::int32_t HAVE_RESOURCE = 1;
    static constexpr std::int32_t GET_RESOURCE = 2;
    static constexpr std::int32_t WAIT_RELATIVE = 3;
    static constexpr std::int32_t WAIT_ABSOLUTE = 4;
    static constexpr std::int32_t CLICK = 5;
    static constexpr std::int32_t ALL_UNITS_KILLED = 6;
    static constexpr std::int32_t UNIT_REACH_LEVEL_END = 7;
    static constexpr std::int32_t BUILD = 8;

    static const std::vector<std::int32_t>& MASK_FOR_CLICK_ACTION();

    // -1 with the error "Invalid action name '<name>'." for a word outside the table.
    static std::int32_t translateDescriptionToEngine(std::string_view descriptionName);
    // None for an id outside the table.
    static std::optional<std::string> translateEngineToDescription(std::int32_t actionId);
};

}  // namespace vortalis
