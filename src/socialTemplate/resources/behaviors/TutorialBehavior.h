/*
 * Declares a read-only record of tutorial settings, filled once by its constructor.
 */
#pragma once

#include <optional>
#include <string>

#include "engine/core/Value.h"

namespace vortalis {

// "Tutorial": a tutorial trigger; nothing reads it yet.
class TutorialBehavior {
public:
    explicit TutorialBehavior(const engine::Value& settings = {});

    // Read from the key "type".
    const std::optional<std::string>& triggerType() const noexcept { return _triggerType; }
    const std::optional<std::string>& triggerName() const noexcept { return _triggerName; }
    bool skipButton() const noexcept { return _skipButton; }
    // Kept as raw data; the constructor does not check that it is an array.
    const engine::Value& substeps() const noexcept { return _substeps; }
    // Read from "goto", a reserved word in C++ that cannot name a method.
    const std::optional<std::string>& goTo() const noexcept { return _goTo; }

private:
    std::optional<std::string> _triggerType;
    std::optional<std::string> _triggerName;
    bool _skipButton;
    engine::Value _substeps;
    std::optional<std::string> _goTo;
};

}  // namespace vortalis
