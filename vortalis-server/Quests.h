#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Ledger.h"
#include "ProgressionTables.h"

namespace vortalis::server {

// The quests and achievements of the server's tables, counted from decided matches only.
// A quest is a task of the day: once done, the next server day starts it again from 0; an
// achievement is done once for good. Each pays its reward list the moment it is done.
//
// Kept in the account's progression record: "quests" {"day": the server day of the last
// restart, "progress": {quest id: {"current", "complete"}}} and "achievements" {id: {"current",
// "complete"}}.
//
// Goals: "play" (a decided match), "win", "winRanked" (a win on the ranked ladder), "winWithHero"
// (a win with the entry's "hero") and, for achievements, "rating" (the rating reached).
class Quests {
public:
    explicit Quests(const ProgressionTables& tables) : _tables(tables) {}

    // Starts again the quests done before that server day (days since 1970-01-01 UTC).
    void startDay(const engine::Value& record, std::int64_t day) const;
    // The login reply's "quests" {"lastreroll", "current"} and "achievements".
    void addToLoginReply(const engine::Value& record, engine::Value& reply) const;

    struct Match {
        bool won = false;
        bool ranked = false;
        std::string hero;
        std::int64_t rating = 0;
    };
    // Counts a decided match, pays what it completes and adds the pushes, in this order: each
    // quest's "QuestProgressI" then, when done, its "QuestCompleteI"; then the same for
    // achievements with "AchievementProgressI" and "AchievementCompleteI".
    void matchPlayed(Ledger& ledger, const Match& match, std::uint32_t uid, std::vector<Push>& pushes) const;

private:
    const ProgressionTables& _tables;
};

}  // namespace vortalis::server
