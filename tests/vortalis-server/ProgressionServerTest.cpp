#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "GameRole.h"
#include "Listener.h"
#include "LoopbackClient.h"
#include "MasterRole.h"
#include "ProgressionTables.h"
#include "ReplayService.h"
#include "ServerLog.h"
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
        std::string error;
        tables = ProgressionTables::load(ProgressionTables::defaultPath(runner::BattleContent::defaultDirectory()), error);
        ASSERT_TRUE(tables) << error;
        replays = std::make_unique<ReplayService>(io, test::gameContent());
        game = std::make_unique<GameRole>(io, *replays);
        Listener::Options gameOptions;
        gameOptions.role = "GS";
        gameListener = std::make_unique<Listener>(io, gameOptions, *game);
        ASSERT_TRUE(gameListener->listen(error)) << error;
        start();
    }
    void TearDown() override {
        stop();
        gameListener.reset();
        ServerLog::setSink(nullptr);
    }

    void start() {
        std::string error;
        storage = openSqliteStorage((folder.path() / "vortalis.sqlite").string(), error);
        ASSERT_TRUE(storage) << error;
        std::ifstream in(runner::BattleContent::defaultDirectory() + "/descriptions.json");
        std::stringstream descriptions;
        descriptions << in.rdbuf();
        auto economy = Economy::fromDescriptions(descriptions.str(), error);
        ASSERT_TRUE(economy) << error;
        MasterRole::Options options{"127.0.0.1", gameListener->port(), 7};
        options.tables = tables;
        options.clockMs = [this] { return clockMs; };
        master = std::make_unique<MasterRole>(*storage, *game, std::move(*economy), options);
        Listener::Options masterOptions;
        masterOptions.role = "MS";
        masterListener = std::make_unique<Listener>(io, masterOptions, *master);
        ASSERT_TRUE(masterListener->listen(error)) << error;
    }
    void stop() {
        masterListener.reset();
        master.reset();
        storage.reset();
    }
    // The master goes down and comes back on the same file; its clients are gone.
    void restart() {
        clients.clear();
        stop();
        start();
    }

    LoopbackClient& client() {
        clients.push_back(std::make_unique<LoopbackClient>(io, masterListener->port()));
        return *clients.back();
    }
    Value call(LoopbackClient& c, const std::string& function, const Value& args) {
        const std::string id = "cmd:" + std::to_string(nextId++);
        c.send(function, args, id);
        while (auto message = c.nextOf(function, 10))
            if (message->args.get("id").toText() == id) return message->args;
        ADD_FAILURE() << "no reply to " << function;
        return Value::object();
    }
    // A new account, signed in on a client of its own: its uid.
    std::uint32_t signUp(const std::string& name) {
        const Value reply = call(client(), "Register", Value::object({{"username", name}, {"password", engine::Md5::hexDigest("pw")},
                                                                    {"email", name + "@example.org"}}));
        players[name] = clients.back().get();
        return reply.get("uid").toUint32();
    }
    // Signs the account in on a new client: the login reply.
    Value signIn(const std::string& name) {
        LoopbackClient& c = client();
        players[name] = &c;
        return call(c, "Login", Value::object({{"email", name + "@example.org"}, {"password", engine::Md5::hexDigest("pw")}}));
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
        for (auto* c : seated) call(*c, "WaitingAdd", Value::object({{"type", type}, {"uid", nullptr}, {"mode", 1}}));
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
    std::shared_ptr<const ProgressionTables> tables;
    std::unique_ptr<IStorage> storage;
    std::unique_ptr<ReplayService> replays;
    std::unique_ptr<GameRole> game;
    std::unique_ptr<Listener> gameListener;
    std::unique_ptr<MasterRole> master;
    std::unique_ptr<Listener> masterListener;
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    std::map<std::string, LoopbackClient*> players;
    std::map<std::string, std::uint32_t> uidOf;
    std::uint64_t room = 0;
    int nextId = 0;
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
    EXPECT_EQ(json(achievements.at(1)), R"({"id":"achievement-veteran","nameID":"ACHIEVEMENT-VETERAN-NAME","descriptionID":"ACHIEVEMENT-VETERAN-DESC","badgeID":"achievementBadge_play","current":2,"required":25,"complete":false,"rewardID":"gems","appleAchievementID":"vortalis.veteran","badgeRGB":8947848})");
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
            reply = call(client(), "Register", Value::object({{"username", "cy"}, {"password", engine::Md5::hexDigest("pw")},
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

}  // namespace
}  // namespace vortalis::server
