/*
 * Stores the anchor settings and raises a change event when one really changes. All setters and
 * the sibling replacement go through the two assign overloads, which write the field before
 * dispatching, so listeners read the new value.
 */
#include "engine/ui/layout/AnchorLayoutData.h"

#include <array>

#include "engine/display/DisplayObject.h"

namespace engine {

void AnchorLayoutData::assign(double& field, double value) {
    // NaN never equals itself, so without the second test clearing an unset distance would raise a
    // change.
    if (field == value || (std::isnan(field) && std::isnan(value))) return;
    field = value;
    dispatchEventWith(Event::CHANGE);
}

void AnchorLayoutData::assign(std::weak_ptr<DisplayObject>& field, const std::shared_ptr<DisplayObject>& value) {
    // An expired sibling locks to null, so assigning null over it counts as no change.
    if (field.lock() == value) return;
    field = value;
    dispatchEventWith(Event::CHANGE);
}

void AnchorLayoutData::replaceAnchorDisplayObject(const DisplayObject* from, const std::shared_ptr<DisplayObject>& to) {
    const std::array<std::weak_ptr<DisplayObject>*, 6> anchors{&_topAnchor,  &_rightAnchor,
                                                                &_bottomAnchor, &_leftAnchor,
                                                                &_horizontalCenterAnchor, &_verticalCenterAnchor};
    // Each matching anchor raises its own change. A null `from` matches nothing; otherwise it
    // would match the unset anchors.
    for (auto* anchor : anchors)
        if (from && anchor->lock().get() == from) assign(*anchor, to);
}

bool AnchorLayoutData::isAnchoredTo(const DisplayObject* sibling) const {
    const std::array<const std::weak_ptr<DisplayObject>*, 6> anchors{&_topAnchor,  &_rightAnchor,
                                                                      &_bottomAnchor, &_leftAnchor,
                                                                      &_horizontalCenterAnchor, &_verticalCenterAnchor};
    for (const auto* anchor : anchors)
        if (sibling && anchor->lock().get() == sibling) return true;
    return false;
}

}  // namespace engine
