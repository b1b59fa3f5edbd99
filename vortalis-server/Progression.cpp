/*
 * Works out what sign-ins, matches, service links and purchases change in an account, whose xp,
 * rating, season and orders sit in one JSON record. An operation loads that record and the items
 * into a Ledger, changes the ledger, and passes the outcome to the storage in a single call per
 * account, or hands it out unstored through grantsOf. Levels and tiers are derived from xp and
 * rating when needed. At login signIn has to come before addToLoginReply, which reads the stored
 * record again. Without tables, seasons, quests and daily rewards are skipped, while xp, shards
 * and rating go on working.
 */
#include "Progression.h"

#include <algorithm>

#include <chrono>
#include <cmath>

#include "AuraUpgrades.h"
#include "Connection.h"
#include "DailyRewards.h"
#include "GameRole.h"
#include "Quests.h"
#include "ServerLog.h"
#include "Storage.h"
#include "Trials.h"
#include "engine/core/Json.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"

namespace vortalis::server {

using engine::Value;

namespace {

constexpr const char* SHARDS = "shards";

// Dividing a time in milliseconds by this and rounding down numbers the days since the clock's
// zero: 172800000 gives day 2. With the system clock a new day therefore starts at midnight UTC.
constexpr double DAY_MS = 86400000.0;

std::int64_t integer(const Value& record, std::string_view key) { return integerOf(record, key); }

// When the key holds no object, the result is a new one that is not part of the record. A caller
// that changes it has to set it back, as gather does with "heroxp".
Value object(const Value& record, std::string_view key) {
    const Value value = record.get(key);
    return value.isObject() ? value : Value::object();
}

// The tier a rating reaches: the last of the ascending table whose minimum it reaches.
Value tierOf(std::int64_t rating) {
    const Value& tiers = Progression::rankTiers();
    // Starting from the first tier gives a rating below every minimum a tier as well.
    Value found = tiers.at(0);
    // The walk does not stop early, so the table must stay in ascending order. A rating of 350
    // passes the minimums 0, 100, 200 and 300 and ends on the first silver tier.
    for (std::size_t i = 0; i < tiers.size(); ++i)
        if (tiers.at(i).get("minbattlepoints").number() <= static_cast<double>(rating)) found = tiers.at(i);
    return found;
}

Value rewardList(std::int32_t shards) {
    // No shards means an empty list, not an entry with amount 0.
    if (shards <= 0) return Value::array();
    return Value::array({Value::object({{"itemid", SHARDS}, {"amount", shards}})});
}

}  // namespace

// Total xp at which a level begins: 0 for level 1, 100 for level 2, 300 for level 3, 600 for level
// 4. Going from level n to the next costs 100 times n, and levels below 1 count as 1.
std::int64_t Progression::accountLevelStart(std::int32_t level) {
    const std::int64_t n = std::max(level, 1);
    return 100 * (n - 1) * n / 2;
}

// The same curve at a fifth of the cost: hero levels 2, 3 and 4 begin at 20, 60 and 120 xp.
std::int64_t Progression::heroLevelStart(std::int32_t level) {
    const std::int64_t n = std::max(level, 1);
    return 20 * (n - 1) * n / 2;
}

// Climbs while the next level's start is reached, up to 999. With 250 xp level 2 (100) is reached
// and level 3 (300) is not, so the answer is 2.
std::int32_t Progression::accountLevelOf(std::int64_t xp) {
    std::int32_t level = 1;
    while (level < 999 && accountLevelStart(level + 1) <= xp) ++level;
    return level;
}

// Reaching a start exactly is enough: 60 hero xp is level 3, 59 is level 2.
std::int32_t Progression::heroLevelOf(std::int64_t xp) {
    std::int32_t level = 1;
    while (level < 999 && heroLevelStart(level + 1) <= xp) ++level;
    return level;
}

// Built on first use and shared by all callers from then on. Entries must ascend by minimum, each
// minimum occurring once, because tierOf and rankingRecord rely on both.
const Value& Progression::rankTiers() {
    static const Value tiers = [] {
        Value list = Value::array();
        const char* const types[] = {"bronze", "silver", "gold", "diamond"};
        for (int t = 0; t < 4; ++t) {
            const std::string k = std::to_string(t + 1);
            for (int level = 1; level <= 3; ++level) {
                // Tiers are 100 points apart, three to a type: gold is t = 2, so its level 2
                // starts at (2 * 3 + 2 - 1) * 100 = 700.
                list.push(Value::object({{"minbattlepoints", (t * 3 + level - 1) * 100},
                                         {"tiernameid", "tier-" + std::string(types[t]) + k + "-name"},
                                         {"badgeid", "rankIcon_Tier" + k + "_Base"},
                                         {"iconid", "rankIcon_Tier" + k + "_Gem"},
                                         {"level", level},
                                         {"tiertype", types[t]}}));
            }
        }
        // The top tier has a single level and follows diamond level 3, which starts at 1100.
        list.push(Value::object({{"minbattlepoints", 1200}, {"tiernameid", "tier-ascendant5-name"},
                                 {"badgeid", "rankIcon_Tier5_Base"}, {"iconid", "rankIcon_Tier5_Gem"}, {"level", 1},
                                 {"tiertype", "ascendant"}}));
        return list;
    }();
    return tiers;
}

Progression::Progression(IStorage& storage, std::shared_ptr<const ProgressionTables> tables, std::function<double()> clockMs,
                         std::set<std::string> counters)
    : _storage(storage), _tables(std::move(tables)), _clockMs(std::move(clockMs)), _counters(std::move(counters)) {
    // Shards count among the counters even when neither the caller nor the tables name them.
    _counters.insert(SHARDS);
    if (_tables) _counters.insert(_tables->counters.begin(), _tables->counters.end());
}

// An injected clock replaces the system time for days and seasons alike, so both move together.
double Progression::now() const {
    if (_clockMs) return _clockMs();
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

std::int32_t Progression::season() const { return _tables ? _tables->seasonAt(now()) : 0; }

// An account without a record gets an empty object, so callers need no separate case for a new
// player.
Value Progression::record(std::uint32_t uid) {
    const auto text = _storage.progress(uid);
    if (!text) return Value::object();
    const auto parsed = engine::Json::parse(*text);
    if (parsed.ok() && parsed.value.isObject()) return parsed.value;
    ServerLog::error("account " + std::to_string(uid) + ": its progression record does not read: " + parsed.error);
    return Value::object();
}

// Only builds the write and stores nothing. It takes the ledger as it is now, so it has to come
// after the last change and payment. The ranking row is filled only when the caller asks for the
// standing.
ProgressGrant Progression::written(std::uint32_t uid, const Ledger& ledger, bool standing) {
    std::optional<RankingRow> row;
    if (standing)
        row = RankingRow{uid, "", integer(ledger.record, "rating"), integer(ledger.record, "wins"), integer(ledger.record, "losses")};
    return ProgressGrant{uid, engine::Json::stringify(ledger.record), ledger.changed(), row};
}

bool Progression::store(std::uint32_t uid, Ledger& ledger, bool standing) { return store(written(uid, ledger, standing)); }

bool Progression::store(const ProgressGrant& write) {
    // The season is read when the write happens, not when the grant was worked out.
    return _storage.setProgress(write.uid, write.record, write.items, season(), write.standing);
}

std::optional<Value> Progression::payServiceLink(std::uint32_t uid, const std::string& service) {
    const Value rewards = _tables ? _tables->serviceLinkRewards.get(service) : Value();
    // A service without a reward list gives nothing, the same answer as a failed write below.
    if (!rewards.isArray()) return std::nullopt;
    Ledger ledger(record(uid), _storage.items(uid), _counters);
    Value paid = ledger.pay(rewards);
    if (!store(uid, ledger, false)) return std::nullopt;
    return paid;
}

// An empty result has two meanings that `before` tells apart: true means the order was already
// paid, false means the write failed. After a failed write the order is not on record, so the same
// receipt can be tried again.
std::optional<Value> Progression::payPurchase(std::uint32_t uid, const std::string& orderId, const Value& rewards,
                                             bool& before) {
    Ledger ledger(record(uid), _storage.items(uid), _counters);
    // The order is kept in the same write as what it pays: a receipt sent again finds it.
    const Value orders = objectIn(ledger.record, "purchases");
    // Set ahead of the early return, so the caller can rely on it whatever the outcome.
    before = orders.has(orderId);
    if (before) return std::nullopt;
    orders.set(orderId, true);
    Value paid = ledger.pay(rewards);
    if (!store(uid, ledger, false)) return std::nullopt;
    return paid;
}

// Describes the standing as the client shows it. For a rating of 350 the minimum is 300 and the
// maximum 399, one point below the next tier.
Value Progression::rankingRecord(const Value& record, std::int32_t change) {
    const std::int64_t rating = integer(record, "rating");
    const Value tier = tierOf(rating);
    const Value& tiers = rankTiers();
    Value next;
    // The loop leaves out the last tier, so for that one the maximum stays -1 and "nexttier" is
    // not sent.
    double maximum = -1;
    for (std::size_t i = 0; i + 1 < tiers.size(); ++i) {
        // Tiers are matched by their minimum, since the levels of one type share the same name id.
        if (tiers.at(i).get("minbattlepoints").number() == tier.get("minbattlepoints").number()) {
            next = tiers.at(i + 1).get("tiernameid");
            maximum = tiers.at(i + 1).get("minbattlepoints").number() - 1;
        }
    }
    Value ranking = Value::object({{"tier", tier.get("tiernameid")},
                                   {"badge", tier.get("badgeid")},
                                   {"icon", tier.get("iconid")},
                                   {"level", tier.get("level")},
                                   {"type", RANKED_BATTLE_TYPE},
                                   {"rating", rating},
                                   {"minimumbp", tier.get("minbattlepoints")},
                                   {"maximumbp", maximum},
                                   {"bpchanged", change},
                                   {"wins", integer(record, "wins")},
                                   {"losses", integer(record, "losses")},
                                   {"remaining", record.has("remaining") ? integer(record, "remaining") : PLACEMENT_MATCHES}});
    if (!next.isUndefined()) ranking.set("nexttier", next);
    return ranking;
}

// Moves the record to the current season and pays for the one it was in, using the tables, which
// both callers check first. An empty result means nothing was paid; `closed` still receives the
// recorded season, or -1 if there was none. A record left at season 2 when season 5 runs is paid
// and halved once, for season 2.
std::optional<Value> Progression::closeSeason(Ledger& ledger, std::int32_t current, std::int32_t& closed) {
    const Value& held = ledger.record;
    const std::int64_t recorded = integerOf(held, "season", -1);
    closed = static_cast<std::int32_t>(recorded);
    // Covers a record already in this season and a clock that went backwards, and makes a second
    // call harmless.
    if (recorded >= current) return std::nullopt;
    // Written before the check below, so a player without ranked matches also enters the new
    // season.
    held.set("season", current);
    // A record's first season only starts it; a season without a ranked match pays nothing.
    if (recorded < 0 || integer(held, "wins") + integer(held, "losses") == 0) return std::nullopt;
    // Rating and tier are taken before the reset, because the reward depends on where the season
    // ended.
    const std::int64_t rating = integer(held, "rating");
    const Value tier = tierOf(rating);
    const Value paid = ledger.pay(_tables->seasonRewards.get(tier.get("tiertype").toText()));
    // Half the rating carries over, rounded down: 750 in gold becomes 375 in silver.
    held.set("rating", rating / 2);
    held.set("wins", 0);
    held.set("losses", 0);
    held.set("bpchanged", 0);
    held.set("remaining", PLACEMENT_MATCHES);
    ServerLog::info("season " + std::to_string(recorded) + " closed at " + std::to_string(rating) + " points in " +
                    tier.get("tiertype").toText());
    return paid;
}

// Runs the day's start, the season's end and the daily claim on one ledger, so they are stored
// together or not at all. The returned entry feeds addToLoginReply.
Progression::Entry Progression::signIn(std::uint32_t uid) {
    Entry entry;
    if (!_tables) return entry;
    Ledger ledger(record(uid), _storage.items(uid), _counters);
    // Kept as text to tell later whether anything changed; the steps below alter the record in
    // place.
    const std::string before = engine::Json::stringify(ledger.record);
    const auto day = static_cast<std::int64_t>(std::floor(now() / DAY_MS));
    Quests(*_tables).startDay(ledger.record, day);
    std::int32_t closed = 0;
    const auto seasonPaid = closeSeason(ledger, season(), closed);
    const bool claimed = DailyRewards(*_tables).claim(ledger, day);
    // A further sign-in that changes neither the record nor the items ends here without a write.
    if (engine::Json::stringify(ledger.record) == before && ledger.changed().empty()) return entry;
    // On failure the entry goes back empty, so the client is not told of rewards it did not get.
    if (!store(uid, ledger, false)) {
        ServerLog::error("account " + std::to_string(uid) + ": its sign-in grants were not stored");
        return entry;
    }
    entry.claimedDaily = claimed;
    if (seasonPaid) {
        // The items are in the reply's inventory already: the client only shows them.
        if (seasonPaid->size() > 0) entry.loginRewards.push(*seasonPaid);
        // The push names the season that ended, not the one that has begun.
        entry.after.push_back({uid, "SeasonEndI", Value::object({{"season", closed}, {"rewards", *seasonPaid}})});
    }
    return entry;
}

// Reads the stored record afresh, so what signIn granted shows only because it was stored before.
void Progression::addToLoginReply(std::uint32_t uid, Value& reply, const Entry& entry) {
    const Value held = record(uid);
    const std::int64_t xp = integer(held, "xp");
    const std::int32_t level = accountLevelOf(xp);
    reply.set("xp", Value::object({{"level", level},
                                   {"xp", xp},
                                   {"xpforthislevel", accountLevelStart(level)},
                                   {"xpfornextlevel", accountLevelStart(level + 1)}}));
    Value heroes = Value::object();
    // Held by name: the loop would otherwise walk the entries of a record already gone.
    const Value heroXpRecord = object(held, "heroxp");
    for (const auto& [hero, heroXp] : heroXpRecord.asObject()) {
        // An entry that is no number counts as 0 xp and is shown at level 1.
        const std::int64_t total = heroXp.isNumber() ? static_cast<std::int64_t>(heroXp.number()) : 0;
        const std::int32_t heroLevel = heroLevelOf(total);
        heroes.set(hero, Value::object({{"level", heroLevel},
                                        {"xp", total},
                                        {"xpforthislevel", heroLevelStart(heroLevel)},
                                        {"xpfornextlevel", heroLevelStart(heroLevel + 1)}}));
    }
    reply.set("heroxp", heroes);
    // The change shown is the one kept from the last ranked match, or 0 once a season has been
    // closed.
    reply.set("rankingdata", rankingRecord(held, integer(held, "bpchanged")));
    reply.set("ranktiers", rankTiers());
    reply.set("aurausage", object(held, "aurausage"));
    // The fields below need the tables and are left out of the reply without them.
    if (!_tables) return;
    Quests(*_tables).addToLoginReply(held, reply);
    reply.set("auraupgrading", _tables->auraUpgrading);
    reply.set("trials", Trials(*_tables).loginTrials(held));
    reply.set("timeChallengeData", DailyRewards(*_tables).calendar(held, entry.claimedDaily));
    reply.set("rewards", entry.loginRewards);
}

std::vector<Progression::Push> Progression::matchEnded(const MatchResult& result, std::int32_t battleType) {
    return matchEnded(result, battleType, nullptr);
}

// Stores the players one by one and returns pushes only for writes that succeeded, so a failure
// for one side does not hold back the other.
std::vector<Progression::Push> Progression::matchEnded(const MatchResult& result, std::int32_t battleType,
                                                       const std::function<void(Ledger&, std::vector<Push>&)>& extra) {
    std::vector<Push> pushes;
    for (PlayerGrant& granted : gather(result, battleType, extra)) {
        const ProgressGrant& write = granted.write;
        if (!store(write)) {
            // Nothing was granted, so nothing is told.
            ServerLog::error("account " + std::to_string(write.uid) + ": the grant of room " + std::to_string(result.roomId) +
                             " was not stored");
            continue;
        }
        ServerLog::info(granted.note);
        pushes.insert(pushes.end(), granted.told.begin(), granted.told.end());
    }
    return pushes;
}

// Same calculation as matchEnded, but the writes are returned unstored. Whoever stores them should
// send the pushes and log the notes only afterwards, since both speak of the grants as done.
Progression::MatchGrants Progression::grantsOf(const MatchResult& result, std::int32_t battleType) {
    MatchGrants grants;
    // Taken along because the writes themselves do not carry the season.
    grants.season = season();
    for (PlayerGrant& granted : gather(result, battleType, nullptr)) {
        grants.writes.push_back(std::move(granted.write));
        grants.pushes.insert(grants.pushes.end(), granted.told.begin(), granted.told.end());
        grants.notes.push_back(std::move(granted.note));
    }
    return grants;
}

// Works out both players' grants without storing them. For each side the order matters: season and
// day first, then xp, hero, aura, rating and quests, then the payment, and the write last.
std::vector<Progression::PlayerGrant> Progression::gather(const MatchResult& result, std::int32_t battleType,
                                                          const std::function<void(Ledger&, std::vector<Push>&)>& extra) {
    std::vector<PlayerGrant> grants;
    // A match without a winner grants nothing to either side.
    if (result.winner == 0) return grants;
    const bool ranked = battleType == RANKED_BATTLE_TYPE;
    const AuraUpgrades auras(_tables.get(), std::string(ConfigBehavior().defaultAura()));
    for (int side = 0; side < 2; ++side) {
        const std::uint32_t uid = result.players[side];
        // A side with no account is skipped, while the other is still granted.
        if (uid == 0) continue;
        const bool won = result.winner == uid;
        Ledger ledger(record(uid), _storage.items(uid), _counters);
        const Value& held = ledger.record;
        std::vector<Push> told;
        if (_tables) {
            std::int32_t closed = 0;
            // The old season is closed before the match is counted, so its result and rating
            // change fall into the new one.
            if (const auto paid = closeSeason(ledger, season(), closed)) {
                told.push_back({uid, "SeasonEndI", Value::object({{"season", closed}, {"rewards", *paid}})});
                told.push_back({uid, "SeasonRewardsI", Value::object({{"rewards", *paid}})});
            }
            Quests(*_tables).startDay(held, static_cast<std::int64_t>(std::floor(now() / DAY_MS)));
        }
        const std::int32_t paid = won ? WIN_SHARDS : LOSS_SHARDS;

        const std::int64_t xpBefore = integer(held, "xp");
        const std::int64_t xp = xpBefore + (won ? WIN_XP : LOSS_XP);
        const std::int32_t levelBefore = accountLevelOf(xpBefore), level = accountLevelOf(xp);
        held.set("xp", xp);
        // Each level reached pays ten shards per level.
        std::int32_t levelShards = 0;
        // Passing several levels at once pays for each: from level 2 to level 4 gives 30 + 40 = 70
        // shards.
        for (std::int32_t reached = levelBefore + 1; reached <= level; ++reached) levelShards += 10 * reached;
        told.push_back({uid, "PlayerLevelProgressI",
                        Value::object({{"level", level},
                                       {"xp", xp},
                                       {"xpforthislevel", accountLevelStart(level)},
                                       {"xpfornextlevel", accountLevelStart(level + 1)},
                                       {"didlevelup", level > levelBefore},
                                       {"levelrewards", rewardList(levelShards)}})});

        const std::string& hero = result.heroes[side];
        // Sent also without a hero: the client counts this push before it shows the result.
        Value heroPush = Value::object({{"heroid", hero}, {"didlevelup", false}});
        std::int32_t heroShards = 0;
        // Only a hero the account holds gains experience: the client keeps a hero's level on the
        // hero's own item and drops the push for any other, so experience (and the shards of
        // its level-ups) given to an unheld hero would never show.
        if (!hero.empty() && ledger.held(hero) > 0) {
            Value heroes = object(held, "heroxp");
            const std::int64_t before = integer(heroes, hero);
            const std::int64_t total = before + (won ? HERO_WIN_XP : HERO_LOSS_XP);
            const std::int32_t heroLevelBefore = heroLevelOf(before), heroLevel = heroLevelOf(total);
            // Heroes pay five shards per level: from level 1 to level 3 gives 10 + 15 = 25.
            for (std::int32_t reached = heroLevelBefore + 1; reached <= heroLevel; ++reached) heroShards += 5 * reached;
            heroes.set(hero, total);
            // Needed for a first hero entry, when the object was newly made and is not yet in the
            // record.
            held.set("heroxp", heroes);
            heroPush = Value::object({{"heroid", hero},
                                      {"heroxp", total},
                                      {"herolevel", heroLevel},
                                      {"xpforthislevel", heroLevelStart(heroLevel)},
                                      {"xpfornextlevel", heroLevelStart(heroLevel + 1)},
                                      {"didlevelup", heroLevel > heroLevelBefore},
                                      {"herolevelingrewards", rewardList(heroShards)}});
        }
        told.push_back({uid, "HeroLevelProgressI", heroPush});

        // A match that names no aura for this side counts as played with the default one.
        auras.used(ledger, result.auras[side].value_or(std::string(ConfigBehavior().defaultAura())), uid, told);
        // Lists the shards for the match alone; those for levels were announced in the two level
        // pushes.
        told.push_back({uid, "RewardMatchI", Value::object({{"rewards", rewardList(paid)}})});

        std::int32_t change = 0;
        if (ranked) {
            const std::int64_t rating = integer(held, "rating");
            // The rating does not fall below 0, and the change is computed from the result. With a
            // rating of 5 and a larger LOSS_POINTS the player is told -5.
            const std::int64_t after = won ? rating + WIN_POINTS : std::max<std::int64_t>(0, rating - LOSS_POINTS);
            change = static_cast<std::int32_t>(after - rating);
            held.set("rating", after);
            held.set("bpchanged", change);
            // These counts belong to the season and are cleared by closeSeason, unlike "totalwins"
            // below.
            held.set(won ? "wins" : "losses", integer(held, won ? "wins" : "losses") + 1);
            // A record without the field starts from the full number of placement matches, and the
            // count stops at 0.
            const std::int64_t remaining = held.has("remaining") ? integer(held, "remaining") : PLACEMENT_MATCHES;
            held.set("remaining", std::max<std::int64_t>(0, remaining - 1));
            told.push_back({uid, "RankingDataI", rankingRecord(held, change)});
        }
        // Every granted win counts, whatever the battle's type and mode: the game service's
        // wins leaderboard takes it from the client.
        if (won) held.set("totalwins", integer(held, "totalwins") + 1);
        // Sent after a loss as well, with the total unchanged.
        told.push_back({uid, "UpdateWinCount", Value::object({{"wins", integer(held, "totalwins")}})});
        // Comes after the ranked part so that the quests see the new rating.
        if (_tables) Quests(*_tables).matchPlayed(ledger, {won, ranked, hero, integer(held, "rating")}, uid, told);
        // Runs before the write is built, so what it changes in the ledger is stored along with
        // the match.
        if (extra) extra(ledger, told);

        // Match, account level and hero level shards are paid as one sum. This must precede the
        // call to written, which captures the record and the changed items.
        ledger.pay(SHARDS, paid + levelShards + heroShards);
        grants.push_back({written(uid, ledger, ranked), std::move(told),
                          "account " + std::to_string(uid) + " granted for room " + std::to_string(result.roomId) + ": " +
                              std::to_string(xp - xpBefore) + " xp, " + std::to_string(paid + levelShards + heroShards) + " shards" +
                              (ranked ? ", " + std::to_string(change) + " points" : std::string())});
    }
    return grants;
}

}  // namespace vortalis::server
