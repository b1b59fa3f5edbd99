/*
 * Builds one trial's ordered level chain from its server record and moves it on after wins. The
 * constructor reads the plain fields first, because building the chain depends on the current
 * level and the rewarded flag. Level records are shared values, so a change to a record got by id
 * shows in the chain as well.
 */
#include "manager/TrialItem.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

namespace {

// A missing and a null field both give an empty string, so callers need only one test.
std::string text(const Value& data, std::string_view key) {
    const Value* value = DataUtils::find(data, key);
    return value && !value->isNullish() ? value->toText() : std::string();
}

}  // namespace

TrialItem::TrialItem(const Value& record)
    : _id(text(record, "id")),
      _name(text(record, "nameid")),
      _description(text(record, "descriptionid")),
      _heroTypeId(text(record, "heroid")),
      _rewardItemTypeId(text(record, "rewardid")),
      _lockItemTypeId(text(record, "unlockitem")),
      _battleLevelTypeId(text(record, "level")),
      _currentLevelId(text(record, "levelid")),
      _rewarded(DataUtils::booleanValue(record, "rewarded", false)) {
    buildChain(DataUtils::safeValue(record, "levels"));
}

void TrialItem::buildChain(const Value& levels) {
    if (!levels.isObject()) return;
    // Copies: the chain marks its records, and the login reply's object stays as it came.
    Value byId = Value::object();
    for (const auto& [key, level] : levels.asObject()) {
        if (!level.isObject()) continue;
        Value copy = level.shallowCopy();
        // The map key becomes the record's id, which all later searches in the chain compare with.
        copy.set("id", key);
        byId.set(key, copy);
    }
    for (const auto& [key, level] : byId.asObject()) {
        if (!level.isObject() || DataUtils::find(level, "dependentlevelid")) continue;
        _levels.push_back(level);
        if (_currentLevelId.empty()) _currentLevelId = key;
        // Only one chain: the first level that follows none starts it.
        break;
    }
    while (!_levels.empty()) {
        const std::string next = text(_levels.back(), "nextlevelid");
        const Value* found = next.empty() ? nullptr : byId.find(next);
        if (!found) break;
        // Levels a, b, c where c names b again give the chain a, b, c; without this check the loop
        // would never end.
        const bool seen = std::any_of(_levels.begin(), _levels.end(), [&](const Value& l) { return text(l, "id") == next; });
        if (seen) break;
        _levels.push_back(*found);
    }
    if (_levels.empty()) return;
    _levels.back().set("boss", true);
    // With the chain a, b, c and b current, a becomes complete, b stays open and c is locked. In a
    // rewarded trial the flag never turns true, so all three are complete.
    bool reachedCurrent = false;
    for (auto& level : _levels) {
        reachedCurrent = reachedCurrent || (!_rewarded && text(level, "id") == _currentLevelId);
        if (!reachedCurrent) level.set("complete", true);
        if (!_rewarded && reachedCurrent && text(level, "id") != _currentLevelId) level.set("locked", true);
    }
    std::string printout;
    for (const auto& level : _levels) printout += engine::Json::stringify(level);
    Debug::log("TrialItem.buildChain(levelsData) " + printout, Debug::LOG_CHANNEL_TRIAL);
}

Value TrialItem::level(const std::string& levelId) const {
    for (const auto& level : _levels)
        if (text(level, "id") == levelId) return level;
    return Value();
}

void TrialItem::winLevel(const std::string& levelId) {
    Value won = level(levelId);
    if (won.isUndefined()) return;
    won.set("complete", true);
    // Only the current level moves the trial on: a level played again never moves it back.
    if (!_rewarded && levelId != _currentLevelId) return;
    const std::string next = text(won, "nextlevelid");
    // A next level that the chain lacks counts as none, so winning its predecessor ends the trial.
    // In the chain a, b, c, winning b makes c current, and winning c, which names no next level,
    // sets the rewarded flag.
    if (!_rewarded && !next.empty() && !level(next).isUndefined()) {
        _currentLevelId = next;
    } else {
        _rewarded = true;
    }
    Value current = level(_currentLevelId);
    if (current.isObject()) current.erase("locked");
}

}  // namespace vortalis
