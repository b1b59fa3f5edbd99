#pragma once

#include <memory>

namespace engine {
class DisplayObjectContainer;
class Image;
class LayoutGroup;
}  // namespace engine

namespace vortalis {

// What the menu screens shown right of the side bar share: the menu's backdrop, dimmed so
// their rows and cards stand out, and the layout fitted to the stage beside the bar.
namespace SideBarScreen {

// Adds the dimmed backdrop to the view (below what is added later); null without its picture.
std::shared_ptr<engine::Image> addBackdrop(engine::DisplayObjectContainer& view);

// The backdrop covers the stage, the layout fills the stage right of the side bar.
void fit(engine::LayoutGroup& layout, engine::Image* backdrop);

}  // namespace SideBarScreen

}  // namespace vortalis
