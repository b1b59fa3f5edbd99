#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

// A display object with ordered children: the first child is drawn first, the last on top.
//
// Adding a child that has another parent removes it there first (with that parent's events);
// adding a child the container already has moves it to the new index. Every add raises
// "added" (bubbling) on the child and, when the container is on the stage, "addedToStage" on
// the child and every object under it; every removal raises "removed" and "removedFromStage"
// the same way, before the child leaves the list. Listeners may change the tree meanwhile:
// the operations look the child up again afterwards.
//
// Index errors and adding an object into its own subtree are programming errors
// (std::out_of_range, std::invalid_argument).
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;
    static std::shared_ptr<DisplayObjectContainer> create() { return std::make_shared<DisplayObjectContainer>(); }

    // Adds on top; returns the child.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Returns the removed child, or nullptr when it is not a child of this container.
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child, bool dispose = false);
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child, bool dispose = false) {
        return removeChild(child.get(), dispose);
    }
    std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
    // Children from `beginIndex` to `endIndex` inclusive; -1 as end means the last one.
    void removeChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);

    int numChildren() const { return static_cast<int>(_children.size()); }
    // Room for that many children at once, for a container whose children are known ahead.
    void reserveChildren(std::size_t count) { _children.reserve(count); }
    // A negative index counts from the top (-1 is the last child).
    const std::shared_ptr<DisplayObject>& getChildAt(int index) const;
    // The first direct child of that name, or nullptr.
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    // -1 when it is not a direct child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* first, const DisplayObject* second);
    void swapChildrenAt(int first, int second);
    // A stable sort: children the comparator finds equal keep their order.
    void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less);
    // True for the container itself and for anything in its subtree.
    bool contains(const DisplayObject* object) const;
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return _children; }

    // Clips drawing and hit testing to a rectangle of the container's own space.
    const std::optional<Rectangle>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rectangle> rect);

    // Dispatches a non-bubbling event on this container and every object under it. The
    // receivers are collected first, so objects added meanwhile wait for the next broadcast.
    void broadcastEvent(Event& event);
    void broadcastEventWith(std::string_view type, Value data = {});

    // The union of the children's bounds (a point at the container's origin when it has
    // none), cut to the clip rectangle.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    DisplayObjectContainer* asContainer() override { return this; }
    // Disposes every child and lets go of them.
    void dispose() override;
    void render(RenderTraversal& traversal, const RenderState& state) const override;

protected:
    // The room of the children's list, for a kind made and unmade many times over (a board's
    // gems): handed out only by a container without children, taken only by one without them,
    // and empty otherwise, so no child is ever lost or gained this way.
    std::vector<std::shared_ptr<DisplayObject>> takeChildrenRoom();
    void adoptChildrenRoom(std::vector<std::shared_ptr<DisplayObject>> room);

private:
    int checkedIndex(int index, int size) const;
    // Raises the bubbling event on the child, then, while it is still here on the stage, the
    // stage event on its whole subtree.
    void announce(DisplayObject& child, std::string_view bubbling, std::string_view stageWide);

    std::vector<std::shared_ptr<DisplayObject>> _children;
    std::optional<Rectangle> _clipRect;
};

}  // namespace engine
