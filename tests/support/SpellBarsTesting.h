#pragma once

// Spells with mana bars for the mana and over-time action tests: a player gets one spell per
// cost list, in slot order, and its bars can be read back or set directly. Header-only; only
// test binaries that link the battle module include it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "minigames/common/abilities/Skill.h"
#include "minigames/players/Player.h"
#include "minigames/players/spells/ManaLevel.h"
#include "minigames/players/spells/Spell.h"
#include "tests/support/DescriptionTesting.h"

namespace vortalis::test {

struct SpellSpec {
    std::string useType;
    // The cost as in the descriptions file: [{"type": "fire", "value": 10}, ...].
    std::string cost;
};

// Replaces the player's spells by one per spec (no abilities).
inline void giveSpells(const PlayerPtr& player, const std::vector<SpellSpec>& specs) {
    std::vector<std::shared_ptr<Skill>> skills;
    int index = 0;
    for (const SpellSpec& spec : specs) {
        const std::string typeId = "skill-" + spec.useType + std::to_string(index++);
        auto description = describe(R"({"typeId": ")" + typeId + R"(", "behavior_list": {"Skill": {"useType": ")" +
                                    spec.useType + R"(", "outcome": [], "cost": )" + spec.cost + "}}}");
        skills.push_back(std::make_shared<Skill>(description, spec.useType, 0));
    }
    player->initActiveSkills(skills);
}

// The current mana of every bar of every spell, in order.
inline std::vector<double> barValues(const PlayerPtr& player) {
    std::vector<double> values;
    for (const SpellPtr& spell : player->spells())
        for (const ManaLevel& bar : spell->mana()) values.push_back(bar.currentValue());
    return values;
}

// Sets a bar's current mana (from 0, through the bar's own charge).
inline void setBar(const PlayerPtr& player, std::size_t spell, std::size_t bar, double value) {
    auto& level = const_cast<ManaLevel&>(player->spells()[spell]->mana()[bar]);
    level.drain();
    level.chargeBy(value);
}

}  // namespace vortalis::test
