/*
 * Supplies the defaults for layouts without virtual rows, which report every row as visible and a
 * default Point as the scroll position, and the helpers that discover at run time whether an item
 * is a layout item or a control.
 */
#include "engine/ui/layout/ILayout.h"

#include "engine/display/DisplayObject.h"
#include "engine/ui/core/Control.h"
#include "engine/ui/layout/ILayoutItem.h"

namespace engine {

void ILayout::getVisibleIndicesAtScrollPosition(double, double, double, double, int itemCount,
                                                std::vector<int>& result) {
    result.clear();
    for (int i = 0; i < itemCount; ++i) result.push_back(i);
}

Point ILayout::getScrollPositionForIndex(int, std::span<DisplayObject* const>, double, double, double, double) {
    return {};
}

namespace LayoutItems {

// A non-null result may still point to an empty shared_ptr, so callers have to check both.
const std::shared_ptr<ILayoutData>* layoutDataOf(const DisplayObject& item) {
    const auto* layoutItem = dynamic_cast<const ILayoutItem*>(&item);
    return layoutItem ? &layoutItem->layoutData() : nullptr;
}

bool includeInLayout(const DisplayObject& item) {
    const auto* layoutItem = dynamic_cast<const ILayoutItem*>(&item);
    return !layoutItem || layoutItem->includeInLayout();
}

void validateIfControl(DisplayObject& item) {
    if (auto* control = dynamic_cast<Control*>(&item)) control->validate();
}

}  // namespace LayoutItems

}  // namespace engine
