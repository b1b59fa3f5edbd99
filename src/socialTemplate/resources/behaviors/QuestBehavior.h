#pragma once

#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// "Quest": a marker; owning one makes a type a quest.
class QuestBehavior {
public:
    explicit QuestBehavior(const engine::Value& /*settings*/ = {}, std::string_view /*typeId*/ = {}) {}
};

}  // namespace vortalis
