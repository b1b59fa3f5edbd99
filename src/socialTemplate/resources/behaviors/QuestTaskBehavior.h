#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// "QuestTask": one task of a quest; nothing reads it yet.
class QuestTaskBehavior {
public:
    explicit QuestTaskBehavior(const engine::Value& settings = {}, std::string_view typeId = {});

    // Raw state-machine data, held only.
    const engine::Value& stateMachine() const noexcept { return _stateMachine; }
    // Read from "hint".
    const std::optional<std::string>& hintId() const noexcept { return _hintId; }

private:
    engine::Value _stateMachine;
    std::optional<std::string> _hintId;
};

}  // namespace vortalis
