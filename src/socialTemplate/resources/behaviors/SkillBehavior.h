#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// "Skill": a hero's spell or a level-wide skill.
class SkillBehavior {
public:
    static constexpr std::string_view GAME_MODE_ANY = "ANY";

    explicit SkillBehavior(const engine::Value& settings = {}, std::string_view typeId = {});

    // "offensive", "defensive", "control", "ultimate", "passive", "rage", "environment", "swap".
    const std::optional<std::string>& useType() const noexcept { return _useType; }
    // The ability records, read from the key "outcome".
    const engine::Value& outcomeData() const noexcept { return _outcomeData; }
    // One entry per mana bar: {"type", "value"}.
    const engine::Value& cost() const noexcept { return _cost; }
    // Per ability record, the indices of the records that must be useful for it to be used.
    const engine::Value& outcomeDependency() const noexcept { return _outcomeDependency; }
    const std::string& typeId() const noexcept { return _typeId; }

    // A record with "gameMode" is active when it equals the mode or "ANY"; one without is
    // active in every mode. An index outside the list is a programming error
    // (std::out_of_range).
    bool outcomeIsActiveInGameMode(std::size_t abilityIndex, std::string_view gameMode) const;

private:
    std::optional<std::string> _useType;
    engine::Value _outcomeData;
    engine::Value _cost;
    engine::Value _outcomeDependency;
    std::string _typeId;
};

}  // namespace vortalis
