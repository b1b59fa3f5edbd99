/*
 * Keeps a button's selected flag and its group membership. trigger() flips the flag through
 * setSelected(), whose "change" event reaches the group the button has joined, and the group may
 * set the flag back through the same setter.
 */
#include "engine/ui/controls/ToggleButton.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, 3> KINDS{ToggleButton::STYLE_KIND, Button::STYLE_KIND, Control::STYLE_KIND};
}  // namespace

std::shared_ptr<ToggleButton> ToggleButton::create(std::string_view label) {
    auto button = std::make_shared<ToggleButton>();
    button->setLabel(label);
    return button;
}

std::span<const std::string_view> ToggleButton::styleKinds() const { return KINDS; }

void ToggleButton::setSelected(bool selected) {
    // This early return also ends the exchange with the group, since setting the same value again
    // raises nothing.
    if (_isSelected == selected) return;
    _isSelected = selected;
    invalidate(INVALIDATION_FLAG_SELECTED | INVALIDATION_FLAG_STATE);
    dispatchEventWith(Event::CHANGE);
}

void ToggleButton::setToggleGroup(const std::shared_ptr<ToggleGroup>& group) {
    auto current = _group.lock();
    if (current == group) return;
    // Leave the old group first, so that two groups never steer one button.
    if (current) current->removeItem(this);
    _group = group;
    if (group) {
        // shared_from_this() needs a button already owned by a shared_ptr, as create() gives.
        auto self = std::dynamic_pointer_cast<ToggleButton>(shared_from_this());
        group->addItem(self);
    }
}

void ToggleButton::trigger() {
    // The group hears the flip through "change" and may undo it (a required selection).
    if (_isToggle) setSelected(!_isSelected);
    Button::trigger();
}

void ToggleButton::dispose() {
    if (auto group = _group.lock()) group->removeItem(this);
    _group.reset();
    Button::dispose();
}

}  // namespace engine
