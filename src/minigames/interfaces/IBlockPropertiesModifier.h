#pragma once

#include <memory>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "minigames/match3/events/Match3LogicEvent.h"

namespace vortalis {

class IGameEngine;

// Updated after every move that made a match. No class of the game implements it yet; the
// board instance drives the (empty) list through update and clean only.
class IBlockPropertiesModifier : public engine::EventDispatcher {
public:
    ~IBlockPropertiesModifier() override = default;

    virtual bool update() = 0;
    virtual void init(IGameEngine* engine) = 0;
    virtual void enablePauseHandler(Match3LogicEvent& event) = 0;
    virtual void disablePauseHandler(Match3LogicEvent& event) = 0;
    virtual void clean() = 0;
};

using BlockPropertiesModifierList = std::vector<std::shared_ptr<IBlockPropertiesModifier>>;

}  // namespace vortalis
