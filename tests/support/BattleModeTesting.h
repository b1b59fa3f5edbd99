#pragma once

// Sets the battle's turn mode (moves-based or timed) for the life of a test and puts the
// previous mode back after. Header-only.

#include "minigames/BattleManager.h"

namespace vortalis::test {

class ScopedBattleMode {
public:
    explicit ScopedBattleMode(bool movesBased) : _before(BattleManager::MODE_MOVES_BASED) {
        BattleManager::MODE_MOVES_BASED = movesBased;
    }
    ~ScopedBattleMode() { BattleManager::MODE_MOVES_BASED = _before; }
    ScopedBattleMode(const ScopedBattleMode&) = delete;
    ScopedBattleMode& operator=(const ScopedBattleMode&) = delete;

private:
    bool _before;
};

}  // namespace vortalis::test
