#pragma once

#include <string_view>

#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class IGameEngine;

// Sequenced gem animations. The settings record keeps a slot for one; the game installs none.
class IAnimator {
public:
    virtual ~IAnimator() = default;
    virtual void setEngine(IGameEngine* engine) = 0;
    virtual void sequenceAnimation(const BlockList& blocks, std::string_view direction) = 0;
    virtual void clean() = 0;
};

}  // namespace vortalis
