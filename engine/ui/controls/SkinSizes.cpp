/*
 * Serves sizes from a map keyed by the skin's raw address, so a hit returns the first measurement
 * even after the skin has been resized.
 */
#include "engine/ui/controls/SkinSizes.h"

#include "engine/ui/core/Control.h"

namespace engine {

SkinSizes::Size SkinSizes::of(const std::shared_ptr<DisplayObject>& skin) {
    if (!skin) return {};
    const auto found = _sizes.find(skin.get());
    if (found != _sizes.end()) return found->second;
    if (auto* control = dynamic_cast<Control*>(skin.get())) control->validate();
    const Size size{skin->width(), skin->height()};
    _sizes.emplace(skin.get(), size);
    return size;
}

}  // namespace engine
