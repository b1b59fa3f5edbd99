/*
 * Maintains the links of the component tree: add sets a child's parent and item, and remove clears
 * them through detachSubtree for the node and all below it. Components announce changes through
 * reportChange on the global dispatcher.
 */
#include "socialTemplate/resources/components/BaseComponent.h"

#include <algorithm>
#include <utility>

#include "events/CustomEventDispatcher.h"
#include "socialTemplate/resources/events/ComponentEvent.h"
#include "utils/Debug.h"

namespace vortalis {

BaseComponent::~BaseComponent() {
    // Children someone still holds must not point at this node once it is gone.
    for (auto& child : _children) {
        child->_parent = nullptr;
        child->_resourceItem = nullptr;
    }
}

void BaseComponent::creationInit(bool) {}

engine::Value BaseComponent::serialize() const { return {}; }

void BaseComponent::deserialize(const engine::Value&) {}

void BaseComponent::add(std::shared_ptr<BaseComponent> component) {
    if (!component) return;
    component->parent(this);
    // The item is read at this moment, so link this node to its item before adding children.
    component->resourceItem(resourceItem());
    _children.push_back(std::move(component));
}

void BaseComponent::remove(const BaseComponent* component) {
    if (component == this) {
        detachSubtree();
        return;
    }
    auto found = std::find_if(_children.begin(), _children.end(),
                              [component](const auto& child) { return child.get() == component; });
    if (found == _children.end()) return;
    // The local pointer keeps the child alive after the erase, until its subtree is detached.
    auto child = std::move(*found);
    _children.erase(found);
    child->detachSubtree();
}

std::shared_ptr<BaseComponent> BaseComponent::childAt(std::ptrdiff_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _children.size()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

engine::Value BaseComponent::dumpComponentStateMachines() {
    Debug::error("Abstract function - need to be overwrite");
    return engine::Value::array();
}

void BaseComponent::reportChange() {
    auto event = ComponentEvent::buildChangeEvent(*this);
    CustomEventDispatcher::instance().dispatchEvent(event);
}

void BaseComponent::detachSubtree() {
    // Moving the children out first means the node is already childless while they are being
    // detached.
    auto children = std::move(_children);
    _children.clear();
    for (auto& child : children) child->detachSubtree();
    parent(nullptr);
    // Children are disposed before their parent. The order here matters to overrides of dispose:
    // the parent link is already gone, but the item can still be read.
    dispose();
    resourceItem(nullptr);
}

}  // namespace vortalis
