#pragma once

#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class IEngineSettings;

// Decides which of the connected equal gems around a gem form its group.
class IMatchingRules {
public:
    virtual ~IMatchingRules() = default;
    // `candidates` holds the flood-filled gems, the root first. Returns the group, or an empty list.
    // The board asks only with at least the settings' minimum group size of candidates (when
    // that minimum is not negative): fewer gems can form no group.
    virtual BlockList isMatchable(const BlockList& candidates, const IEngineSettings& settings) = 0;
};

}  // namespace vortalis
