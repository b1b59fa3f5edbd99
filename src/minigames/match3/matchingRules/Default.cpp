/*
 * Answers any candidate list with an empty group, whatever the settings.
 */
#include "minigames/match3/matchingRules/Default.h"

namespace vortalis {

BlockList Default::isMatchable(const BlockList&, const IEngineSettings&) { return {}; }

}  // namespace vortalis
