#pragma once

#include <string_view>

#include "minigames/interfaces/IDestroyedGroupObserver.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class MinigameManager;

// Destroyed gems pay the mover: mana to the spells, damage, healing and turn time. Amounts are
// read as whole numbers (fractions cut toward zero, missing or unreadable values 0).

// Charges the receiving player's spells with the mana of a group, before its gems leave the
// board. Every spell collecting a type counts toward the share, also a full one (whose share is
// lost); every target starts from that same share.
class CollectMana : public IDestroyedGroupObserver {
public:
    static constexpr double MANA_MULTIPLIER_MOVES = 1.15;
    static constexpr double MANA_MULTIPLIER_TIMED = 1.15;

    explicit CollectMana(MinigameManager* minigame);
    void beforeGroupDestroy(const BlockList& group, bool byMatch) override;
    void afterGroupDestroy(const BlockList&, bool) override {}
    void clean() override { _minigame = nullptr; }

private:
    MinigameManager* _minigame;
};

// A group observer that pays through one skill action, built once and reused for every gem.
class GemActionObserver : public IDestroyedGroupObserver {
public:
    void beforeGroupDestroy(const BlockList&, bool) override {}
    void clean() override;

protected:
    // With cleansAction, clean() also cleans the action before dropping it.
    GemActionObserver(MinigameManager* minigame, std::string_view actionName, bool cleansAction = false);

    MinigameManager* _minigame;
    SkillActionPtr _action;
    bool _cleansAction;
};

// Runs the damage action for every "ADD_DAMAGE" (against the opponent) and "ADD_SELF_DAMAGE"
// (against the mover, dealt by the opponent) gem, with the use type "board".
class GemDealDamage : public GemActionObserver {
public:
    explicit GemDealDamage(MinigameManager* minigame);
    void afterGroupDestroy(const BlockList& group, bool byMatch) override;
};

class GemHeal : public GemActionObserver {
public:
    explicit GemHeal(MinigameManager* minigame);
    void afterGroupDestroy(const BlockList& group, bool byMatch) override;
};

// Adds turn time and moves for a gem's "ADD_TURN_TIME" and again for its cell's trap of the
// same name, unless the cell has "SKIP_EFFECT".
class GemAddTurnTime : public GemActionObserver {
public:
    explicit GemAddTurnTime(MinigameManager* minigame);
    void afterGroupDestroy(const BlockList& group, bool byMatch) override;
};

}  // namespace vortalis
