#pragma once

#include <memory>

#include "engine/display/DisplayObjectContainer.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class IGameEngine;

// Owns the three board layers (under the gems, the gems, over the gems) and is the only place
// that adds gems to them or removes them.
class IDisplayManager {
public:
    virtual ~IDisplayManager() = default;

    virtual void addBlockToLayer(const BlockPtr& block) = 0;
    // Moves the gem to its coordinates, shows it, and adds it unless it is in the gem layer.
    virtual void displayBlock(const BlockPtr& block) = 0;
    virtual void setTopLayer(const BlockPtr& block) = 0;
    virtual void removeBlock(const BlockPtr& block) = 0;
    virtual void disableDisplay() = 0;
    virtual void dimDisplay(double strength = 0.8) = 0;
    virtual const std::shared_ptr<engine::DisplayObjectContainer>& layer() const = 0;
    virtual const std::shared_ptr<engine::DisplayObjectContainer>& layerBottom() const = 0;
    virtual const std::shared_ptr<engine::DisplayObjectContainer>& layerTop() const = 0;
    virtual void setEngine(IGameEngine* engine) = 0;
    virtual void enableDisplay() = 0;
    virtual void undimDisplay() = 0;
    virtual void clean() = 0;
    virtual void init() = 0;
};

}  // namespace vortalis
