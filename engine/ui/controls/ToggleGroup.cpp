/*
 * Keeps a list of toggles and one selected index in step. The index decides: setSelectedIndex()
 * changes it and applySelection() pushes it onto the toggles, while a toggle flipped from outside
 * comes back through onItemChangeHandler(). The _applying flag tells the two directions apart, so
 * a change the group makes itself is not handled as a new choice.
 */
#include "engine/ui/controls/ToggleGroup.h"

#include <algorithm>

namespace engine {

ToggleGroup::~ToggleGroup() {
    // The toggles are shared and may outlive the group, so they must not keep a listener that
    // points to it.
    for (const auto& item : _items) item->toggleDispatcher().removeEventListenersOf(this);
}

void ToggleGroup::addItem(const std::shared_ptr<IToggle>& item) {
    if (!item || hasItem(item.get())) return;
    // The toggle goes in before any selection, because setSelectedIndex() checks the index against
    // the list size.
    _items.push_back(item);
    item->toggleDispatcher().addEventListener(Event::CHANGE, this, &ToggleGroup::onItemChangeHandler);
    if (_selectedIndex < 0 && _isSelectionRequired) {
        setSelectedIndex(static_cast<int>(_items.size()) - 1);
    } else if (item->isSelected()) {
        // A toggle that joins selected takes the selection over.
        setSelectedIndex(static_cast<int>(_items.size()) - 1);
    } else {
        applySelection();
    }
}

void ToggleGroup::removeItem(const IToggle* item) {
    const int index = getItemIndex(item);
    if (index < 0) return;
    // Holds the toggle through the rest of the method, as the list may have been its last owner.
    std::shared_ptr<IToggle> removed = _items[static_cast<std::size_t>(index)];
    removed->toggleDispatcher().removeEventListenersOf(this);
    _items.erase(_items.begin() + index);
    if (index == _selectedIndex) {
        // Cleared first so that selecting index 0 counts as a change: when toggle 0 is removed,
        // the next one moves to 0, and 0 against 0 would announce nothing.
        _selectedIndex = -1;
        if (_isSelectionRequired && !_items.empty()) {
            setSelectedIndex(0);
        } else {
            dispatchEventWith(Event::CHANGE);
        }
    } else if (index < _selectedIndex) {
        // Same toggle selected, at a new index: no change to announce.
        --_selectedIndex;
    }
}

void ToggleGroup::removeAllItems() {
    for (const auto& item : _items) item->toggleDispatcher().removeEventListenersOf(this);
    _items.clear();
    if (_selectedIndex != -1) {
        _selectedIndex = -1;
        dispatchEventWith(Event::CHANGE);
    }
}

std::shared_ptr<IToggle> ToggleGroup::getItemAt(int index) const {
    if (index < 0 || index >= numItems()) return nullptr;
    return _items[static_cast<std::size_t>(index)];
}

int ToggleGroup::getItemIndex(const IToggle* item) const {
    const auto found = std::find_if(_items.begin(), _items.end(), [item](const auto& it) { return it.get() == item; });
    return found == _items.end() ? -1 : static_cast<int>(found - _items.begin());
}

void ToggleGroup::setSelectedIndex(int index) {
    if (index < -1 || index >= numItems()) index = -1;
    if (index == -1 && _isSelectionRequired && !_items.empty()) {
        // Refused, but the toggles are still brought back to the index in force.
        applySelection();
        return;
    }
    // Compared before the index is overwritten; "change" goes out last, when the toggles already
    // agree with it.
    const bool changed = index != _selectedIndex;
    _selectedIndex = index;
    applySelection();
    if (changed) dispatchEventWith(Event::CHANGE);
}

void ToggleGroup::setIsSelectionRequired(bool required) {
    if (_isSelectionRequired == required) return;
    _isSelectionRequired = required;
    if (required && _selectedIndex < 0 && !_items.empty()) setSelectedIndex(0);
}

void ToggleGroup::onItemChangeHandler(Event& event) {
    if (_applying) return;
    const auto* dispatcher = event.currentTarget();
    int index = -1;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        // The event carries a dispatcher, not an IToggle, so the toggle is found by its
        // dispatcher's address.
        if (&_items[i]->toggleDispatcher() == dispatcher) index = static_cast<int>(i);
    }
    if (index < 0) return;
    const bool selected = _items[static_cast<std::size_t>(index)]->isSelected();
    if (selected) {
        setSelectedIndex(index);
    } else if (index == _selectedIndex) {
        if (_isSelectionRequired) {
            // The toggle has already turned itself off here, so it is turned on again and raises
            // "change" a second time; the index stays and the group raises none.
            applySelection();  // the selected toggle stays selected
        } else {
            setSelectedIndex(-1);
        }
    }
}

void ToggleGroup::applySelection() {
    // Deselecting the others raises their "change", which must not feed back in here.
    _applying = true;
    const auto keep = _items;  // a toggle's listener may change the group meanwhile
    for (std::size_t i = 0; i < keep.size(); ++i) {
        const bool wanted = static_cast<int>(i) == _selectedIndex;
        if (keep[i]->isSelected() != wanted) keep[i]->setSelected(wanted);
    }
    _applying = false;
}

}  // namespace engine
