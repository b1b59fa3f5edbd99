#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "engine/display/Rectangle.h"
#include "engine/ui/layout/ILayout.h"

namespace vortalis::test {

struct ItemSize {
    double width, height;
};

// Lays quads of the given sizes out in a view port of the given fixed size (NaN: free) and
// checks where each lands and the view port size the layout chose.
inline void expectLayout(engine::ILayout& layout, const std::vector<ItemSize>& sizes, double explicitWidth,
                         double explicitHeight, const std::vector<engine::Rectangle>& expected, ItemSize viewPort) {
    std::vector<std::shared_ptr<engine::DisplayObject>> owned;
    std::vector<engine::DisplayObject*> items;
    for (const auto& size : sizes) {
        owned.push_back(engine::Quad::create(size.width, size.height));
        items.push_back(owned.back().get());
    }
    engine::ViewPortBounds bounds;
    bounds.explicitWidth = explicitWidth;
    bounds.explicitHeight = explicitHeight;
    engine::LayoutBoundsResult result;
    layout.layout(items, bounds, result);
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->getBounds(nullptr), expected[i]);
    }
    EXPECT_EQ(result.viewPortWidth, viewPort.width);
    EXPECT_EQ(result.viewPortHeight, viewPort.height);
}

}  // namespace vortalis::test
