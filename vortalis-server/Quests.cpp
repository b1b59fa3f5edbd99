/*
 * Turns a match into quest and achievement progress, payments and client pushes, and shows that
 * progress in the login reply. `matchPlayed` runs the same `advance` over both lists, which differ
 * only in where progress is kept and how the pushes are named. Progress lives in the account's
 * record, not in this class, so the methods share nothing but the tables. `startDay` has to run
 * before the other two on a new server day; otherwise quests finished the day before are still
 * shown as complete and are skipped when a match is counted.
 */
#include "Quests.h"

#include <algorithm>

namespace vortalis::server {

using engine::Value;

namespace {

constexpr double DAY_MS = 86400000.0;

// A missing key and a value that is no text both read as "".
std::string textOf(const Value& entry, std::string_view key) {
    const Value value = entry.get(key);
    return value.isString() ? value.string() : std::string();
}

// How far a match moves a goal: the new count, given the old one.
std::int64_t counted(const Value& entry, const Quests::Match& match, std::int64_t current) {
    // The caller caps the result at the required number. A goal name not listed here returns the
    // old count, so such an entry never moves.
    const std::string goal = textOf(entry, "goal");
    if (goal == "play") return current + 1;
    if (goal == "win") return current + (match.won ? 1 : 0);
    if (goal == "winRanked") return current + (match.won && match.ranked ? 1 : 0);
    // The empty check matters: an entry without "hero" reads as "", which would otherwise equal a
    // match that carries no hero.
    if (goal == "winWithHero") return current + (match.won && !match.hero.empty() && match.hero == textOf(entry, "hero") ? 1 : 0);
    // The best rating reached, not a sum: with 1200 kept, a match at 1150 leaves 1200 and one at
    // 1260 gives 1260.
    if (goal == "rating") return std::max(current, match.rating);
    return current;
}

Value record(const Value& entry, const Value& progress, bool achievement) {
    // The count shown is capped at the required number, so a stored 7 for a goal that now requires
    // 5 is shown as 5 of 5.
    const std::int64_t required = integerOf(entry, "required");
    Value out = Value::object({{"id", entry.get("id")},
                               {"nameID", entry.get("nameID")},
                               {"descriptionID", entry.get("descriptionID")},
                               {"badgeID", entry.get("badgeID")},
                               {"current", std::min(integerOf(progress, "current"), required)},
                               {"required", required},
                               {"complete", progress.get("complete").isBoolean() && progress.get("complete").boolean()}});
    if (achievement) {
        out.set("rewardID", entry.get("rewardID"));
        out.set("appleAchievementID", entry.get("appleAchievementID"));
        out.set("badgeRGB", entry.get("badgeRGB"));
        // What completing it pays, so the quest log can show it before it is earned.
        out.set("completionRewards", entry.get("rewards").isArray() ? entry.get("rewards") : Value::array());
    }
    return out;
}

// Moves every goal of the list; the pushes name the id under `key`.
void advance(const Value& list, const Value& progressById, Ledger& ledger, const Quests::Match& match, std::uint32_t uid,
             std::vector<Push>& pushes, const char* key, const char* progressPush, const char* completePush) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Value entry = list.at(i);
        const std::string id = textOf(entry, "id");
        Value progress = objectIn(progressById, id);
        // This is what makes a goal pay once. An achievement stays complete for good, a quest
        // until `startDay` clears it.
        if (progress.get("complete").isBoolean() && progress.get("complete").boolean()) continue;
        const std::int64_t before = integerOf(progress, "current");
        const std::int64_t required = integerOf(entry, "required");
        // Capped so the count ends exactly on the goal: with 1500 required, a rating of 1620 is
        // stored and pushed as 1500.
        const std::int64_t after = std::min(counted(entry, match, before), required);
        // A match that does not move the goal, such as a loss for "win", writes nothing and sends
        // no push.
        if (after == before) continue;
        progress.set("current", after);
        pushes.push_back({uid, progressPush, Value::object({{key, id}, {"current", after}})});
        // The progress push is already queued, so the client sees 3 of 3 before the completion.
        // With 2 of 3 before and a win, both pushes go out from this one match.
        if (after < required) continue;
        progress.set("complete", true);
        // The push carries what `pay` returns for the reward list, not the list itself.
        pushes.push_back({uid, completePush, Value::object({{key, id}, {"rewards", ledger.pay(entry.get("rewards"))}})});
    }
}

}  // namespace

void Quests::startDay(const Value& held, std::int64_t day) const {
    Value quests = objectIn(held, "quests");
    // Only the same day number returns early, so calling this again on one day changes nothing.
    // The fallback of -1 keeps a record without a day from passing for day 0.
    if (integerOf(quests, "day", -1) == day) return;
    const Value progress = objectIn(quests, "progress");
    for (const auto& [id, entry] : progress.asObject()) {
        // Unfinished quests keep their count over the day change: 2 of 3 is still 2 of 3 tomorrow,
        // while 3 of 3 goes back to 0.
        if (entry.get("complete").isBoolean() && entry.get("complete").boolean()) {
            entry.set("current", 0);
            entry.set("complete", false);
        }
    }
    // Written even when no quest was reset, so the next call on this day stops at the check above.
    quests.set("day", day);
}

void Quests::addToLoginReply(const Value& held, Value& reply) const {
    const Value quests = held.get("quests");
    const Value questProgress = quests.get("progress");
    Value current = Value::array();
    for (std::size_t i = 0; i < _tables.quests.size(); ++i) {
        const Value entry = _tables.quests.at(i);
        current.push(record(entry, questProgress.get(textOf(entry, "id")), false));
    }
    // The stored day number becomes the millisecond that day began, counted from 1970: day 20000
    // gives 1,728,000,000,000.
    reply.set("quests", Value::object({{"lastreroll", static_cast<double>(integerOf(quests, "day")) * DAY_MS},
                                       {"current", current}}));
    const Value achievementProgress = held.get("achievements");
    Value achievements = Value::array();
    for (std::size_t i = 0; i < _tables.achievements.size(); ++i) {
        const Value entry = _tables.achievements.at(i);
        achievements.push(record(entry, achievementProgress.get(textOf(entry, "id")), true));
    }
    reply.set("achievements", achievements);
}

void Quests::matchPlayed(Ledger& ledger, const Match& match, std::uint32_t uid, std::vector<Push>& pushes) const {
    // Quests go before achievements, which fixes the order of pushes and payments. Quest pushes
    // name the id under "key", achievement pushes under "id".
    advance(_tables.quests, objectIn(objectIn(ledger.record, "quests"), "progress"), ledger, match, uid, pushes, "key",
            "QuestProgressI", "QuestCompleteI");
    advance(_tables.achievements, objectIn(ledger.record, "achievements"), ledger, match, uid, pushes, "id",
            "AchievementProgressI", "AchievementCompleteI");
}

}  // namespace vortalis::server
