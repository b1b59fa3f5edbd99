#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/display/DisplayObject.h"
#include "minigames/match3/interfaces/IGraphObject.h"
#include "minigames/match3/managers/objects/BoardRevision.h"

namespace vortalis {

class Node;

// An edge of the board graph. Every edge makes its two cells neighbours; gems are swapped and
// matched across it only when `swapAndMatch` is set. The edge's cells belong to the same
// settings record as the edge, so it refers to them by plain pointers.
class Path : public IGraphObject {
public:
    // The inner glow of an activated edge's (or area's) graphic.
    static constexpr std::uint32_t ACTIVE_GLOW_COLOR = 0xE9AC35;

    bool isActivated() const override { return _activated; }
    void setEngine(IGameEngine* engine) override { _engine = engine; }
    IGameEngine* engine() const { return _engine; }
    // Sets the flag; a graphic gets the inner glow of an active edge.
    void activate() override;
    // Edges carry no properties.
    bool getProperty(std::string_view) const override { return false; }
    void setProperty(std::string_view) override {}
    void removeProperty(std::string_view) override {}
    const engine::Point& position() const override { return _position; }
    void setPosition(const engine::Point& position) override { _position = position; }
    std::uint32_t id() const override { return _id; }
    void setId(std::uint32_t id) override {
        _id = id;
        graphChanged();
    }

    bool allowMovement() const { return _allowMovement; }
    void setAllowMovement(bool allow) {
        _allowMovement = allow;
        graphChanged();
    }
    bool swapAndMatch() const { return _swapAndMatch; }
    void setSwapAndMatch(bool value) {
        _swapAndMatch = value;
        graphChanged();
    }
    bool visible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }
    // After the level parse node1 is the upper end.
    Node* node1() const { return _node1; }
    Node* node2() const { return _node2; }
    const std::optional<engine::Point>& controlPoint() const { return _controlPoint; }
    void setControlPoint(std::optional<engine::Point> point) { _controlPoint = point; }
    const std::shared_ptr<engine::DisplayObject>& graphic() const { return _graphic; }
    void setGraphic(std::shared_ptr<engine::DisplayObject> graphic) { _graphic = std::move(graphic); }

    bool contains(const Node* node) const { return node && (node == _node1 || node == _node2); }
    // node1 = a, node2 = b, then each end registers the edge.
    void setNodes(Node* a, Node* b);
    void swapNodes() {
        std::swap(_node1, _node2);
        graphChanged();
    }
    // The end that is not `node` (node2 when `node` is neither end).
    Node* otherEnd(const Node* node) const { return node == _node2 ? _node1 : _node2; }

private:
    // An edge's change is a change of its cells' graph: it counts on their revisions.
    void graphChanged() const;

    bool _allowMovement = true;
    bool _swapAndMatch = false;
    bool _visible = true;
    bool _activated = false;
    Node* _node1 = nullptr;
    Node* _node2 = nullptr;
    std::optional<engine::Point> _controlPoint;
    IGameEngine* _engine = nullptr;
    std::uint32_t _id = 0;
    std::shared_ptr<engine::DisplayObject> _graphic;
    engine::Point _position;
};

}  // namespace vortalis
