/*
 * Works out where an account stands in each trial and moves it on after a win. All three public
 * methods read the same per-trial entry, "levelid" and "rewarded", and the level order is rebuilt
 * from the tables on each call, not stored. A caller runs refusal first and calls won only when
 * that returned an empty string.
 */
#include "Trials.h"

#include <algorithm>

namespace vortalis::server {

using engine::Value;

std::vector<std::string> Trials::chain(const Value& trial) {
    const Value levels = trial.get("levels");
    std::vector<std::string> order;
    for (const auto& [id, level] : levels.asObject()) {
        if (level.get("dependentlevelid").isUndefined()) {
            order.push_back(id);
            break;
        }
    }
    // Skipped when every level has a "dependentlevelid": the order is then empty, and refusal
    // turns down any level of that trial. The repeat test below keeps levels that point back at
    // each other from looping forever.
    while (!order.empty()) {
        const Value next = levels.get(order.back()).get("nextlevelid");
        if (!next.isString() || !levels.has(next.string()) ||
            std::find(order.begin(), order.end(), next.string()) != order.end())
            break;
        order.push_back(next.string());
    }
    return order;
}

Value Trials::loginTrials(const Value& held) const {
    const Value progress = held.get("trials");
    Value list = Value::array();
    for (std::size_t i = 0; i < _tables.trials.size(); ++i) {
        const Value trial = _tables.trials.at(i);
        const Value mine = progress.get(trial.get("id").toText());
        Value entry = Value::object({{"id", trial.get("id")},
                                     {"nameid", trial.get("nameid")},
                                     {"descriptionid", trial.get("descriptionid")},
                                     {"heroid", trial.get("heroid")},
                                     {"rewarded", mine.get("rewarded").isBoolean() && mine.get("rewarded").boolean()},
                                     {"rewardid", trial.get("rewardid")},
                                     // The level the trial's battles are fought on, which the replay holds them to.
                                     {"level", trial.get("level")},
                                     {"levels", trial.get("levels").clone()}});
        // Left out until a level is won, so a trial not yet begun has no "levelid".
        if (mine.get("levelid").isString()) entry.set("levelid", mine.get("levelid"));
        list.push(entry);
    }
    return list;
}

std::string Trials::refusal(const Value& held, const std::string& trialId, const std::string& levelId) const {
    const Value trial = _tables.trial(trialId);
    if (trial.isUndefined()) return "there is no trial " + trialId;
    const auto order = chain(trial);
    if (std::find(order.begin(), order.end(), levelId) == order.end()) return trialId + " has no level " + levelId;
    const Value mine = held.get("trials").get(trialId);
    // Must come before the current-level test, which would otherwise allow a rewarded trial's last
    // level only.
    if (mine.get("rewarded").isBoolean() && mine.get("rewarded").boolean()) return {};
    // front() has an element here, since levelId was found in the order above.
    const std::string current = mine.get("levelid").isString() ? mine.get("levelid").string() : order.front();
    if (levelId != current) return trialId + " is at level " + current + ", not " + levelId;
    return {};
}

Value Trials::won(Ledger& ledger, const std::string& trialId, const std::string& levelId) const {
    const Value trial = _tables.trial(trialId);
    Value mine = objectIn(objectIn(ledger.record, "trials"), trialId);
    if (mine.get("rewarded").isBoolean() && mine.get("rewarded").boolean()) return Value::array();
    const auto order = chain(trial);
    const auto at = std::find(order.begin(), order.end(), levelId);
    // Needs levelId to be in the chain, as refusal checks. With levels a, b, c, winning b stores c
    // and pays nothing; winning c has no successor and falls through to the reward.
    if (at + 1 != order.end()) {
        mine.set("levelid", *(at + 1));
        return Value::array();
    }
    mine.set("rewarded", true);
    mine.set("levelid", levelId);
    return ledger.pay(trial.get("rewards"));
}

}  // namespace vortalis::server
