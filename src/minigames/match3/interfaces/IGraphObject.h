#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Point.h"

namespace vortalis {

class IGameEngine;

// What cells, edges and areas of the board graph have in common.
class IGraphObject {
public:
    virtual ~IGraphObject() = default;

    virtual bool isActivated() const = 0;
    // The board's engine; not owned (the engine outlives its graph).
    virtual void setEngine(IGameEngine* engine) = 0;
    virtual void activate() = 0;
    virtual bool getProperty(std::string_view name) const = 0;
    virtual void setProperty(std::string_view name) = 0;
    virtual void removeProperty(std::string_view name) = 0;
    // In board pixels, y growing downward.
    virtual const engine::Point& position() const = 0;
    virtual void setPosition(const engine::Point& position) = 0;
    virtual std::uint32_t id() const = 0;
    virtual void setId(std::uint32_t id) = 0;
};

}  // namespace vortalis
