/*
 * Reads progress from an achievement record and makes the small display pieces that its renderers
 * share. The functions keep no state: every badge and filter is made anew for its caller, while
 * group() only looks up a child that is already there.
 */
#include "view/profile/AchievementParts.h"

#include <algorithm>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/filters/ColorMatrixFilter.h"
#include "utils/DataUtils.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis::AchievementParts {

namespace {
constexpr double MISSING_BADGE_SIZE = 72;
}

// The test on required comes first, so zero never divides. The cast keeps the fraction: 3 of 4
// gives 0.75, 7 of 5 gives 1, and a negative current gives 0.
double Progress::ratio() const { return required <= 0 ? 1.0 : std::clamp(static_cast<double>(current) / required, 0.0, 1.0); }

Progress progressOf(const engine::Value& record) {
    return {DataUtils::intValue(record, "current", 0), DataUtils::intValue(record, "required", 1)};
}

std::shared_ptr<engine::DisplayObject> badge(std::string_view badgeId) {
    if (badgeId.empty()) return nullptr;
    auto& assets = GameAssetManager::instance();
    if (assets.hasTexture(badgeId, "common")) {
        // A texture that is listed but comes back null falls through to the black square.
        if (auto texture = assets.getTexture(badgeId, "common")) return engine::Image::create(texture);
    }
    return engine::Quad::create(MISSING_BADGE_SIZE, MISSING_BADGE_SIZE, 0x000000);
}

std::shared_ptr<engine::DisplayObjectContainer> group(const std::shared_ptr<engine::DisplayObjectContainer>& parent,
                                                      std::string_view name) {
    return parent ? std::dynamic_pointer_cast<engine::DisplayObjectContainer>(parent->getChildByName(name)) : nullptr;
}

std::shared_ptr<engine::ColorMatrixFilter> greyFilter() {
    auto filter = engine::ColorMatrixFilter::create();
    filter->adjustSaturation(-1);
    return filter;
}

}  // namespace vortalis::AchievementParts
