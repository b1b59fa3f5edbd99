#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "minigames/tutorial/TutorialStep.h"

namespace vortalis {

// The tutorial's scripts by name: "steps-01" … "steps-07" (the tutorial levels), "firstLevel" and
// "auraStep". Every call builds new steps and new cards (texts resolved now, at battle set-up);
// nothing is shared between battles.
class TutorialStepFactory {
public:
    TutorialStepFactory() = delete;

    // None for a name without a list (none included).
    static std::optional<TutorialSteps> createSteps(const std::optional<std::string>& name);
    // The situational hint lists named that have a list, keyed by name; none for no names. No
    // hint list is written yet, so every name gives none.
    static std::optional<std::map<std::string, TutorialSteps>> createparallelSteps(const std::vector<std::string>& names);
};

}  // namespace vortalis
