#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/controls/Button.h"

namespace vortalis {

// The kit's button with a second text label: counter badges, the call to action beside a
// price, the description line of the mode tiles.
//
// The second label is made with the main label's factory whenever the button makes its labels,
// carries the style name LABEL2_STYLE_NAME (for the theme), shows exactly while `label2` is not
// empty and is enabled with the button. Its text properties come per state from the
// `stateToLabel2PropertiesFunction` when set, else from the store (the state's bag, else the
// default one). Laid out, both labels start where the main label alone would; an icon is placed
// against the main label only, and every shift of the main label moves the second too; then the
// second moves by its offsets.
//
// Writing `label2` does not redraw: callers invalidate and validate a shown button after it.
class TwoLabelsButton : public engine::Button {
public:
    static constexpr std::string_view STYLE_KIND = "TwoLabelsButton";
    static constexpr std::string_view LABEL2_STYLE_NAME = "vortalis-two-labels-button-label2";

    using StateToLabel2PropertiesFunction =
        std::function<std::shared_ptr<engine::PropertyBag>(TwoLabelsButton&, std::string_view state)>;

    static std::shared_ptr<TwoLabelsButton> create(std::string_view label = {});
    std::span<const std::string_view> styleKinds() const override;

    const std::string& label2() const { return _label2; }
    void setLabel2(std::string_view text) { _label2 = std::string(text); }
    std::string_view label2Name() const { return LABEL2_STYLE_NAME; }
    bool hasLabel2TextRenderer() const { return _hasLabel2TextRenderer; }
    void setHasLabel2TextRenderer(bool has) { _hasLabel2TextRenderer = has; }
    double label2OffsetX() const { return _label2OffsetX; }
    void setLabel2OffsetX(double value) { _label2OffsetX = value; }
    double label2OffsetY() const { return _label2OffsetY; }
    void setLabel2OffsetY(double value);

    // Reading a bag that does not exist yet makes an empty one for that state; "up" uses the
    // default bag.
    std::shared_ptr<engine::PropertyBag> defaultLabel2Properties() { return bag(DEFAULT_SLOT); }
    std::shared_ptr<engine::PropertyBag> hoverLabel2Properties() { return bag(STATE_HOVER); }
    std::shared_ptr<engine::PropertyBag> downLabel2Properties() { return bag(STATE_DOWN); }
    std::shared_ptr<engine::PropertyBag> disabledLabel2Properties() { return bag(STATE_DISABLED); }
    void setDefaultLabel2Properties(std::shared_ptr<engine::PropertyBag> value) { setBag(DEFAULT_SLOT, std::move(value)); }
    void setHoverLabel2Properties(std::shared_ptr<engine::PropertyBag> value) { setBag(STATE_HOVER, std::move(value)); }
    void setDownLabel2Properties(std::shared_ptr<engine::PropertyBag> value) { setBag(STATE_DOWN, std::move(value)); }
    void setDisabledLabel2Properties(std::shared_ptr<engine::PropertyBag> value) {
        setBag(STATE_DISABLED, std::move(value));
    }
    const StateToLabel2PropertiesFunction& stateToLabel2PropertiesFunction() const { return _stateToLabel2Properties; }
    void setStateToLabel2PropertiesFunction(StateToLabel2PropertiesFunction function) {
        _stateToLabel2Properties = std::move(function);
    }

    // The second label, once the button has made its labels (none without one).
    const std::shared_ptr<engine::TextRenderer>& label2TextRenderer() const { return _label2Renderer; }

protected:
    void createTextRenderers() override;
    void refreshTexts() override;
    void refreshStyles() override;
    void layoutContent() override;

private:
    std::shared_ptr<engine::PropertyBag> bag(std::string_view state);
    void setBag(std::string_view state, std::shared_ptr<engine::PropertyBag> value);
    std::shared_ptr<engine::PropertyBag> label2PropertiesForCurrentState();

    std::string _label2;
    bool _hasLabel2TextRenderer = true;
    double _label2OffsetX = 0;
    double _label2OffsetY = 0;
    std::map<std::string, std::shared_ptr<engine::PropertyBag>, std::less<>> _label2Bags;
    StateToLabel2PropertiesFunction _stateToLabel2Properties;
    std::shared_ptr<engine::TextRenderer> _label2Renderer;
};

}  // namespace vortalis
