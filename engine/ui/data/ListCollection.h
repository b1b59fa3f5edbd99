#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

// The rows a list shows: loose values in order, with a notification for every change so the
// list can keep its renderers and its selection in step.
//
// Every change first raises its own event with the data {"index"} (none for "reset" and
// "updateAll"), then "change". A row is found by identity for objects and arrays (the same
// shared record) and by strict equality for plain values.
class ListCollection : public EventDispatcher {
public:
    static constexpr std::string_view ADD_ITEM = "addItem";
    static constexpr std::string_view REMOVE_ITEM = "removeItem";
    static constexpr std::string_view REPLACE_ITEM = "replaceItem";
    static constexpr std::string_view UPDATE_ITEM = "updateItem";
    static constexpr std::string_view UPDATE_ALL = "updateAll";
    static constexpr std::string_view RESET = "reset";

    ListCollection() = default;
    explicit ListCollection(std::vector<Value> items) : _items(std::move(items)) {}
    // The entries of an array value (anything else gives no rows).
    static std::vector<Value> itemsOf(const Value& array);

    std::size_t length() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    // Undefined outside the rows.
    Value getItemAt(std::size_t index) const;
    // -1 when absent.
    int getItemIndex(const Value& item) const;
    bool contains(const Value& item) const { return getItemIndex(item) >= 0; }
    const std::vector<Value>& items() const { return _items; }

    void addItem(Value item);
    // An index past the end appends.
    void addItemAt(Value item, std::size_t index);
    // Undefined (and nothing happens) outside the rows.
    Value removeItemAt(std::size_t index);
    bool removeItem(const Value& item);
    // Removing every row is a reset.
    void removeAll();
    // Replaces a row; an index outside the rows does nothing.
    void setItemAt(Value item, std::size_t index);
    // Replaces every row.
    void setItems(std::vector<Value> items);

    // The row's record changed inside (same record): whoever shows it draws it again.
    void updateItemAt(std::size_t index);
    void updateAll();

private:
    void announce(std::string_view type, int index);

    std::vector<Value> _items;
};

}  // namespace engine
