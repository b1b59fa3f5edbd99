#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "GameRole.h"
#include "Listener.h"
#include "support/LoopbackClient.h"
#include "MasterRole.h"
#include "ProgressionTables.h"
#include "ReplayService.h"
#include "ServerLog.h"
#include "ProgressionTesting.h"
#include "ServerTesting.h"
#include "Storage.h"
#include "engine/core/Json.h"
#include "engine/crypto/Md5.h"
#include "tests/support/TempFolder.h"

namespace vortalis::server {
namespace {

using engine::Value;
using test::LoopbackClient;

constexpr double DAY_MS = 86400000.0;
// Noon of 2026-12-29 (UTC), in the thirteenth season of the game's tables.
constexpr double START_MS = 20816 * DAY_MS + DAY_MS / 2;

std::string json(const Value& value) { return engine::Json::stringify(value); }

// The master server with the game's own tables on a clock the test steps, over a database
// that survives restart(): everything a test checks after it came from the file.
class ProgressionServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerLog::setSink([this](LogLevel, std::string_view line) { logText += std::string(line) + "\n"; });
        server = std::make_unique<test::MasterWithTables>(io, folder.path() / "vortalis.sqlite", [this] { return clockMs; });
        ASSERT_TRUE(server->start());
        tables = server->tables;
        storage = server->storage.get();
        master = server->master.get();
    }
    void TearDown() override {
        clients.clear();
        server.reset();
        ServerLog::setSink(nullptr);
    }

    // The master goes down and comes back on the same file; its clients are gone.
    void restart() {
        clients.clear();
        server->stop();
        ASSERT_TRUE(server->start());
        storage = server->storage.get();
        master = server->master.get();
    }

    LoopbackClient& client() {
        clients.push_back(std::make_unique<LoopbackClient>(io, server->port()));
        return *clients.back();
    }
    // A new account, signed in on a client of its own: its uid.
    std::uint32_t signUp(const std::string& name) {
        const Value reply = client().registerAccount(name);
        players[name] = clients.back().get();
        return reply.get("uid").toUint32();
    }
    // Signs the account in on a new client: the login reply.
    Value signIn(const std::string& name) {
        LoopbackClient& c = client();
        players[name] = &c;
        return c.call("Login", Value::object({{"email", name + "@example.org"}, {"password", engine::Md5::hexDigest("pw")}}));
    }
    // The pushes a player heard, "function args" each, until none comes for a while.
    std::vector<std::string> heard(const std::string& name, const std::string& prefix = "") {
        std::vector<std::string> lines;
        while (auto message = players[name]->next(0.2))
            if (message->function.rfind(prefix, 0) == 0) lines.push_back(message->function + " " + json(message->args));
        return lines;
    }
    // A match the game server decided between the two, as the master opened it.
    void play(std::uint32_t host, std::uint32_t guest, std::uint32_t winner, std::int32_t type = 2,
              const std::string& hostHero = "emily", std::optional<std::string> hostAura = std::nullopt) {
        MatchResult result;
        result.roomId = ++room;
        result.players = {host, guest};
        result.winner = winner;
        result.heroes = {hostHero, "ki"};
        result.auras = {hostAura, std::nullopt};
        // The master grants only the rooms it opened: open one as its queue does.
        std::vector<LoopbackClient*> seated;
        for (const auto uid : {host, guest})
            for (auto& [name, c] : players)
                if (uidOf[name] == uid) seated.push_back(c);
        for (auto* c : seated) c->call("WaitingAdd", Value::object({{"type", type}, {"uid", nullptr}, {"mode", 1}}));
        for (auto* c : seated) EXPECT_TRUE(c->nextOf("GameJoin"));
        master->matchEnded(result);
    }
    static double amount(const Value& reply, const std::string& itemUid) {
        const Value held = reply.get("inventory").get(itemUid).get("amt");
        return held.isNumber() ? held.number() : 0;
    }

    TempFolder folder;
    std::string logText;
    double clockMs = START_MS;
    asio::io_context io;
    std::unique_ptr<test::MasterWithTables> server;
    std::shared_ptr<const ProgressionTables> tables;
    IStorage* storage = nullptr;
    MasterRole* master = nullptr;
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    std::map<std::string, LoopbackClient*> players;
    std::map<std::string, std::uint32_t> uidOf;
    std::uint64_t room = 0;
};

TEST_F(ProgressionServerTest, QuestsAndAchievementsMoveOnlyByDecidedMatchesAndPayOnce) {
    const auto ann = uidOf["ann"] = signUp("ann");
    const auto bob = uidOf["bob"] = signUp("bob");
    heard("ann");
    heard("bob");
    const double startShards = amount(signIn("ann"), "shards");

    // The first win: every quest and the first-win achievement move, in the order the client
    // hears them, after the match's own pushes.
    play(ann, bob, ann);
    EXPECT_EQ(heard("ann", "Quest"), (std::vector<std::string>{R"(QuestProgressI {"key":"quest-win3","current":1})",
                                                               R"(QuestProgressI {"key":"quest-play5","current":1})",
                                                               R"(QuestProgressI {"key":"quest-rankedwin","current":1})",
                                                               R"(QuestCompleteI {"key":"quest-rankedwin","rewards":[{"itemid":"shards","amount":25}]})"}));
    play(ann, bob, bob);
    const auto annAfterLoss = heard("ann");
    ASSERT_FALSE(annAfterLoss.empty());
    EXPECT_EQ(annAfterLoss.back(), R"(AchievementProgressI {"id":"achievement-veteran","current":2})")
        << "a loss moves only what counts plays";
    const auto bobHeard = heard("bob", "Achievement");
    EXPECT_EQ(bobHeard, (std::vector<std::string>{R"(AchievementProgressI {"id":"achievement-firstwin","current":1})",
                                                  R"(AchievementCompleteI {"id":"achievement-firstwin","rewards":[{"itemid":"shards","amount":50}]})",
                                                  R"(AchievementProgressI {"id":"achievement-veteran","current":2})",
                                                  R"(AchievementProgressI {"id":"achievement-silver","current":25})"}));
    // No winner, no count; a room the master never opened, none either.
    play(ann, bob, 0);
    MatchResult stray;
    stray.roomId = 999;
    stray.players = {ann, bob};
    stray.winner = ann;
    master->matchEnded(stray);
    EXPECT_TRUE(heard("ann").empty());

    restart();
    Value reply = signIn("ann");
    const Value quests = reply.get("quests").get("current");
    ASSERT_EQ(quests.size(), 3u);
    EXPECT_EQ(json(quests.at(0)), R"({"id":"quest-win3","nameID":"QUEST-WIN3-NAME","descriptionID":"QUEST-WIN3-DESC","badgeID":"questBadge_win","current":1,"required":3,"complete":false})");
    EXPECT_EQ(quests.at(1).get("current").toNumber(), 2);
    EXPECT_TRUE(quests.at(2).get("complete").toBoolean());
    const Value achievements = reply.get("achievements");
    ASSERT_EQ(achievements.size(), 3u);
    EXPECT_EQ(json(achievements.at(1)), R"({"id":"achievement-veteran","nameID":"ACHIEVEMENT-VETERAN-NAME","descriptionID":"ACHIEVEMENT-VETERAN-DESC","badgeID":"achievementBadge_play","current":2,"required":25,"complete":false,"rewardID":"gems","appleAchievementID":"vortalis.veteran","badgeRGB":8947848,"completionRewards":[{"itemid":"gems","amount":5}]})");
    // 10 and 2 for the matches, 25 for the quest, 50 for the first win; the calendar paid its
    // day at sign-up.
    EXPECT_EQ(amount(reply, "shards"), startShards + 10 + 2 + 25 + 50);

    // A done quest is done for the day: the next ranked win pays nothing more today ...
    uidOf["bob"] = bob;
    signIn("bob");
    heard("ann");
    play(ann, bob, ann);
    for (const auto& line : heard("ann")) EXPECT_EQ(line.find("quest-rankedwin"), std::string::npos) << line;
    // ... and the next day starts it again, while unfinished quests keep their counts.
    clockMs += DAY_MS;
    reply = signIn("ann");
    EXPECT_EQ(reply.get("quests").get("current").at(2).get("current").toNumber(), 0);
    EXPECT_FALSE(reply.get("quests").get("current").at(2).get("complete").toBoolean());
    EXPECT_EQ(reply.get("quests").get("current").at(0).get("current").toNumber(), 2);
    EXPECT_EQ(reply.get("quests").get("lastreroll").toNumber(), std::floor(clockMs / DAY_MS) * DAY_MS);
    // The quest list asked for later says the same, and a new day shows the done quest anew
    // before anything is stored.
    play(ann, bob, ann);
    EXPECT_TRUE(players["ann"]->call("GetQuests", Value::object()).get("quests").get("current").at(2).get("complete").toBoolean());
    clockMs += DAY_MS;
    const Value listed = players["ann"]->call("GetQuests", Value::object()).get("quests");
    EXPECT_EQ(json(listed.get("current").at(2).get("current")), "0");
    EXPECT_EQ(listed.get("current").at(0).get("current").toNumber(), 0) << "its third win did quest-win3 yesterday";
    EXPECT_EQ(listed.get("current").at(1).get("current").toNumber(), 4) << "quest-play5 is not done: it keeps its count";
}

TEST_F(ProgressionServerTest, TheCalendarPaysOncePerServerDayAndWalksDaysInARow) {
    // Each step: days moved on the server's clock, then a sign-in; what the calendar says then.
    struct Step {
        double days;
        std::int64_t cur;
        bool display;
        const char* paid;  // the item uid that grew, or nothing
        double by;
    };
    const Step steps[] = {
        {0, 1, true, "shards", 10},       // the sign-up is the first day's sign-in
        {0, 1, false, nullptr, 0},        // the same day again: nothing
        {0.6, 2, true, "shards", 15},     // just past midnight: the next day
        {1, 3, true, "coins", 50},
        {2, 1, true, "shards", 10},       // a day missed: the calendar starts again
        {1, 2, true, "shards", 15},
        {1, 3, true, "coins", 50},
        {1, 4, true, "shards", 25},
        {1, 5, true, "shards", 30},
        {1, 6, true, "gems", 2},
        {1, 7, true, "skin-tarkin-default_1", 1},  // the chest: the skin
        {1, 1, true, "shards", 10},       // and round again
    };
    uidOf["cy"] = 0;
    Value previous;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        clockMs += step.days * DAY_MS;
        // A restart halfway: the calendar is the file's.
        if (i == 6) restart();
        Value reply;
        if (i == 0) {
            reply = client().call("Register", Value::object({{"username", "cy"}, {"password", engine::Md5::hexDigest("pw")},
                                                              {"email", "cy@example.org"}}));
        } else {
            reply = signIn("cy");
        }
        const Value calendar = reply.get("timeChallengeData");
        EXPECT_EQ(calendar.get("cur").toNumber(), step.cur) << "step " << i;
        EXPECT_EQ(calendar.get("displayreward").toBoolean(), step.display) << "step " << i;
        EXPECT_EQ(calendar.get("total").toNumber(), 7) << "step " << i;
        if (!previous.isUndefined()) {
            for (const char* itemUid : {"shards", "coins", "gems", "skin-tarkin-default_1"}) {
                const double grew = amount(reply, itemUid) - amount(previous, itemUid);
                EXPECT_EQ(grew, step.paid && std::string(step.paid) == itemUid ? step.by : 0) << "step " << i << " " << itemUid;
            }
        }
        previous = reply;
    }
    EXPECT_EQ(json(previous.get("timeChallengeData").get("allrewards").at(6)), R"({"reward1":"skin-tarkin-default","ramt1":1})");

    // A second round's chest: the skin is held, so its worth in shards.
    for (int day = 0; day < 5; ++day) {
        clockMs += DAY_MS;
        previous = signIn("cy");
    }
    const double shards = amount(previous, "shards");
    clockMs += DAY_MS;
    const Value chest = signIn("cy");
    EXPECT_EQ(chest.get("timeChallengeData").get("cur").toNumber(), 7);
    EXPECT_EQ(amount(chest, "shards"), shards + tables->dailyHeldSkinShards);
    EXPECT_EQ(amount(chest, "skin-tarkin-default_1"), 1);
    EXPECT_FALSE(chest.get("inventory").has("skin-tarkin-default_2"));
}

TEST_F(ProgressionServerTest, AurasLevelUpByUseAndSellOnlyTheNextOfAChainForHeldShards) {
    const auto ann = uidOf["ann"] = signUp("ann");
    const auto bob = uidOf["bob"] = signUp("bob");
    // Purchases refused before a login, and each refusal's code; nothing is taken by them.
    LoopbackClient& stranger = client();
    EXPECT_EQ(stranger.call("BuyItem", Value::object({{"id", "aura-WardAura"}, {"amount", 1}, {"currency", "shards"}})).get("r").toNumber(), 22);
    struct Case {
        Value args;
        int result;
    };
    const Case cases[] = {
        {Value::object({{"id", "aura-FuryAura"}, {"amount", 1}, {"currency", "shards"}}), 8},   // Ward not held yet
        {Value::object({{"id", "aura-WardAura"}, {"amount", 1}, {"currency", "shards"}}), 7},   // too few shards
        {Value::object({{"id", "aura-WardAura"}, {"amount", 5}, {"currency", "shards"}}), 8},   // one at a time
        {Value::object({{"id", "aura-WardAura"}, {"amount", 1}, {"currency", "gems"}}), 8},     // shards only
        {Value::object({{"id", "aura-ConcentrationAura"}, {"amount", 1}}), 8},                   // not sold
        {Value::object({{"id", "potion-mana"}, {"amount", 1}}), 8},
    };
    for (const Case& c : cases) EXPECT_EQ(players["ann"]->call("BuyItem", c.args).get("r").toNumber(), c.result) << json(c.args);

    // The default aura's uses reach the next aura's 25: it is granted, with its reward.
    std::string last;
    for (int match = 0; match < 25; ++match) {
        play(ann, bob, match % 2 ? ann : bob, 1);
        for (const auto& line : heard("ann", "Aura")) last = line;
    }
    EXPECT_EQ(last, R"(AuraProgressI {"auraid":"aura-ConcentrationAura","aurausage":25,"didlevelup":true,"rewards":[{"itemid":"shards","amount":25}]})");
    restart();
    Value reply = signIn("ann");
    EXPECT_EQ(amount(reply, "aura-WardAura_1"), 1);
    EXPECT_EQ(json(reply.get("auraupgrading").get("aura-WardAura")), R"({"totalusesrequired":25,"nextauraid":"aura-FuryAura"})");
    EXPECT_EQ(reply.get("aurausage").get("aura-ConcentrationAura").toNumber(), 25);
    // The economy offers what "BuyItem" sells: each at its price, after the default aura unlocked by the one before.
    EXPECT_EQ(json(reply.get("economy").get("aura-WardAura").get("costamt1")), "150");
    EXPECT_FALSE(reply.get("economy").get("aura-WardAura").has("unlockitem"));
    EXPECT_EQ(json(reply.get("economy").get("aura-FuryAura")),
              R"({"nameid":"AURA-FURYAURA-NAME","assetid":"icon-aura-FuryAura","descriptionid":"AURA-FURYAURA-DESC",)"
              R"("costitem1":"shards","costamt1":300,"allowedpurchasecount":1,"unlockitem":"aura-WardAura"})");

    // Ward held: Fury is for sale at the table's price, once.
    const double shards = amount(reply, "shards");
    ASSERT_GE(shards, 300) << "the matches paid enough for Fury";
    EXPECT_EQ(json(players["ann"]->call("BuyItem", Value::object({{"id", "aura-FuryAura"}, {"amount", 1}, {"currency", "shards"}}))
                       .get("rewards")),
              R"([{"itemid":"aura-FuryAura","amount":1}])");
    EXPECT_EQ(players["ann"]->call("BuyItem", Value::object({{"id", "aura-FuryAura"}, {"amount", 1}})).get("r").toNumber(), 29);
    reply = signIn("ann");
    EXPECT_EQ(amount(reply, "shards"), shards - 300);
    EXPECT_EQ(amount(reply, "aura-FuryAura_1"), 1);
}

TEST_F(ProgressionServerTest, ATutorialLevelPaysItsTableRewardOncePerAccount) {
    uidOf["ann"] = signUp("ann");
    heard("ann");
    const double before = amount(signIn("ann"), "shards");
    heard("ann");
    struct Case {
        const char* name;
        Value id;
        int result;
        const char* push;  // none: refused, nothing pushed
    };
    const Case cases[] = {
        {"the short tutorial", Value("level-tutorial-07"), 0, R"(TutorialCompletionI {"rewards":[{"itemid":"shards","amount":30}]})"},
        {"reported again", Value("level-tutorial-07"), 0, R"(TutorialCompletionI {"rewards":[]})"},
        {"the last level", Value("level-tutorial-06"), 0, R"(TutorialCompletionI {"rewards":[{"itemid":"shards","amount":50}]})"},
        {"a level that is no tutorial", Value("level-practice"), 22, nullptr},
        {"no type id", Value("level-tutorial-07; DROP"), 22, nullptr},
        {"no id", Value(), 22, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Value args = c.id.isUndefined() ? Value::object() : Value::object({{"id", c.id}});
        EXPECT_EQ(players["ann"]->call("TutorialCompletion", args).get("r").toNumber(), c.result);
        const auto pushes = heard("ann", "Tutorial");
        if (c.push) EXPECT_EQ(pushes, std::vector<std::string>{c.push});
        else EXPECT_TRUE(pushes.empty());
    }
    // Stored: the next sign-in holds what was paid, and the levels stay paid after a restart.
    restart();
    EXPECT_EQ(amount(signIn("ann"), "shards"), before + 80);
    heard("ann");
    players["ann"]->call("TutorialCompletion", Value::object({{"id", "level-tutorial-06"}}));
    EXPECT_EQ(heard("ann", "Tutorial"), std::vector<std::string>{R"(TutorialCompletionI {"rewards":[]})"});
}

TEST_F(ProgressionServerTest, APracticeBattleIsAnsweredWithTheCountedPushesAndGrantsNothing) {
    uidOf["ann"] = signUp("ann");
    heard("ann");
    struct Case {
        const char* name;
        const char* challenger;  // the report's own block
        std::vector<std::string> pushes;
    };
    const Case cases[] = {
        {"won with its hero and aura", R"({"hero-used": "ki", "auras-used": {"aura-WardAura": 1}})",
         {R"(PlayerLevelProgressI {"level":1,"xp":0,"xpforthislevel":0,"xpfornextlevel":100,"didlevelup":false,"levelrewards":[]})",
          R"(HeroLevelProgressI {"heroid":"ki","didlevelup":false})",
          R"(AuraProgressI {"auraid":"aura-WardAura","aurausage":0,"didlevelup":false,"rewards":[]})",
          R"(RewardMatchI {"rewards":[]})"}},
        {"names that are no type ids", R"({"hero-used": "<b>ki</b>", "auras-used": {"a b": 1}})",
         {R"(PlayerLevelProgressI {"level":1,"xp":0,"xpforthislevel":0,"xpfornextlevel":100,"didlevelup":false,"levelrewards":[]})",
          R"(HeroLevelProgressI {"heroid":"","didlevelup":false})",
          R"(AuraProgressI {"auraid":"aura-ConcentrationAura","aurausage":0,"didlevelup":false,"rewards":[]})",
          R"(RewardMatchI {"rewards":[]})"}},
        {"no record at all", nullptr,
         {R"(PlayerLevelProgressI {"level":1,"xp":0,"xpforthislevel":0,"xpfornextlevel":100,"didlevelup":false,"levelrewards":[]})",
          R"(HeroLevelProgressI {"heroid":"","didlevelup":false})",
          R"(AuraProgressI {"auraid":"aura-ConcentrationAura","aurausage":0,"didlevelup":false,"rewards":[]})",
          R"(RewardMatchI {"rewards":[]})"}},
    };
    const double shardsBefore = amount(signIn("ann"), "shards");
    heard("ann");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value args = Value::object({{"concede", false}, {"winner", std::to_string(uidOf["ann"])}});
        if (c.challenger) args.set("battleData", Value::object({{"challenger", engine::Json::parse(c.challenger).value}}));
        EXPECT_EQ(players["ann"]->call("CompleteBotMatch", args).get("r").toNumber(), 0);
        EXPECT_EQ(heard("ann"), c.pushes);
    }
    const Value reply = signIn("ann");
    EXPECT_EQ(amount(reply, "shards"), shardsBefore) << "a claimed win against the computer pays nothing";
    EXPECT_EQ(reply.get("xp").get("xp").toNumber(), 0);
}

TEST_F(ProgressionServerTest, TrialLevelsMoveOnlyWhenTheReplaySaysTheyWereWon) {
    uidOf["ann"] = signUp("ann");
    heard("ann");
    // The replay's verdict, as the test sets it; what it was asked.
    bool replayWins = false;
    std::vector<std::string> asked;
    auto report = [&](const std::string& trial, const std::string& level, bool won) {
        return players["ann"]->call("CompleteTrialLevel",
                    Value::object({{"trialid", trial}, {"levelid", level}, {"won", won}, {"battleData", Value::object()}}));
    };
    // Without a replay, a claimed win is taken as a loss: nothing moves, the counted pushes still come.
    EXPECT_EQ(report("trial-emily", "emily-1", true).get("r").toNumber(), 0);
    EXPECT_EQ(heard("ann"), (std::vector<std::string>{
        R"(PlayerLevelProgressI {"level":1,"xp":0,"xpforthislevel":0,"xpfornextlevel":100,"didlevelup":false,"levelrewards":[]})",
        R"(HeroLevelProgressI {"heroid":"emily","didlevelup":false})",
        R"(AuraProgressI {"auraid":"aura-ConcentrationAura","aurausage":0,"didlevelup":false,"rewards":[]})",
        R"(RewardMatchI {"rewards":[]})"}));
    master->progression().trialCheck = [&](std::uint32_t, const Value& trial, const std::string& level, const Value&,
                                           Progression::TrialDone done) {
        asked.push_back(trial.get("id").toText() + "/" + level);
        done(replayWins, replayWins ? "" : "the replay lost");
    };
    struct Case {
        const char* trial;
        const char* level;
        bool claims;
        bool replay;
        int result;
        const char* rewards;  // the reply's trial rewards, or nothing
    };
    const Case cases[] = {
        {"trial-nobody", "emily-1", true, true, 22, nullptr},
        {"trial-emily", "ki-1", true, true, 22, nullptr},      // another trial's level
        {"trial-emily", "emily-2", true, true, 22, nullptr},   // not yet reached
        {"trial-emily", "emily-1", true, false, 0, nullptr},   // the replay lost it
        {"trial-emily", "emily-1", true, true, 0, nullptr},
        {"trial-emily", "emily-1", true, true, 22, nullptr},   // done: the chain is at emily-2
        {"trial-emily", "emily-2", false, true, 0, nullptr},   // reported lost: no replay needed
        {"trial-emily", "emily-2", true, true, 0, nullptr},
        {"trial-emily", "emily-3", true, true, 0, R"([{"itemid":"gems","amount":5},{"itemid":"shards","amount":50}])"},
        {"trial-emily", "emily-1", true, true, 0, nullptr},    // rewarded: any level again, for nothing more
    };
    for (const Case& c : cases) {
        replayWins = c.replay;
        const Value reply = report(c.trial, c.level, c.claims);
        EXPECT_EQ(reply.get("r").toNumber(), c.result) << c.trial << "/" << c.level;
        const Value rewards = reply.get("result").get("rewards").get("trial");
        EXPECT_EQ(rewards.isUndefined() ? std::string() : json(rewards), c.rewards ? c.rewards : "") << c.trial << "/" << c.level;
        heard("ann");
        if (c.level == std::string("emily-1") && c.replay && c.result == 0 && asked.size() == 2) {
            // The restart in the middle: the chain is the file's.
            restart();
            const Value login = signIn("ann");
            heard("ann");
            master->progression().trialCheck = [&](std::uint32_t, const Value& trial, const std::string& level, const Value&,
                                                   Progression::TrialDone done) {
                asked.push_back(trial.get("id").toText() + "/" + level);
                done(replayWins, "");
            };
            EXPECT_EQ(login.get("trials").at(0).get("levelid").toText(), "emily-2");
            EXPECT_FALSE(login.get("trials").at(0).get("rewarded").toBoolean());
        }
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"trial-emily/emily-1", "trial-emily/emily-1", "trial-emily/emily-2",
                                              "trial-emily/emily-3", "trial-emily/emily-1"}));
    const Value login = signIn("ann");
    EXPECT_TRUE(login.get("trials").at(0).get("rewarded").toBoolean());
    EXPECT_EQ(login.get("xp").get("xp").toNumber(), 4 * Progression::WIN_XP) << "each replayed win grants as a won match";
    EXPECT_EQ(json(login.get("trials").at(1).get("levels").get("ki-2")),
              R"({"opponentid":"bot-shade","nameid":"TRIAL-KI-2-NAME","descriptionid":"TRIAL-KI-2-DESC","dependentlevelid":"ki-1"})");
    EXPECT_FALSE(login.get("trials").at(1).has("levelid")) << "an untouched trial starts at its first level";
}

TEST_F(ProgressionServerTest, LeaderboardsListTheSeasonsStandingsAndASeasonEndPaysByTier) {
    const char* names[] = {"ann", "bob", "cy", "dee", "eve"};
    for (const char* name : names) uidOf[name] = signUp(name);
    for (const char* name : names) heard(name);
    // ann 3 wins, bob 2 wins, cy 1 win; dee and eve lose everything (0 points each; dee was first
    // at 0); one casual match counts nowhere.
    play(uidOf["ann"], uidOf["dee"], uidOf["ann"]);
    play(uidOf["ann"], uidOf["eve"], uidOf["ann"]);
    play(uidOf["bob"], uidOf["eve"], uidOf["bob"]);
    play(uidOf["ann"], uidOf["bob"], uidOf["ann"]);
    play(uidOf["bob"], uidOf["cy"], uidOf["bob"]);
    play(uidOf["cy"], uidOf["dee"], uidOf["cy"]);
    play(uidOf["cy"], uidOf["ann"], uidOf["cy"], 1);
    restart();
    for (const char* name : names) signIn(name);
    auto rows = [](const Value& list) {
        std::string text;
        for (std::size_t i = 0; i < list.size(); ++i)
            text += (i ? " " : "") + list.at(i).get("username").toText() + ":" + list.at(i).get("ti_rating").toText();
        return text;
    };
    const Value top = players["eve"]->call("ListRankings", Value::object({{"start", 0}, {"end", 100}}));
    EXPECT_EQ(rows(top.get("rankings").at(0).at(0)), "ann:75 bob:30 cy:25 dee:0 eve:0");
    EXPECT_EQ(rows(players["eve"]->call("ListRankings", Value::object({{"start", 1}, {"end", 3}})).get("rankings").at(0).at(0)),
              "bob:30 cy:25");
    EXPECT_EQ(json(top.get("rankings").at(0).at(0).at(0)),
              "{\"id\":" + std::to_string(uidOf["ann"]) + R"(,"username":"ann","ti_rating":75})");
    const Value near = players["eve"]->call("ListNearRankings", Value::object({{"type", 2}, {"mode", 0}}));
    EXPECT_EQ(rows(near.get("rankings")), "ann:75 bob:30 cy:25 dee:0 eve:0");
    EXPECT_EQ(near.get("rankings").at(0).get("index").toNumber(), 1);
    EXPECT_FALSE(near.get("rankings").at(1).has("index"));
    EXPECT_EQ(players["ann"]->call("ListNearRankings", Value::object({{"type", 1}, {"mode", 0}})).get("rankings").size(), 0u)
        << "only the ranked ladder has standings";
    // Friends: the caller and its friends only.
    ASSERT_TRUE(storage->addFriendship(uidOf["cy"], uidOf["eve"]));
    EXPECT_EQ(rows(players["cy"]->call("ListFriendRankings", Value::object({{"type", 2}, {"mode", 0}})).get("rankings")), "cy:25 eve:0");
    // A player who played no ranked match is on no list; the client adds its own row.
    uidOf["fay"] = signUp("fay");
    EXPECT_EQ(players["fay"]->call("ListNearRankings", Value::object({{"type", 2}, {"mode", 0}})).get("rankings").size(), 0u);
    EXPECT_EQ(client().call("ListRankings", Value::object({{"start", 0}, {"end", 100}})).get("r").toNumber(), 22)
        << "signed-in users only";

    // The season ends: each player's next sign-in pays its tier's reward, shown as a login
    // reward and told by "SeasonEndI"; the new season's boards start empty.
    const double shards = amount(signIn("ann"), "shards");
    clockMs += 7 * DAY_MS;
    const Value reply = signIn("ann");
    EXPECT_EQ(json(reply.get("rewards")), R"([[{"itemid":"shards","amount":20}]])");
    EXPECT_EQ(heard("ann", "Season"), (std::vector<std::string>{R"(SeasonEndI {"season":13,"rewards":[{"itemid":"shards","amount":20}]})"}));
    EXPECT_EQ(amount(reply, "shards"), shards + 20 + 10) << "the season's reward and the new day's";
    EXPECT_EQ(reply.get("rankingdata").get("rating").toNumber(), 37) << "the rating halves";
    EXPECT_EQ(reply.get("rankingdata").get("remaining").toNumber(), Progression::PLACEMENT_MATCHES);
    EXPECT_EQ(players["ann"]->call("ListRankings", Value::object({{"start", 0}, {"end", 100}})).get("rankings").at(0).at(0).size(), 0u);
    EXPECT_EQ(json(signIn("ann").get("rewards")), "[]") << "paid once";
    // bob, signed in since before the end, hears it with its next match, before the match's pushes.
    heard("bob");
    play(uidOf["bob"], uidOf["ann"], uidOf["bob"]);
    const auto bobHeard = heard("bob");
    ASSERT_GE(bobHeard.size(), 2u);
    EXPECT_EQ(bobHeard[0], R"(SeasonEndI {"season":13,"rewards":[{"itemid":"shards","amount":20}]})");
    EXPECT_EQ(bobHeard[1], R"(SeasonRewardsI {"rewards":[{"itemid":"shards","amount":20}]})");
    EXPECT_EQ(rows(players["bob"]->call("ListRankings", Value::object({{"start", 0}, {"end", 100}})).get("rankings").at(0).at(0)),
              "bob:40 ann:17");
}

}  // namespace
}  // namespace vortalis::server
