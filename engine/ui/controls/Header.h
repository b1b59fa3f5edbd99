/*
 * Declares a titled bar whose public setters record what to show, and whose protected overrides
 * are the steps that turn those values into children, a size and positions.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/controls/SkinSizes.h"
#include "engine/ui/controls/TextRenderer.h"
#include "engine/ui/core/Control.h"
#include "engine/ui/data/PropertyBag.h"

namespace engine {

// The bar on top of a panel: a background and a title centred in it, within its paddings.
class Header : public Control {
public:
    static constexpr std::string_view STYLE_KIND = "Header";

    Header();
    static std::shared_ptr<Header> create() { return std::make_shared<Header>(); }

    std::span<const std::string_view> styleKinds() const override;

    const std::string& title() const { return _title; }
    void setTitle(std::string_view title);
    // Creates the bag on the first call; later changes to it invalidate the header's styles.
    const std::shared_ptr<PropertyBag>& titleProperties();
    void setTitleFactory(TextRendererFactory factory);
    void setBackgroundSkin(std::shared_ptr<DisplayObject> skin);
    void setPadding(double all);
    // Null until createTextRenderers() has run, and a different object after each later run, so
    // callers should not keep it.
    const std::shared_ptr<TextRenderer>& titleRenderer() const { return _titleRenderer; }

    void dispose() override;

protected:
    void createTextRenderers() override;
    void refreshTexts() override;
    void refreshStyles() override;
    bool autoSizeIfNeeded() override;
    void layoutChildren() override;

private:
    std::string _title;
    TextRendererFactory _titleFactory;
    std::shared_ptr<PropertyBag> _titleProperties;
    std::shared_ptr<TextRenderer> _titleRenderer;
    std::shared_ptr<DisplayObject> _backgroundSkin;
    SkinSizes _skinSizes;
    // One value for all four sides, so it counts twice on each axis.
    double _padding = 0;
};

}  // namespace engine
