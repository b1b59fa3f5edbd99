#pragma once

#include <memory>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "minigames/match3/events/Match3LogicEvent.h"

namespace vortalis {

// Updated after every move that made a match, before the block modifiers. No class of the game
// implements it yet; the board instance drives the list through update and clean only.
class IGridPropertiesModifier : public engine::EventDispatcher {
public:
    ~IGridPropertiesModifier() override = default;

    virtual void init() = 0;
    virtual void update() = 0;
    virtual void clean() = 0;
    virtual void enablePauseHandler(Match3LogicEvent& event) = 0;
    virtual void disablePauseHandler(Match3LogicEvent& event) = 0;
};

using GridPropertiesModifierList = std::vector<std::shared_ptr<IGridPropertiesModifier>>;

}  // namespace vortalis
