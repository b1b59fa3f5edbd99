// The master's server bots: a player alone in the quick-fight queue gets a bot after the wait,
// the game server's room for the two speaks the handshake the client reads, and the match is
// decided by the server's replay of the player's log, with the bot's moves made by the computer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "GameRole.h"
#include "Listener.h"
#include "support/LoopbackClient.h"
#include "MasterRole.h"
#include "ReplayService.h"
#include "ServerBots.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "ProgressionTesting.h"
#include "ServerTesting.h"
#include "SteppedWaits.h"
#include "Storage.h"
#include "TrialsReplay.h"
#include "engine/core/Json.h"
#include "engine/crypto/Md5.h"
#include "manager/TrialReplayLog.h"
#include "minigames/players/RemoteDataType.h"
#include "tests/support/TempFolder.h"

namespace vortalis::server {
namespace {

using engine::Value;
using test::LoopbackClient;
using Clock = std::chrono::steady_clock;

constexpr double WAIT = 0.6;
// The game server's seed of every room here, and the board it gives.
constexpr std::int32_t RANDSEED = 4321;
constexpr std::int32_t BOARD_SEED = RANDSEED * 100;

std::string descriptionsText() {
    std::ifstream in(runner::BattleContent::defaultDirectory() + "/descriptions.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(BotRoster, BotsAreTheComputerHeroesThatAreNoCritters) {
    std::string error;
    const auto game = BotRoster::fromDescriptions(descriptionsText(), error);
    ASSERT_TRUE(game) << error;
    EXPECT_EQ(game->heroIds(), (std::vector<std::string>{"bot-ember", "bot-tide", "bot-iron", "bot-shade"}))
        << "every difficulty, no player hero, no tutorial or practice critter";

    const auto small = BotRoster::fromDescriptions(R"([
        {"typeId": "no-control", "behavior_list": {"Hero": {"auras": ["aura-a", "aura-b"], "skins": ["skin-a"]}}},
        {"typeId": "played", "behavior_list": {"Hero": {"control": "player"}}},
        {"typeId": "critter", "behavior_list": {"Bot": {"control": "ai", "critter": true}}},
        {"typeId": "bot-over-hero", "behavior_list": {"Hero": {"control": "player"}, "Bot": {"control": "ai"}}},
        {"typeId": "no-hero", "behavior_list": {"Skin": {}}}
    ])", error);
    ASSERT_TRUE(small) << error;
    EXPECT_EQ(small->heroIds(), (std::vector<std::string>{"no-control", "bot-over-hero"}));
    // Hero, name, aura, skin: one draw each.
    const struct {
        std::vector<double> draws;
        const char* hero;
        const char* aura;
        const char* skin;
    } picks[] = {
        {{0.0, 0.0, 0.99, 0.0}, "no-control", "aura-b", "skin-a"},
        {{0.5, 0.3}, "bot-over-hero", "", ""},
        {{1.0, 1.0, 1.0, 1.0}, "bot-over-hero", "", ""},
    };
    for (const auto& p : picks) {
        std::size_t next = 0;
        const auto bot = small->pick([&] { return p.draws.at(next++); });
        ASSERT_TRUE(bot);
        EXPECT_EQ(bot->heroId, p.hero);
        EXPECT_EQ(bot->aura, p.aura);
        EXPECT_EQ(bot->skin, p.skin);
        EXPECT_FALSE(bot->name.empty());
    }
    EXPECT_FALSE(BotRoster::fromDescriptions("[]", error)->pick([] { return 0.0; })) << "no bot heroes, no bot";
    EXPECT_FALSE(BotRoster::fromDescriptions("{}", error));
}

TEST(BotRoster, TheWaitIsASettingAndZeroMeansNever) {
    EXPECT_EQ(parseSettings({}).settings->botWaitSeconds, DEFAULT_BOT_WAIT_SECONDS) << "bots are on unless told otherwise";
    EXPECT_EQ(parseSettings({"--bot-wait", "0"}).settings->botWaitSeconds, 0);
    EXPECT_EQ(parseSettings({"--bot-wait", "2.5"}).settings->botWaitSeconds, 2.5);
    for (const char* bad : {"-1", "soon", "4000"}) {
        const auto parsed = parseSettings({"--bot-wait", bad});
        EXPECT_FALSE(parsed.settings) << bad;
        EXPECT_NE(parsed.message.find("--bot-wait"), std::string::npos) << parsed.message;
    }
    EXPECT_NE(settingsUsage().find("--bot-wait"), std::string::npos);
}

// A master and a game server in process, with the game's bots after a short wait.
class ServerBotsTest : public ::testing::Test {
protected:
    void SetUp() override { start(WAIT); }
    void start(double wait) {
        ServerLog::setSink([this](LogLevel, std::string_view line) { logText += std::string(line) + "\n"; });
        GameRole::Options gameOptions;
        gameOptions.randseed = [] { return RANDSEED; };
        server = std::make_unique<test::MasterWithTables>(io, folder.path() / ("vortalis" + std::to_string(++starts) + ".sqlite"),
                                                          std::function<double()>{}, gameOptions);
        std::string error;
        auto roster = BotRoster::fromDescriptions(descriptionsText(), error);
        ASSERT_TRUE(roster) << error;
        server->adjustMaster = [wait, bots = std::make_shared<const BotRoster>(std::move(*roster))](MasterRole::Options& options) {
            options.botWaitSeconds = wait;
            options.bots = bots;
            // bot-ember, the first name, its one aura and skin.
            options.botDraw = [] { return 0.0; };
        };
        ASSERT_TRUE(server->start());
        server->game->onMatchEnded = [this](const MatchResult& result, const GameRole::Counts& counts) {
            counts(true);
            server->master->matchEnded(result);
        };
        game = server->game.get();
        storage = server->storage.get();
    }
    void TearDown() override {
        server->game->onMatchEnded = nullptr;
        server.reset();
        ServerLog::setSink(nullptr);
    }
    std::uint16_t gamePort() const { return server->gameListener->port(); }

    // A new account, signed in on its own master connection.
    std::pair<std::unique_ptr<LoopbackClient>, std::uint32_t> signUp(const std::string& name) {
        auto c = std::make_unique<LoopbackClient>(io, server->port());
        const Value reply = c->registerAccount(name);
        return {std::move(c), reply.get("uid").toUint32()};
    }
    void queue(LoopbackClient& c, std::int32_t type) {
        EXPECT_EQ(c.call("WaitingAdd", Value::object({{"type", type}, {"uid", nullptr}, {"mode", 1}})).get("r").toNumber(), 0);
    }
    // The game data a quick fight's client joins with.
    static std::string joinData(const std::string& login, std::int32_t type) {
        return engine::Json::stringify(Value::object({{"login", login},
                                                      {"player", "emily"},
                                                      {"aura", "aura-ConcentrationAura"},
                                                      {"levelTypeId", type == 1 ? "level-multiplayer-moves" : "level-multiplayer-time"},
                                                      {"battleType", type}}));
    }
    // Joins the room of a "GameJoin" push: the game server's "GameInit".
    std::optional<engine::net::ServerMessage> join(LoopbackClient& seat, std::uint32_t uid, const Value& push, std::int32_t type) {
        seat.send("GameJoin", Value::object({{"uid", uid}, {"data", joinData("ann", type)}, {"ticket", push.get("ticket")}}),
                  std::string("cmd:j"));
        return seat.nextOf("GameInit");
    }

    TempFolder folder;
    std::string logText;
    asio::io_context io;
    std::unique_ptr<test::MasterWithTables> server;
    GameRole* game = nullptr;
    IStorage* storage = nullptr;
    int starts = 0;
};

TEST_F(ServerBotsTest, ALonelyPlayerGetsABotAfterTheWaitAndNotBeforeWhileTwoPlayersMeetEachOther) {
    auto [ann, annUid] = signUp("ann");
    auto [bob, bobUid] = signUp("bob");
    auto [cid, cidUid] = signUp("cid");
    // Two of one kind meet at once; neither gets a bot later.
    queue(*ann, 1);
    queue(*bob, 1);
    ASSERT_TRUE(ann->nextOf("GameJoin", 2));
    ASSERT_TRUE(bob->nextOf("GameJoin", 2));

    const auto queued = Clock::now();
    queue(*cid, 1);
    EXPECT_FALSE(cid->nextOf("GameJoin", WAIT / 3)) << "not before the wait";
    const auto push = cid->nextOf("GameJoin", 5);
    ASSERT_TRUE(push) << logText;
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - queued).count(), WAIT);
    EXPECT_EQ(push->args.get("type").toNumber(), 1);
    EXPECT_EQ(push->args.get("port").toNumber(), gamePort());
    EXPECT_EQ(push->args.get("ticket").toText().size(), 32u);
    EXPECT_FALSE(ann->nextOf("GameJoin", WAIT * 1.5)) << "a paired player gets no bot";
    EXPECT_FALSE(bob->nextOf("GameJoin", 0.05));

    // Alone in the timed queue: a bot there too, for a timed duel.
    auto [dan, danUid] = signUp("dan");
    queue(*dan, 2);
    EXPECT_FALSE(dan->nextOf("GameJoin", WAIT / 3)) << "not before the wait";
    const auto timed = dan->nextOf("GameJoin", 5);
    ASSERT_TRUE(timed) << logText;
    EXPECT_EQ(timed->args.get("type").toNumber(), 2);

    // Out of the queue before the wait ends, or gone: no bot.
    queue(*bob, 2);
    queue(*ann, 1);
    EXPECT_EQ(bob->call("WaitingRemove", Value::object()).get("r").toNumber(), 0);
    ann->disconnect();
    EXPECT_FALSE(bob->nextOf("GameJoin", WAIT * 2));
    // The pair's room closed unjoined as bob queued again.
    EXPECT_EQ(game->roomCount(), 2u) << "cid's and dan's";
    (void)annUid, (void)bobUid, (void)cidUid, (void)danUid;
}

TEST_F(ServerBotsTest, WithAWaitOfZeroNoBotEverComes) {
    TearDown();
    start(0);
    auto [ann, uid] = signUp("ann");
    queue(*ann, 1);
    EXPECT_FALSE(ann->nextOf("GameJoin", WAIT * 2));
    EXPECT_EQ(game->roomCount(), 0u);
    (void)uid;
}

TEST_F(ServerBotsTest, TheHandshakeNamesTheBotAsTheClientReadsIt) {
    auto [ann, uid] = signUp("ann");
    queue(*ann, 1);
    const auto push = ann->nextOf("GameJoin", 5);
    ASSERT_TRUE(push);
    LoopbackClient seat(io, gamePort());
    const auto init = join(seat, uid, push->args, 1);
    ASSERT_TRUE(init) << logText;
    const Value& args = init->args;
    EXPECT_EQ(args.get("uid1").toNumber(), uid);
    EXPECT_EQ(args.get("uid2").toText(), "bot-ember") << "the bot's hero type id";
    EXPECT_EQ(args.get("randseed").toNumber(), RANDSEED);
    const bool playerFirst = TrialReplayLog::userMovesFirst(BOARD_SEED);
    EXPECT_EQ(args.get("turn").toText(), playerFirst ? std::string("bot-ember") : std::to_string(uid))
        << "the host, who is not \"turn\", moves first as the seed says";
    const Value first = engine::Json::parse(args.get("data1").toText()).value;
    EXPECT_EQ(first.get("login").toText(), "ann");
    EXPECT_EQ(first.get("player").toText(), "emily");
    EXPECT_EQ(first.get("botname").toText(), "Aldric");
    EXPECT_EQ(engine::Json::stringify(engine::Json::parse(args.get("data2").toText()).value),
              R"({"login":"Aldric","botname":"Aldric","player":"bot-ember","aura":"aura-ConcentrationAura",)"
              R"("skin":"skin-padrya-default","potions":[]})");
    EXPECT_TRUE(game->playing(uid));
    // The ticket was the player's only seat; there is no bot's seat to take.
    LoopbackClient thief(io, gamePort());
    thief.send("GameJoin", Value::object({{"uid", 0}, {"data", "{}"}, {"ticket", ""}}), std::string("cmd:t"));
    EXPECT_NE(thief.nextOf("GameJoin")->args.get("r").toNumber(), 0);
}

// The bot match as a client plays it: the log of emily's battle against the room's bot on the
// room's board in a duel of that type, the computer deciding for the user with `userSeed`.
test::Played playBotMatch(std::uint32_t userSeed, std::int32_t type) {
    TrialLog log;
    log.seed = BOARD_SEED;
    log.level = type == 1 ? "level-multiplayer-moves" : "level-multiplayer-time";
    log.hero = "emily";
    log.aura = "aura-ConcentrationAura";
    log.opponent = "bot-ember";
    log.opponentAura = "aura-ConcentrationAura";
    log.serverBot = true;
    log.battleType = type;
    return test::playHonestly(log, userSeed);
}

// An honest win and an honest loss of that battle, found among the user's seeds.
const test::Played& honestBotMatch(bool won, std::int32_t type) {
    static std::map<std::int32_t, std::pair<test::Played, test::Played>> found;
    if (!found.count(type)) {
        std::optional<test::Played> win, loss;
        for (std::uint32_t seed = 1; seed < 40 && (!win || !loss); ++seed) {
            test::Played played = playBotMatch(seed, type);
            if (played.winner == TrialReplayLog::USER_PLAYER && !win) win = std::move(played);
            else if (played.winner == TrialReplayLog::COMPUTER_PLAYER && !loss) loss = std::move(played);
        }
        EXPECT_TRUE(win && loss) << "the computer for the user neither won nor lost against the bot";
        found[type] = {win.value_or(test::Played{}), loss.value_or(test::Played{})};
    }
    return won ? found[type].first : found[type].second;
}

// Changes the bot's first swap in the log.
void forgeFirstBotSwap(TrialLog& log, const std::function<void(Value&)>& forge) {
    for (auto& text : log.computerRecords) {
        Value record = engine::Json::parse(text).value;
        if (!record.has(std::string(RemoteDataType::KEY_NODE_A))) continue;
        forge(record);
        text = engine::Json::stringify(record);
        return;
    }
    ADD_FAILURE() << "the bot never swapped";
}

TEST_F(ServerBotsTest, ABotMatchIsDecidedByTheReplayOfThePlayersLogOnceAndAForgedWinIsRefused) {
    struct Case {
        const char* name;
        // Which honest battle's log, how it is forged, what the "GameEnd" claims; or the
        // player leaves without one.
        bool playedWin;
        std::function<void(TrialLog&)> forge;
        bool claimsWin;
        bool leaves;
        bool granted;
        bool forfeits;
        // The quick fight: 1 moves, 2 timed.
        std::int32_t type = 1;
    };
    const auto none = [](TrialLog&) {};
    const Case cases[] = {
        {"an honest win", true, none, true, false, true, false},
        {"an honest loss", false, none, false, false, false, false},
        {"a won battle given up", true, none, false, false, false, false},
        {"a lost battle claimed won", false, none, true, false, false, true},
        {"a win on a board of its own", true, [](TrialLog& log) { log.seed += 1; }, true, false, false, true},
        {"a win against another bot", true, [](TrialLog& log) { log.opponent = "bot-tide"; }, true, false, false, true},
        {"a win against the bot without its aura", true, [](TrialLog& log) { log.opponentAura = ""; }, true, false, false, true},
        {"a win on the other kind's level", true, [](TrialLog& log) { log.level = "level-multiplayer-time"; }, true, false, false,
         true},
        {"a win with a swap stamped with another board", true,
         [](TrialLog& log) {
             for (auto& text : log.records) {
                 Value record = engine::Json::parse(text).value;
                 if (!record.has(std::string(RemoteDataType::KEY_CHECKSUM))) continue;
                 record.set(std::string(RemoteDataType::KEY_CHECKSUM), "0");
                 text = engine::Json::stringify(record);
                 return;
             }
         },
         true, false, false, true},
        {"a win with no log", true, [](TrialLog& log) { log.records.clear(); }, true, false, false, true},
        {"a win where the bot swapped other cells than the computer chose", true,
         [](TrialLog& log) {
             forgeFirstBotSwap(log, [](Value& swap) {
                 swap.set(std::string(RemoteDataType::KEY_NODE_B), swap.get(RemoteDataType::KEY_NODE_A).toNumber() + 1);
             });
         },
         true, false, false, true},
        {"a win where the bot swapped later than its turn lasts", true,
         [](TrialLog& log) {
             forgeFirstBotSwap(log, [](Value& swap) { swap.set(std::string(RemoteDataType::KEY_TIME_INTO_TURN), 500); });
         },
         true, false, false, true},
        {"a win where the bot swapped before its turn", true,
         [](TrialLog& log) {
             forgeFirstBotSwap(log, [](Value& swap) { swap.set(std::string(RemoteDataType::KEY_TIME_INTO_TURN), -1); });
         },
         true, false, false, true},
        {"a win without the bot's moves", true, [](TrialLog& log) { log.computerRecords.clear(); }, true, false, false, true},
        {"an honest timed win", true, none, true, false, true, false, 2},
        {"an honest timed loss", false, none, false, false, false, false, 2},
        {"a timed win where the bot swapped other cells than the computer chose", true,
         [](TrialLog& log) {
             forgeFirstBotSwap(log, [](Value& swap) {
                 swap.set(std::string(RemoteDataType::KEY_NODE_B), swap.get(RemoteDataType::KEY_NODE_A).toNumber() + 1);
             });
         },
         true, false, false, true, 2},
        {"a win with the bot's last moves cut", true,
         [](TrialLog& log) { log.computerRecords.resize(log.computerRecords.size() / 2); }, true, false, false, true},
        {"left without a word", true, none, false, true, false, true},
    };
    int account = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [player, uid] = signUp("player" + std::to_string(++account));
        queue(*player, c.type);
        const auto push = player->nextOf("GameJoin", 5);
        ASSERT_TRUE(push);
        LoopbackClient seat(io, gamePort());
        ASSERT_TRUE(join(seat, uid, push->args, c.type));
        TrialLog log = honestBotMatch(c.playedWin, c.type).log;
        ASSERT_FALSE(log.records.empty());
        c.forge(log);
        if (c.leaves) {
            seat.disconnect();
        } else {
            Value battleData = Value::object({{"battle-mode", "multiPlayer"}, {"battle-type", c.type}});
            if (!log.records.empty()) battleData.set("replay", test::replayValueOf(log));
            seat.send("GameEnd", Value::object({{"winner", c.claimsWin ? uid : 0u}, {"battleData", battleData}}), std::string("cmd:e"));
            const auto end = seat.nextOf("GameEnd", 30);
            ASSERT_TRUE(end) << logText;
            // The reply to the call, then the server's decision.
            const auto decided = end->args.has("winner") ? end : seat.nextOf("GameEnd", 30);
            ASSERT_TRUE(decided) << logText;
            EXPECT_EQ(decided->args.get("winner").toNumber(), c.granted ? uid : 0) << logText;
            seat.send("GameEnd", Value::object({{"winner", uid}, {"battleData", battleData}}), std::string("cmd:f"));
            EXPECT_NE(seat.nextOf("GameEnd", 5)->args.get("r").toNumber(), 0) << "decided once";
        }
        // Granted as a lobby battle is, win or loss: the player's master connection hears it.
        std::optional<Value> wins;
        while (auto message = player->next(c.leaves ? 10 : 3)) {
            if (message->function != "UpdateWinCount") continue;
            wins = message->args.get("wins");
            break;
        }
        ASSERT_TRUE(wins) << logText;
        EXPECT_EQ(wins->toNumber(), c.granted ? 1 : 0);
        const auto stored = storage->matchesOf(uid);
        ASSERT_EQ(stored.size(), 1u) << "recorded once";
        EXPECT_EQ(stored[0].players[1], 0u) << "the bot's seat is no account";
        EXPECT_EQ(stored[0].winner, c.granted ? uid : MatchResult::COMPUTER_SEAT) << stored[0].reason;
        EXPECT_EQ(stored[0].forfeited, c.forfeits ? uid : 0u) << stored[0].reason;
        EXPECT_FALSE(game->playing(uid));
    }
}

// The game server beside the master reached as one in a process of its own is: a room opens
// on the loop, not in the call. It refuses the next `refuse` rooms of two as a game server lost
// before it answered does (a failure that may pass), or, `forGood`, as a refusal that will not
// pass; and counts none available until it comes back. It refuses the next `refuseBots` bot
// rooms the same way. The next `holdNext` rooms of two, and the next `holdNextBots` bot rooms,
// are answered, opened or refused, only at `release`, as a slow game server answers.
class FlakyRooms : public IGameRooms {
public:
    FlakyRooms(GameRole& game, std::uint16_t port) : _local(game, "127.0.0.1", port) {
        _local.onMatchEnded = [this](const MatchResult& result) {
            if (onMatchEnded) onMatchEnded(result);
        };
        _local.onRoomClosed = [this](std::uint64_t roomId) {
            if (onRoomClosed) onRoomClosed(roomId);
        };
        _local.checkChoices = [this](std::uint32_t uid, const Value& data) {
            return checkChoices ? checkChoices(uid, data) : std::string();
        };
    }
    void openRoom(std::uint32_t host, std::uint32_t guest, OnOpened opened) override {
        const bool opens = refuse == 0;
        opensAsked += opens;
        std::function<void()> answer;
        if (opens) {
            answer = [this, host, guest, opened = std::move(opened)] { _local.openRoom(host, guest, opened); };
        } else {
            --refuse;
            answer = refusal(std::move(opened));
        }
        if (holdNext > 0) {
            --holdNext;
            return _held.push_back(std::move(answer));
        }
        if (opens) return answer();
        asio::post(io(), std::move(answer));
    }
    void openBotRoom(std::uint32_t player, const ServerBot& bot, std::int32_t battleType, OnOpened opened) override {
        if (holdNextBots > 0) {
            --holdNextBots;
            return _held.push_back([this, player, bot, battleType, opened = std::move(opened)] {
                _local.openBotRoom(player, bot, battleType, opened);
            });
        }
        if (refuseBots == 0) {
            ++opensAsked;
            return _local.openBotRoom(player, bot, battleType, std::move(opened));
        }
        --refuseBots;
        asio::post(io(), refusal(std::move(opened)));
    }
    void closeRoom(std::uint64_t roomId) override {
        ++closed;
        _local.closeRoom(roomId);
    }
    void closeRoomFor(std::uint64_t roomId, std::uint32_t movedOn) override { _local.closeRoomFor(roomId, movedOn); }
    bool playing(std::uint32_t uid) const override { return _local.playing(uid); }
    asio::io_context& io() override { return _local.io(); }
    bool available() const override { return up; }
    void comeBack() {
        up = true;
        if (onAvailable) onAvailable();
    }
    // The rooms held, answered now.
    void release() {
        for (auto& answer : std::exchange(_held, {})) asio::post(io(), std::move(answer));
    }
    std::size_t held() const { return _held.size(); }

    int refuse = 0;
    int refuseBots = 0;
    bool forGood = false;
    // The refusals the master has been told.
    int refused = 0;
    bool up = true;
    int holdNext = 0;
    int holdNextBots = 0;
    // The rooms the master has closed.
    int closed = 0;
    // The rooms asked for that open (held or not; bot rooms held are not counted).
    std::size_t opensAsked = 0;

private:
    std::function<void()> refusal(OnOpened opened) {
        Opened failed;
        failed.failure = forGood ? "the game server refused the room" : "the game server was lost before it answered";
        failed.retryable = !forGood;
        return [this, opened = std::move(opened), failed] {
            opened(failed);
            ++refused;
        };
    }

    LocalGameRooms _local;
    std::vector<std::function<void()>> _held;
};

// Two players who ask for a quick fight of one kind within the wait for a bot meet each other,
// whatever the order, on both duels, for new accounts and for accounts that have played and sign
// in again as they ask; only one who has waited the whole wait alone gets a bot. The waits run on
// a clock the test steps; every request goes over a real socket to the master.
class QuickFightQueueTest : public ::testing::Test {
protected:
    struct Player {
        std::unique_ptr<LoopbackClient> master;
        std::uint32_t uid = 0;
        std::string credential;
        std::vector<engine::net::ServerMessage> heard;
        int asks = 0;
    };

    void SetUp() override {
        ServerLog::setSink([this](LogLevel level, std::string_view line) {
            logText += std::string(line) + "\n";
            if (level == LogLevel::Error) ++errorsLogged;
        });
        GameRole::Options gameOptions;
        gameOptions.randseed = [] { return RANDSEED; };
        gameOptions.joinSeconds = joinSeconds();
        server = std::make_unique<test::MasterWithTables>(io, folder.path() / "vortalis.sqlite", std::function<double()>{}, gameOptions);
        std::string error;
        auto roster = BotRoster::fromDescriptions(descriptionsText(), error);
        ASSERT_TRUE(roster) << error;
        rooms = std::make_unique<FlakyRooms>(*server->game, server->gameListener->port());
        server->rooms = rooms.get();
        server->adjustMaster = [this, bots = std::make_shared<const BotRoster>(std::move(*roster))](MasterRole::Options& options) {
            options.botWaitSeconds = DEFAULT_BOT_WAIT_SECONDS;
            options.bots = bots;
            options.botDraw = [] { return 0.0; };
            options.after = [this](double seconds, std::function<void()> call) { return waits.after(seconds, std::move(call)); };
        };
        ASSERT_TRUE(server->start());
    }
    // Nobody joins these rooms: they stay open for the whole test.
    virtual double joinSeconds() const { return 3600; }
    void TearDown() override {
        // The master goes before its rooms, and they before the game role they open in.
        if (server) server->stop();
        rooms.reset();
        server.reset();
        ServerLog::setSink(nullptr);
    }

    // A new guest, signed in as the game signs one up.
    Player guest() {
        Player p;
        p.master = std::make_unique<LoopbackClient>(io, server->port());
        const Value reply = p.master->call("RegisterExternal", Value::object({{"service", "guest"}, {"platform", "steam"}}));
        p.uid = reply.get("uid").toUint32();
        p.credential = reply.get("serviceid").toText();
        EXPECT_NE(p.uid, 0u) << logText;
        return p;
    }
    // The quick fight's request, without waiting for its reply. An account that has played
    // before comes back on a new connection with its login in the same write, its old one
    // closing meanwhile.
    void ask(Player& p, std::int32_t type, bool signsInAgain) {
        if (signsInAgain) {
            p.master->disconnect();
            p.master = std::make_unique<LoopbackClient>(io, server->port());
            p.master->send("LoginExternal", Value::object({{"service", "guest"}, {"serviceid", p.credential}}), std::string("cmd:login"));
        }
        const std::int32_t mode = type == 1 ? 1 : 0;
        p.master->send("WaitingAdd", Value::object({{"type", type}, {"uid", nullptr}, {"mode", mode}}),
                       "cmd:ask" + std::to_string(++p.asks));
    }
    static void listen(std::initializer_list<Player*> players) {
        for (Player* p : players)
            for (auto& inbox = p->master->inbox(); !inbox.empty(); inbox.pop_front()) p->heard.push_back(std::move(inbox.front()));
    }
    static std::size_t count(const Player& p, std::string_view function) {
        return static_cast<std::size_t>(std::count_if(p.heard.begin(), p.heard.end(), [&](const auto& m) { return m.function == function; }));
    }
    static bool answered(const Player& p) {
        return std::any_of(p.heard.begin(), p.heard.end(), [&](const auto& m) {
            return m.function == "WaitingAdd" && m.args.get("id").toText() == "cmd:ask" + std::to_string(p.asks);
        });
    }
    // Listens until `done`, for a generous while at most.
    static bool listenUntil(std::initializer_list<Player*> players, const std::function<bool()>& done) {
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (!done() && Clock::now() < until) listen(players);
        return done();
    }
    // Long enough for what the master sent to arrive: it writes at once on this thread's loop.
    static void listenAMoment(std::initializer_list<Player*> players) {
        const auto until = Clock::now() + std::chrono::milliseconds(100);
        while (Clock::now() < until) listen(players);
    }
    // How often the player heard that its wait ended with no duel (the client's "the search ended").
    static long told(const Player& p) {
        return std::count_if(p.heard.begin(), p.heard.end(), [](const auto& m) {
            return m.function == "MatchTimeout" && m.args.get("queued").toNumber() == 0;
        });
    }
    static bool replied(const Player& p, const std::string& id) {
        return std::any_of(p.heard.begin(), p.heard.end(), [&](const auto& m) { return m.args.get("id").toText() == id; });
    }
    // `from` challenges `to` to a duel of moves, and `to` has heard it.
    void challenge(Player& from, Player& to, const std::string& round) {
        from.master->send("WaitingAdd", Value::object({{"type", 1}, {"uid", to.uid}, {"mode", 0}}), "cmd:challenge" + round);
        ASSERT_TRUE(listenUntil({&from, &to}, [&] { return replied(from, "cmd:challenge" + round) && count(to, "WaitingAddI") > 0; }))
            << logText;
    }
    // The same, and `to` accepts.
    void challengeAccepted(Player& from, Player& to, const std::string& round) {
        challenge(from, to, round);
        to.master->send("GameAccept", Value::object({{"type", 1}, {"uid", from.uid}, {"mode", 0}}), "cmd:accept" + round);
        ASSERT_TRUE(listenUntil({&to}, [&] { return replied(to, "cmd:accept" + round); })) << logText;
    }
    static const engine::net::ServerMessage* gameJoin(const Player& p) {
        const auto found = std::find_if(p.heard.begin(), p.heard.end(), [](const auto& m) { return m.function == "GameJoin"; });
        return found == p.heard.end() ? nullptr : &*found;
    }
    // The player takes its seat in the room of its latest "GameJoin", on a game server connection
    // of its own.
    std::unique_ptr<LoopbackClient> joinRoom(const Player& p) {
        const auto push = std::find_if(p.heard.rbegin(), p.heard.rend(), [](const auto& m) { return m.function == "GameJoin"; });
        EXPECT_NE(push, p.heard.rend());
        if (push == p.heard.rend()) return nullptr;
        auto seat = std::make_unique<LoopbackClient>(io, server->gameListener->port());
        const Value data = Value(engine::Json::stringify(Value::object({{"login", "p"}, {"player", "emily"}, {"battleType", 1}})));
        const Value reply = seat->call("GameJoin", Value::object({{"uid", p.uid}, {"data", data}, {"ticket", push->args.get("ticket")}}));
        EXPECT_EQ(reply.get("r").toNumber(), 0) << logText;
        return seat;
    }
    // A seat the player cannot take with the ticket of its latest "GameJoin": the refusal's code.
    int joinRoomRefused(const Player& p) {
        const auto push = std::find_if(p.heard.rbegin(), p.heard.rend(), [](const auto& m) { return m.function == "GameJoin"; });
        LoopbackClient seat(io, server->gameListener->port());
        const Value data = Value(engine::Json::stringify(Value::object({{"login", "p"}, {"player", "emily"}, {"battleType", 1}})));
        return seat.call("GameJoin", Value::object({{"uid", p.uid}, {"data", data}, {"ticket", push->args.get("ticket")}})).get("r").toInt32();
    }
    // What the seat hears in a short while: how often "OpponentLeft" was among it.
    static long opponentLeft(LoopbackClient& seat) {
        long heard = 0;
        while (auto message = seat.next(0.2)) heard += message->function == "OpponentLeft";
        return heard;
    }

    TempFolder folder;
    std::string logText;
    int errorsLogged = 0;
    asio::io_context io;
    test::SteppedWaits waits;
    std::unique_ptr<test::MasterWithTables> server;
    std::unique_ptr<FlakyRooms> rooms;
};

TEST_F(QuickFightQueueTest, TwoPlayersAskingWithinTheWaitMeetEachOtherAndOnlyALonePlayerGetsABot) {
    constexpr double WAIT_FOR_BOT = DEFAULT_BOT_WAIT_SECONDS;
    struct Offset {
        const char* name;
        // From the first ask to the second, on the master's clock; 0: in the same loop turn.
        double seconds;
        bool meet;
    };
    const Offset offsets[] = {
        {"in the same moment", 0, true},
        {"a millisecond apart", 0.001, true},
        {"a second apart", 1, true},
        {"half the wait apart", WAIT_FOR_BOT / 2, true},
        {"just inside the wait", WAIT_FOR_BOT - 0.01, true},
        {"as the first one's wait runs out", WAIT_FOR_BOT, false},
        // As two windows driven one after the other once were: the first had its bot six
        // seconds before the second asked.
        {"21 seconds apart", 21, false},
    };
    struct Accounts {
        const char* name;
        bool firstIsOld;
        bool secondIsOld;
    };
    const Accounts accounts[] = {
        {"two new accounts", false, false},
        {"two old accounts", true, true},
        {"an old one asking before a new one", true, false},
        {"a new one asking before an old one", false, true},
    };
    // Two accounts that have played: each waited alone and had its bot, then signed off.
    Player veterans[2] = {guest(), guest()};
    for (Player& veteran : veterans) {
        ask(veteran, 1, false);
        ASSERT_TRUE(listenUntil({&veteran}, [&] { return answered(veteran); })) << logText;
        waits.advance(WAIT_FOR_BOT);
        ASSERT_TRUE(listenUntil({&veteran}, [&] { return count(veteran, "GameJoin") == 1; })) << logText;
        veteran.master->disconnect();
    }
    for (const std::int32_t type : {1, 2}) {
        for (const Accounts& who : accounts) {
            for (const Offset& offset : offsets) {
                SCOPED_TRACE(std::string(type == 1 ? "duel of moves, " : "timed duel, ") + who.name + ", " + offset.name);
                Player fresh[2] = {guest(), guest()};
                Player& first = who.firstIsOld ? veterans[0] : fresh[0];
                Player& second = who.secondIsOld ? veterans[1] : fresh[1];
                first.heard.clear();
                second.heard.clear();
                // Counted as opened: a room its player left unjoined (a veteran's) closes as it
                // asks again.
                const std::size_t before = rooms->opensAsked;

                ask(first, type, who.firstIsOld);
                if (offset.seconds > 0) {
                    ASSERT_TRUE(listenUntil({&first}, [&] { return answered(first); })) << logText;
                    waits.advance(offset.seconds);
                }
                ask(second, type, who.secondIsOld);
                ASSERT_TRUE(listenUntil({&first, &second}, [&] { return answered(first) && answered(second); })) << logText;
                if (offset.meet) {
                    ASSERT_TRUE(listenUntil({&first, &second}, [&] { return gameJoin(first) && gameJoin(second); })) << logText;
                    EXPECT_EQ(rooms->opensAsked, before + 1) << "one room for both";
                    EXPECT_NE(gameJoin(first)->args.get("ticket").toText(), gameJoin(second)->args.get("ticket").toText());
                } else {
                    EXPECT_EQ(count(first, "GameJoin"), 1u) << "the first had its bot when its wait ran out";
                    EXPECT_EQ(count(second, "GameJoin"), 0u);
                    EXPECT_EQ(rooms->opensAsked, before + 1);
                    waits.advance(WAIT_FOR_BOT - 0.01);
                    listenAMoment({&second});
                    EXPECT_EQ(count(second, "GameJoin"), 0u) << "the second waits its own whole wait";
                    waits.advance(0.01);
                    ASSERT_TRUE(listenUntil({&second}, [&] { return gameJoin(second); })) << logText;
                    EXPECT_EQ(rooms->opensAsked, before + 2) << "a bot's room each";
                }
                for (const Player* p : {&first, &second}) {
                    const auto* join = gameJoin(*p);
                    ASSERT_TRUE(join);
                    EXPECT_EQ(join->args.get("type").toNumber(), type);
                    EXPECT_EQ(join->args.get("mode").toNumber(), type == 1 ? 1 : 0);
                }
                // Long after: no bot for anyone matched, and nothing more for anyone.
                waits.advance(3 * WAIT_FOR_BOT);
                listenAMoment({&first, &second});
                EXPECT_EQ(count(first, "GameJoin"), 1u);
                EXPECT_EQ(count(second, "GameJoin"), 1u);
                EXPECT_EQ(rooms->opensAsked, before + (offset.meet ? 1 : 2));
            }
        }
    }
}

// Two players paired by the queue whose room no game server could open go back to it, and
// each waits for a bot again, a whole wait from the failure (the time waited before the pairing
// does not count): they meet each other if a game server comes back within it, one meets a
// newcomer who asks in the meantime, and whoever is still alone when it runs out gets a bot.
TEST_F(QuickFightQueueTest, PlayersWhoseRoomCouldNotOpenWaitAgainForEachOtherANewcomerOrABot) {
    constexpr double WAIT_FOR_BOT = DEFAULT_BOT_WAIT_SECONDS;
    enum class Then { NothingComes, GameServerComesBack, NewcomerAsks };
    struct Case {
        const char* name;
        Then then;
        // Who plays whom in the end: seat indexes of {host, guest, newcomer}; -1 is a bot.
        int hostsOpponent;
        int guestsOpponent;
    };
    const Case cases[] = {
        {"no game server comes back: a bot each", Then::NothingComes, -1, -1},
        {"a game server comes back within the wait: they meet", Then::GameServerComesBack, 1, 0},
        {"a newcomer asks within the wait: it meets the host, the guest gets a bot", Then::NewcomerAsks, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rooms->refuse = 1;
        rooms->refused = 0;
        rooms->up = false;
        Player players[3] = {guest(), guest(), guest()};
        Player& host = players[0];
        Player& guestPlayer = players[1];
        Player& newcomer = players[2];
        const std::size_t roomsBefore = server->game->roomCount();

        ask(host, 1, false);
        ASSERT_TRUE(listenUntil({&host}, [&] { return answered(host); })) << logText;
        waits.advance(WAIT_FOR_BOT / 2);
        ask(guestPlayer, 1, false);
        ASSERT_TRUE(listenUntil({&host, &guestPlayer}, [&] { return answered(guestPlayer) && rooms->refused == 1; })) << logText;
        listenAMoment({&host, &guestPlayer});
        EXPECT_EQ(count(host, "GameJoin") + count(guestPlayer, "GameJoin"), 0u);
        EXPECT_EQ(server->game->roomCount(), roomsBefore);

        waits.advance(WAIT_FOR_BOT / 2);
        listenAMoment({&host, &guestPlayer});
        EXPECT_EQ(count(host, "GameJoin"), 0u) << "the host's first wait is not what it waits now";
        if (c.then == Then::GameServerComesBack) rooms->comeBack();
        if (c.then == Then::NewcomerAsks) {
            ask(newcomer, 1, false);
            ASSERT_TRUE(listenUntil({&newcomer}, [&] { return answered(newcomer); })) << logText;
        }
        waits.advance(WAIT_FOR_BOT / 2 - 0.01);
        // Those who meet someone hear of their room before the wait runs out (however long a
        // loaded machine takes to tell them); the moment after, that nobody else hears of one.
        std::vector<const Player*> meeting;
        for (int seat = 0; seat < 2; ++seat) {
            const int opponent = seat == 0 ? c.hostsOpponent : c.guestsOpponent;
            if (opponent >= 0) meeting.insert(meeting.end(), {&players[seat], &players[opponent]});
        }
        ASSERT_TRUE(listenUntil({&host, &guestPlayer, &newcomer}, [&] {
            return std::all_of(meeting.begin(), meeting.end(), [](const Player* p) { return gameJoin(*p) != nullptr; });
        })) << logText;
        listenAMoment({&host, &guestPlayer, &newcomer});
        for (int seat = 0; seat < 2; ++seat) {
            const int opponent = seat == 0 ? c.hostsOpponent : c.guestsOpponent;
            EXPECT_EQ(count(players[seat], "GameJoin"), opponent < 0 ? 0u : 1u) << "seat " << seat << " before the wait runs out";
        }
        waits.advance(0.01);
        ASSERT_TRUE(listenUntil({&host, &guestPlayer, &newcomer}, [&] { return gameJoin(host) && gameJoin(guestPlayer); })) << logText;

        // Long after: one room each, the one they were told of, and no bot for anyone matched.
        waits.advance(3 * WAIT_FOR_BOT);
        listenAMoment({&host, &guestPlayer, &newcomer});
        std::size_t botRooms = 0;
        for (int seat = 0; seat < 2; ++seat) {
            SCOPED_TRACE(seat == 0 ? "the host" : "the guest");
            const int opponent = seat == 0 ? c.hostsOpponent : c.guestsOpponent;
            EXPECT_EQ(count(players[seat], "GameJoin"), 1u);
            const auto* join = gameJoin(players[seat]);
            ASSERT_TRUE(join);
            EXPECT_EQ(join->args.get("type").toNumber(), 1);
            if (opponent < 0) {
                ++botRooms;
                continue;
            }
            const auto* theirs = gameJoin(players[opponent]);
            ASSERT_TRUE(theirs) << "their opponent was told of the room too";
            EXPECT_EQ(count(players[opponent], "GameJoin"), 1u);
            EXPECT_NE(join->args.get("ticket").toText(), theirs->args.get("ticket").toText()) << "a seat each in one room";
        }
        const std::size_t twoPlayerRooms = c.hostsOpponent >= 0 ? 1 : 0;
        EXPECT_EQ(server->game->roomCount(), roomsBefore + botRooms + twoPlayerRooms);
        if (c.then != Then::NewcomerAsks) {
            EXPECT_EQ(count(newcomer, "GameJoin"), 0u);
        }
        for (Player& p : players) p.master->disconnect();
    }
}

// A quick fight whose room cannot be opened, for a player left alone with a bot when no game
// server is up or for a pair a game server refuses for good, ends that search: each player
// hears "MatchTimeout" with "queued" 0 once and nothing else, waits in no queue (no bot and no
// pairing come later), and can ask again and be matched.
TEST_F(QuickFightQueueTest, APlayerWhoseRoomCannotOpenIsToldOnceLeavesTheQueueAndCanAskAgain) {
    constexpr double WAIT_FOR_BOT = DEFAULT_BOT_WAIT_SECONDS;
    struct Case {
        const char* name;
        bool pair;
    };
    const Case cases[] = {
        {"a bot's room while no game server is up", false},
        {"a room for two refused for good", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rooms->refused = 0;
        rooms->forGood = c.pair;
        rooms->up = c.pair;
        (c.pair ? rooms->refuse : rooms->refuseBots) = 1;
        Player players[2] = {guest(), guest()};
        const std::size_t searching = c.pair ? 2 : 1;
        for (std::size_t i = 0; i < searching; ++i) {
            ask(players[i], 1, false);
            ASSERT_TRUE(listenUntil({&players[i]}, [&] { return answered(players[i]); })) << logText;
        }
        const std::size_t roomsBefore = server->game->roomCount();
        waits.advance(c.pair ? 0 : WAIT_FOR_BOT);
        ASSERT_TRUE(listenUntil({&players[0], &players[1]}, [&] {
            return std::all_of(players, players + searching, [&](const Player& p) { return told(p) > 0; });
        })) << logText;

        // Long after: nothing more, no room, and nobody still waiting to be paired.
        waits.advance(3 * WAIT_FOR_BOT);
        listenAMoment({&players[0], &players[1]});
        for (std::size_t i = 0; i < searching; ++i) {
            EXPECT_EQ(told(players[i]), 1) << "player " << i;
            EXPECT_EQ(count(players[i], "GameJoin"), 0u) << "player " << i;
        }
        EXPECT_EQ(server->game->roomCount(), roomsBefore);
        EXPECT_EQ(rooms->refused, 1);

        // Asking again, they are matched: the two with each other, the lone one with its bot.
        rooms->up = true;
        for (std::size_t i = 0; i < searching; ++i) ask(players[i], 1, false);
        ASSERT_TRUE(listenUntil({&players[0], &players[1]}, [&] {
            return std::all_of(players, players + searching, [&](const Player& p) { return answered(p); });
        })) << logText;
        if (!c.pair) waits.advance(WAIT_FOR_BOT);
        ASSERT_TRUE(listenUntil({&players[0], &players[1]}, [&] {
            return std::all_of(players, players + searching, [&](const Player& p) { return gameJoin(p) != nullptr; });
        })) << logText;
        if (c.pair) {
            EXPECT_NE(gameJoin(players[0])->args.get("ticket").toText(), gameJoin(players[1])->args.get("ticket").toText());
        }
        EXPECT_EQ(server->game->roomCount(), roomsBefore + 1);
        for (std::size_t i = 0; i < searching; ++i) EXPECT_EQ(told(players[i]), 1) << "player " << i;
        for (Player& p : players) p.master->disconnect();
    }
}

// A challenge accepted whose room cannot be opened, refused for good or by a game server lost
// before it answered, ends for both: the challenger, still waiting on its request, and the one
// who accepted each hear "MatchTimeout" with "queued" 0 once and no "GameJoin", nobody is left
// waiting for a room or a bot, and a new challenge between them is matched.
TEST_F(QuickFightQueueTest, AChallengeWhoseRoomCannotOpenIsToldToBothOnceAndCanBeMadeAgain) {
    constexpr double WAIT_FOR_BOT = DEFAULT_BOT_WAIT_SECONDS;
    struct Case {
        const char* name;
        bool forGood;
    };
    const Case cases[] = {
        {"the room refused for good", true},
        {"the game server lost before it answered", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rooms->refused = 0;
        rooms->forGood = c.forGood;
        rooms->up = true;
        rooms->refuse = 1;
        Player challenger = guest();
        Player accepter = guest();
        const std::size_t roomsBefore = server->game->roomCount();
        challengeAccepted(challenger, accepter, "1");
        ASSERT_TRUE(listenUntil({&challenger, &accepter}, [&] { return told(challenger) > 0 && told(accepter) > 0; })) << logText;

        // Long after: nothing more, no room, nobody waiting for a pairing or a bot.
        waits.advance(3 * WAIT_FOR_BOT);
        listenAMoment({&challenger, &accepter});
        for (const Player* p : {&challenger, &accepter}) {
            SCOPED_TRACE(p == &challenger ? "the challenger" : "the one who accepted");
            EXPECT_EQ(told(*p), 1);
            EXPECT_EQ(count(*p, "GameJoin"), 0u);
        }
        EXPECT_EQ(server->game->roomCount(), roomsBefore);
        EXPECT_EQ(rooms->refused, 1);

        // The other way round, at once (the same challenger naming the same player again is
        // held back for a moment): a room for both.
        challengeAccepted(accepter, challenger, "2");
        ASSERT_TRUE(listenUntil({&challenger, &accepter}, [&] { return gameJoin(challenger) && gameJoin(accepter); })) << logText;
        EXPECT_NE(gameJoin(challenger)->args.get("ticket").toText(), gameJoin(accepter)->args.get("ticket").toText());
        EXPECT_EQ(server->game->roomCount(), roomsBefore + 1);
        for (const Player* p : {&challenger, &accepter}) EXPECT_EQ(told(*p), 1);
        challenger.master->disconnect();
        accepter.master->disconnect();
    }
}

// A room for an accepted challenge or a pair from the quick fight, answered late, is told only to
// a player still waiting for it: one who has since asked for a quick fight, challenged someone,
// been matched with someone else, left the search or signed off hears nothing of it, neither that
// it could not be opened nor its "GameJoin", and goes on with what it did since. A room that
// opened for it is closed on its game server at once, and the other is never sent to it: from the
// quick fight it waits in the queue again, from a challenge it hears that no duel could start.
// The other hears "MatchTimeout" once when it is told no duel could start; from the quick fight,
// when the failure may pass, it waits in the queue again, alone.
TEST_F(QuickFightQueueTest, ARoomAnsweredLateIsToldOnlyToAPlayerStillWaitingForIt) {
    enum class Road { Challenge, QuickFightRefusedForGood, QuickFightLost, ChallengeOpened, QuickFightOpened };
    enum class Since { Queued, Challenged, Matched, Withdrew, SignedOff };
    const std::pair<Road, const char*> roads[] = {
        {Road::Challenge, "an accepted challenge's room"},
        {Road::QuickFightRefusedForGood, "a quick fight's room refused for good"},
        {Road::QuickFightLost, "a quick fight's room lost with its game server"},
        {Road::ChallengeOpened, "an accepted challenge's room opened late"},
        {Road::QuickFightOpened, "a quick fight's room opened late"},
    };
    const std::pair<Since, const char*> sinces[] = {
        {Since::Queued, "queued for a quick fight since"},
        {Since::Challenged, "challenged someone since"},
        {Since::Matched, "matched with someone else since"},
        {Since::Withdrew, "left the search since"},
        {Since::SignedOff, "signed off since"},
    };
    for (const auto& [road, roadName] : roads) {
        for (const auto& [since, sinceName] : sinces) {
            for (const int mover : {0, 1}) {
                SCOPED_TRACE(std::string(roadName) + ", " + (mover == 0 ? "the host " : "the guest ") + sinceName);
                const bool opens = road == Road::ChallengeOpened || road == Road::QuickFightOpened;
                const bool challengeRoom = road == Road::Challenge || road == Road::ChallengeOpened;
                // Whether the one left hears that no duel could start, or waits in the queue again.
                const bool toldNoDuel = challengeRoom || road == Road::QuickFightRefusedForGood;
                const bool waitsAgain = road == Road::QuickFightLost || road == Road::QuickFightOpened;
                const bool movedOff = since == Since::Withdrew || since == Since::SignedOff;
                rooms->refused = 0;
                rooms->closed = 0;
                rooms->forGood = road != Road::QuickFightLost;
                rooms->up = true;
                rooms->refuse = opens ? 0 : 1;
                rooms->holdNext = 1;
                errorsLogged = 0;
                Player pair[2] = {guest(), guest()};
                Player third = guest();
                Player newcomer = guest();
                const std::string round = std::to_string(pair[0].uid);
                if (challengeRoom) {
                    challengeAccepted(pair[0], pair[1], round);
                } else {
                    for (Player& p : pair) {
                        ask(p, 1, false);
                        ASSERT_TRUE(listenUntil({&p}, [&] { return answered(p); })) << logText;
                    }
                }
                ASSERT_TRUE(listenUntil({&pair[0], &pair[1]}, [&] { return rooms->held() == 1; })) << logText;

                // While the room is being opened, one of the two does something else.
                Player& moved = pair[mover];
                Player& left = pair[1 - mover];
                if (since == Since::Queued || since == Since::Matched) {
                    ask(moved, 2, false);
                    ASSERT_TRUE(listenUntil({&moved}, [&] { return answered(moved); })) << logText;
                }
                if (since == Since::Matched) {
                    ask(third, 2, false);
                    ASSERT_TRUE(listenUntil({&moved, &third}, [&] { return gameJoin(moved) && gameJoin(third); })) << logText;
                }
                if (since == Since::Challenged) challenge(moved, third, round + "since");
                if (since == Since::Withdrew) {
                    moved.master->send("WaitingRemove", Value::object(), std::string("cmd:withdraw"));
                    ASSERT_TRUE(listenUntil({&moved}, [&] { return replied(moved, "cmd:withdraw"); })) << logText;
                }
                if (since == Since::SignedOff) {
                    moved.master->disconnect();
                    ASSERT_TRUE(listenUntil({&left}, [&] { return !server->master->signedInConnection(moved.uid); })) << logText;
                }
                const std::size_t roomsBefore = server->game->roomCount();
                rooms->release();
                ASSERT_TRUE(listenUntil({&left}, [&] { return opens ? rooms->closed == 1 : rooms->refused == 1; })) << logText;
                if (toldNoDuel) {
                    ASSERT_TRUE(listenUntil({&left}, [&] { return told(left) > 0; })) << logText;
                }
                listenAMoment({&moved, &left, &third});
                EXPECT_EQ(server->game->roomCount(), roomsBefore) << "a room nobody is to play is left open";
                EXPECT_EQ(rooms->closed, opens ? 1 : 0);
                EXPECT_EQ(told(left), toldNoDuel ? 1 : 0);
                EXPECT_EQ(told(moved), 0) << "told that a search it has left ended";
                EXPECT_EQ(count(left, "GameJoin"), 0u) << "sent to a room its opponent will not come to";
                EXPECT_EQ(count(moved, "GameJoin"), since == Since::Matched ? 1u : 0u) << "sent to a room of a search it has left";

                // What it did since goes on: the third player meets it there (the late room holds
                // no seat of the one who challenged since).
                if (since == Since::Queued) ask(third, 2, false);
                if (since == Since::Challenged)
                    third.master->send("GameAccept", Value::object({{"type", 1}, {"uid", moved.uid}, {"mode", 0}}), "cmd:accept");
                if (since == Since::Queued || since == Since::Challenged) {
                    ASSERT_TRUE(listenUntil({&moved, &third}, [&] { return gameJoin(moved) && gameJoin(third); })) << logText;
                    EXPECT_NE(gameJoin(moved)->args.get("ticket").toText(), gameJoin(third)->args.get("ticket").toText());
                }
                // The one left waits in the queue again when the failure may pass, or passed with
                // the opponent's leaving: a newcomer meets it.
                if (waitsAgain) {
                    ask(newcomer, 1, false);
                    ASSERT_TRUE(listenUntil({&left, &newcomer}, [&] { return gameJoin(left) && gameJoin(newcomer); })) << logText;
                    EXPECT_NE(gameJoin(left)->args.get("ticket").toText(), gameJoin(newcomer)->args.get("ticket").toText());
                }
                listenAMoment({&moved, &left, &third, &newcomer});
                EXPECT_EQ(told(moved), 0);
                EXPECT_EQ(told(left), toldNoDuel ? 1 : 0);
                EXPECT_EQ(count(moved, "GameJoin"), movedOff ? 0u : 1u);
                EXPECT_EQ(count(left, "GameJoin"), waitsAgain ? 1u : 0u);
                if (opens) {
                    EXPECT_EQ(errorsLogged, 0) << logText;
                }
                for (Player* p : {&pair[0], &pair[1], &third, &newcomer}) p->master->disconnect();
            }
        }
    }
}

// A late room whose players have all gone on to something else is closed at once and told to
// nobody; two who asked for another quick fight meanwhile meet there, in a room of their own.
TEST_F(QuickFightQueueTest, ALateRoomWhosePlayersHaveAllGoneOnIsClosedAndToldToNobody) {
    enum class Then { BothWithdrew, BothQueuedElsewhere, OneSignedOffTheOtherQueued };
    struct Case {
        const char* name;
        bool challengeRoom;
        Then then;
    };
    const Case cases[] = {
        {"a quick fight's pair that both left the search", false, Then::BothWithdrew},
        {"a quick fight's pair that both queued for another duel", false, Then::BothQueuedElsewhere},
        {"an accepted challenge's two, one signed off, one queued", true, Then::OneSignedOffTheOtherQueued},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rooms->closed = 0;
        rooms->holdNext = 1;
        errorsLogged = 0;
        Player pair[2] = {guest(), guest()};
        if (c.challengeRoom) {
            challengeAccepted(pair[0], pair[1], std::to_string(pair[0].uid));
        } else {
            for (Player& p : pair) {
                ask(p, 1, false);
                ASSERT_TRUE(listenUntil({&p}, [&] { return answered(p); })) << logText;
            }
        }
        ASSERT_TRUE(listenUntil({&pair[0], &pair[1]}, [&] { return rooms->held() == 1; })) << logText;
        for (int k = 0; k < 2; ++k) {
            Player& p = pair[k];
            if (c.then == Then::BothWithdrew) {
                p.master->send("WaitingRemove", Value::object(), std::string("cmd:withdraw"));
                ASSERT_TRUE(listenUntil({&p}, [&] { return replied(p, "cmd:withdraw"); })) << logText;
            } else if (c.then == Then::OneSignedOffTheOtherQueued && k == 0) {
                p.master->disconnect();
                ASSERT_TRUE(listenUntil({&pair[1]}, [&] { return !server->master->signedInConnection(p.uid); })) << logText;
            } else {
                ask(p, 2, false);
                ASSERT_TRUE(listenUntil({&p}, [&] { return answered(p); })) << logText;
            }
        }
        const bool metElsewhere = c.then == Then::BothQueuedElsewhere;
        if (metElsewhere) {
            ASSERT_TRUE(listenUntil({&pair[0], &pair[1]}, [&] { return gameJoin(pair[0]) && gameJoin(pair[1]); })) << logText;
        }
        const std::size_t roomsBefore = server->game->roomCount();
        rooms->release();
        ASSERT_TRUE(listenUntil({&pair[0], &pair[1]}, [&] { return rooms->closed == 1; })) << logText;
        listenAMoment({&pair[0], &pair[1]});
        EXPECT_EQ(server->game->roomCount(), roomsBefore);
        for (const Player& p : pair) {
            EXPECT_EQ(told(p), 0);
            EXPECT_EQ(count(p, "GameJoin"), metElsewhere ? 1u : 0u);
        }
        if (metElsewhere) {
            EXPECT_EQ(gameJoin(pair[0])->args.get("type").toNumber(), 2);
            EXPECT_NE(gameJoin(pair[0])->args.get("ticket").toText(), gameJoin(pair[1])->args.get("ticket").toText());
        }
        EXPECT_EQ(errorsLogged, 0) << logText;
        for (Player& p : pair) p.master->disconnect();
    }
}

// A bot's room that opens once its player has gone on to something else (left the search, asked
// for another quick fight, challenged someone, signed off) is closed at once and its player hears
// nothing of it; what the player did since goes on.
TEST_F(QuickFightQueueTest, ABotsRoomOpenedAfterItsPlayerWentOnIsClosedAndNotTold) {
    constexpr double WAIT_FOR_BOT = DEFAULT_BOT_WAIT_SECONDS;
    enum class Since { Withdrew, Queued, Challenged, SignedOff };
    const std::pair<Since, const char*> sinces[] = {
        {Since::Withdrew, "left the search"},
        {Since::Queued, "queued for another duel"},
        {Since::Challenged, "challenged someone"},
        {Since::SignedOff, "signed off"},
    };
    for (const auto& [since, name] : sinces) {
        SCOPED_TRACE(name);
        rooms->closed = 0;
        rooms->holdNextBots = 1;
        errorsLogged = 0;
        Player player = guest();
        Player other = guest();
        const std::size_t roomsBefore = server->game->roomCount();
        ask(player, 1, false);
        ASSERT_TRUE(listenUntil({&player}, [&] { return answered(player); })) << logText;
        waits.advance(WAIT_FOR_BOT);
        ASSERT_TRUE(listenUntil({&player}, [&] { return rooms->held() == 1; })) << logText;

        if (since == Since::Withdrew) {
            player.master->send("WaitingRemove", Value::object(), std::string("cmd:withdraw"));
            ASSERT_TRUE(listenUntil({&player}, [&] { return replied(player, "cmd:withdraw"); })) << logText;
        }
        if (since == Since::Queued) {
            ask(player, 2, false);
            ASSERT_TRUE(listenUntil({&player}, [&] { return answered(player); })) << logText;
        }
        if (since == Since::Challenged) challenge(player, other, "bot" + std::to_string(player.uid));
        if (since == Since::SignedOff) {
            player.master->disconnect();
            ASSERT_TRUE(listenUntil({&other}, [&] { return !server->master->signedInConnection(player.uid); })) << logText;
        }
        rooms->release();
        ASSERT_TRUE(listenUntil({&player, &other}, [&] { return rooms->closed == 1; })) << logText;
        listenAMoment({&player, &other});
        EXPECT_EQ(server->game->roomCount(), roomsBefore) << "the bot's room is left open";
        EXPECT_EQ(count(player, "GameJoin"), 0u);
        EXPECT_EQ(told(player), 0);

        // What it did since goes on: the other player meets it.
        if (since == Since::Queued) ask(other, 2, false);
        if (since == Since::Challenged)
            other.master->send("GameAccept", Value::object({{"type", 1}, {"uid", player.uid}, {"mode", 0}}), "cmd:accept");
        if (since == Since::Queued || since == Since::Challenged) {
            ASSERT_TRUE(listenUntil({&player, &other}, [&] { return gameJoin(player) && gameJoin(other); })) << logText;
            EXPECT_EQ(server->game->roomCount(), roomsBefore + 1);
        }
        EXPECT_EQ(errorsLogged, 0) << logText;
        player.master->disconnect();
        other.master->disconnect();
    }
}

// A player told of its room that goes on to something else before it joins (asks for another
// quick fight, leaves the search, signs off) has the room closed at once,
// not left for its join time: the other, seated there already, hears "OpponentLeft" once, as
// when the join time runs out, and one not seated yet finds no seat. The one who queued again is
// matched anew.
TEST_F(QuickFightQueueTest, ARoomAPlayerLeavesBeforeJoiningIsClosedAndTheSeatedOtherHearsOpponentLeft) {
    // (Its seat there keeps it from challenging anyone until the room closes.)
    enum class Since { Queued, Withdrew, SignedOff };
    const std::pair<Since, const char*> sinces[] = {
        {Since::Queued, "queued again"},
        {Since::Withdrew, "left the search"},
        {Since::SignedOff, "signed off"},
    };
    for (const auto& [since, name] : sinces) {
        for (const bool otherSeated : {true, false}) {
            for (const int mover : {0, 1}) {
                SCOPED_TRACE(std::string(mover == 0 ? "the host " : "the guest ") + name + (otherSeated ? ", the other seated" : ""));
                Player pair[2] = {guest(), guest()};
                Player newcomer = guest();
                for (Player& p : pair) {
                    ask(p, 1, false);
                    ASSERT_TRUE(listenUntil({&p}, [&] { return answered(p); })) << logText;
                }
                ASSERT_TRUE(listenUntil({&pair[0], &pair[1]}, [&] { return gameJoin(pair[0]) && gameJoin(pair[1]); })) << logText;
                Player& moved = pair[mover];
                Player& left = pair[1 - mover];
                std::unique_ptr<LoopbackClient> seat = otherSeated ? joinRoom(left) : nullptr;
                const std::size_t roomsBefore = server->game->roomCount();

                if (since == Since::Queued) {
                    ask(moved, 1, false);
                    ASSERT_TRUE(listenUntil({&moved}, [&] { return answered(moved); })) << logText;
                }
                if (since == Since::Withdrew) {
                    moved.master->send("WaitingRemove", Value::object(), std::string("cmd:withdraw"));
                    ASSERT_TRUE(listenUntil({&moved}, [&] { return replied(moved, "cmd:withdraw"); })) << logText;
                }
                if (since == Since::SignedOff) moved.master->disconnect();
                ASSERT_TRUE(listenUntil({&left}, [&] { return server->game->roomCount() + 1 == roomsBefore; }))
                    << "the room waits for its join time\n" << logText;
                EXPECT_FALSE(server->game->playing(left.uid));
                if (seat) {
                    EXPECT_EQ(opponentLeft(*seat), 1);
                } else {
                    EXPECT_NE(joinRoomRefused(left), 0) << "seated in a closed room";
                }
                listenAMoment({&left});
                EXPECT_EQ(count(left, "GameJoin"), 1u);
                EXPECT_EQ(told(left), 0);

                if (since == Since::Queued) {
                    ask(newcomer, 1, false);
                    ASSERT_TRUE(listenUntil({&moved, &newcomer}, [&] { return count(moved, "GameJoin") == 2 && gameJoin(newcomer); }))
                        << logText;
                    const auto again = std::find_if(moved.heard.rbegin(), moved.heard.rend(), [](const auto& m) { return m.function == "GameJoin"; });
                    EXPECT_NE(again->args.get("ticket").toText(), gameJoin(newcomer)->args.get("ticket").toText()) << "a room of their own";
                }
                for (Player* p : {&pair[0], &pair[1], &newcomer}) p->master->disconnect();
            }
        }
    }
}

// Once a player has taken its seat the room is its own: nothing it does on the master (asking for
// another quick fight, a challenge, which is refused, withdrawing, its master connection dropping) closes it,
// whether the other has joined yet, both have and the match has not started, it has started, or
// it is a bot's room (which starts as its player joins). The other hears no "OpponentLeft".
TEST_F(QuickFightQueueTest, ARoomAPlayerHasJoinedIsNeverClosedByWhatItDoesOnTheMaster) {
    constexpr double WAIT_FOR_BOT = DEFAULT_BOT_WAIT_SECONDS;
    enum class Room { MoverSeatedAlone, BothSeated, Started, BotRoom };
    const std::pair<Room, const char*> roomsAt[] = {
        {Room::MoverSeatedAlone, "only the mover has joined"},
        {Room::BothSeated, "both have joined"},
        {Room::Started, "its match has started"},
        {Room::BotRoom, "a bot's room its player joined"},
    };
    for (const auto& [at, name] : roomsAt) {
        SCOPED_TRACE(name);
        const bool bot = at == Room::BotRoom;
        Player pair[2] = {guest(), guest()};
        Player third = guest();
        Player& mover = pair[0];
        std::unique_ptr<LoopbackClient> seats[2];
        if (bot) {
            ask(mover, 1, false);
            ASSERT_TRUE(listenUntil({&mover}, [&] { return answered(mover); })) << logText;
            waits.advance(WAIT_FOR_BOT);
            ASSERT_TRUE(listenUntil({&mover}, [&] { return gameJoin(mover) != nullptr; })) << logText;
            seats[0] = joinRoom(mover);
            ASSERT_TRUE(seats[0]->nextOf("GameInit"));
        } else {
            for (Player& p : pair) {
                ask(p, 1, false);
                ASSERT_TRUE(listenUntil({&p}, [&] { return answered(p); })) << logText;
            }
            ASSERT_TRUE(listenUntil({&pair[0], &pair[1]}, [&] { return gameJoin(pair[0]) && gameJoin(pair[1]); })) << logText;
            seats[0] = joinRoom(mover);
            if (at != Room::MoverSeatedAlone) {
                seats[1] = joinRoom(pair[1]);
                for (auto& seat : seats) ASSERT_TRUE(seat->nextOf("GameInit"));
            }
            if (at == Room::Started)
                for (auto& seat : seats) seat->send("GameReadyToStart", Value::object(), std::string("cmd:ready"));
        }
        listenAMoment({&mover});
        const std::size_t roomsBefore = server->game->roomCount();

        ask(mover, 1, false);
        ASSERT_TRUE(listenUntil({&mover}, [&] { return answered(mover); })) << logText;
        mover.master->send("WaitingAdd", Value::object({{"type", 1}, {"uid", third.uid}, {"mode", 0}}), std::string("cmd:challenge"));
        ASSERT_TRUE(listenUntil({&mover}, [&] { return replied(mover, "cmd:challenge"); })) << logText;
        mover.master->send("WaitingRemove", Value::object(), std::string("cmd:withdraw"));
        ASSERT_TRUE(listenUntil({&mover}, [&] { return replied(mover, "cmd:withdraw"); })) << logText;
        mover.master->disconnect();
        ASSERT_TRUE(listenUntil({&third}, [&] { return !server->master->signedInConnection(mover.uid); })) << logText;
        listenAMoment({&third, &pair[1]});

        EXPECT_EQ(server->game->roomCount(), roomsBefore) << logText;
        EXPECT_TRUE(server->game->playing(mover.uid));
        for (auto& seat : seats)
            if (seat) { EXPECT_EQ(opponentLeft(*seat), 0); }
        for (Player* p : {&pair[1], &third}) p->master->disconnect();
    }
}

// The same, with rooms whose join time runs out within the test.
class QuickFightJoinTimeTest : public QuickFightQueueTest {
protected:
    static constexpr double JOIN_SECONDS = 0.3;
    double joinSeconds() const override { return JOIN_SECONDS; }
};

// A room whose join time runs out, with one of its two seated or with nobody, closes: the one
// seated hears "OpponentLeft" once, and the master holds nothing of it. A result that comes for
// it later is not taken (nothing stored or granted), and its players, free to play, going on to
// another quick fight closes nothing and finds them a room of their own.
TEST_F(QuickFightJoinTimeTest, ARoomWhoseJoinTimeRanOutIsForgottenByTheMasterAndNothingLaterOfItCounts) {
    // Rooms are numbered from 1 in the order they open: each case opens two.
    std::uint64_t roomId = 1;
    for (const bool oneSeated : {true, false}) {
        SCOPED_TRACE(oneSeated ? "one seated" : "nobody seated");
        Player pair[2] = {guest(), guest()};
        for (Player& p : pair) {
            ask(p, 1, false);
            ASSERT_TRUE(listenUntil({&p}, [&] { return answered(p); })) << logText;
        }
        ASSERT_TRUE(listenUntil({&pair[0], &pair[1]}, [&] { return gameJoin(pair[0]) && gameJoin(pair[1]); })) << logText;
        EXPECT_EQ(server->master->roomsHeld(), 1u);
        std::unique_ptr<LoopbackClient> seat = oneSeated ? joinRoom(pair[0]) : nullptr;
        ASSERT_TRUE(listenUntil({&pair[0], &pair[1]}, [&] { return server->game->roomCount() == 0 && server->master->roomsHeld() == 0; }))
            << "the master holds the room past its join time\n" << logText;
        if (seat) {
            EXPECT_EQ(opponentLeft(*seat), 1);
        }

        MatchResult late;
        late.roomId = roomId;
        late.players = {pair[0].uid, pair[1].uid};
        late.winner = pair[0].uid;
        late.reason = "won";
        server->master->matchEnded(late);
        listenAMoment({&pair[0], &pair[1]});
        EXPECT_TRUE(server->storage->matchesOf(pair[0].uid).empty()) << "a result of a closed room was stored";
        for (const Player& p : pair)
            for (const char* granted : {"UpdateWinCount", "RankingDataI", "RewardMatchI", "PlayerLevelProgressI", "GameEnd"})
                EXPECT_EQ(count(p, granted), 0u) << granted;

        for (Player& p : pair) ask(p, 1, false);
        ASSERT_TRUE(listenUntil({&pair[0], &pair[1]}, [&] { return count(pair[0], "GameJoin") == 2 && count(pair[1], "GameJoin") == 2; }))
            << logText;
        EXPECT_EQ(server->game->roomCount(), 1u) << "the second room is the only one";
        EXPECT_EQ(server->master->roomsHeld(), 1u);
        EXPECT_EQ(errorsLogged, 0) << logText;
        for (Player& p : pair) p.master->disconnect();
        // The second room goes with its join time too.
        ASSERT_TRUE(listenUntil({&pair[0]}, [&] { return server->game->roomCount() == 0 && server->master->roomsHeld() == 0; })) << logText;
        roomId += 2;
    }
}

}  // namespace
}  // namespace vortalis::server
