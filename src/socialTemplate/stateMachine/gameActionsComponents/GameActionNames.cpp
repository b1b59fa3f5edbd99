/*
 * Translates between the words of machine data and the numeric action ids. Both directions scan
 * one constant table, so a word and its id cannot drift apart. An unknown word is logged and
 * becomes INVALID, while an unknown id quietly gives no value.
 */
#include "socialTemplate/stateMachine/gameActionsComponents/GameActionNames.h"

#include <array>
#include <utility>

#include "utils/Debug.h"

namespace vortalis {

namespace {

// Words are compared exactly, case and spelling included, so changing one here stops data that
// uses it from translating.
constexpr std::array<std::pair<std::string_view, std::int32_t>, 8> DESCRIPTION_NAMES{{
    {"has", GameActionNames::HAVE_RESOURCE},
    {"get", GameActionNames::GET_RESOURCE},
    {"wait", GameActionNames::WAIT_RELATIVE},
    {"waitAbsolute", GameActionNames::WAIT_ABSOLUTE},
    {"click", GameActionNames::CLICK},
    {"allUnitsKilled", GameActionNames::ALL_UNITS_KILLED},
    {"oponentReachLevelEnd", GameActionNames::UNIT_REACH_LEVEL_END},
    {"build", GameActionNames::BUILD},
}};

}  // namespace

const std::vector<std::int32_t>& GameActionNames::MASK_FOR_CLICK_ACTION() {
    // Built once and kept for the whole run, so a pointer to it can be passed as an action mask.
    static const std::vector<std::int32_t> mask{CLICK};
    return mask;
}

std::int32_t GameActionNames::translateDescriptionToEngine(std::string_view descriptionName) {
    for (const auto& [name, id] : DESCRIPTION_NAMES)
        if (name == descriptionName) return id;
    Debug::error("Invalid action name '" + std::string(descriptionName) + "'.");
    return INVALID;
}

std::optional<std::string> GameActionNames::translateEngineToDescription(std::int32_t actionId) {
    for (const auto& [name, id] : DESCRIPTION_NAMES)
        if (id == actionId) return std::string(name);
    return std::nullopt;
}

}  // namespace vortalis
