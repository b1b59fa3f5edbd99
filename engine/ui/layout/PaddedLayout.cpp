/*
 * Shared helpers for the concrete layouts: they measure an item, resize it, then move it by its
 * bounds. Bounds must be measured again after a resize, before moveBoundsTo().
 */
#include "engine/ui/layout/PaddedLayout.h"

#include <algorithm>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {

void PaddedLayout::setPadding(double value) {
    setPaddingTop(value);
    setPaddingRight(value);
    setPaddingBottom(value);
    setPaddingLeft(value);
}

void PaddedLayout::setTypicalItemSize(double width, double height) {
    assignSetting(_typicalItemWidth, width);
    assignSetting(_typicalItemHeight, height);
}

Rectangle PaddedLayout::measuredBounds(DisplayObject& item) {
    LayoutItems::validateIfControl(item);
    return item.getBounds(item.parent());
}

void PaddedLayout::moveBoundsTo(DisplayObject& item, const Rectangle& bounds, double left, double top) {
    // Shifts by the difference, since an item's x need not equal its bounds' left edge: x 50 with
    // bounds at 40, moved to 10, gives x 20.
    item.setPosition(item.x() + (left - bounds.x), item.y() + (top - bounds.y));
}

void PaddedLayout::setItemWidth(DisplayObject& item, double width) {
    if (item.width() != width) item.setWidth(std::max(0.0, width));
}

void PaddedLayout::setItemHeight(DisplayObject& item, double height) {
    if (item.height() != height) item.setHeight(std::max(0.0, height));
}

double PaddedLayout::resolveSize(double explicitSize, double measured, double minSize, double maxSize) {
    if (!std::isnan(explicitSize)) return explicitSize;
    // Raising the maximum to the minimum keeps the clamp range valid; the minimum wins.
    return std::clamp(measured, minSize, std::max(minSize, maxSize));
}

}  // namespace engine
