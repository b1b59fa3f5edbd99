#include "engine/ui/data/ListCollection.h"

namespace engine {

namespace {

bool sameItem(const Value& a, const Value& b) {
    if (a.isObject() && b.isObject()) return a.objectRef() == b.objectRef();
    if (a.isArray() && b.isArray()) return a.arrayRef() == b.arrayRef();
    return a.strictEquals(b);
}

}  // namespace

std::vector<Value> ListCollection::itemsOf(const Value& array) {
    std::vector<Value> items;
    if (!array.isArray()) return items;
    items.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) items.push_back(array.at(i));
    return items;
}

Value ListCollection::getItemAt(std::size_t index) const {
    return index < _items.size() ? _items[index] : Value();
}

int ListCollection::getItemIndex(const Value& item) const {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (sameItem(_items[i], item)) return static_cast<int>(i);
    }
    return -1;
}

void ListCollection::addItem(Value item) { addItemAt(std::move(item), _items.size()); }

void ListCollection::addItemAt(Value item, std::size_t index) {
    if (index > _items.size()) index = _items.size();
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    announce(ADD_ITEM, static_cast<int>(index));
}

Value ListCollection::removeItemAt(std::size_t index) {
    if (index >= _items.size()) return {};
    Value removed = std::move(_items[index]);
    _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
    announce(REMOVE_ITEM, static_cast<int>(index));
    return removed;
}

bool ListCollection::removeItem(const Value& item) {
    const int index = getItemIndex(item);
    if (index < 0) return false;
    removeItemAt(static_cast<std::size_t>(index));
    return true;
}

void ListCollection::removeAll() {
    if (_items.empty()) return;
    _items.clear();
    announce(RESET, -1);
}

void ListCollection::setItemAt(Value item, std::size_t index) {
    if (index >= _items.size()) return;
    _items[index] = std::move(item);
    announce(REPLACE_ITEM, static_cast<int>(index));
}

void ListCollection::setItems(std::vector<Value> items) {
    _items = std::move(items);
    announce(RESET, -1);
}

void ListCollection::updateItemAt(std::size_t index) {
    if (index >= _items.size()) return;
    announce(UPDATE_ITEM, static_cast<int>(index));
}

void ListCollection::updateAll() { announce(UPDATE_ALL, -1); }

void ListCollection::announce(std::string_view type, int index) {
    if (index >= 0) {
        dispatchEventWith(type, false, Value::object({{"index", index}}));
    } else {
        dispatchEventWith(type);
    }
    dispatchEventWith(Event::CHANGE);
}

}  // namespace engine
