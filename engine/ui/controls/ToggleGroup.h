#pragma once

#include <memory>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/ui/controls/IToggle.h"

namespace engine {

// A set of toggles of which at most one is selected: selecting one deselects the one before.
// With `isSelectionRequired` (on by default) one is always selected while the group has any:
// the first toggle added is selected, a touch cannot deselect the selected one, and removing
// the selected one selects the first that is left.
//
// The group holds its toggles; a toggle that knows its group holds it weakly. "change" on the
// group reports every change of the selection.
class ToggleGroup : public EventDispatcher {
public:
    ToggleGroup() = default;
    ~ToggleGroup() override;
    static std::shared_ptr<ToggleGroup> create() { return std::make_shared<ToggleGroup>(); }

    // Adding a toggle the group has already does nothing.
    void addItem(const std::shared_ptr<IToggle>& item);
    void removeItem(const IToggle* item);
    void removeAllItems();
    bool hasItem(const IToggle* item) const { return getItemIndex(item) >= 0; }
    int numItems() const { return static_cast<int>(_items.size()); }
    std::shared_ptr<IToggle> getItemAt(int index) const;
    int getItemIndex(const IToggle* item) const;

    // -1: nothing selected. An index outside the toggles selects nothing (refused while a
    // selection is required).
    int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index);
    std::shared_ptr<IToggle> selectedItem() const { return getItemAt(_selectedIndex); }
    void setSelectedItem(const IToggle* item) { setSelectedIndex(getItemIndex(item)); }

    bool isSelectionRequired() const { return _isSelectionRequired; }
    void setIsSelectionRequired(bool required);

private:
    void onItemChangeHandler(Event& event);
    // Makes every toggle's look agree with the selected index.
    void applySelection();

    std::vector<std::shared_ptr<IToggle>> _items;
    int _selectedIndex = -1;
    bool _isSelectionRequired = true;
    bool _applying = false;
};

}  // namespace engine
