/*
 * Declares a read-only jewel record, set once by the constructor and exposed through accessors
 * that return references into it.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// "Jewel": built and indexed like every behaviour; nothing reads it yet.
class JewelBehavior {
public:
    explicit JewelBehavior(const engine::Value& settings = {}, std::string_view typeId = {});

    const std::string& type() const noexcept { return _type; }
    const std::string& trigger() const noexcept { return _trigger; }
    const engine::Value& conditions() const noexcept { return _conditions; }
    const engine::Value& actions() const noexcept { return _actions; }
    const engine::Value& modifiers() const noexcept { return _modifiers; }
    const std::string& description() const noexcept { return _description; }
    // Id of the owning description, distinct from type(), which is the "type" text of the
    // settings.
    const std::string& typeId() const noexcept { return _typeId; }

private:
    std::string _type;
    std::string _trigger;
    engine::Value _conditions;
    engine::Value _actions;
    engine::Value _modifiers;
    std::string _description;
    // An owned copy, because the constructor receives only a view whose text may end sooner.
    std::string _typeId;
};

}  // namespace vortalis
