/*
 * Drives a PreparationMatchFinder from queue or challenge to battle start, refusal, cancellation
 * or opponent exit, with the test playing both servers. The fixture connects the client link to
 * the scripted master and supplies hooks that count or record calls. Helpers then bring a finder
 * to the point where it has joined the game server, and a test sends the next message and checks
 * state, hooks, config and sent messages. Messages move while a test calls pump or settle, and the
 * finder's clock moves in stepClock, so each step waits for its effect before the next. The link,
 * dispatcher and user data are process-wide, hence the resets around each test.
 */
#include "controller/preparation/PreparationMatchFinder.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "BattleContent.h"
#include "config/GameConfig.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"
#include "manager/ChallengeManager.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "tests/support/QuickFightConfig.h"
#include "tests/support/RepositoryRoot.h"
#include "tests/support/ScriptedFrameServer.h"
#include "utils/Debug.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis::test {
namespace {

using State = PreparationMatchFinder::State;

// The finder against a scripted master server and a scripted game server on loopback.
class PreparationMatchFinderTest : public testing::Test {
protected:
    // A failed ASSERT here returns at once and the test body is skipped, but TearDown still runs,
    // so it has to cope with a fixture that is half set up.
    void SetUp() override {
        CustomEventDispatcher::resetInstance();
        RemotingManager::resetInstance();
        Debug::reset();
        // The sink writes into this fixture's logLines, so it must not be called once the fixture
        // is gone.
        Debug::setOutput([this](std::string_view line) { logLines.emplace_back(line); });
        RemoteUserData::reset();
        // Id 41 is this device's player throughout: a "GameInit" seats the player when one of its
        // uids is 41. It is held as text here while most cases send it as a number.
        RemoteUserData::userId = "41";
        RemoteUserData::userLogin = "anna";
        // Starting from IN_MENU lets the first test see that the change to IN_BATTLE came from the
        // finder.
        ChallengeManager::status = std::string(ChallengeManager::IN_MENU);
        std::string error;
        content = runner::BattleContent::load(repositoryRoot() + "/content", error);
        ASSERT_TRUE(content) << error;
        content->install();
        ASSERT_TRUE(RemotingManager::instance().createServer(RemotingManager::MASTER_SERVER, "127.0.0.1", master.port()));
        // Waits for the master to count the connection, since the tests address it as client 0 as
        // soon as they send a push.
        pump([&] { return master.clientCount() == 1; });
        // The hooks must be filled before makeFinder, which passes them to create. They do nothing
        // but record, so no scene or popup layer is needed.
        hooks.startBattle = [this] { ++battleStarts; };
        hooks.leaveScreen = [this] { ++screenLeft; };
        hooks.matchFailed = [this](const std::string& reason) { failures.push_back(reason); };
        // Records type and layer as one string, such as "popup-opponentLeft topPopupLayer", and
        // keeps the returned dispatcher in popup so that a test can play the user closing it.
        hooks.showPopup = [this](std::string_view type, std::string_view layer) -> std::shared_ptr<engine::EventDispatcher> {
            shownPopups.push_back(std::string(type) + " " + std::string(layer));
            return popup = std::make_shared<engine::EventDispatcher>();
        };
    }
    void TearDown() override {
        // The finder is null when SetUp stopped early or a test made none. It is cleaned first,
        // while the link and dispatcher instances it ran with still stand.
        if (finder) finder->clean();
        finder.reset();
        RemotingManager::resetInstance();
        CustomEventDispatcher::resetInstance();
        RemoteUserData::reset();
        Debug::reset();
    }

    // Replaces the fixture's config and finder without cleaning the old one, so a test that loops
    // over cases calls clean or cancel on its finder before making the next.
    std::shared_ptr<PreparationMatchFinder> makeFinder(std::shared_ptr<GameConfig> config) {
        this->config = config;
        finder = PreparationMatchFinder::create(config, hooks, rootClock);
        return finder;
    }

    // Polls the client link and pumps both servers in the same loop, because an exchange needs
    // both ends to move. done is usually a count rising above a baseline taken before the action.
    void pump(const std::function<bool()>& done, double seconds = 5) {
        pumpUntil(done, [] { RemotingManager::instance().poll(); }, {&master, &game}, seconds);
    }
    // Pumps a while with nothing to wait for: what would arrive has arrived.
    void settle() {
        // Several rounds, because one message can call forth another: a master push makes the
        // client connect to the game server and then send its join. The finder's clock stands
        // still meanwhile.
        for (int i = 0; i < 30; ++i) {
            master.pump();
            game.pump();
            RemotingManager::instance().poll();
        }
    }
    void stepClock(double seconds) {
        // Small steps with a settle after each let messages sent by a timer arrive before the
        // clock moves on. Two seconds take about 40 steps; rounding in the sum can add one more,
        // so don't rely on exact times.
        for (double passed = 0; passed < seconds; passed += 0.05) {
            rootClock->advanceTime(0.05);
            settle();
        }
    }
    // A later match overwrites an earlier one, so a loop over cases gets the newest message. The
    // result is empty when the server received no such function, which callers assert before they
    // dereference it, or have ruled out by waiting on a count.
    std::optional<ScriptedFrameServer::Message> lastOf(ScriptedFrameServer& server, std::string_view function) {
        std::optional<ScriptedFrameServer::Message> found;
        for (const auto& message : server.allReceived())
            if (message.function == function) found = message;
        return found;
    }
    // The master's match push naming the scripted game server.
    engine::Value matchPush(std::int32_t type = GameConfig::BATTLE_TYPE_TIME) {
        // The type here is the match's own and may differ from the one queued for. The ticket is a
        // fixed text that the finder has to hand back unchanged in its "GameJoin".
        return engine::Value::object(
            {{"ip", "127.0.0.1"}, {"port", game.port()}, {"type", type}, {"mode", 0}, {"ticket", "0123456789abcdef0123456789abcdef"}});
    }
    // Queued and matched: the finder has joined the game server.
    void joinQuickFight(std::int32_t type = GameConfig::BATTLE_TYPE_TIME) {
        // The servers' counts run on through all the cases of a test, so the waits below compare
        // with these baselines. A plain "more than zero" would already hold in a second case.
        const std::size_t waits = master.countOf("WaitingAdd");
        const std::size_t joins = game.countOf("GameJoin");
        makeFinder(quickFightConfig());
        finder->open();
        finder->playerReady();
        pump([&] { return master.countOf("WaitingAdd") > waits; });
        // The push is sent after "WaitingAdd" has arrived, so the finder is known to be queued
        // when the match comes.
        master.send(0, "GameJoin", matchPush(type));
        pump([&] { return game.countOf("GameJoin") > joins; });
    }
    // The data arguments are JSON text, not objects, as the finder itself sends its own data. The
    // ids are Values so that a case can give a number, a text or a bot's hero id.
    engine::Value init(engine::Value uid1, engine::Value uid2, engine::Value turn, const std::string& data1,
                       const std::string& data2, double randseed = 7) {
        engine::Value args = engine::Value::object({{"uid1", uid1}, {"uid2", uid2}, {"data1", data1}, {"data2", data2},
                                                    {"randseed", randseed}});
        // An undefined turn leaves the key out altogether, which is how the "no turn" case is
        // made.
        if (!turn.isUndefined()) args.set("turn", turn);
        return args;
    }
    // A fresh quick fight answered with this "GameInit": whether its battle started. A match
    // init that is refused starts nothing, fails the search once and lets the game server go.
    bool battleStartsOn(const engine::Value& initArgs) {
        // Both records start empty, because the wait below ends on the sum of the two: one start
        // or one failure finishes it.
        battleStarts = 0;
        failures.clear();
        // Drops any connection left from an earlier case, so that the later check for no game
        // server speaks of this match.
        RemotingManager::instance().clearServer(RemotingManager::GAME_SERVER);
        joinQuickFight();
        game.send(game.clientCount() - 1, "GameInit", initArgs);
        // Waits for either outcome, so a refused init doesn't have to run into the time limit. If
        // neither comes, the count of one failure below reports it.
        pump([&] { return battleStarts + static_cast<int>(failures.size()) > 0; });
        if (battleStarts == 1) return true;
        EXPECT_EQ(battleStarts, 0);
        EXPECT_EQ(failures.size(), 1u);
        EXPECT_EQ(finder->state(), State::Cancelled);
        EXPECT_FALSE(RemotingManager::instance().hasServer(RemotingManager::GAME_SERVER));
        return false;
    }

    std::shared_ptr<engine::Juggler> rootClock = std::make_shared<engine::Juggler>();
    std::unique_ptr<runner::BattleContent> content;
    // The two servers outlive each finder in a test, and their lists of received messages carry
    // over from case to case.
    ScriptedFrameServer master;
    ScriptedFrameServer game;
    PreparationMatchFinder::Hooks hooks;
    std::shared_ptr<GameConfig> config;
    std::shared_ptr<PreparationMatchFinder> finder;
    // The dispatcher of the latest popup shown; an earlier one is replaced.
    std::shared_ptr<engine::EventDispatcher> popup;
    std::vector<std::string> shownPopups;
    std::vector<std::string> failures;
    std::vector<std::string> logLines;
    int battleStarts = 0;
    int screenLeft = 0;
};

TEST_F(PreparationMatchFinderTest, QuickFightQueuesJoinsWithTheTicketAndTheGameDataThenStartsOnInit) {
    // The finder queues for a timed battle but is matched into a moves battle. The level must
    // follow the match's type, while battleType keeps the queued one.
    joinQuickFight(GameConfig::BATTLE_TYPE_MOVES);
    const auto waiting = lastOf(master, "WaitingAdd");
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->args.get("type").toNumber(), GameConfig::BATTLE_TYPE_TIME);
    EXPECT_TRUE(waiting->args.get("uid").isNull()) << "the queue, not a named player";
    EXPECT_EQ(waiting->args.get("mode").toNumber(), GameConfig::BATTLE_MODE_RANKED);
    EXPECT_EQ(ChallengeManager::status, ChallengeManager::IN_BATTLE) << "challenges are refused while waiting";
    EXPECT_EQ(config->gameData().get("levelTypeId").toText(), "level-multiplayer-moves") << "the level of the match's type";
    EXPECT_EQ(config->gameData().get("battleType").toNumber(), GameConfig::BATTLE_TYPE_TIME) << "kept as chosen";

    const auto join = lastOf(game, "GameJoin");
    ASSERT_TRUE(join);
    EXPECT_EQ(join->args.get("uid").toNumber(), 41);
    EXPECT_EQ(join->args.get("ticket").toText(), "0123456789abcdef0123456789abcdef");
    // The player's data travels as JSON text inside the arguments, so it needs a parse of its own.
    const engine::Value sentData = engine::Json::parse(join->args.get("data").toText()).value;
    EXPECT_EQ(sentData.get("player").toText(), "emily");
    EXPECT_EQ(sentData.get("login").toText(), "anna");
    EXPECT_TRUE(sentData.get("aiTypeId").isNull());
    EXPECT_EQ(finder->state(), State::Joining);
    EXPECT_EQ(battleStarts, 0);

    game.send(0, "GameInit",
              init(41, 42, 42, R"({"login":"anna","player":"emily"})",
                   R"({"login":"bert","player":"ki","aura":"aura-FuryAura","skin":null,"potions":["potion-healing"]})"));
    pump([&] { return battleStarts == 1; });
    EXPECT_EQ(battleStarts, 1);
    EXPECT_EQ(finder->state(), State::Started);
    const engine::Value& data = config->gameData();
    const engine::Value& remote = config->remotePlayerGameData();
    // The battle seed is a hundred times the server's randseed: init's default of 7 gives 700, and
    // the 9 of the bot cases gives 900.
    EXPECT_EQ(data.get("seed").toNumber(), 700);
    // isHost follows the turn, not the seat: it is true when the opponent moves first, as here
    // with turn 42, and false when the turn is 41, whichever seat the player has.
    EXPECT_TRUE(data.get("isHost").toBoolean());
    EXPECT_EQ(data.get("id").toNumber(), 41);
    EXPECT_EQ(remote.get("id").toNumber(), 42);
    EXPECT_EQ(data.get("opponentName").toText(), "bert");
    EXPECT_EQ(remote.get("player").toText(), "ki");
    EXPECT_EQ(remote.get("aura").toText(), "aura-FuryAura");
    EXPECT_TRUE(remote.get("skin").isNull());
    EXPECT_EQ(remote.get("potions").size(), 1u);
    EXPECT_TRUE(RemotingManager::instance().hasServer(RemotingManager::GAME_SERVER)) << "the battle takes the connection";
}

// A skin is kept when three things hold together: the game data describes it as a skin, its
// skeleton is among the listed hero animations, and the downloads are in. Each refused row breaks
// one of them, and the skin then becomes null while the battle still starts.
TEST_F(PreparationMatchFinderTest, AnOpponentSkinThisDeviceCannotShowIsTheHerosOwnLook) {
    const struct {
        const char* name;
        const char* skin;
        bool downloaded;
        const char* listedAnimation;  // the optional hero animation the group lists, if any
        bool kept;
    } cases[] = {
        {"a described skin whose skeleton is listed", "skin-ki-default", true, "anim-ki-texture", true},
        {"its skeleton not among the hero animations", "skin-ki-default", true, "anim-emily-texture", false},
        {"no hero animations at all", "skin-ki-default", true, nullptr, false},
        {"a skin the game data does not describe", "skin-ki-golden", true, "anim-ki-texture", false},
        {"a hero, not a skin", "ki", true, "anim-ki-texture", false},
        {"the downloads are not in yet", "skin-ki-default", false, "anim-ki-texture", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh manager for each case, so that neither the animation list nor the downloaded
        // flag of the row before can decide this one.
        GameAssetManager::resetInstance();
        GameAssetManager& assets = GameAssetManager::instance();
        assets.dynamicAssetsReady(c.downloaded);
        auto animations = CustomAssetManager::create();
        // The const holds for the handle, not the array it refers to, so push still fills it. The
        // entry is a full path, such as "assets/heroes/anim-ki-texture.png", while the case names
        // just the middle part.
        const engine::Value listed = engine::Value::array({});
        if (c.listedAnimation) listed.push(std::string("assets/heroes/") + c.listedAnimation + ".png");
        animations->initAssetList(std::string(GameAssetManager::HERO_SPINE_SCENE), engine::Value::array({}), listed);
        assets.setAssetManager(GameAssetManager::HERO_SPINE_SCENE, animations);
        // On the first pass there is no finder yet. Later passes clean the old one before its log
        // lines are cleared, so nothing it logs on the way out counts for this case.
        if (finder) finder->clean();
        logLines.clear();
        battleStarts = 0;
        joinQuickFight();
        game.send(0, "GameInit",
                  init(41, 42, 42, R"({"login":"anna","player":"emily"})",
                       std::string(R"({"login":"bert","player":"ki","skin":")") + c.skin + R"("})"));
        pump([&] { return battleStarts == 1; });
        const engine::Value skin = config->remotePlayerGameData().get("skin");
        // Null is turned into the text "null" so that one comparison covers both the kept and the
        // dropped skin.
        EXPECT_EQ(skin.isNull() ? std::string("null") : skin.toText(), c.kept ? c.skin : "null");
        const bool warned = std::any_of(logLines.begin(), logLines.end(), [](const std::string& line) {
            return line.find("Opponent's skin can't be found. Default is set.") != std::string::npos;
        });
        // The warning belongs to a skin that was looked for and not found. Before the downloads
        // are in, the skin is dropped without a warning.
        EXPECT_EQ(warned, !c.kept && c.downloaded);
    }
    // The hero list set here is process-wide, so it is removed before other tests run.
    GameAssetManager::resetInstance();
}

// The seat is found by comparing uid1 and uid2 with the player's id 41, and the other seat's data
// becomes the opponent's. With uids 42 and 41 the player sits second, so data1 describes the
// opponent. The turn must then name one of the two seats, or the init is refused.
TEST_F(PreparationMatchFinderTest, TheMatchInitIsReadBySeatAndRefusedWhenItSeatsNobodyOrNamesNoFirstMover) {
    const struct {
        const char* name;
        engine::Value uid1, uid2, turn;
        const char* data1;
        const char* data2;
        bool refused;
        bool isHost;
        // Compared with the opponent's hero, not the login. In the row where both logins are
        // "anna", only the hero "sol" shows that the seats were told apart by id.
        const char* opponent;
    } cases[] = {
        {"first seat, the other moves first", 41, 42, 42, R"({"login":"anna","player":"emily"})", R"({"login":"bert","player":"ki"})",
         false, true, "ki"},
        {"second seat, own turn first", 42, 41, 41, R"({"login":"bert","player":"ki"})", R"({"login":"anna","player":"emily"})",
         false, false, "ki"},
        {"ids as text", "42", "41", "41", R"({"login":"bert","player":"ki"})", R"({"login":"anna","player":"emily"})", false,
         false, "ki"},
        {"an opponent who took the player's name", 41, 42, 41, R"({"login":"anna","player":"emily"})",
         R"({"login":"anna","player":"sol"})", false, false, "sol"},
        {"no turn", 41, 42, engine::Value(), "{}", "{}", true, false, ""},
        {"a turn of neither player", 41, 42, 99, "{}", "{}", true, false, ""},
        {"a match of other players", 7, 8, 7, "{}", "{}", true, false, ""},
        {"both seats one player", 41, 41, 41, "{}", "{}", true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool started = battleStartsOn(init(c.uid1, c.uid2, c.turn, c.data1, c.data2));
        EXPECT_EQ(started, !c.refused);
        if (started) {
            EXPECT_EQ(config->gameData().get("isHost").toBoolean(), c.isHost);
            EXPECT_EQ(config->remotePlayerGameData().get("player").toText(), c.opponent);
        }
        // A started battle leaves its finder in place, so each case cleans it before the next one
        // makes another.
        finder->clean();
    }
}

// A server bot: "data1" carries its "botname", "uid2" is its hero type id; this device then plays
// the bot with its own computer, keeping the aura the server gave it when the hero has it.
TEST_F(PreparationMatchFinderTest, ABotMatchIsPlayedAgainstTheComputerAsTheServerNamedIt) {
    // The "botname" in the player's own data marks the match as one against a bot. With it, uid2
    // has to be a bot's hero id: the row that gives the number 42 there is refused.
    const char* ownData = R"({"login":"anna","player":"emily","botname":"Corvin"})";
    const struct {
        const char* name;
        engine::Value uid1, uid2, turn;
        const char* botData;
        bool refused;
        bool isHost;
        // The aura expected after the check against the bot's hero. "aura-FuryAura" is not one
        // that bot-iron has, so that row ends with "aura-ConcentrationAura" instead of a refusal.
        const char* aura;
    } cases[] = {
        {"the player first", 41, "bot-iron", "bot-iron", R"({"login":"Corvin","botname":"Corvin","player":"bot-iron","aura":"aura-ConcentrationAura"})",
         false, true, "aura-ConcentrationAura"},
        {"the bot first", 41, "bot-iron", "41", R"({"login":"Corvin","botname":"Corvin","player":"bot-iron","aura":"aura-ConcentrationAura"})",
         false, false, "aura-ConcentrationAura"},
        {"an aura the bot hero lacks", 41, "bot-iron", 41, R"({"login":"Corvin","botname":"Corvin","player":"bot-iron","aura":"aura-FuryAura"})",
         false, false, "aura-ConcentrationAura"},
        {"another player's seat", 7, "bot-iron", 7, R"({"botname":"Corvin","player":"bot-iron"})", true, false, ""},
        {"a user id for the bot", 41, 42, 42, R"({"botname":"Corvin","player":"bot-iron"})", true, false, ""},
        {"a turn of neither", 41, "bot-iron", "bot-tide", R"({"botname":"Corvin","player":"bot-iron"})", true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool started = battleStartsOn(init(c.uid1, c.uid2, c.turn, ownData, c.botData, 9));
        EXPECT_EQ(started, !c.refused);
        if (started) {
            const engine::Value& data = config->gameData();
            const engine::Value& remote = config->remotePlayerGameData();
            // Setting aiTypeId makes the device's own computer play the opponent. The first test
            // shows it null in the data sent to the game server.
            EXPECT_EQ(data.get("aiTypeId").toText(), "bot-iron");
            EXPECT_EQ(data.get("opponentName").toText(), "Corvin");
            EXPECT_EQ(data.get("isHost").toBoolean(), c.isHost);
            EXPECT_EQ(data.get("seed").toNumber(), 900);
            EXPECT_EQ(data.get("id").toNumber(), 41);
            EXPECT_EQ(remote.get("id").toText(), "bot-iron") << "the bot's id from the handshake";
            EXPECT_TRUE(remote.get("isBot").toBoolean());
            EXPECT_EQ(remote.get("player").toText(), "bot-iron");
            EXPECT_EQ(remote.get("aura").toText(), c.aura);
            EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& line) {
                return line.find("Starting battle with BOT: bot-iron") != std::string::npos;
            }));
        }
        finder->clean();
    }
}

TEST_F(PreparationMatchFinderTest, ACancelledSearchNeverStartsABattle) {
    const struct {
        const char* name;
        bool cancelAfterJoin;
    } cases[] = {{"cancelled in the queue", false}, {"cancelled while joining", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Baselines for both servers: the checks at the end count what this case alone added.
        const std::size_t removes = master.countOf("WaitingRemove");
        const std::size_t joins = game.countOf("GameJoin");
        makeFinder(quickFightConfig());
        finder->open();
        finder->playerReady();
        pump([&] { return master.countOf("WaitingAdd") > 0; });
        if (c.cancelAfterJoin) {
            master.send(0, "GameJoin", matchPush());
            pump([&] { return game.countOf("GameJoin") > joins; });
        }
        // In the first case the finder is still queued and has to tell the master. In the second
        // the push has already taken it out of the queue, so what it has to drop is the game
        // server connection.
        finder->cancel();
        EXPECT_EQ(finder->state(), State::Cancelled);
        EXPECT_FALSE(RemotingManager::instance().hasServer(RemotingManager::GAME_SERVER));
        // What was on its way arrives anyway.
        master.send(0, "GameJoin", matchPush());
        settle();
        // Guarded because clientCount is unsigned: with no client left, subtracting one would wrap
        // round to a huge index.
        if (game.clientCount() > 0) game.send(game.clientCount() - 1, "GameInit", init(41, 42, 42, "{}", R"({"player":"ki"})"));
        settle();
        EXPECT_EQ(battleStarts, 0);
        EXPECT_EQ(master.countOf("WaitingRemove"), removes + (c.cancelAfterJoin ? 0 : 1)) << "only a queued wait leaves the queue";
        // The late push must not lead to another join, so the count rises by one only in the case
        // that joined before cancelling.
        EXPECT_EQ(game.countOf("GameJoin"), joins + (c.cancelAfterJoin ? 1 : 0));
        EXPECT_FALSE(RemotingManager::instance().hasServer(RemotingManager::GAME_SERVER));
    }
}

TEST_F(PreparationMatchFinderTest, TheChallengeRoadStartsOnlyOnceBothFinalChoicesHaveCrossed) {
    // Either side may finish choosing first, so both orders are run. After the first half the
    // battle must still be waiting, and the second half must start it.
    for (const bool readyFirst : {true, false}) {
        SCOPED_TRACE(readyFirst ? "the player ready first" : "the opponent's data first");
        battleStarts = 0;
        RemotingManager::instance().clearServer(RemotingManager::GAME_SERVER);
        auto challenge = quickFightConfig();
        // A serverConfig in the game data puts the finder on the challenge road: open joins the
        // game server straight away with this ticket, without queueing or waiting for a push from
        // the master.
        challenge->gameData().set("serverConfig", engine::Value::object({{"ip", "127.0.0.1"}, {"port", game.port()}, {"ticket", "t"}}));
        makeFinder(challenge);
        const std::size_t joins = game.countOf("GameJoin");
        finder->open();
        EXPECT_TRUE(finder->challengeRoad());
        pump([&] { return game.countOf("GameJoin") > joins; });
        EXPECT_EQ(lastOf(game, "GameJoin")->args.get("ticket").toText(), "t");
        const std::size_t client = game.clientCount() - 1;
        // The opponent's hero is "ki" at seating and "sol" in the later "SendData". The two differ
        // so that the final check can tell which one the battle used.
        game.send(client, "GameInit", init(41, 42, 42, "{}", R"({"login":"bert","player":"ki"})"));
        settle();
        EXPECT_EQ(finder->state(), State::Exchanging);
        EXPECT_EQ(battleStarts, 0) << "the players still choose";
        auto opponentSends = [&] {
            game.send(client, "SendData", engine::Value::object({{"uid", 42}, {"data", R"({"login":"bert","player":"sol"})"}}));
            settle();
        };
        const std::size_t sends = game.countOf("SendData");
        if (readyFirst) {
            finder->playerReady();
            settle();
            EXPECT_EQ(battleStarts, 0);
            opponentSends();
        } else {
            opponentSends();
            EXPECT_EQ(battleStarts, 0);
            finder->playerReady();
            settle();
        }
        // Being ready sends the player's final choice once, and neither the seating nor the
        // opponent's data sends it a second time.
        EXPECT_EQ(game.countOf("SendData"), sends + 1);
        EXPECT_EQ(engine::Json::parse(lastOf(game, "SendData")->args.get("data").toText()).value.get("player").toText(), "emily");
        EXPECT_EQ(battleStarts, 1);
        EXPECT_EQ(config->remotePlayerGameData().get("player").toText(), "sol") << "the opponent's final choice";
        // Both halves are repeated after the start, to show that neither another ready nor another
        // set of data starts a second battle.
        finder->playerReady();
        opponentSends();
        EXPECT_EQ(battleStarts, 1);
        finder->clean();
    }
}

// Two signs of the same departure arrive, the "OpponentLeft" message and then the closed
// connection. Together they must lead to one delayed check and one popup.
TEST_F(PreparationMatchFinderTest, TheOpponentLeavingGivesOneCheckAndOnePopupWhoseCloseLeavesTheScreen) {
    joinQuickFight();
    const std::size_t client = game.clientCount() - 1;
    game.send(client, "OpponentLeft", engine::Value::object());
    settle();
    game.closeClient(client);
    settle();
    // The finder's clock has not moved yet: settle passes messages along but advances no timers.
    EXPECT_TRUE(shownPopups.empty()) << "a second later";
    stepClock(1.2);
    ASSERT_EQ(shownPopups, (std::vector<std::string>{"popup-opponentLeft topPopupLayer"}));
    // Time enough for a second check to show itself, had the closed connection scheduled one of
    // its own.
    stepClock(2);
    EXPECT_EQ(shownPopups.size(), 1u);
    EXPECT_EQ(screenLeft, 0);
    // Closing the popup is what ends the match here: until then the screen stays, and afterwards
    // the search is cancelled and the connection dropped.
    popup->dispatchEventWith("close");
    EXPECT_EQ(screenLeft, 1);
    EXPECT_EQ(finder->state(), State::Cancelled);
    EXPECT_FALSE(RemotingManager::instance().hasServer(RemotingManager::GAME_SERVER));
    EXPECT_EQ(battleStarts, 0);
}

// Once the finder has opened the match's game-server connection, only that connection speaks for
// the match: a word of the master, of the game-server connection held before it (heard while the
// link was paused and released once the match's was open) or of one opened since neither seats
// the player, starts the battle, nor ends or cancels the match; the match's own does, and of the
// master its no contest.
TEST_F(PreparationMatchFinderTest, TakesTheMatchsWordsOnlyFromItsOwnGameServerConnection) {
    enum class Speaker { Master, EarlierGameServer, LaterGameServer, OwnGameServer };
    const struct {
        const char* name;
        bool challenge;
        // The match's own "GameInit" and this side's ready come before the word.
        bool seatedAndReady;
        Speaker speaker;
        const char* word;  // "close": the speaker's connection closes
        const char* outcome;  // "joining", "seated", "started", or the popup the player is shown
    } cases[] = {
        {"the master seats the player", true, false, Speaker::Master, "GameInit", "joining"},
        {"an earlier connection seats the player", true, false, Speaker::EarlierGameServer, "GameInit", "joining"},
        {"a connection opened since seats the player", true, false, Speaker::LaterGameServer, "GameInit", "joining"},
        {"the match's game server seats the player", true, false, Speaker::OwnGameServer, "GameInit", "seated"},
        {"the master brings the opponent's choices", true, true, Speaker::Master, "SendData", "seated"},
        {"an earlier connection brings the opponent's choices", true, true, Speaker::EarlierGameServer, "SendData", "seated"},
        {"a connection opened since brings the opponent's choices", true, true, Speaker::LaterGameServer, "SendData", "seated"},
        {"the match's game server brings the opponent's choices", true, true, Speaker::OwnGameServer, "SendData", "started"},
        {"the master says the opponent left", true, true, Speaker::Master, "OpponentLeft", "seated"},
        {"an earlier connection says the opponent left", true, false, Speaker::EarlierGameServer, "OpponentLeft", "joining"},
        {"a connection opened since says the opponent left", true, false, Speaker::LaterGameServer, "OpponentLeft", "joining"},
        {"the match's game server says the opponent left", true, true, Speaker::OwnGameServer, "OpponentLeft", "popup-opponentLeft"},
        {"a connection opened since closes", true, false, Speaker::LaterGameServer, "close", "joining"},
        {"the match's connection closes", true, false, Speaker::OwnGameServer, "close", "popup-opponentLeft"},
        {"an earlier connection calls the match no contest", true, false, Speaker::EarlierGameServer, "GameEnd", "joining"},
        {"the master calls the match no contest", true, true, Speaker::Master, "GameEnd", "popup-noContest"},
        {"quick fight: the master seats the player", false, false, Speaker::Master, "GameInit", "joining"},
        {"quick fight: a connection opened since seats the player", false, false, Speaker::LaterGameServer, "GameInit", "joining"},
        {"quick fight: a connection opened since says the opponent left", false, false, Speaker::LaterGameServer, "OpponentLeft", "joining"},
        {"quick fight: the match's game server seats the player", false, false, Speaker::OwnGameServer, "GameInit", "started"},
    };
    auto& link = RemotingManager::instance();
    // Opens a game server connection from the test itself, standing for one that isn't the
    // match's. Waiting for the count to rise makes the newest client index the one just opened.
    const auto connectGameServer = [&] {
        const std::size_t clients = game.clientCount();
        ASSERT_TRUE(link.createServer(RemotingManager::GAME_SERVER, "127.0.0.1", game.port()));
        pump([&] { return game.clientCount() > clients; });
    };
    const auto seat = init(41, 42, 42, "{}", R"({"login":"bert","player":"ki"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        battleStarts = 0;
        shownPopups.clear();
        link.clearServer(RemotingManager::GAME_SERVER);
        const std::string_view word = c.word;
        // Sends the case's word from the given server connection. A word that matches none of the
        // branches falls through to the last line, which serves "OpponentLeft".
        const auto say = [&](ScriptedFrameServer& to, std::size_t client) {
            if (word == "close") return to.closeClient(client);
            if (word == "GameInit") return to.send(client, word, seat);
            if (word == "SendData")
                return to.send(client, word, engine::Value::object({{"uid", 42}, {"data", R"({"login":"bert","player":"sol"})"}}));
            if (word == "GameEnd")
                return to.send(client, word, engine::Value::object({{"winner", 0}, {"noContest", true}, {"r", 0}}));
            to.send(client, word, engine::Value::object({{"r", 0}}));
        };
        const bool earlier = c.speaker == Speaker::EarlierGameServer;
        // The order matters: the link is paused before the word is sent, and its connection is
        // cleared once the word sits in the queue. The word then outlives its connection and is
        // released by resume, after the match's own connection is open.
        if (earlier) {
            connectGameServer();
            link.pause();
            say(game, game.clientCount() - 1);
            pump([&] { return link.queuedResponseCount() == 1; });
            link.clearServer(RemotingManager::GAME_SERVER);
        }
        const std::size_t joins = game.countOf("GameJoin");
        if (c.challenge) {
            auto challenge = quickFightConfig();
            challenge->gameData().set("serverConfig", engine::Value::object({{"ip", "127.0.0.1"}, {"port", game.port()}, {"ticket", "t"}}));
            makeFinder(challenge)->open();
        } else {
            const std::size_t waits = master.countOf("WaitingAdd");
            makeFinder(quickFightConfig())->open();
            finder->playerReady();
            pump([&] { return master.countOf("WaitingAdd") > waits; });
            master.send(0, "GameJoin", matchPush());
        }
        pump([&] { return game.countOf("GameJoin") > joins; });
        // Taken before a later connection can be opened, since from then on the newest index would
        // no longer be the match's.
        const std::size_t own = game.clientCount() - 1;
        if (c.seatedAndReady) {
            game.send(own, "GameInit", seat);
            // Behind a pause the match's own seating comes after the earlier connection's word.
            pump([&] { return earlier ? link.queuedResponseCount() == 2 : finder->state() == State::Exchanging; });
            finder->playerReady();
        }
        if (earlier) link.resume();
        // The match's own connection is cleared by the test and another takes its place. Neither
        // that nor a word from the newcomer may count as the opponent leaving, so the finder stays
        // in "joining".
        if (c.speaker == Speaker::LaterGameServer) {
            link.clearServer(RemotingManager::GAME_SERVER);
            connectGameServer();
            say(game, game.clientCount() - 1);
        }
        if (c.speaker == Speaker::Master) say(master, master.clientCount() - 1);
        if (c.speaker == Speaker::OwnGameServer) say(game, own);
        // Runs past the delay of the opponent check, so that a popup wrongly scheduled has had
        // time to appear before the outcome is read.
        stepClock(PreparationMatchFinder::OPPONENT_EXIT_CHECK_DELAY + 0.5);
        // The outcome is settled in rising order: the finder's state, then a started battle, then
        // a popup. A popup is cut at its first space, so "popup-opponentLeft topPopupLayer"
        // becomes "popup-opponentLeft".
        std::string outcome = finder->state() == State::Exchanging ? "seated" : finder->state() == State::Joining ? "joining" : "other";
        if (battleStarts > 0) outcome = "started";
        if (!shownPopups.empty()) outcome = shownPopups.front().substr(0, shownPopups.front().find(' '));
        EXPECT_EQ(outcome, c.outcome);
        finder->clean();
    }
}

TEST_F(PreparationMatchFinderTest, WithoutTheMasterServerTheOpponentLeavingShowsNothing) {
    joinQuickFight();
    // The master is dropped after the join, because the finder needs it to be matched at all. From
    // here on only the game server can speak.
    RemotingManager::instance().clearServer(RemotingManager::MASTER_SERVER);
    game.send(game.clientCount() - 1, "OpponentLeft", engine::Value::object());
    // Longer than the 1.2 seconds after which the popup shows in the test with a master, so an
    // empty list means that the popup was withheld, not that it is still to come.
    stepClock(1.5);
    EXPECT_TRUE(shownPopups.empty());
    EXPECT_EQ(screenLeft, 0);
}

}  // namespace
}  // namespace vortalis::test
