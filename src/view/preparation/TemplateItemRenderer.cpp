/*
 * Turns one layout node into a list row whose size comes from the built tree, or from the fallback
 * size when the node yields no container.
 */
#include "view/preparation/TemplateItemRenderer.h"

#include "config/ThemeNames.h"
#include "engine/display/Mesh.h"
#include "utils/ui/UiBuilder.h"
#include "view/preparation/PreparationView.h"

namespace vortalis {

TemplateItemRenderer::TemplateItemRenderer(const engine::Value& itemTemplate, double fallbackWidth, double fallbackHeight,
                                           std::string_view layoutId) {
    setHasLabelTextRenderer(false);
    setStyleName(ThemeNames::NONE);
    // A node that builds something other than a container casts to null here, so a subclass must
    // test _tree before using it.
    _tree = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(UiBuilder::buildUI(itemTemplate, layoutId.empty() ? PreparationView::LAYOUT_ID : layoutId));
    const double width = _tree ? _tree->width() : fallbackWidth;
    const double height = _tree ? _tree->height() : fallbackHeight;
    auto box = engine::Quad::create(width, height, 0x000000);
    box->setAlpha(0);
    setDefaultSkin(box);
    setSize(width, height);
    if (!_tree) return;
    _tree->setTouchable(false);
    addChild(_tree);
}

}  // namespace vortalis
