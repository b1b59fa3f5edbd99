#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class ColorMatrixFilter;
}  // namespace engine

namespace vortalis {

// What the quest log's two renderers share in reading an achievement record and drawing its
// badge.
namespace AchievementParts {

// The quest log's layout, which holds both renderers' items.
inline constexpr std::string_view LAYOUT_ID = "quests";

struct Progress {
    int current = 0;
    int required = 1;
    // current / required, capped at 1; an achievement that asks for nothing (required 0 or
    // less) counts as full.
    double ratio() const;
};

// "current" (default 0) and "required" (default 1) of a record.
Progress progressOf(const engine::Value& record);

// The badge texture of the "common" group, or a black 72 x 72 square in its place when the
// group lacks it; null for an empty id.
std::shared_ptr<engine::DisplayObject> badge(std::string_view badgeId);

// The named child, as a container, or null.
std::shared_ptr<engine::DisplayObjectContainer> group(const std::shared_ptr<engine::DisplayObjectContainer>& parent,
                                                      std::string_view name);

// A filter that takes all colour away.
std::shared_ptr<engine::ColorMatrixFilter> greyFilter();

}  // namespace AchievementParts

}  // namespace vortalis
