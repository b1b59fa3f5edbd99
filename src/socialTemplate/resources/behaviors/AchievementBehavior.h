#pragma once

#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// "Achievement": a marker; owning one makes a type an achievement.
class AchievementBehavior {
public:
    explicit AchievementBehavior(const engine::Value& /*settings*/ = {}, std::string_view /*typeId*/ = {}) {}
};

}  // namespace vortalis
