#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "minigames/match3/interfaces/IGraphObject.h"

namespace vortalis {

class Path;

// A closed loop of edges; only the graph mode of a level has a use for it, and the engine
// never activates or validates areas.
class Area : public IGraphObject {
public:
    bool isActivated() const override { return _activated; }
    void setEngine(IGameEngine* engine) override { _engine = engine; }
    // Once: the flag, and the graphic half transparent with the inner glow of an active edge.
    void activate() override;
    bool getProperty(std::string_view) const override { return false; }
    void setProperty(std::string_view) override {}
    void removeProperty(std::string_view) override {}
    const engine::Point& position() const override { return _position; }
    void setPosition(const engine::Point& position) override { _position = position; }
    std::uint32_t id() const override { return _id; }
    void setId(std::uint32_t id) override { _id = id; }

    // The loop, in the order the level lists it.
    std::vector<Path*>& descriptionPaths() { return _descriptionPaths; }
    const std::vector<Path*>& descriptionPaths() const { return _descriptionPaths; }
    const std::shared_ptr<engine::DisplayObject>& graphic() const { return _graphic; }
    void setGraphic(std::shared_ptr<engine::DisplayObject> graphic) { _graphic = std::move(graphic); }

    // True when the paths close one loop: walking from the first path on to a path that shares
    // an end collects as many distinct shared cells as there are paths.
    bool validate() const;

private:
    std::uint32_t _id = 0;
    std::vector<Path*> _descriptionPaths;
    std::shared_ptr<engine::DisplayObject> _graphic;
    bool _activated = false;
    IGameEngine* _engine = nullptr;
    engine::Point _position;
};

}  // namespace vortalis
