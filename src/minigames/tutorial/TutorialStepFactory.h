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

    // Whether the steps carry their cards. A card is built at once from the battle's pictures,
    // so a caller that reads only the steps' voice-overs before those pictures are loaded (the
    // battle's sound list) leaves the cards out.
    enum class Cards { Built, Left };

    // None for a name without a list (none included).
    static std::optional<TutorialSteps> createSteps(const std::optional<std::string>& name, Cards cards = Cards::Built);
    // The situational hint lists named that have a list, keyed by name; none for no names.
    static std::optional<std::map<std::string, TutorialSteps>> createparallelSteps(const std::vector<std::string>& names,
                                                                                   Cards cards = Cards::Built);
};

}  // namespace vortalis
