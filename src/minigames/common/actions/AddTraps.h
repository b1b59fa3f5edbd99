#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class Player;

// Hides traps on random gems (or their cells): destroying a trapped gem hurts the mover and/or
// gives turn time. The traps exist only in the holder's continued turns: every continue places
// fresh ones on newly drawn cells, every suspension takes them away.
class AddTraps : public SkillAction {
public:
    static constexpr std::string_view ADD_TO_BLOCK = "block";

    AddTraps(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    // A suspension takes every trap away, as a removal does.
    void suspendEffect() override;
    void continueEffect() override;

    const BlockList& trappedGems() const { return _gems; }
    const NodeList& trappedCells() const { return _cells; }

private:
    // Candidates and seeded choice of a placement; the lists start empty.
    void choose();
    void placeTraps();
    void takeTrapsAway();

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    double _damageValue = 0;
    std::int32_t _quantity = 0;
    double _damageType = 0;
    std::int32_t _timeValue = 0;
    std::int32_t _turnValue = 0;
    engine::Value _condition;
    std::string _addTo{ADD_TO_BLOCK};
    // Held weakly: the players own the abilities that own this action.
    std::weak_ptr<Player> _target;
    std::weak_ptr<Player> _enemy;
    bool _enemyKnown = false;
    std::vector<int> _drawn;
    BlockList _gems;
    NodeList _cells;
    // Whether the listed traps are on the board now. Taking traps away twice (a removal after a
    // suspension) would strip entries that other holders gave the same gems.
    bool _placed = false;
};

}  // namespace vortalis
