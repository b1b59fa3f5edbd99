#pragma once

#include <cstdint>

#include "Ledger.h"
#include "ProgressionTables.h"

namespace vortalis::server {

// The daily calendar: the first sign-in of each server day (days since 1970-01-01 UTC, on the
// server's clock) claims that day's reward, paid into the server's items at once; a later
// sign-in that day claims nothing. Days signed in one after another walk the calendar; a day
// missed starts it again from its first reward, and so does the day after its last (the chest).
//
// Kept in the account's progression record: "daily" {"day": the server day of the last claim,
// "cur": that claim's place in the calendar, from 1}.
class DailyRewards {
public:
    explicit DailyRewards(const ProgressionTables& tables) : _tables(tables) {}

    // Claims that day's reward unless it was claimed; true when it did.
    bool claim(Ledger& ledger, std::int64_t day) const;
    // The login reply's "timeChallengeData": the calendar, today's place and whether this
    // sign-in claimed it (the client shows a reward only once).
    engine::Value calendar(const engine::Value& record, bool claimedNow) const;

private:
    const ProgressionTables& _tables;
};

}  // namespace vortalis::server
