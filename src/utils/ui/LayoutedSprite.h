#pragma once

#include <memory>

#include "engine/display/Sprite.h"
#include "engine/ui/layout/ILayoutItem.h"

namespace vortalis {

// A plain container that takes part in the kit's layouts. The builder never makes one: views use
// it to put a hand-made group into an anchor layout, often with a placeholder's layout data.
class LayoutedSprite : public engine::Sprite, public engine::LayoutItem {
public:
    static std::shared_ptr<LayoutedSprite> create() { return std::make_shared<LayoutedSprite>(); }
};

}  // namespace vortalis
