#pragma once

#include <string_view>

namespace vortalis {

// The actions carried under "actionName" in the data of the bus event "updateGameManager".
struct ActionConfig {
    static constexpr std::string_view EXECUTE_COMMAND = "executeCommand";
    static constexpr std::string_view UPDATE_INIT_STEPS = "updateInitSteps";
    static constexpr std::string_view PROCEED_TO_MAIN_SCENE = "proceedToMainScene";
    // No receiver accepts these two.
    static constexpr std::string_view PROMOTE = "promote";
    static constexpr std::string_view RELOGIN = "relogin";
};

}  // namespace vortalis
