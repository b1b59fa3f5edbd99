#pragma once

#include "minigames/match3/interfaces/IMatchingRules.h"

namespace vortalis {

// The graph-mode rule: no gem ever forms a group.
class Default : public IMatchingRules {
public:
    BlockList isMatchable(const BlockList& candidates, const IEngineSettings& settings) override;
};

}  // namespace vortalis
