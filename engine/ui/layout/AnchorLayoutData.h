#pragma once

#include <cmath>
#include <limits>
#include <memory>

#include "engine/ui/layout/ILayoutItem.h"

namespace engine {

class DisplayObject;

// Where an item sits in a parent with an anchor layout. Each distance is NaN when that side is
// not anchored. Without a sibling, a side is measured from the same edge of the parent ("left"
// 13: the item's left edge 13 right of the parent's left edge; "bottom" 14: its bottom edge 14
// above the parent's bottom edge) and a centre distance is the offset of the item's centre
// from the parent's centre. With a sibling, a side is measured from that sibling's facing edge
// ("left" 15 beside a sibling: 15 right of the sibling's right edge; "bottom" 0: right above
// the sibling's top edge) and a centre from the sibling's centre. An item anchored on two
// opposite sides stretches between them. Siblings are held weakly; one that is gone or not in
// the same parent counts as none.
class AnchorLayoutData : public ILayoutData {
public:
    static std::shared_ptr<AnchorLayoutData> create() { return std::make_shared<AnchorLayoutData>(); }

    double top() const { return _top; }
    double right() const { return _right; }
    double bottom() const { return _bottom; }
    double left() const { return _left; }
    double horizontalCenter() const { return _horizontalCenter; }
    double verticalCenter() const { return _verticalCenter; }
    void setTop(double value) { assign(_top, value); }
    void setRight(double value) { assign(_right, value); }
    void setBottom(double value) { assign(_bottom, value); }
    void setLeft(double value) { assign(_left, value); }
    void setHorizontalCenter(double value) { assign(_horizontalCenter, value); }
    void setVerticalCenter(double value) { assign(_verticalCenter, value); }

    std::shared_ptr<DisplayObject> topAnchorDisplayObject() const { return _topAnchor.lock(); }
    std::shared_ptr<DisplayObject> rightAnchorDisplayObject() const { return _rightAnchor.lock(); }
    std::shared_ptr<DisplayObject> bottomAnchorDisplayObject() const { return _bottomAnchor.lock(); }
    std::shared_ptr<DisplayObject> leftAnchorDisplayObject() const { return _leftAnchor.lock(); }
    std::shared_ptr<DisplayObject> horizontalCenterAnchorDisplayObject() const { return _horizontalCenterAnchor.lock(); }
    std::shared_ptr<DisplayObject> verticalCenterAnchorDisplayObject() const { return _verticalCenterAnchor.lock(); }
    void setTopAnchorDisplayObject(const std::shared_ptr<DisplayObject>& sibling) { assign(_topAnchor, sibling); }
    void setRightAnchorDisplayObject(const std::shared_ptr<DisplayObject>& sibling) { assign(_rightAnchor, sibling); }
    void setBottomAnchorDisplayObject(const std::shared_ptr<DisplayObject>& sibling) { assign(_bottomAnchor, sibling); }
    void setLeftAnchorDisplayObject(const std::shared_ptr<DisplayObject>& sibling) { assign(_leftAnchor, sibling); }
    void setHorizontalCenterAnchorDisplayObject(const std::shared_ptr<DisplayObject>& sibling) {
        assign(_horizontalCenterAnchor, sibling);
    }
    void setVerticalCenterAnchorDisplayObject(const std::shared_ptr<DisplayObject>& sibling) {
        assign(_verticalCenterAnchor, sibling);
    }
    // Every sibling anchor that names `from` names `to` afterwards (a placeholder replaced by
    // a control keeps its neighbours anchored to it).
    void replaceAnchorDisplayObject(const DisplayObject* from, const std::shared_ptr<DisplayObject>& to);
    // Whether any of the six anchors names `sibling`.
    bool isAnchoredTo(const DisplayObject* sibling) const;

private:
    void assign(double& field, double value);
    void assign(std::weak_ptr<DisplayObject>& field, const std::shared_ptr<DisplayObject>& value);

    static constexpr double UNSET = std::numeric_limits<double>::quiet_NaN();
    double _top = UNSET, _right = UNSET, _bottom = UNSET, _left = UNSET;
    double _horizontalCenter = UNSET, _verticalCenter = UNSET;
    std::weak_ptr<DisplayObject> _topAnchor, _rightAnchor, _bottomAnchor, _leftAnchor;
    std::weak_ptr<DisplayObject> _horizontalCenterAnchor, _verticalCenterAnchor;
};

}  // namespace engine
