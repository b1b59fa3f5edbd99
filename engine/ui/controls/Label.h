#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/controls/ControlPaddings.h"
#include "engine/ui/controls/SkinSizes.h"
#include "engine/ui/controls/TextRenderer.h"
#include "engine/ui/core/Control.h"
#include "engine/ui/data/PropertyBag.h"

namespace engine {

// A text with an optional background, sized to its text plus paddings unless given a size.
// With word wrap and a width, the text breaks into lines within the width less the paddings.
class Label : public Control, public ControlPaddings<Label> {
public:
    static constexpr std::string_view STYLE_KIND = "Label";

    Label();
    static std::shared_ptr<Label> create(std::string_view text = {});

    std::span<const std::string_view> styleKinds() const override;

    const std::string& text() const { return _text; }
    void setText(std::string_view text);
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool wordWrap);

    // Takes effect when the renderer is next made (at once before the first validation).
    void setTextRendererFactory(TextRendererFactory factory);
    // Properties handed to the renderer (see TextRenderer::setProperty); writing into the bag
    // restyles the label.
    const std::shared_ptr<PropertyBag>& textRendererProperties();
    void setTextRendererProperties(std::shared_ptr<PropertyBag> properties);

    void setBackgroundSkin(std::shared_ptr<DisplayObject> skin);
    void setBackgroundDisabledSkin(std::shared_ptr<DisplayObject> skin);

    // The first line's baseline from the label's top.
    double baseline() const;
    const std::shared_ptr<TextRenderer>& textRenderer() const { return _renderer; }

    void dispose() override;

protected:
    void createTextRenderers() override;
    void refreshTexts() override;
    void refreshStyles() override;
    bool autoSizeIfNeeded() override;
    void layoutChildren() override;

private:
    void replaceSkin(std::shared_ptr<DisplayObject>& slot, std::shared_ptr<DisplayObject> skin);
    void onPropertiesChangeHandler();
    std::shared_ptr<DisplayObject> currentBackground() const;

    std::string _text;
    bool _wordWrap = false;
    TextRendererFactory _factory;
    std::shared_ptr<PropertyBag> _properties;
    std::shared_ptr<TextRenderer> _renderer;
    std::shared_ptr<DisplayObject> _backgroundSkin;
    std::shared_ptr<DisplayObject> _backgroundDisabledSkin;
    SkinSizes _skinSizes;
};

}  // namespace engine
