/*
 * Keeps an ordered list of children in step with each child's parent pointer, and passes events,
 * bounds, hit tests and drawing down through that tree. Additions end in addChildAt and removals
 * in removeChildAt; both can run listeners that reshape the tree, so they read the parent pointer
 * and the index again before they touch the list. An addition is announced once the child is in
 * place, a removal while it still is, so the event can climb from the child through this
 * container. Reordering raises no events and just marks the container changed.
 */
#include "engine/display/DisplayObjectContainer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/display/RenderTraversal.h"

namespace engine {

namespace {
// One listener waiting in a broadcast. The owning pointer stops an earlier listener from
// destroying the object before its turn; it is empty for an object that no shared_ptr owns, which
// is why the raw pointer is kept beside it.
struct Receiver {
    DisplayObject* object;
    std::shared_ptr<DisplayObject> keepAlive;
};

// Walks depth first, a parent before its children and children in list order, and a broadcast
// reaches them in that same order.
void collectListeners(DisplayObject& object, std::string_view type, std::vector<Receiver>& out) {
    if (object.hasEventListener(type)) out.push_back({&object, object.weak_from_this().lock()});
    if (auto* container = object.asContainer()) {
        for (const auto& child : container->children()) collectListeners(*child, type, out);
    }
}
}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // A child outlives the container when someone else holds a shared_ptr to it, and its raw
    // parent pointer would then dangle.
    for (const auto& child : _children) child->_parent = nullptr;
}

int DisplayObjectContainer::checkedIndex(int index, int size) const {
    // Valid indexes run from 0 to size - 1, so an empty list rejects every index. An insertion,
    // where index == size is allowed, is checked in addChildAt instead.
    if (index < 0 || index >= size) throw std::out_of_range("Invalid child index " + std::to_string(index));
    return index;
}

// Callers hold the child by shared_ptr, so the reference stays valid even if a listener drops the
// child from the tree.
void DisplayObjectContainer::announce(DisplayObject& child, std::string_view bubbling, std::string_view stageWide) {
    // The child is below this container, so the event bubbles and reaches only listeners on the
    // way up; where there are none (a gem's parts, added and removed for every gem a refill
    // makes), it is not made at all.
    bool heard = false;
    for (const DisplayObject* o = &child; o && !heard; o = o->_parent) heard = o->hasEventListener(bubbling);
    if (heard) {
        Event plain{bubbling, true};
        child.dispatchEvent(plain);
        // A listener may have taken the child away already: then the stage event is not its any more.
        if (child._parent != this) return;
    }
    if (!stage()) return;
    Event onStage{stageWide};
    // Joining or leaving the stage concerns the whole subtree, so a container passes the event
    // down; a leaf has nothing under it and gets it directly.
    if (auto* container = child.asContainer()) {
        container->broadcastEvent(onStage);
    } else {
        child.dispatchEvent(onStage);
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    // A child already here just moves, so the list does not grow: with three children a re-added
    // one goes to index 2, a new one to 3. Null is left for addChildAt to reject.
    const int top = child && child->_parent == this ? numChildren() - 1 : numChildren();
    return addChildAt(std::move(child), top);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) throw std::invalid_argument("A display object to add is required");
    // A cycle would make walks along the parent pointers, such as the one in contains, run
    // forever.
    if (child.get() == this || (child->asContainer() && child->asContainer()->contains(this)))
        throw std::invalid_argument("An object cannot be added as a child to itself or one of its children");
    if (child->_parent == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    // Checked before the child leaves its old parent, so a bad index throws with the tree
    // unchanged. An index equal to numChildren() appends.
    if (index < 0 || index > numChildren()) throw std::out_of_range("Invalid child index " + std::to_string(index));

    child->removeFromParent();
    if (child->_parent == this) return child;  // a "removed" listener put it here already
    if (DisplayObjectContainer* other = child->_parent) {
        // A "removed" listener gave it yet another parent: take it over without a second round.
        std::erase(other->_children, child);
        other->markChanged();
    }
    // Listeners of the removal may have taken children out of this container, which would leave
    // the checked index past the end.
    index = std::min(index, numChildren());
    _children.insert(_children.begin() + index, child);
    child->_parent = this;
    markChanged();

    announce(*child, Event::ADDED, Event::ADDED_TO_STAGE);
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child, bool dispose) {
    const int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(index, dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    // This copy keeps the child alive through the listeners and the erase, which may drop the last
    // other reference.
    std::shared_ptr<DisplayObject> child = _children[checkedIndex(index, numChildren())];

    announce(*child, Event::REMOVED, Event::REMOVED_FROM_STAGE);
    // Listeners may have moved it meanwhile; most often it is still where it was.
    const bool unmoved =
        child->_parent == this && index < numChildren() && _children[static_cast<std::size_t>(index)] == child;
    // A result of -1 means a listener already took the child away; there is nothing left to erase,
    // and a new parent's pointer must stay.
    const int now = unmoved ? index : getChildIndex(child.get());
    if (now >= 0) {
        _children.erase(_children.begin() + now);
        child->_parent = nullptr;
        markChanged();
    }
    if (dispose) child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex, bool dispose) {
    if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
    // Later children slide down after each removal, so the same index is removed again and i just
    // counts: for 1 to 2 out of A B C D, index 1 goes twice and A D remain. The second condition
    // ends the loop if listeners have shrunk the list.
    for (int i = beginIndex; i <= endIndex && beginIndex < numChildren(); ++i) removeChildAt(beginIndex, dispose);
}

const std::shared_ptr<DisplayObject>& DisplayObjectContainer::getChildAt(int index) const {
    const int size = numChildren();
    // With three children -1 becomes 2, while -4 becomes -1 and throws. The returned reference
    // points into the list, so copy it before changing the list.
    return _children[checkedIndex(index < 0 ? size + index : index, size)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->name() == name) return child;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    // The parent pointer rules out null and foreign objects without a scan.
    if (!child || child->_parent != this) return -1;
    for (int i = 0; i < numChildren(); ++i) {
        if (_children[i].get() == child) return i;
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    const int from = getChildIndex(child);
    if (from < 0) throw std::invalid_argument("The object is not a child of this container");
    const int to = checkedIndex(index, numChildren());
    if (from == to) return;
    // The rotation shifts just the children between the two places: in A B C D, moving index 1 to
    // 3 gives A C D B, and moving 3 to 1 gives A D B C.
    if (from < to) {
        std::rotate(_children.begin() + from, _children.begin() + from + 1, _children.begin() + to + 1);
    } else {
        std::rotate(_children.begin() + to, _children.begin() + from, _children.begin() + from + 1);
    }
    markChanged();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* first, const DisplayObject* second) {
    const int a = getChildIndex(first), b = getChildIndex(second);
    if (a < 0 || b < 0) throw std::invalid_argument("The object is not a child of this container");
    swapChildrenAt(a, b);
}

void DisplayObjectContainer::swapChildrenAt(int first, int second) {
    std::swap(_children[checkedIndex(first, numChildren())], _children[checkedIndex(second, numChildren())]);
    markChanged();
}

void DisplayObjectContainer::sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less) {
    std::stable_sort(_children.begin(), _children.end(),
                     [&](const auto& l, const auto& r) { return less(*l, *r); });
    markChanged();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    // Climbs from the object instead of searching the subtree, so the cost is the object's depth.
    // Null gives false.
    for (const DisplayObject* o = object; o; o = o->_parent) {
        if (o == this) return true;
    }
    return false;
}

void DisplayObjectContainer::setClipRect(std::optional<Rectangle> rect) {
    if (_clipRect == rect) return;
    _clipRect = rect;
    markChanged();
}

void DisplayObjectContainer::broadcastEvent(Event& event) {
    std::vector<Receiver> receivers;
    collectListeners(*this, event.type(), receivers);
    // The qualified call bypasses virtual dispatch, so an override of dispatchEvent does not run
    // here. The same Event object goes to each receiver in turn.
    for (const auto& receiver : receivers) receiver.object->EventDispatcher::dispatchEvent(event);
}

void DisplayObjectContainer::broadcastEventWith(std::string_view type, Value data) {
    Event event(type, false, std::move(data));
    broadcastEvent(event);
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    Rectangle result;
    if (_children.empty()) {
        result = DisplayObject::getBounds(targetSpace);
    } else {
        // The limits start inside out, so the first child's bounds replace them. Children spanning
        // 0 to 10 and 20 to 30 in x give x 0 and width 30.
        double minX = std::numeric_limits<double>::infinity(), minY = minX;
        double maxX = -minX, maxY = -minX;
        for (const auto& child : _children) {
            const Rectangle r = child->getBounds(targetSpace);
            minX = std::min(minX, r.x);
            minY = std::min(minY, r.y);
            maxX = std::max(maxX, r.right());
            maxY = std::max(maxY, r.bottom());
        }
        result = {minX, minY, maxX - minX, maxY - minY};
    }
    if (_clipRect) {
        const Rectangle clip = getTransformationMatrix(targetSpace).transformRect(*_clipRect);
        const Rectangle cut = result.intersection(clip);
        // Content wholly outside the clip shrinks to a zero-size rectangle at the clip's corner.
        result = cut.isEmpty() ? Rectangle{clip.x, clip.y, 0, 0} : cut;
    }
    return result;
}

DisplayObject* DisplayObjectContainer::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (_clipRect && !_clipRect->contains(localPoint)) return nullptr;
    // The last child is drawn on top, so the search runs backwards and the first hit wins. The
    // container does not return itself: a point that misses the children gives nullptr.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* child = _children[i].get();
        if (!child->visible() || !child->touchable()) continue;
        Matrix toChild = child->transformationMatrix();
        // A matrix without an inverse, such as one with a zero scale, offers no way to map the
        // point into the child.
        if (!toChild.invert()) continue;
        if (DisplayObject* hit = child->hitTest(toChild.transformPoint(localPoint))) return hit;
    }
    return nullptr;
}

std::vector<std::shared_ptr<DisplayObject>> DisplayObjectContainer::takeChildrenRoom() {
    if (!_children.empty()) return {};
    // Moving the empty list hands over its allocated capacity, which a copy would not carry.
    return std::exchange(_children, {});
}

void DisplayObjectContainer::adoptChildrenRoom(std::vector<std::shared_ptr<DisplayObject>> room) {
    if (!_children.empty() || !room.empty()) return;
    _children = std::move(room);
}

void DisplayObjectContainer::dispose() {
    // The list is emptied first, so code run by a child's dispose finds no children here, and the
    // local list keeps them alive until the loop is done.
    std::vector<std::shared_ptr<DisplayObject>> children = std::move(_children);
    _children.clear();
    for (const auto& child : children) {
        child->dispose();
        child->_parent = nullptr;
    }
    DisplayObject::dispose();
}

void DisplayObjectContainer::render(RenderTraversal& traversal, const RenderState& state) const {
    if (_children.empty()) return;
    if (_clipRect) {
        // A false result skips the children, yet the clip is still popped, so each push is matched
        // on both ways out.
        if (!traversal.pushClipRect(state.matrix.transformRect(*_clipRect))) {
            traversal.popClipRect();
            return;
        }
    }
    for (const auto& child : _children) traversal.renderChild(*child, state);
    if (_clipRect) traversal.popClipRect();
}

}  // namespace engine
