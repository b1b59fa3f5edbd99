#pragma once

#include "engine/ui/core/Control.h"

namespace engine {

// The four paddings a control keeps between its box and its content, for the controls that
// have them (buttons, labels, inputs, scrollers). Changing one lays the owner out again.
template <class Owner>
class ControlPaddings {
public:
    double paddingTop() const { return _top; }
    double paddingRight() const { return _right; }
    double paddingBottom() const { return _bottom; }
    double paddingLeft() const { return _left; }
    void setPaddingTop(double value) { assign(_top, value); }
    void setPaddingRight(double value) { assign(_right, value); }
    void setPaddingBottom(double value) { assign(_bottom, value); }
    void setPaddingLeft(double value) { assign(_left, value); }
    void setPadding(double all) {
        setPaddingTop(all);
        setPaddingRight(all);
        setPaddingBottom(all);
        setPaddingLeft(all);
    }

private:
    void assign(double& field, double value) {
        if (field == value) return;
        field = value;
        static_cast<Owner&>(*this).invalidate(Control::INVALIDATION_FLAG_LAYOUT);
    }

    double _top = 0, _right = 0, _bottom = 0, _left = 0;
};

}  // namespace engine
