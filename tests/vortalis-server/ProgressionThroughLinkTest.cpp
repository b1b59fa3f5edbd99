// The game's progression managers fed by the real server link from the master server: the
// login reply applied as the game applies it, then the pushes of a decided match, then both
// the game and the server restarted.
#include <gtest/gtest.h>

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
#include "command/EndGameCommand.h"
#include "command/ServerMatchFlowLink.h"
#include "command/UpdateRemoteDataCommand.h"
#include "controller/leaderboards/LeaderboardsSceneController.h"
#include "engine/ui/controls/TabBar.h"
#include "engine/core/Json.h"
#include "engine/crypto/Md5.h"
#include "manager/AuraUpgradeManager.h"
#include "manager/DailyRewardManager.h"
#include "manager/QuestManager.h"
#include "manager/RankingManager.h"
#include "manager/TrialManager.h"
#include "manager/XpManager.h"
#include "manager/TutorialManager.h"
#include "server/RemoteServerLinks.h"
#include "server/RemoteUserData.h"
#include "socialTemplate/resources/AccountCache.h"
#include "platform/PlatformServices.h"
#include "server/RemotingManager.h"
#include "server/ServerGameService.h"
#include "server/commands/LoginPlayerCommand.h"
#include "server/commands/RegisterPlayerCommand.h"
#include "server/commands/WaitingAddCommand.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "socialTemplate/resources/components/AchievementComponent.h"
#include "socialTemplate/resources/components/QuestComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "support/ProgressionFixture.h"
#include "tests/support/TempFolder.h"

namespace vortalis::server {
namespace {

using engine::Value;

// One io_context carries the master, the game server beside it and the raw sockets of opponents,
// while the game's side is the process-wide RemotingManager and its managers, which move when
// polled. A test signs in with signIn(), which applies the login reply to those managers, then
// hands the master a finished MatchResult and runs loopUntil() so the pushes arrive. No battle is
// played. Checks compare what the managers hold with what the server's storage holds.
class ProgressionThroughLinkTest : public ::vortalis::test::ProgressionFixture {
protected:
    // The silent log sink goes in before the server exists, so its start-up lines are swallowed
    // too. The database lies in the test's own folder, which lets stop() and start() reopen the
    // same file within a test while every test begins with an empty one.
    void SetUp() override {
        ProgressionFixture::SetUp();
        ServerLog::setSink([](LogLevel, std::string_view) {});
        server = std::make_unique<test::MasterWithTables>(io, folder.path() / "vortalis.sqlite");
        ASSERT_TRUE(server->start());
    }
    // The game's connection is dropped while the server and the io_context still live, then the
    // server goes, and the log sink is removed after it so that lines written during shutdown stay
    // silent.
    void TearDown() override {
        PlatformServices::reset();
        cleanManagers();
        RemotingManager::resetInstance();
        server.reset();
        ServerLog::setSink(nullptr);
        ProgressionFixture::TearDown();
    }

    // These managers keep their state in statics. A test that plays a restart clears them before
    // signing in again; otherwise the values it reads afterwards could be leftovers instead of
    // what the login reply brought.
    void cleanManagers() {
        QuestManager::clean();
        XpManager::clean();
        RankingManager::clean();
        AuraUpgradeManager::clean();
    }
    // Both loops, the server's and the game's, until `done` or a bound on the wait.
    bool loopUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the deadline, so one that already holds returns true
        // without running either loop. On a timeout the result is false and no failure is added:
        // the caller decides whether that matters.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            // The slice is short so that the two sides take turns. What the server writes here is
            // taken up by the game in the poll that follows, and the game's answer needs the next
            // round.
            io.run_for(std::chrono::milliseconds(1));
            RemotingManager::instance().poll();
        }
        return true;
    }
    // The game signs in on the master through its server link and applies the login reply.
    Value signIn(std::shared_ptr<AbstractCommand> command) {
        // The port is read at each sign-in because start() makes a new listener. A failed
        // connection adds a failure but does not end the function, so the wait below then fails as
        // well.
        if (!RemotingManager::instance().createServer(RemotingManager::MASTER_SERVER, "127.0.0.1", server->port()))
            ADD_FAILURE() << "no master connection";
        // The reply starts undefined and doubles as the arrival flag: the callback's assignment is
        // what ends the wait.
        Value reply;
        command->registerCommand([&](const Value& args) { reply = args; });
        EXPECT_TRUE(loopUntil([&] { return !reply.isUndefined(); })) << "no login reply";
        // The id is set first, so anything that reads it while the reply is being applied finds
        // this player and not the one before.
        RemoteUserData::userId = reply.get("uid").toText();
        UpdateRemoteDataCommand().execute(reply);
        return reply;
    }
    // Null both for an unknown type id and for an item that has no quest component. The item is
    // looked up afresh on each call, so a test holds no pointer across a second login.
    std::shared_ptr<QuestComponent> quest(const std::string& typeId) {
        auto item = ResourceManager::instance()->getResourceItemByTypeId(typeId);
        return item ? item->questComponent() : nullptr;
    }

    // A second player, on a socket of its own, in a match with the signed-in one: by default a
    // ranked timed one.
    std::uint32_t rankedMatchAgainst(const std::string& name, std::uint32_t uid, bool won, std::uint32_t room,
                                     std::int32_t type = 2, std::int32_t mode = 0) {
        // The same digest stands for every account in these tests, which is how a test can later
        // log an opponent in by email on another connection.
        const std::string password = engine::Md5::hexDigest("secret");
        test::LoopbackClient other(io, server->port());
        other.send("Register", Value::object({{"username", name}, {"password", password}, {"email", name + "@example.org"}}), "r1");
        EXPECT_TRUE(other.nextOf("Register"));
        const auto otherUid = static_cast<std::uint32_t>(server->storage->accountByEmail(name + "@example.org")->uid);
        auto queue = std::make_shared<WaitingAddCommand>(type, 0, mode);
        bool queued = false;
        queue->registerCommand([&](const Value&) { queued = true; });
        // The signed-in player is known to be queued before the opponent asks, so it is the
        // opponent's request that completes the pair. The request of both must carry the same type
        // and mode.
        EXPECT_TRUE(loopUntil([&] { return queued; }));
        other.send("WaitingAdd", Value::object({{"type", type}, {"uid", nullptr}, {"mode", mode}}), "w1");
        EXPECT_TRUE(other.nextOf("GameJoin"));
        // The result goes straight to the master, as if the game server had reported it. The room
        // must be one the master holds, hence the wait for "GameJoin" above. Rooms are numbered
        // from 1 in the order they open, so a test's first call passes 1, its second 2 and its
        // third 3.
        MatchResult result;
        result.roomId = room;
        result.players = {uid, otherUid};
        result.winner = won ? uid : otherUid;
        result.heroes = {"emily", "ki"};
        server->master->matchEnded(result);
        // The condition never holds, so this runs both loops for the full 0.3 seconds and lets the
        // pushes reach the managers before the caller looks at them.
        loopUntil([&] { return false; }, 0.3);
        return otherUid;
    }

    // Members are destroyed in reverse order: the server first, then the io_context it refers to,
    // and last the folder with the database file it had open.
    TempFolder folder;
    asio::io_context io;
    std::unique_ptr<test::MasterWithTables> server;
};

TEST_F(ProgressionThroughLinkTest, TheManagersFollowAWonRankedMatchAndFindItAgainAfterBothRestart) {
    const std::string password = engine::Md5::hexDigest("secret");
    const Value reply = signIn(std::make_shared<RegisterPlayerCommand>("ann", password, "ann@example.org", std::nullopt, 0));
    const auto ann = reply.get("uid").toUint32();
    ASSERT_NE(ann, 0u);
    ASSERT_TRUE(quest("quest-rankedwin"));
    EXPECT_TRUE(quest("quest-rankedwin")->isActive());
    EXPECT_EQ(quest("quest-rankedwin")->currentValue(), 0);
    const auto firstWin = ResourceManager::instance()->getResourceItemByTypeId("achievement-firstwin");
    ASSERT_TRUE(firstWin && firstWin->achievementComponent());
    EXPECT_EQ(engine::Json::stringify(firstWin->achievementComponent()->rewards()), R"([{"itemid":"shards","amount":50}])")
        << "the quest log shows what an achievement pays before it is earned";
    EXPECT_TRUE(DailyRewardManager::instance().displayReward()) << "the sign-up claimed the calendar's first day";
    // What the sign-up holds, the first day's shards among it, is in the store at once.
    const double shards = reply.get("inventory").get("shards").get("amt").toNumber();
    // The amount is taken from the reply instead of being written out, so the test does not depend
    // on the table's figure. This check keeps the next one from passing on an absent or zero
    // amount.
    EXPECT_GT(shards, 0);
    EXPECT_EQ(ResourceManager::instance()->getResourceCountByTypeId("shards"), shards);
    EXPECT_EQ(DailyRewardManager::instance().curentRewardNum(), 0);
    EXPECT_EQ(TrialManager::findTrialForHero("emily").value_or(""), "trial-emily");
    EXPECT_EQ(AuraUpgradeManager::getNextLevelAura("aura-ConcentrationAura").value_or(""), "aura-WardAura");

    // An opponent on a socket of its own; both queue for a ranked timed match.
    test::LoopbackClient bob(io, server->port());
    bob.send("Register", Value::object({{"username", "bob"}, {"password", password}, {"email", "bob@example.org"}}), "r1");
    ASSERT_TRUE(bob.nextOf("Register"));
    const auto bobUid = static_cast<std::uint32_t>(server->storage->accountByEmail("bob@example.org")->uid);
    auto queue = std::make_shared<WaitingAddCommand>(2, 0, 0);
    bool queued = false;
    queue->registerCommand([&](const Value&) { queued = true; });
    ASSERT_TRUE(loopUntil([&] { return queued; }));
    bob.send("WaitingAdd", Value::object({{"type", 2}, {"uid", nullptr}, {"mode", 0}}), "w1");
    ASSERT_TRUE(bob.nextOf("GameJoin"));

    // Recording starts after the sign-up and the pairing, so that the list below holds the events
    // of the match and none from the login reply.
    record({XpManager::PLAYER_XP_CHANGE, XpManager::HERO_XP_CHANGE, AuraUpgradeManager::AURA_XP_CHANGE,
            RankingManager::RANKING_CHANGE, QuestManager::QUEST_UPDATE, QuestManager::ACHIEVEMENT_UPDATE});
    MatchResult result;
    result.roomId = 1;
    result.players = {ann, bobUid};
    result.winner = ann;
    result.heroes = {"emily", "ki"};
    server->master->matchEnded(result);
    // Twelve is one event each for player, hero, aura and ranking, plus four quest and four
    // achievement updates. The wait accepts more than twelve, but the comparison after it is exact
    // in number and order.
    ASSERT_TRUE(loopUntil([&] { return events.size() >= 12; })) << ::testing::PrintToString(events);
    EXPECT_EQ(events, (std::vector<std::string>{
        R"(player_xp_change {"change":50,"prev":0,"current":0.5,"levelUp":false,"playerXpData":null})",
        R"(hero_xp_change {"change":0,"prev":null,"current":null,"levelUp":false,"heroXpData":null})",
        R"(AURA_XP_CHANGE {"change":1,"prev":0,"current":0.04,"levelUp":false,"auraXpData":null})",
        "RANKING_CHANGE 25",
        "QUEST_UPDATE", "QUEST_UPDATE", "QUEST_UPDATE", "QUEST_UPDATE",
        "achievementUpdate", "achievementUpdate", "achievementUpdate", "achievementUpdate"}));
    // The total is in points, unlike the event's "current": the same 50 points appear there as
    // 0.5.
    EXPECT_EQ(XpManager::xp(), 50);
    EXPECT_EQ(RankingManager::currentRatingValue(), 25);
    EXPECT_EQ(quest("quest-win3")->currentValue(), 1);
    EXPECT_FALSE(quest("quest-rankedwin")->isActive()) << "done for the day";
    // Four quests and four achievements moved, but one of each was completed, so there are two
    // popups and not eight.
    EXPECT_EQ(drainDefaultLayer(), (std::vector<std::string>{"popup-questComplete", "popup-achievementComplete"}));

    // The game and the server go down and come back: the server's file has it all.
    cleanManagers();
    RemotingManager::resetInstance();
    // stop() drops the listener, the master and the storage, and start() opens the same file
    // again. The game server role keeps running, so what is found below about the player can have
    // come from the database alone.
    server->stop();
    ASSERT_TRUE(server->start());
    signIn(std::make_shared<LoginPlayerCommand>("ann@example.org", password));
    EXPECT_EQ(XpManager::xp(), 50);
    EXPECT_EQ(RankingManager::currentRatingValue(), 25);
    EXPECT_EQ(quest("quest-win3")->currentValue(), 1);
    EXPECT_EQ(quest("quest-play5")->currentValue(), 1);
    EXPECT_TRUE(quest("quest-rankedwin")->isComplete());
    EXPECT_FALSE(DailyRewardManager::instance().displayReward()) << "the same day's calendar is shown once";
}

// The player state goes to the master through the link the game's start-up gives the player
// cache, and a login from a device that holds no copy of it brings it back.
TEST_F(ProgressionThroughLinkTest, ThePlayerStateIsKeptOnTheMasterAndTheNextLoginOnAnotherDeviceRestoresIt) {
    TutorialManager::resetInstance();
    // The link is in place before the sign-in, so the cache already has its way to the master when
    // the login reply is applied.
    AccountCache::instance().serverLink(std::make_shared<RemotePlayerStateLink>());
    const std::string password = engine::Md5::hexDigest("secret");
    const auto ann = signIn(std::make_shared<RegisterPlayerCommand>("ann", password, "ann@example.org", std::nullopt, 0)).get("uid").toUint32();
    ASSERT_TRUE(AccountCache::instance().loginReplyApplied());
    // Reads the database on every call. A player with no stored state gives an empty text, in
    // which the searches below find nothing, so the wait simply goes on.
    auto stored = [&] { return server->storage->playerState(ann).value_or(""); };
    // The settings closed with the music down (they save), then a tutorial level done (it saves).
    AccountCache::instance().musicTransform()->volume = 0.25;
    AccountCache::instance().voTransform()->volume = 0.5;
    AccountCache::instance().forceFlushData();
    TutorialManager::instance().shwitchToNextIndex();
    const std::string progress = engine::Json::stringify(TutorialManager::instance().serialize());
    // The tutorial's save is the later of the two, so waiting for its text means the volumes
    // checked next need no wait of their own.
    ASSERT_TRUE(loopUntil([&] { return stored().find(progress) != std::string::npos; })) << stored();
    // Three different values, 1, 0.25 and 0.5, would show a mix-up between the channels.
    EXPECT_NE(stored().find(R"("volume":{"sounds":1,"music":0.25,"vo":0.5})"), std::string::npos) << stored();

    // Another device: nothing of the player on it, the game's defaults everywhere.
    cleanManagers();
    RemotingManager::resetInstance();
    TutorialManager::resetInstance();
    AccountCache::resetInstance();
    AccountCache::instance().init(nullptr);
    AccountCache::instance().serverLink(std::make_shared<RemotePlayerStateLink>());
    // Without this the checks after the login could pass on a volume that had never left the
    // process.
    ASSERT_NE(AccountCache::instance().musicTransform()->volume, 0.25);
    signIn(std::make_shared<LoginPlayerCommand>("ann@example.org", password));
    EXPECT_EQ(AccountCache::instance().musicTransform()->volume, 0.25);
    EXPECT_EQ(AccountCache::instance().voTransform()->volume, 0.5);
    EXPECT_EQ(engine::Json::stringify(TutorialManager::instance().serialize()), progress);
    // cleanManagers() does not cover the tutorial, so its progress is dropped here before another
    // test runs.
    TutorialManager::resetInstance();
}

TEST_F(ProgressionThroughLinkTest, TheLeaderboardsShowTheStandingsTheServerKeptFromFinishedMatches) {
    const std::string password = engine::Md5::hexDigest("secret");
    const Value reply = signIn(std::make_shared<RegisterPlayerCommand>("ann", password, "ann@example.org", std::nullopt, 0));
    const auto ann = reply.get("uid").toUint32();
    auto controller = std::make_shared<LeaderboardsSceneController>();
    controller->init();
    controller->setSceneAsset(nullptr);
    // The controller is captured by reference, so after the scene is reopened below the same
    // lambda reads the new one. A row comes out as position, name and rating, such as "- Ann 0|".
    const auto shown = [&] {
        std::string text;
        for (const auto& row : controller->shownRows())
            text += row.get("position").toText() + " " + row.get("name").toText() + " " + row.get("raiting").toText() + "|";
        return text;
    };
    ASSERT_TRUE(loopUntil([&] { return !controller->shownRows().empty(); }));
    EXPECT_EQ(shown(), "- Ann 0|") << "no ranked match yet: the own row alone";

    rankedMatchAgainst("bob", ann, true, 1);
    rankedMatchAgainst("cy", ann, false, 2);
    ASSERT_GT(RankingManager::currentRatingValue(), 0) << "the pushes moved the mirror";
    controller->clean();
    // A new controller starts without rows, so the wait below ends on rows fetched after the two
    // matches and not on the earlier ones.
    controller = std::make_shared<LeaderboardsSceneController>();
    controller->init();
    controller->setSceneAsset(nullptr);
    ASSERT_TRUE(loopUntil([&] { return !controller->shownRows().empty(); }));
    const std::string near = shown();
    // The server's list has the account name "ann", whereas the unlisted own row above read "Ann".
    // The rating must equal the one the pushes left in the manager after a win and a loss.
    EXPECT_NE(near.find(" ann " + std::to_string(RankingManager::currentRatingValue())), std::string::npos) << near;
    EXPECT_EQ(near.find("- "), std::string::npos) << "listed in place by the server: " << near;
    for (const int tab : {1, 2}) {
        SCOPED_TRACE(tab);
        controller->view()->tabBar()->setSelectedIndex(tab);
        // The count is taken after the tab is selected but before either loop runs, so it is still
        // the size from before the server's answer.
        const auto before = controller->storedRows(tab).size();
        ASSERT_TRUE(loopUntil([&] { return controller->storedRows(tab).size() != before; }));
    }
    EXPECT_EQ(shown().substr(0, 2), "1 ") << "the best players are numbered from 1: " << shown();
    // Ann, bob and cy: everyone who has played a ranked match on this server.
    EXPECT_EQ(controller->storedRows(2).size(), 3u) << shown();
    controller->clean();
}

// The game service's leaderboards, played by the master: the game reports what the server's
// pushes told it, and the server keeps no more than it counts itself.
TEST_F(ProgressionThroughLinkTest, EveryGrantedWinReachesTheGameServicesWinsLeaderboardAndNoClaimedScoreAboveIt) {
    // Installed before the sign-in, so that reports raised by any later push go to the master.
    // TearDown() takes it out again.
    PlatformServices::gameService(std::make_shared<ServerGameService>());
    const std::string password = engine::Md5::hexDigest("secret");
    const auto ann = signIn(std::make_shared<RegisterPlayerCommand>("ann", password, "ann@example.org", std::nullopt, 0))
                         .get("uid")
                         .toUint32();
    // The end of a battle hears the win count from its first awaiting on, for the run.
    auto endGame = std::make_shared<EndGameCommand>(std::make_shared<ServerMatchFlowLink>());
    endGame->popupSync();
    // An absent score is an empty optional. Comparing with value_or(-1) keeps it apart from a
    // stored score of 0.
    const auto scoreOf = [&](const char* board, std::uint32_t uid) { return server->storage->serviceScore(board, uid); };
    // A score needs one more trip than a push: the server tells the game, and the game then
    // reports back. This gives that second leg its time.
    const auto settle = [&] { loopUntil([] { return false; }, 0.3); };

    rankedMatchAgainst("bob", ann, true, 1);
    settle();
    EXPECT_EQ(scoreOf("winsLeaderBoard", ann).value_or(-1), 1);
    EXPECT_EQ(scoreOf("ratingsLeaderBoard2", ann).value_or(-1), 25) << "the ranking reports its rating";
    // Wins of any battle type and mode count; a loss leaves the count.
    const auto cy = rankedMatchAgainst("cy", ann, true, 2, 1, 1);
    settle();
    EXPECT_EQ(scoreOf("winsLeaderBoard", ann).value_or(-1), 2);
    rankedMatchAgainst("dee", ann, false, 3, 1, 1);
    settle();
    EXPECT_EQ(scoreOf("winsLeaderBoard", ann).value_or(-1), 2);

    // Another client reports for itself: only what the server counts for it is taken.
    test::LoopbackClient dee(io, server->port());
    dee.send("Login", Value::object({{"email", "dee@example.org"}, {"password", password}}), "l1");
    ASSERT_TRUE(dee.nextOf("Login"));
    struct Claim {
        const char* name;
        Value args;
        int result;
    };
    // The order matters, as all claims run on one account. Dee has been granted one win, in an
    // unranked duel, so 2 wins or a rating of 1 is refused. The claim of 1 is then stored, and the
    // 0 after it is accepted without lowering it.
    const Claim claims[] = {
        {"more wins than granted", Value::object({{"leaderboard", "winsLeaderBoard"}, {"score", 2}}), ResultCode::FAILED},
        {"a rating never reached", Value::object({{"leaderboard", "ratingsLeaderBoard2"}, {"score", 1}}), ResultCode::FAILED},
        {"a board the server does not keep", Value::object({{"leaderboard", "ratingsLeaderBoard1"}, {"score", 0}}), ResultCode::FAILED},
        {"a fraction", Value::object({{"leaderboard", "winsLeaderBoard"}, {"score", 0.5}}), ResultCode::FAILED},
        {"a negative score", Value::object({{"leaderboard", "winsLeaderBoard"}, {"score", -1}}), ResultCode::FAILED},
        {"its own win", Value::object({{"leaderboard", "winsLeaderBoard"}, {"score", 1}}), ResultCode::SUCCESS},
        {"a lower score later", Value::object({{"leaderboard", "winsLeaderBoard"}, {"score", 0}}), ResultCode::SUCCESS},
    };
    for (const auto& claim : claims) {
        SCOPED_TRACE(claim.name);
        // The same request id can serve every claim because each reply is read before the next
        // claim is sent.
        dee.send("SubmitScore", claim.args, "s1");
        const auto reply = dee.nextOf("SubmitScore");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->args.get("r").toInt32(), claim.result);
    }
    const auto deeUid = server->storage->accountByEmail("dee@example.org")->uid;
    EXPECT_EQ(scoreOf("winsLeaderBoard", deeUid).value_or(-1), 1) << "the best score stays";
    EXPECT_FALSE(scoreOf("winsLeaderBoard", cy)) << "a player who never reported is not listed";

    dee.send("GetScores", Value::object({{"leaderboard", "winsLeaderBoard"}, {"start", 0}, {"end", 10}}), "g1");
    const auto board = dee.nextOf("GetScores");
    ASSERT_TRUE(board);
    // Places count from 1, best score first: ann with 2, then dee with 1. Bob and cy are missing
    // because no client of theirs reported a score.
    EXPECT_EQ(engine::Json::stringify(board->args.get("scores")),
              R"([{"index":1,"id":)" + std::to_string(ann) + R"(,"username":"ann","score":2},{"index":2,"id":)" +
                  std::to_string(deeUid) + R"(,"username":"dee","score":1}])");
}

}  // namespace
}  // namespace vortalis::server
