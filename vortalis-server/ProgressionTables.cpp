/*
 * Reads the server's progression content from one JSON file and hands it out only when it passes
 * the checks made here. `load` copies each section into a fresh table object while a single
 * `problem` string keeps the first fault found; later checks run only while it is empty, so
 * `error` names the earliest one. With a fault the caller gets null and the half-filled tables are
 * dropped. `seasonAt` and `trial` then answer from the loaded fields and change nothing, and the
 * season arithmetic leans on the length check made in `load`.
 */
#include "ProgressionTables.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"

namespace vortalis::server {

using engine::Value;

namespace {

// An empty list passes, so a goal may pay nothing, but a value that is no array fails. Each entry
// needs a text "itemid" and an amount strictly above 0: an amount of 0 or -5 fails the whole list.
bool rewardListOk(const Value& list) {
    if (!list.isArray()) return false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Value entry = list.at(i);
        if (!entry.get("itemid").isString() || !entry.get("amount").isNumber() || entry.get("amount").number() <= 0)
            return false;
    }
    return true;
}

// The first problem of a list of quest or achievement definitions, or empty.
std::string goalsProblem(const Value& list, const char* what) {
    // A section absent from the file is refused here too, while an empty array passes.
    if (!list.isArray()) return std::string(what) + " are no list";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Value entry = list.at(i);
        // A missing id, one that is no text and an empty one all end up as "", so the next line
        // refuses them alike. It names the entry by its index from 0, since there is no id to name
        // it by.
        const std::string id = entry.get("id").isString() ? entry.get("id").string() : "";
        if (id.empty()) return std::string(what) + " entry " + std::to_string(i) + " has no id";
        if (!entry.get("goal").isString()) return id + " has no goal";
        // With 0 required a goal could never complete: `advance` in Quests.cpp caps the count at
        // the required number, sees 0 stay 0 and skips the entry.
        if (!entry.get("required").isNumber() || entry.get("required").number() < 1) return id + " requires nothing";
        if (!rewardListOk(entry.get("rewards"))) return id + " has no reward list";
    }
    return {};
}

}  // namespace

std::shared_ptr<const ProgressionTables> ProgressionTables::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    const auto parsed = engine::Json::parse(text.str());
    // Two failures share this exit: text that is no JSON, reported with the parser's own message,
    // and valid JSON such as a bare list whose top level is no object.
    if (!parsed.ok() || !parsed.value.isObject()) {
        error = path + ": " + (parsed.ok() ? std::string("not an object") : parsed.error);
        return nullptr;
    }
    const Value& root = parsed.value;
    auto tables = std::make_shared<ProgressionTables>();
    tables->quests = root.get("quests");
    tables->achievements = root.get("achievements");
    // From here on `problem` is only written while still empty, so the first fault is the one
    // reported.
    std::string problem = goalsProblem(tables->quests, "quests");
    if (problem.empty()) problem = goalsProblem(tables->achievements, "achievements");
    tables->dailyCalendar = root.get("dailyCalendar");
    if (problem.empty() && (!tables->dailyCalendar.isArray() || tables->dailyCalendar.size() == 0))
        problem = "the daily calendar is empty";
    // The `problem.empty()` in the condition also keeps the loop from walking a calendar that was
    // just refused as no list. Days are named from 1, so index 0 is reported as "calendar day 1".
    for (std::size_t i = 0; problem.empty() && i < tables->dailyCalendar.size(); ++i) {
        const Value day = tables->dailyCalendar.at(i);
        if (!day.get("reward1").isString() || !day.get("ramt1").isNumber() || day.get("ramt1").number() <= 0)
            problem = "calendar day " + std::to_string(i + 1) + " pays nothing";
    }
    tables->dailyHeldSkinShards = root.get("dailyHeldSkinShards").toInt32();
    tables->auraUpgrading = root.get("auraupgrading");
    tables->auraPrices = root.get("auraPrices");
    tables->auraLevelRewards = root.get("auraLevelRewards");
    // An optional section: when absent, the default empty object stays. When present with another
    // type, it is refused rather than ignored.
    if (const Value links = root.get("serviceLinkRewards"); links.isObject()) tables->serviceLinkRewards = links;
    else if (problem.empty() && !links.isUndefined()) problem = "the service link rewards are no object";
    if (problem.empty() && (!tables->auraUpgrading.isObject() || !tables->auraPrices.isObject() ||
                            !tables->auraLevelRewards.isObject()))
        problem = "the aura tables are no objects";
    if (problem.empty()) {
        // An aura without "nextauraid" ends its chain. Otherwise the value must be a key of this
        // same table: if "a" names "b", there must be an entry "b", or the file is refused.
        for (const auto& [aura, entry] : tables->auraUpgrading.asObject()) {
            const Value next = entry.get("nextauraid");
            if (!next.isUndefined() && (!next.isString() || !tables->auraUpgrading.has(next.string())))
                problem = aura + " leads to an aura outside the chains";
        }
    }
    // Optional like the service links, but here each level's reward list is checked as well, and
    // the first bad level is the one named.
    if (const Value tutorials = root.get("tutorialRewards"); tutorials.isObject()) {
        tables->tutorialRewards = tutorials;
        for (const auto& [level, rewards] : tutorials.asObject())
            if (problem.empty() && !rewardListOk(rewards)) problem = "the tutorial rewards of " + level + " are no reward list";
    } else if (problem.empty() && !tutorials.isUndefined()) {
        problem = "the tutorial rewards are no object";
    }
    tables->trials = root.get("trials");
    if (problem.empty() && !tables->trials.isArray()) problem = "the trials are no list";
    for (std::size_t i = 0; problem.empty() && i < tables->trials.size(); ++i) {
        const Value trial = tables->trials.at(i);
        // A trial needs at least one level; its "levels" object is only checked for being there
        // and not empty, not for what it holds.
        if (!trial.get("id").isString() || !trial.get("heroid").isString() || !trial.get("levels").isObject() ||
            trial.get("levels").size() == 0 || !rewardListOk(trial.get("rewards")))
            problem = "trial " + std::to_string(i) + " lacks its id, hero, levels or rewards";
    }
    const Value season = root.get("season");
    tables->seasonFirstStartMs = season.get("firstStartMs").toNumber();
    tables->seasonLengthDays = season.get("lengthDays").toInt32();
    tables->seasonRewards = season.get("rewards");
    // A length below 1 day is refused because `seasonAt` divides by it.
    if (problem.empty() && (tables->seasonLengthDays < 1 || !tables->seasonRewards.isObject()))
        problem = "the season has no length or no rewards";
    const Value boards = root.get("leaderboards");
    tables->nearRows = boards.get("near").toInt32();
    tables->topRows = boards.get("top").toInt32();
    if (problem.empty() && (tables->nearRows < 1 || tables->topRows < 1)) problem = "the leaderboards list nobody";
    // The one exit for every content fault above: the path is put before the message and the
    // tables built so far are released.
    if (!problem.empty()) {
        error = path + ": " + problem;
        return nullptr;
    }
    return tables;
}

std::int32_t ProgressionTables::seasonAt(double ms) const {
    if (ms < seasonFirstStartMs) return 0;
    // Multiplied as a double: 28 days are 2,419,200,000 ms, which is already above what a 32-bit
    // integer holds.
    const double length = 86400000.0 * seasonLengthDays;
    // Seasons count from 1 and each start belongs to the new season. With 28 days, the first start
    // plus 2,419,199,999 ms is still season 1, and one millisecond later the division gives
    // exactly 1, so season 2.
    return static_cast<std::int32_t>(std::floor((ms - seasonFirstStartMs) / length)) + 1;
}

Value ProgressionTables::trial(const std::string& id) const {
    // A linear search in file order: if two trials share an id, the first one is found.
    for (std::size_t i = 0; i < trials.size(); ++i) {
        const Value found = trials.at(i);
        if (found.get("id").isString() && found.get("id").string() == id) return found;
    }
    return Value();
}

}  // namespace vortalis::server
