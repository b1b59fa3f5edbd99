#pragma once

#include <cmath>
#include <span>

#include "engine/display/Rectangle.h"
#include "engine/ui/layout/ILayout.h"
#include "engine/ui/layout/LayoutAlign.h"

namespace engine {

// Settings that the vertical, horizontal and tiled layouts share: paddings inside the view
// port, alignments, the virtual-layout switch and the typical item. Every setter raises
// "change" when the value changes.
class PaddedLayout : public ILayout {
public:
    double paddingTop() const { return _paddingTop; }
    double paddingRight() const { return _paddingRight; }
    double paddingBottom() const { return _paddingBottom; }
    double paddingLeft() const { return _paddingLeft; }
    void setPaddingTop(double value) { assignSetting(_paddingTop, value); }
    void setPaddingRight(double value) { assignSetting(_paddingRight, value); }
    void setPaddingBottom(double value) { assignSetting(_paddingBottom, value); }
    void setPaddingLeft(double value) { assignSetting(_paddingLeft, value); }
    // All four at once.
    void setPadding(double value);

    HorizontalLayoutAlign horizontalAlign() const { return _horizontalAlign; }
    VerticalLayoutAlign verticalAlign() const { return _verticalAlign; }
    void setHorizontalAlign(HorizontalLayoutAlign align) { assignSetting(_horizontalAlign, align); }
    void setVerticalAlign(VerticalLayoutAlign align) { assignSetting(_verticalAlign, align); }

    bool useVirtualLayout() const override { return _useVirtualLayout; }
    void setUseVirtualLayout(bool value) { assignSetting(_useVirtualLayout, value); }
    double typicalItemWidth() const { return _typicalItemWidth; }
    double typicalItemHeight() const { return _typicalItemHeight; }
    void setTypicalItemSize(double width, double height) override;

protected:
    template <class T>
    void assignSetting(T& field, T value) {
        if constexpr (std::is_floating_point_v<T>) {
            if (field == value || (std::isnan(field) && std::isnan(value))) return;
        } else {
            if (field == value) return;
        }
        field = value;
        dispatchEventWith(Event::CHANGE);
    }

    // The item's bounds in its parent's space (its own matrix when it has no parent), after
    // validating a control so that its size is current.
    static Rectangle measuredBounds(DisplayObject& item);
    // Moves the item so that its bounds' top-left corner lands on (left, top); `bounds` are
    // its current bounds in the parent's space.
    static void moveBoundsTo(DisplayObject& item, const Rectangle& bounds, double left, double top);
    // Sets the item's size in the parent's space along one axis (controls take it as their
    // box, plain objects scale).
    static void setItemWidth(DisplayObject& item, double width);
    static void setItemHeight(DisplayObject& item, double height);

    // Fits a measured size into the view port's limits unless the owner fixed it.
    static double resolveSize(double explicitSize, double measured, double minSize, double maxSize);

private:
    double _paddingTop = 0;
    double _paddingRight = 0;
    double _paddingBottom = 0;
    double _paddingLeft = 0;
    HorizontalLayoutAlign _horizontalAlign = HorizontalLayoutAlign::Left;
    VerticalLayoutAlign _verticalAlign = VerticalLayoutAlign::Top;
    bool _useVirtualLayout = false;
    double _typicalItemWidth = 0;
    double _typicalItemHeight = 0;
};

}  // namespace engine
