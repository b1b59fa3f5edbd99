#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// "Hero" or "Bot": a hero that players own and play, a computer opponent or a critter.
// Lists and objects are the data's own (readers must not change them); a key present with
// null stays null.
class HeroBehavior {
public:
    static constexpr std::string_view CONTROL_AI = "ai";

    explicit HeroBehavior(const engine::Value& settings = {}, std::string_view typeId = {});

    const std::string& control() const noexcept { return _control; }
    bool critter() const noexcept { return _critter; }
    // Skill type ids, each optionally followed by ":" and the pre-charged mana fraction.
    const engine::Value& skills() const noexcept { return _skills; }
    std::int32_t health() const noexcept { return _health; }
    // Gem types; the first is the hero's affinity.
    const engine::Value& elements() const noexcept { return _elements; }
    const std::string& avatar() const noexcept { return _avatar; }
    // Compared with "easy" only.
    const std::optional<std::string>& difficulty() const noexcept { return _difficulty; }
    const engine::Value& aiData() const noexcept { return _aiData; }
    // Aura type ids the hero may take into battle (the raw "auras" value; null when absent).
    const engine::Value& auras() const noexcept { return _auras; }
    const engine::Value& emotions() const noexcept { return _emotions; }
    const std::string& heroType() const noexcept { return _heroType; }
    const engine::Value& soundsData() const noexcept { return _soundsData; }
    // Held raw; never turned into a machine.
    const engine::Value& stateMachine() const noexcept { return _stateMachine; }

    // The localised "avatarName", else "notSet_NAME hero title " + heroType.
    std::string heroTitle() const;
    // The localised "skinName", else "notSet_NAME default skin name " + heroType.
    std::string defaultSkinName() const;
    bool isAI() const noexcept { return _control == CONTROL_AI; }

    // An entry of "skins" / "auras" drawn uniformly from the unseeded source; none for an
    // absent, null or empty list.
    std::optional<std::string> getRandomSkinTypeId() const;
    std::optional<std::string> getRandomAuraTypeId() const;

private:
    std::string _control;
    bool _critter;
    engine::Value _skills;
    std::int32_t _health;
    engine::Value _elements;
    std::string _avatar;
    engine::Value _auras;
    std::optional<std::string> _difficulty;
    engine::Value _skins;
    engine::Value _aiData;
    engine::Value _emotions;
    std::string _heroType;
    engine::Value _soundsData;
    engine::Value _stateMachine;
    std::optional<std::string> _heroTitleKey;
    std::optional<std::string> _defaultSkinNameKey;
};

}  // namespace vortalis
