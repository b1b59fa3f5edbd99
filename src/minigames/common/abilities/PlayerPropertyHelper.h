#pragma once

#include <memory>

#include "engine/core/Value.h"

namespace vortalis {

class Player;

// Tests of a condition on a player's status properties, and values picked by a property's
// level. Skill actions call these with their own "condition" and "playerPropertyParam".
class PlayerPropertyHelper {
public:
    PlayerPropertyHelper() = delete;

    // A record {"conditionName": property, "conditionParams": {"value", "operator"},
    // "conditionTarget": "player" (default) or "opponent"}. True for no record, and for
    // "opponent" when the player has no opponent. A record without "conditionParams", or with
    // an operator that is no comparator (also a missing one), is false; the latter logs
    // "Invalid comparator.".
    static bool checkPlayerCondition(const engine::Value& condition, const Player* target);

    // The level-table entry of the first of the player's properties (in the order first set)
    // that the table holds; a level of 0 is not skipped. Without a table, or no such property,
    // the value unchanged.
    static double modyfiValue(double value, const Player* player, const engine::Value& playerPropertyParam);
};

}  // namespace vortalis
