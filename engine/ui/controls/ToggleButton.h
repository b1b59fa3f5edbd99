#pragma once

#include <memory>

#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/IToggle.h"
#include "engine/ui/controls/ToggleGroup.h"

namespace engine {

// A button that stays selected: a completed tap flips `isSelected` (unless isToggle is off)
// and raises "change". Selected looks come from the selected stores of each state, then the
// selected defaults, then the unselected looks. In a toggle group, the group decides: a tap on
// the selected button of a group that requires a selection leaves it selected.
class ToggleButton : public Button, public IToggle {
public:
    static constexpr std::string_view STYLE_KIND = "ToggleButton";

    ToggleButton() = default;
    static std::shared_ptr<ToggleButton> create(std::string_view label = {});

    std::span<const std::string_view> styleKinds() const override;

    bool isSelected() const override { return _isSelected; }
    void setSelected(bool selected) override;
    EventDispatcher& toggleDispatcher() override { return *this; }
    bool isToggle() const { return _isToggle; }
    void setIsToggle(bool isToggle) { _isToggle = isToggle; }

    // Joins the group (leaving the one before); null leaves. The group is held weakly.
    void setToggleGroup(const std::shared_ptr<ToggleGroup>& group);
    std::shared_ptr<ToggleGroup> toggleGroup() const { return _group.lock(); }

    void trigger() override;

    void setDefaultSelectedSkin(std::shared_ptr<DisplayObject> skin) { setSkinFor(DEFAULT_SLOT, true, std::move(skin)); }
    void setSelectedUpSkin(std::shared_ptr<DisplayObject> skin) { setSkinFor(STATE_UP, true, std::move(skin)); }
    void setSelectedDownSkin(std::shared_ptr<DisplayObject> skin) { setSkinFor(STATE_DOWN, true, std::move(skin)); }
    void setSelectedHoverSkin(std::shared_ptr<DisplayObject> skin) { setSkinFor(STATE_HOVER, true, std::move(skin)); }
    void setSelectedDisabledSkin(std::shared_ptr<DisplayObject> skin) {
        setSkinFor(STATE_DISABLED, true, std::move(skin));
    }
    void setDefaultSelectedIcon(std::shared_ptr<DisplayObject> icon) { setIconFor(DEFAULT_SLOT, true, std::move(icon)); }
    void setSelectedUpIcon(std::shared_ptr<DisplayObject> icon) { setIconFor(STATE_UP, true, std::move(icon)); }
    void setSelectedDownIcon(std::shared_ptr<DisplayObject> icon) { setIconFor(STATE_DOWN, true, std::move(icon)); }
    void setSelectedHoverIcon(std::shared_ptr<DisplayObject> icon) { setIconFor(STATE_HOVER, true, std::move(icon)); }
    void setSelectedDisabledIcon(std::shared_ptr<DisplayObject> icon) {
        setIconFor(STATE_DISABLED, true, std::move(icon));
    }
    std::shared_ptr<PropertyBag> defaultSelectedLabelProperties() { return labelBag(DEFAULT_SLOT, true); }
    std::shared_ptr<PropertyBag> selectedUpLabelProperties() { return labelBag(STATE_UP, true); }
    std::shared_ptr<PropertyBag> selectedDownLabelProperties() { return labelBag(STATE_DOWN, true); }
    std::shared_ptr<PropertyBag> selectedHoverLabelProperties() { return labelBag(STATE_HOVER, true); }
    std::shared_ptr<PropertyBag> selectedDisabledLabelProperties() { return labelBag(STATE_DISABLED, true); }
    void setDefaultSelectedLabelProperties(std::shared_ptr<PropertyBag> bag) {
        setLabelBag(DEFAULT_SLOT, true, std::move(bag));
    }

    void dispose() override;

protected:
    bool isSelectedForLooks() const override { return _isSelected; }

private:
    bool _isSelected = false;
    bool _isToggle = true;
    std::weak_ptr<ToggleGroup> _group;
};

}  // namespace engine
