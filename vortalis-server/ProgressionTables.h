#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Value.h"

namespace vortalis::server {

// The master server's own tables of what play earns beyond experience and rating: the quests
// and achievements, the daily calendar, the aura upgrade chains with their prices, the hero
// trials, the ranked seasons and the leaderboards' sizes. They are game content
// (content/server/progression.json); every amount a client is paid comes from here, never
// from the client.
struct ProgressionTables {
    engine::Value quests = engine::Value::array();
    engine::Value achievements = engine::Value::array();
    engine::Value dailyCalendar = engine::Value::array();
    // Paid in place of a calendar skin the player already holds.
    std::int32_t dailyHeldSkinShards = 0;
    // aura -> {"totalusesrequired", "nextauraid"}, as the login reply's "auraupgrading" names it.
    engine::Value auraUpgrading = engine::Value::object();
    // aura -> its price in shards; an aura without a price is not sold.
    engine::Value auraPrices = engine::Value::object();
    // aura -> the reward list of reaching it by use.
    engine::Value auraLevelRewards = engine::Value::object();
    engine::Value trials = engine::Value::array();
    // tutorial level -> the reward list of its first completion by an account.
    engine::Value tutorialRewards = engine::Value::object();
    // outside service ("facebook" ...) -> the reward list of the first link of an account to it.
    engine::Value serviceLinkRewards = engine::Value::object();
    double seasonFirstStartMs = 0;
    std::int32_t seasonLengthDays = 28;
    // tier type -> the reward list of ending a season in it.
    engine::Value seasonRewards = engine::Value::object();
    std::int32_t nearRows = 5;
    std::int32_t topRows = 100;
    // Types held as one counter (its uid is its type id) rather than as instances.
    std::set<std::string> counters = {"shards"};

    // The tables read from that file, checked for what the server relies on; nothing with the
    // reason in `error`.
    static std::shared_ptr<const ProgressionTables> load(const std::string& path, std::string& error);
    static std::string defaultPath(const std::string& contentDir) { return contentDir + "/server/progression.json"; }

    // The season a moment falls in, from 1; 0 before the first.
    std::int32_t seasonAt(double ms) const;
    // The trial of that id; undefined when there is none.
    engine::Value trial(const std::string& id) const;
};

}  // namespace vortalis::server
