/*
 * Compares two user ids as user numbers, or as texts when neither is one.
 */
#include "view/leaderboards/LeaderboardIds.h"

#include "server/commands/ServerArgs.h"

namespace vortalis {

bool isSameUser(const engine::Value& rowId, const std::optional<std::string>& userId) {
    if (!userId || rowId.isNull() || rowId.isUndefined()) return false;
    const auto row = ServerArgs::userId(rowId);
    const auto own = ServerArgs::userId(engine::Value(*userId));
    // If only one side is a user number, the optionals differ and the result is false.
    if (row || own) return row == own;
    return rowId.isString() && rowId.toText() == *userId;
}

}  // namespace vortalis
