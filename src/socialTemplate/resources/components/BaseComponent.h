#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

class ResourceItem;

// A node of an owned item's composite: the item is the root, its behaviour components are the
// children. A node owns its children; the parent and item links are plain pointers that
// detaching clears, so a component someone keeps past its item's life reads no item instead
// of a dead one.
class BaseComponent : public engine::EventDispatcher {
public:
    BaseComponent() = default;
    ~BaseComponent() override;

    // Called right after the component is attached to its item; no component needs it yet.
    virtual void creationInit(bool subscribe);
    // The record stored in the player state, or undefined for none.
    virtual engine::Value serialize() const;
    virtual void deserialize(const engine::Value& data);

    // Appends the child (no duplicate check) and links it to this node and its item.
    virtual void add(std::shared_ptr<BaseComponent> component);
    // This node itself: detaches the whole subtree. Otherwise the first identical child.
    virtual void remove(const BaseComponent* component);
    virtual std::shared_ptr<BaseComponent> childAt(std::ptrdiff_t index) const;
    std::size_t numChildren() const noexcept { return _children.size(); }

    virtual BaseComponent* parent() const noexcept { return _parent; }
    virtual void parent(BaseComponent* node) noexcept { _parent = node; }
    virtual ResourceItem* resourceItem() const noexcept { return _resourceItem; }
    virtual void resourceItem(ResourceItem* item) noexcept { _resourceItem = item; }

    // No component keeps state machines; asking is a programming error that is logged.
    virtual engine::Value dumpComponentStateMachines();

    virtual std::string componentId() const = 0;

protected:
    // Raises "RESOURCE_COMPONENT_CHANGED" for this component on the global bus.
    virtual void reportChange();
    virtual void dispose() {}

private:
    void detachSubtree();

    BaseComponent* _parent = nullptr;
    ResourceItem* _resourceItem = nullptr;
    std::vector<std::shared_ptr<BaseComponent>> _children;
};

}  // namespace vortalis
