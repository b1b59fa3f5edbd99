#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// Corrupts random gems for as long as its ability lasts. In the continued phase (the holder's
// turns) a corrupted gem pays extra mana of one type besides its own; in the suspended phase it
// pays its own mana again and hurts whoever destroys it. The status is gem properties only: the
// mana and damage observers give it its meaning when the gem goes.
class CorruptGems : public SkillAction {
public:
    static constexpr std::string_view DEFAULT_MANA_TYPE = "earth";
    // Gem types that are never corrupted.
    static constexpr std::string_view AMPLIFIER_TYPE = "amplifier";
    static constexpr std::string_view SWORDS_TYPE = "swords";

    CorruptGems(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override;
    void continueEffect() override;

    // The gems of the last execute, in draw order.
    BlockList corruptedGems() const;

private:
    struct Corrupted {
        BlockPtr gem;
        // In the extra-mana phase now: a second continue in a row keeps the own mana stored by
        // the first (it would otherwise store the extra list as the gem's own mana).
        bool boosted = false;
        // The gem had no mana entry of its own; the extra mana came with an entry added here.
        bool addedManaEntry = false;
        // Entries this action added, so the removal takes away exactly those and no other
        // holder's: every continued phase adds a status entry, every suspended one self-damage.
        int corruptedEntries = 0;
        int selfDamageEntries = 0;
    };

    void restoreOwnMana(Corrupted& corrupted);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    double _damageValue = 0;
    double _manaValue = 0;
    std::string _manaType{DEFAULT_MANA_TYPE};
    std::int32_t _quantity = 0;
    std::vector<Corrupted> _gems;
};

}  // namespace vortalis
