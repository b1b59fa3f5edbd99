/*
 * Starts a master and a game server on one io_context and talks to both over loopback connections,
 * the way a player's client would. The tests look at a request from several sides: the reply, the
 * pushes the other players hear, the rows in storage, and the log text that a sink collects. Some
 * tests write to storage directly to set up what an account holds, or hand the master a match
 * result without a battle being played. Others need no listener and check saved states, the SQLite
 * store or the settings parser by themselves. Two start the built server program, one of them to
 * kill it and start it again on the same database.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "Credentials.h"
#include "GameRole.h"
#include "Listener.h"
#include "support/LoopbackClient.h"
#include "MasterRole.h"
#include "Progression.h"
#include "ProgressionTables.h"
#include "ReplayService.h"
#include "SavedState.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "ServerTesting.h"
#include "SteppedWaits.h"
#include "Storage.h"
#include "engine/core/Json.h"
#include "engine/crypto/Md5.h"
#include "tests/support/LocalGamePorts.h"
#include "tests/support/TempFolder.h"

namespace vortalis::server {
namespace {

using engine::Value;
using test::LoopbackClient;

// A file that cannot be opened gives an empty string and no failure. The searches for secrets rely
// on this when they append the -wal file, which need not exist at that moment.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A function that returns a value cannot use ASSERT_TRUE, so a description file that does not
// parse is recorded as a failure and an empty economy is returned. The test then goes on, and
// later checks on coins or heroes may fail as a consequence: read the first message.
Economy gameEconomy() {
    std::string error;
    auto economy = Economy::fromDescriptions(fileText(runner::BattleContent::defaultDirectory() + "/descriptions.json"), error);
    EXPECT_TRUE(economy) << error;
    return economy ? *economy : Economy{};
}

Listener::Options listenerOptions(const char* role) {
    Listener::Options options;
    options.role = role;
    return options;
}

// The master is given the GameRole itself as its rooms, so opening a room is a direct call in this
// process. The players still reach the game server over its own port, as the GameJoin push tells
// them to.
class MasterServerTest : public ::testing::Test {
protected:
    // The order matters. The game listener has to be listening before its port is read into the
    // master's options, because that is the port the master names to the players in GameJoin. The
    // storage is opened before the master, which keeps a reference to it.
    void SetUp() override {
        // The sink writes into a member of this fixture, so it must be taken out before the
        // fixture goes, which TearDown does. The level is Debug so that the tests that search the
        // log for passwords and credentials cover the most talkative lines too.
        ServerLog::setSink([this](LogLevel, std::string_view line) { logText += std::string(line) + "\n"; });
        ServerLog::setLevel(LogLevel::Debug);
        std::string error;
        databasePath = (folder.path() / "vortalis.sqlite").string();
        storage = openSqliteStorage(databasePath, error);
        ASSERT_TRUE(storage) << error;
        replays = std::make_unique<ReplayService>(io, test::gameContent());
        game = std::make_unique<GameRole>(io, *replays);
        gameListener = std::make_unique<Listener>(io, listenerOptions("GS"), *game);
        ASSERT_TRUE(gameListener->listen(error)) << error;
        MasterRole::Options options;
        options.gamePort = gameListener->port();
        master = std::make_unique<MasterRole>(*storage, *game, gameEconomy(), options);
        masterListener = std::make_unique<Listener>(io, listenerOptions("MS"), *master);
        ASSERT_TRUE(masterListener->listen(error)) << error;
    }
    // The listeners go first, since they hold references to the roles they serve. The roles, the
    // storage and the io_context follow when the members are destroyed, and by then the sink no
    // longer points at logText.
    void TearDown() override {
        masterListener.reset();
        gameListener.reset();
        ServerLog::setSink(nullptr);
        ServerLog::setLevel(LogLevel::Info);
    }

    std::unique_ptr<LoopbackClient> client() { return std::make_unique<LoopbackClient>(io, masterListener->port()); }

    // Sends the MD5 digest of the password, as the server expects from a client; the plain text
    // stays in the test. The reply is returned whole because callers read the uid, the inventory
    // and the progress from it.
    Value registerAnn(LoopbackClient& c, const std::string& password = "s3cret pass") {
        return c.call("Register", Value::object({{"username", "ann"}, {"password", engine::Md5::hexDigest(password)},
                                                  {"email", "ann@example.org"}, {"platform", "standalone"}}));
    }

    // Members are destroyed from the last to the first, and the order here depends on it: the
    // master goes before the game role and the storage it refers to, these before the io_context,
    // and the folder outlives the open database inside it. A new member belongs after whatever it
    // refers to.
    TempFolder folder;
    std::string databasePath;
    std::string logText;
    asio::io_context io;
    std::unique_ptr<IStorage> storage;
    std::unique_ptr<ReplayService> replays;
    std::unique_ptr<GameRole> game;
    std::unique_ptr<Listener> gameListener;
    std::unique_ptr<MasterRole> master;
    std::unique_ptr<Listener> masterListener;
};

// Registers one account, then tries sign-ins and registrations that differ from a valid request in
// one thing. The uid of the registration is kept, so that the accepted login is shown to reach the
// same account and not merely some account.
TEST_F(MasterServerTest, AccountsSignInByTheirPasswordDigest) {
    auto c = client();
    const Value reply = registerAnn(*c);
    ASSERT_EQ(reply.get("r").toNumber(), 0);
    const double uid = reply.get("uid").toNumber();
    EXPECT_GE(uid, 1);
    EXPECT_EQ(reply.get("username").toText(), "ann");
    EXPECT_EQ(reply.get("economy").get("emily").get("nameid").toText(), "HERO-EMILY-NAME");
    EXPECT_EQ(reply.get("inventory").get("coins").get("amt").toNumber(), 100);
    EXPECT_GT(reply.get("time").toNumber(), 0);

    struct Case {
        const char* name;
        const char* function;
        Value args;
        int result;
    };
    const std::string digest = engine::Md5::hexDigest("s3cret pass");
    // The numbers are the codes of the reply. A wrong digest and the plain password both give 5,
    // so the server does not hash a plain password on the client's behalf. An unknown e-mail gives
    // 3, a taken name 6, a taken e-mail 17, a malformed e-mail 18 and a password that is no digest
    // 4.
    const Case cases[] = {
        {"the right digest", "Login", Value::object({{"email", "ann@example.org"}, {"password", digest}}), 0},
        {"a wrong digest", "Login", Value::object({{"email", "ann@example.org"}, {"password", engine::Md5::hexDigest("guess")}}), 5},
        {"the plain password", "Login", Value::object({{"email", "ann@example.org"}, {"password", "s3cret pass"}}), 5},
        {"an unknown e-mail", "Login", Value::object({{"email", "bob@example.org"}, {"password", digest}}), 3},
        {"a taken name", "Register", Value::object({{"username", "ann"}, {"password", digest}, {"email", "x@example.org"}}), 6},
        {"a taken e-mail", "Register", Value::object({{"username", "anna"}, {"password", digest}, {"email", "ann@example.org"}}), 17},
        {"an e-mail that is none", "Register", Value::object({{"username", "cid"}, {"password", digest}, {"email", "cid"}}), 18},
        {"a password that is no digest", "Register", Value::object({{"username", "dan"}, {"password", "short"}, {"email", "d@example.org"}}), 4},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A connection of its own for each case keeps a sign-in made by one case from influencing
        // the answer to the next.
        auto other = client();
        const Value answer = other->call(k.function, k.args);
        EXPECT_EQ(answer.get("r").toNumber(), k.result);
        if (k.result == 0) {
            EXPECT_EQ(answer.get("uid").toNumber(), uid);
        }
    }
    // Neither the password nor its digest is kept or logged.
    const std::string stored = fileText(databasePath) + fileText(databasePath + "-wal");
    // SQLite in write-ahead mode keeps recent writes in the -wal file until a checkpoint moves
    // them, so looking at the main file alone could miss a secret that was just stored. Both forms
    // are searched, since a stored digest would be enough to sign in.
    for (const std::string& secret : {digest, std::string("s3cret pass")}) {
        EXPECT_EQ(stored.find(secret), std::string::npos);
        EXPECT_EQ(logText.find(secret), std::string::npos);
    }
}

// The server makes up the guest's credential and hands it out in the registration reply as
// serviceid. From then on it works as the guest's sign-in, and the test shows that the same uid
// comes back for it.
TEST_F(MasterServerTest, AGuestSignsInAgainWithTheCredentialItWasGiven) {
    auto c = client();
    const Value guest = c->call("RegisterExternal", Value::object({{"service", "guest"}, {"platform", "mobile"}}));
    ASSERT_EQ(guest.get("r").toNumber(), 0);
    const std::string credential = guest.get("serviceid").toText();
    EXPECT_EQ(credential.size(), 32u);
    auto again = client();
    const Value login = again->call("LoginExternal", Value::object({{"service", "guest"}, {"serviceid", credential}}));
    EXPECT_EQ(login.get("r").toNumber(), 0);
    EXPECT_EQ(login.get("uid").toNumber(), guest.get("uid").toNumber());
    // A login reply does not repeat the credential, so a guest's client has to keep the one from
    // its registration.
    EXPECT_FALSE(login.has("serviceid"));
    // One more character makes the credential another one: it is answered with 3, the code an
    // unknown e-mail gets, and there is no match by prefix.
    const Value wrong = again->call("LoginExternal", Value::object({{"service", "guest"}, {"serviceid", credential + "0"}}));
    EXPECT_EQ(wrong.get("r").toNumber(), 3);
    const std::string stored = fileText(databasePath) + fileText(databasePath + "-wal");
    EXPECT_EQ(stored.find(credential), std::string::npos);
    EXPECT_EQ(logText.find(credential), std::string::npos);
}

TEST_F(MasterServerTest, AGuestLinksAnEmailLoginAndAnOutsideServiceToItsOwnAccount) {
    // With the game's tables, which pay the first link to the social network.
    std::string error;
    // SetUp builds its master without progression tables, and the reward for a first link comes
    // from them. The master is therefore built a second time here, over the same storage and game
    // role.
    MasterRole::Options options;
    options.gamePort = gameListener->port();
    options.tables = ProgressionTables::load(ProgressionTables::defaultPath(runner::BattleContent::defaultDirectory()), error);
    ASSERT_TRUE(options.tables) << error;
    // The listener refers to the master and has to go before it. The old master must then be gone
    // before the new one is constructed: both run under the default name, and a master refuses to
    // start while another holds that name. Assigning over the old pointer would construct the new
    // one too early.
    masterListener.reset();
    master.reset();
    master = std::make_unique<MasterRole>(*storage, *game, gameEconomy(), options);
    masterListener = std::make_unique<Listener>(io, listenerOptions("MS"), *master);
    ASSERT_TRUE(masterListener->listen(error)) << error;

    auto annClient = client();
    ASSERT_EQ(registerAnn(*annClient).get("r").toNumber(), 0);
    auto c = client();
    const Value guest = c->call("RegisterExternal", Value::object({{"service", "guest"}, {"platform", "mobile"}}));
    ASSERT_EQ(guest.get("r").toNumber(), 0);
    const double uid = guest.get("uid").toNumber();
    const std::string digest = engine::Md5::hexDigest("guest's new pass");

    // This request comes from a fresh connection that has not signed in and is refused with 22,
    // although its e-mail and digest are the ones accepted further down for the guest.
    EXPECT_EQ(client()->call("LinkService", Value::object({{"email", "g@example.org"}, {"password", digest}})).get("r").toNumber(), 22)
        << "only for a signed-in account";
    struct Case {
        const char* name;
        Value args;
        int result;
    };
    // The cases run in this order on the guest's one connection. The first three must leave the
    // account without an e-mail, or the fourth could not succeed; the fifth is refused with 22
    // because the fourth gave the account its e-mail.
    const Case emailCases[] = {
        {"a password that is no digest", Value::object({{"email", "g@example.org"}, {"password", "plain"}}), 4},
        {"an e-mail that is none", Value::object({{"email", "g"}, {"password", digest}}), 18},
        {"another account's e-mail", Value::object({{"email", "ann@example.org"}, {"password", digest}}), 17},
        {"a free e-mail", Value::object({{"email", "g@example.org"}, {"password", digest}}), 0},
        {"a second e-mail", Value::object({{"email", "g2@example.org"}, {"password", digest}}), 22},
    };
    for (const auto& k : emailCases) {
        SCOPED_TRACE(k.name);
        const Value reply = c->call("LinkService", k.args);
        EXPECT_EQ(reply.get("r").toNumber(), k.result);
        if (k.result == 0) {
            EXPECT_FALSE(reply.get("reconnect").toBoolean());
        }
    }
    // Signing in by e-mail on a new connection gives the guest's uid, so the link added a second
    // way into the existing account and did not create another one.
    const Value byEmail = client()->call("Login", Value::object({{"email", "g@example.org"}, {"password", digest}}));
    EXPECT_EQ(byEmail.get("r").toNumber(), 0);
    EXPECT_EQ(byEmail.get("uid").toNumber(), uid) << "the guest's own account, by e-mail now";

    // The same function serves both kinds of link: a service with a serviceid links an outside
    // account, and an e-mail with a digest links a password login. The connection is a parameter
    // so that another player can claim the same id.
    const auto linkSocial = [&](LoopbackClient& on, const char* id) {
        return on.call("LinkService", Value::object({{"service", "facebook"}, {"serviceid", id}, {"login", "Gus"}, {"email", "g@example.org"}}));
    };
    const Value first = linkSocial(*c, "fb-20391");
    ASSERT_EQ(first.get("r").toNumber(), 0);
    EXPECT_FALSE(first.get("reconnect").toBoolean());
    EXPECT_EQ(engine::Json::stringify(first.get("rewards")), R"([{"itemid":"shards","amount":50}])") << "the first link pays";
    // Sending the same link again succeeds without a rewards part, so a client that repeats the
    // request is not paid twice.
    const Value again = linkSocial(*c, "fb-20391");
    EXPECT_FALSE(again.get("reconnect").toBoolean());
    EXPECT_FALSE(again.has("rewards")) << "linked already: paid once";
    // An id that belongs to another account is not moved to the caller. The reply sets reconnect
    // to true instead, which sends the client on to the account that holds the id.
    EXPECT_TRUE(linkSocial(*annClient, "fb-20391").get("reconnect").toBoolean()) << "the id is the guest's: ann goes on as that account";
    // Two requests that name no outside account are refused with 22: guest is no service to link
    // to, and a service without a serviceid identifies nobody.
    EXPECT_EQ(c->call("LinkService", Value::object({{"service", "guest"}, {"serviceid", "x"}})).get("r").toNumber(), 22);
    EXPECT_EQ(c->call("LinkService", Value::object({{"service", "facebook"}})).get("r").toNumber(), 22);
    const Value bySocial = client()->call("LoginExternal", Value::object({{"service", "facebook"}, {"serviceid", "fb-20391"}}));
    EXPECT_EQ(bySocial.get("uid").toNumber(), uid);
    // Checked after the repeated link and after ann's attempt: the guest has its starting shards
    // plus 50, so neither of those two added a second reward.
    EXPECT_EQ(bySocial.get("inventory").get("shards").get("amt").toNumber(), guest.get("inventory").get("shards").get("amt").toNumber() + 50);

    const std::string stored = fileText(databasePath) + fileText(databasePath + "-wal");
    for (const std::string& secret : {digest, std::string("fb-20391")}) {
        EXPECT_EQ(stored.find(secret), std::string::npos);
        EXPECT_EQ(logText.find(secret), std::string::npos);
    }
}

// The state is the client's own record, and the server filters it against what the account holds.
// Here coins is held from registration and emily_1 is not: the save still answers 0, the record of
// emily_1 is dropped with a log line, and the next login gives back the rest. Without a sign-in
// the same call is refused with 22.
TEST_F(MasterServerTest, AStateCannotGrantItemsTheServerDoesNotHold) {
    auto c = client();
    EXPECT_EQ(c->call("SetUserState", Value::object({{"state", Value::object()}})).get("r").toNumber(), 22);
    registerAnn(*c);
    const Value state = engine::Json::parse(R"({"resources":{"coins":{},"emily_1":{"c::HeroComponent":{"level":9}}},
        "volume":{"sounds":0.5,"music":1,"vo":0.75},"badgeID":"b1"})").value;
    EXPECT_EQ(c->call("SetUserState", Value::object({{"state", state}})).get("r").toNumber(), 0);
    EXPECT_NE(logText.find("an item it does not own: emily_1"), std::string::npos);
    auto again = client();
    const Value login = again->call("Login", Value::object({{"email", "ann@example.org"}, {"password", engine::Md5::hexDigest("s3cret pass")}}));
    const Value saved = login.get("state");
    EXPECT_TRUE(saved.get("resources").has("coins"));
    EXPECT_FALSE(saved.get("resources").has("emily_1"));
    EXPECT_EQ(saved.get("badgeID").toText(), "b1");
    EXPECT_EQ(login.get("data").size(), 1u);
    // Unknown functions and calls of another role are refused.
    EXPECT_EQ(again->call("MakeMove", Value::object({{"move", "{}"}})).get("r").toNumber(), 22);
}

// The login reply rebuilds every item a saved state names, while the amounts come from the
// server's items: a forged state must neither name an item the account does not hold nor carry
// an amount, and one the game cannot have written replaces nothing. Every case starts from an
// honest saved state; the next login shows what is kept, and the same inventory.
TEST_F(MasterServerTest, AForgedStateChangesNothingOfTheInventory) {
    const std::string password = engine::Md5::hexDigest("s3cret pass");
    const Value registered = registerAnn(*client());
    const auto uid = registered.get("uid").toUint32();
    // Written straight to storage, because no client request is meant to grant an item. The two
    // rows separate holding from having a row: emily_1 has amount 1, while ki_1 exists with amount
    // 0 and counts as not held.
    storage->setItem(uid, "emily_1", {"emily", 1});
    storage->setItem(uid, "ki_1", {"ki", 0});  // held once, spent since
    // It uses a held item and settings within their ranges, so it is kept unchanged. That lets it
    // serve as the expected result of the cases that are refused as a whole.
    const std::string honest =
        R"({"resources":{"emily_1":{"c::LadderComponent":{"currentRungIndex":2}}},"tutorial":{"skip":false},)"
        R"("volume":{"sounds":0.5,"music":1,"vo":0.75},"badgeID":"b1","oneClickCast":false})";
    auto login = [&] { return client()->call("Login", Value::object({{"email", "ann@example.org"}, {"password", password}})); };
    // Signs in on a new connection and saves there, then returns the code of the save. The login
    // has to succeed first, since SetUserState without a sign-in is refused with 22 and would look
    // just like a refused state.
    auto save = [&](const Value& state) {
        auto c = client();
        EXPECT_EQ(c->call("Login", Value::object({{"email", "ann@example.org"}, {"password", password}})).get("r").toNumber(), 0);
        return c->call("SetUserState", Value::object({{"state", state}})).get("r").toNumber();
    };
    ASSERT_EQ(save(engine::Json::parse(honest).value), 0);
    // The inventory before any forged state is the reference for the whole table. The check after
    // it makes sure the reference really contains the 100 coins, so that comparing two empty
    // inventories cannot pass.
    const std::string inventory = engine::Json::stringify(login().get("inventory"));
    ASSERT_NE(inventory.find(R"("coins":{"amt":100})"), std::string::npos);

    const std::string huge(70000, 'x');
    struct Case {
        const char* name;
        std::string sent;   // JSON of the state sent
        int result;
        std::string kept;   // JSON of the state the next login gives back
    };
    // There are two outcomes. With 0 the state is saved without the parts that do not pass: of the
    // volume settings 7, "loud" and 0.25, the first two fall away and vo stays at 0.25. With 22
    // the whole state is refused and the one saved before remains, which is why those cases expect
    // the honest state.
    const Case cases[] = {
        {"items it does not hold: never held, held at none, an unknown type",
         R"({"resources":{"emily_1":{},"mudruk_1":{},"ki_1":{},"aura-x":{},"null":{}}})", 0, R"({"resources":{"emily_1":{}}})"},
        {"amounts beside a held item's components, and parts the game never saves",
         R"({"resources":{"coins":{"amt":99999,"value":99999,"c::DataComponent":{"gToBuy":["emily"]},"c::S":5}},)"
         R"("inventory":{"coins":{"amt":99999},"mudruk_1":{"amt":1}},"stateMachines":{"quest":{"state":"done"}},"c":7})",
         0, R"({"resources":{"coins":{"c::DataComponent":{"gToBuy":["emily"]}}}})"},
        {"settings out of their ranges",
         R"({"volume":{"sounds":7,"music":"loud","vo":0.25},"badgeID":{"id":"b2"},"tutorial":[1],"oneClickCast":"yes"})", 0,
         R"({"volume":{"vo":0.25}})"},
        {"no object", R"("junk")", 22, honest},
        {"a list", R"([1,2,3])", 22, honest},
        {"resources that are no object", R"({"resources":["emily_1"]})", 22, honest},
        {"a record that is no object", R"({"resources":{"coins":99999}})", 22, honest},
        {"oversized", R"({"tutorial":{"text":")" + huge + R"("}})", 22, honest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The honest state is put back before each case. A refused save then has something
        // recognisable to leave in place, and what an earlier case saved cannot be mistaken for
        // the result of this one.
        ASSERT_EQ(save(engine::Json::parse(honest).value), 0);
        const auto sent = engine::Json::parse(c.sent);
        ASSERT_TRUE(sent.ok()) << sent.error;
        EXPECT_EQ(save(sent.value), c.result);
        const Value next = login();
        EXPECT_EQ(engine::Json::stringify(next.get("inventory")), inventory);
        // The expected text is parsed and written out again, so both sides have gone through the
        // same writer and differences in spacing do not count.
        EXPECT_EQ(engine::Json::stringify(next.get("state")), engine::Json::stringify(engine::Json::parse(c.kept).value));
    }
    EXPECT_NE(logText.find("an item it does not own: mudruk_1"), std::string::npos);
    EXPECT_NE(logText.find("the part \"stateMachines\""), std::string::npos);

    // A state stored before these checks (or by another server on the database) is checked again
    // at the login, against the items held then.
    storage->setPlayerState(uid, R"({"resources":{"mudruk_1":{},"emily_1":{}},"stateMachines":{}})");
    EXPECT_EQ(engine::Json::stringify(login().get("state")), R"({"resources":{"emily_1":{}}})");
    // Text in the database that does not parse must not keep the player from signing in. The login
    // gives an empty state instead, and the inventory comes from the items as before.
    storage->setPlayerState(uid, "not json");
    EXPECT_EQ(engine::Json::stringify(login().get("state")), "{}") << "returning: the inventory still applies";
    EXPECT_EQ(engine::Json::stringify(login().get("inventory")), inventory);
}

// The client makes some items for every player from the descriptions, whether the server holds
// them or not (a ladder's progress lives in one): their records stay, and only theirs.
TEST(SavedState, KeepsTheRecordsOfTheInstancesTheClientGivesEveryPlayer) {
    std::string error;
    const auto economy = Economy::fromDescriptions(R"([
        {"typeId": "ladder-main", "default_value": 1, "behavior_list": {"Ladder": {}}},
        {"typeId": "coins", "default_value": 100, "behavior_list": {"Collectible": true, "Currency": true}}])", error);
    ASSERT_TRUE(economy) << error;
    const auto state = engine::Json::parse(
        R"({"resources":{"ladder-main_1":{"c::LadderComponent":{"currentRungIndex":3}},"ladder-main_2":{},"coins":{}}})");
    // The empty second argument means that the account holds nothing, so a record can stay only
    // because of the instances every player has. ladder-main_1 is one of them, made from
    // default_value 1. ladder-main_2 is not, and coins is not either, although its description has
    // a default value.
    const SavedState::Checked checked = SavedState::check(state.value, {}, economy->everyonesInstances());
    ASSERT_TRUE(checked.kept) << checked.refusal;
    EXPECT_EQ(engine::Json::stringify(*checked.kept), R"({"resources":{"ladder-main_1":{"c::LadderComponent":{"currentRungIndex":3}}}})");
}

// The client applies the server's items only with a state to restore, so every login names
// one, the registration's too: a new player sees what the account starts with at once.
TEST_F(MasterServerTest, EveryLoginIsAReturningPlayersWithAState) {
    const Value registered = registerAnn(*client());
    const Value guest = client()->call("RegisterExternal", Value::object({{"service", "guest"}}));
    ASSERT_EQ(guest.get("r").toNumber(), 0);
    const Value login = client()->call("Login", Value::object({{"email", "ann@example.org"}, {"password", engine::Md5::hexDigest("s3cret pass")}}));
    // The three replies come from three different calls: a registration by e-mail, a guest's
    // registration and a login. They have to agree on the data list, the empty state and the
    // starting coins, since a client handles them the same way.
    for (const auto& [name, reply] : {std::pair{"registered", registered}, {"guest", guest}, {"logged in", login}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(engine::Json::stringify(reply.get("data")), R"(["state"])");
        EXPECT_EQ(engine::Json::stringify(reply.get("state")), "{}") << "never saved";
        EXPECT_EQ(reply.get("inventory").get("coins").get("amt").toNumber(), 100);
    }
}

// Follows a pairing from the queue to the game server: queue, GameJoin push with a ticket, join
// with that ticket, GameInit. The third player waits for another type throughout and must be left
// alone.
TEST_F(MasterServerTest, TheQueuePairsTwoPlayersOfOneKindIntoAGameRoom) {
    auto ann = client();
    auto bob = client();
    auto cid = client();
    std::uint32_t uids[3];
    LoopbackClient* players[3] = {ann.get(), bob.get(), cid.get()};
    const char* names[3] = {"ann", "bob", "cid"};
    for (int i = 0; i < 3; ++i) uids[i] = players[i]->registerAccount(names[i]).get("uid").toUint32();
    // A null uid asks for whoever is waiting, where a number would challenge that player. The
    // third player queues between the other two on purpose: if the queue paired by arrival and
    // ignored the type, ann would be put together with cid before bob arrives.
    EXPECT_EQ(ann->call("WaitingAdd", Value::object({{"type", 1}, {"uid", nullptr}, {"mode", 1}})).get("r").toNumber(), 0);
    EXPECT_EQ(cid->call("WaitingAdd", Value::object({{"type", 2}, {"uid", nullptr}, {"mode", 1}})).get("r").toNumber(), 0);
    EXPECT_EQ(bob->call("WaitingAdd", Value::object({{"type", 1}, {"uid", nullptr}, {"mode", 1}})).get("r").toNumber(), 0);
    auto annJoin = ann->nextOf("GameJoin");
    auto bobJoin = bob->nextOf("GameJoin");
    ASSERT_TRUE(annJoin && bobJoin);
    EXPECT_EQ(annJoin->args.get("port").toNumber(), gameListener->port());
    EXPECT_EQ(annJoin->args.get("type").toNumber(), 1);
    EXPECT_FALSE(cid->nextOf("GameJoin", 0.1));
    // Both join the game server they were named and are put together.
    LoopbackClient annGame(io, gameListener->port()), bobGame(io, gameListener->port());
    // Each push names the player's own seat ticket; the game server wants it with the join.
    const std::string annTicket = annJoin->args.get("ticket").toText(), bobTicket = bobJoin->args.get("ticket").toText();
    EXPECT_EQ(annTicket.size(), 32u);
    EXPECT_NE(annTicket, bobTicket);
    LoopbackClient thief(io, gameListener->port());
    // Ann's uid with bob's ticket is refused, so a ticket is good for the player it was issued to
    // and not for anyone who knows a uid. Both tickets still work in the joins that follow, so the
    // failed attempt used neither up.
    thief.send("GameJoin", Value::object({{"uid", uids[0]}, {"data", "{}"}, {"ticket", bobTicket}}), std::string("cmd:1"));
    EXPECT_EQ(thief.nextOf("GameJoin")->args.get("r").toNumber(), ResultCode::USER_NOTFOUND);
    annGame.send("GameJoin", Value::object({{"uid", uids[0]}, {"data", "{}"}, {"ticket", annTicket}}), std::string("cmd:1"));
    bobGame.send("GameJoin", Value::object({{"uid", uids[1]}, {"data", "{}"}, {"ticket", bobTicket}}), std::string("cmd:1"));
    auto init = bobGame.nextOf("GameInit");
    ASSERT_TRUE(init);
    EXPECT_EQ(init->args.get("uid1").toNumber(), uids[0]);
    EXPECT_EQ(init->args.get("uid2").toNumber(), uids[1]);
    // A player in a battle cannot be challenged.
    EXPECT_EQ(cid->call("WaitingAdd", Value::object({{"type", 1}, {"uid", uids[0]}, {"mode", 1}})).get("r").toNumber(), 12);
}

// Three signed-in players and a fourth account that is not signed in.
class ChallengeTest : public MasterServerTest {
protected:
    // The same index in players and uids belongs to one account. The fourth client registers and
    // then disconnects, which leaves a uid that exists in storage without a player behind it, a
    // case different from a uid that was never given out.
    void SetUp() override {
        MasterServerTest::SetUp();
        const char* names[] = {"ann", "bob", "cid", "dee"};
        for (int i = 0; i < 4; ++i) {
            players[i] = client();
            uids[i] = players[i]->registerAccount(names[i]).get("uid").toUint32();
        }
        players[3]->disconnect();
    }
    // The target is a Value and not a number so that a test can also send something that is no
    // user id. The caller gets the master's reply; what the target hears has to be read from its
    // own client.
    Value challenge(int from, const Value& target, int type = 1, int mode = 0) {
        return players[from]->call("WaitingAdd", Value::object({{"type", type}, {"uid", target}, {"mode", mode}}));
    }
    // Nothing of these functions reaches the player within a moment.
    void hearsNothing(int player, std::initializer_list<const char*> functions) {
        // Silence can only be shown by waiting, so each function named costs a tenth of a second
        // when the check passes. A push that comes later than that would be missed here.
        for (const char* function : functions) EXPECT_FALSE(players[player]->nextOf(function, 0.1)) << function;
    }

    std::unique_ptr<LoopbackClient> players[4];
    std::uint32_t uids[4] = {};
};

TEST_F(ChallengeTest, AnAcceptedChallengeSeatsBothInOneRoomWithTheChallengerFirst) {
    ASSERT_EQ(challenge(0, uids[1], 1, 0).get("r").toNumber(), 0);
    const auto asked = players[1]->nextOf("WaitingAddI");
    ASSERT_TRUE(asked);
    EXPECT_EQ(engine::Json::stringify(asked->args),
              engine::Json::stringify(Value::object({{"uid", uids[0]}, {"username", "ann"}, {"type", 1}, {"mode", 0}, {"r", 0}})));
    // Only the challenged player can accept, and only what was asked.
    EXPECT_EQ(players[2]->call("GameAccept", Value::object({{"type", 2}, {"uid", uids[0]}, {"mode", 1}})).get("r").toNumber(),
              ResultCode::FAILED);
    // Bob was challenged by ann, so accepting in cid's name finds no challenge and fails, just as
    // cid's accept for a challenge that was not sent to him.
    EXPECT_EQ(players[1]->call("GameAccept", Value::object({{"type", 2}, {"uid", uids[2]}, {"mode", 1}})).get("r").toNumber(),
              ResultCode::FAILED);
    hearsNothing(2, {"GameJoin"});
    // The accept carries type 2 and mode 1, but ann asked for type 1 and mode 0. It goes through,
    // and the pushes below carry ann's values: the accept picks the challenge by the challenger's
    // uid, and the stored challenge decides the battle.
    EXPECT_EQ(players[1]->call("GameAccept", Value::object({{"type", 2}, {"uid", uids[0]}, {"mode", 1}})).get("r").toNumber(), 0);
    auto annJoin = players[0]->nextOf("GameJoin");
    auto bobJoin = players[1]->nextOf("GameJoin");
    ASSERT_TRUE(annJoin && bobJoin);
    EXPECT_EQ(annJoin->args.get("type").toNumber(), 1) << "the battle the challenger asked for";
    EXPECT_EQ(bobJoin->args.get("mode").toNumber(), 0);
    EXPECT_NE(annJoin->args.get("ticket").toText(), bobJoin->args.get("ticket").toText());
    LoopbackClient annGame(io, gameListener->port()), bobGame(io, gameListener->port());
    annGame.send("GameJoin", Value::object({{"uid", uids[0]}, {"data", "{}"}, {"ticket", annJoin->args.get("ticket")}}), std::string("cmd:1"));
    ASSERT_TRUE(annGame.nextOf("GameJoin"));
    // Ready before the other side has joined: the final choices wait for it.
    const std::string annChoices = R"({"player":"ki"})";
    annGame.send("SendData", Value::object({{"uid", uids[0]}, {"data", annChoices}}), std::string("cmd:2"));
    // Waiting for the reply makes sure the server has taken the choices in before bob's join is
    // sent. Without it the two connections would race, and the case of choices that arrive ahead
    // of the other player might not be tested.
    ASSERT_TRUE(annGame.nextOf("SendData"));
    bobGame.send("GameJoin", Value::object({{"uid", uids[1]}, {"data", "{}"}, {"ticket", bobJoin->args.get("ticket")}}), std::string("cmd:1"));
    auto init = bobGame.nextOf("GameInit");
    ASSERT_TRUE(init);
    EXPECT_EQ(init->args.get("uid1").toNumber(), uids[0]);
    const auto choices = bobGame.nextOf("SendData");
    ASSERT_TRUE(choices);
    EXPECT_EQ(choices->args.get("data").toText(), annChoices);
    EXPECT_EQ(choices->args.get("uid").toNumber(), uids[0]);
    // Accepted once: a second accept finds nothing.
    EXPECT_EQ(players[1]->call("GameAccept", Value::object({{"type", 1}, {"uid", uids[0]}, {"mode", 0}})).get("r").toNumber(),
              ResultCode::FAILED);
    // Both are in a battle now: neither can be challenged, nor challenge.
    EXPECT_EQ(challenge(2, uids[1]).get("r").toNumber(), ResultCode::USER_UNAVAILABLE);
    // The other direction of the rule: ann is in a battle and cid is free, and the challenge is
    // still refused, so the sender's own state is checked as well as the target's.
    EXPECT_EQ(challenge(0, uids[2]).get("r").toNumber(), ResultCode::USER_UNAVAILABLE);
}

TEST_F(ChallengeTest, AChallengeIsRefusedWhenItsTargetCannotOrWillNotHearIt) {
    // Stored directly, in the order of the player who ignores and then the one ignored: cid
    // ignores ann, and not the other way round.
    storage->setIgnore(uids[2], uids[0], true);
    struct Case {
        const char* name;
        Value target;
        int result;
    };
    // The first four reasons share one code, so a sender cannot tell being ignored from the other
    // player being away. The last two rows belong together and depend on their order: the first
    // challenge to bob is accepted, and the same one right after it is refused as too fast.
    const Case cases[] = {
        {"oneself", Value(uids[0]), ResultCode::USER_UNAVAILABLE},
        {"an account not signed in", Value(uids[3]), ResultCode::USER_UNAVAILABLE},
        {"no such account", Value(999999), ResultCode::USER_UNAVAILABLE},
        {"a player who ignores the sender", Value(uids[2]), ResultCode::USER_UNAVAILABLE},
        {"no user id", Value("bob"), ResultCode::FAILED},
        {"the same player at once again", Value(uids[1]), 0},
        {"the same player at once again", Value(uids[1]), ResultCode::CHALLENGE_TOO_FAST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(challenge(0, c.target).get("r").toNumber(), c.result);
    }
    hearsNothing(2, {"WaitingAddI"});
    // Bob hears the one challenge that was accepted. This also shows that the silence on cid's
    // side comes from the refusal and not from challenges failing to be delivered at all.
    EXPECT_TRUE(players[1]->nextOf("WaitingAddI"));
}

TEST_F(ChallengeTest, ARefusalAWithdrawalOrASignOffReachesTheOtherSide) {
    struct Case {
        const char* name;
        int from, to, bystander;
        std::function<void()> act;
        int hearer;
        const char* heard;
    };
    // The pairs go round, 0 to 1, 1 to 2 and 2 to 0, so no case repeats a challenge to the same
    // player, which would be refused as too fast. The case that disconnects player 2 has to stay
    // last, because the other two still need that player.
    const Case cases[] = {
        {"refused", 0, 1, 2, [this] { players[1]->call("WaitingRefuse", Value::object({{"uid", uids[0]}})); }, 0,
         "WaitingRefuseI"},
        {"withdrawn", 1, 2, 0, [this] { players[1]->call("WaitingRemove", Value::object()); }, 2, "CancelChallengeI"},
        {"the challenger signs off", 2, 0, 1, [this] { players[2]->disconnect(); }, 0, "OpponentDisconnect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(challenge(c.from, uids[c.to]).get("r").toNumber(), 0);
        ASSERT_TRUE(players[c.to]->nextOf("WaitingAddI"));
        // Someone else's refusal changes nothing.
        players[c.bystander]->call("WaitingRefuse", Value::object({{"uid", uids[c.from]}}));
        // The bystander has just sent a refusal that names the challenger. If the master matched
        // it by the challenger alone, the challenger would hear it now and the challenge would be
        // over before the case acts.
        hearsNothing(c.from, {"WaitingRefuseI"});
        c.act();
        const auto heard = players[c.hearer]->nextOf(c.heard);
        ASSERT_TRUE(heard);
        // The push names the player on the other side of the challenge from the one who hears it.
        // For the refusal, player 0 is both sender and hearer, so the uid is that of player 1; for
        // the withdrawal, player 2 hears the uid of player 1, who sent the challenge.
        EXPECT_EQ(heard->args.get("uid").toNumber(), uids[c.hearer == c.from ? c.to : c.from]);
        // The challenge is over: it can no longer be accepted.
        EXPECT_EQ(players[c.to]->call("GameAccept", Value::object({{"type", 1}, {"uid", uids[c.from]}, {"mode", 0}})).get("r").toNumber(),
                  ResultCode::FAILED);
    }
}

TEST_F(MasterServerTest, AGameRoomTakesOnlyTheAuraAndPotionsTheAccountHolds) {
    const std::uint32_t uid = registerAnn(*client()).get("uid").toUint32();
    // Two separate healing instances of amount 1 make two potions of that type, so the check has
    // to add up instances and not look for a single row. The mana row with amount 0 stands for a
    // potion already used up.
    storage->setItem(uid, "aura-FuryAura_1", {"aura-FuryAura", 1});
    storage->setItem(uid, "potion-healing_1", {"potion-healing", 1});
    storage->setItem(uid, "potion-healing_2", {"potion-healing", 1});
    storage->setItem(uid, "potion-mana_1", {"potion-mana", 0});
    struct Case {
        const char* data;
        const char* refusal;  // nullptr: taken
    };
    // Two healing potions pass and three are refused, since two are held; the slots "" and "none"
    // use up nothing. aura-ConcentrationAura passes although no row holds it, because it is the
    // default aura. Missing and null parts count as no choice, while a part of the wrong type is
    // refused with its own reason.
    const Case cases[] = {
        {R"({"player":"ki"})", nullptr},
        {R"({"aura":"aura-FuryAura","potions":["potion-healing","","none","potion-healing"]})", nullptr},
        {R"({"aura":"aura-ConcentrationAura","potions":[]})", nullptr},
        {R"({"aura":null,"potions":null})", nullptr},
        {R"({"aura":"aura-WardAura"})", "the account holds no aura aura-WardAura"},
        {R"({"potions":["potion-healing","potion-healing","potion-healing"]})", "the account holds no more potion potion-healing"},
        {R"({"potions":["potion-mana"]})", "the account holds no more potion potion-mana"},
        {R"({"potions":["potion-time"]})", "the account holds no more potion potion-time"},
        {R"({"aura":7})", "its aura is no type id"},
        {R"({"potions":"potion-healing"})", "its potions are no list"},
        {R"({"potions":[3]})", "a potion slot holds no type id"},
        {R"([1])", "the game data is no object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // An empty string means that nothing is wrong with the choice, so a nullptr in the table
        // is compared as "".
        EXPECT_EQ(master->unheldChoice(uid, engine::Json::parse(c.data).value), c.refusal ? c.refusal : "");
    }
}

TEST_F(MasterServerTest, AJoinWithAnUnheldAuraIsRefusedAndNothingOfItRelayed) {
    auto ann = client();
    auto bob = client();
    const std::uint32_t annUid = registerAnn(*ann).get("uid").toUint32();
    const std::uint32_t bobUid = bob->registerAccount("bob").get("uid").toUint32();
    for (LoopbackClient* side : {ann.get(), bob.get()})
        EXPECT_EQ(side->call("WaitingAdd", Value::object({{"type", 1}, {"uid", nullptr}, {"mode", 1}})).get("r").toNumber(), 0);
    auto annJoin = ann->nextOf("GameJoin");
    auto bobJoin = bob->nextOf("GameJoin");
    ASSERT_TRUE(annJoin && bobJoin);
    LoopbackClient annGame(io, gameListener->port()), bobGame(io, gameListener->port());
    // Sends the join with the ticket from the master's push and waits for the reply to it. Waiting
    // keeps the joins in the order they are written here, although they go over two connections.
    auto join = [](LoopbackClient& side, std::uint32_t uid, const Value& push, const std::string& data) {
        side.send("GameJoin", Value::object({{"uid", uid}, {"data", data}, {"ticket", push.get("ticket")}}), std::string("cmd:1"));
        return side.nextOf("GameJoin");
    };
    auto refused = join(annGame, annUid, annJoin->args, R"({"login":"ann","aura":"aura-WardAura"})");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->args.get("r").toNumber(), ResultCode::FAILED);
    EXPECT_NE(logText.find("GameJoin refused: the account holds no aura aura-WardAura"), std::string::npos);
    // Her ticket is still hers: with the default aura she takes her seat, and only that data crosses.
    EXPECT_EQ(join(annGame, annUid, annJoin->args, R"({"login":"ann","aura":"aura-ConcentrationAura"})")->args.get("r").toNumber(), 0);
    EXPECT_EQ(join(bobGame, bobUid, bobJoin->args, R"({"login":"bob"})")->args.get("r").toNumber(), 0);
    auto init = bobGame.nextOf("GameInit");
    ASSERT_TRUE(init);
    EXPECT_EQ(init->args.get("data1").toText(), R"({"login":"ann","aura":"aura-ConcentrationAura"})");
    // The data sent again before the start is checked the same way.
    bobGame.send("SendData", Value::object({{"uid", bobUid}, {"data", R"({"login":"bob","potions":["potion-time"]})"}}), std::string("cmd:2"));
    EXPECT_EQ(bobGame.nextOf("SendData")->args.get("r").toNumber(), ResultCode::FAILED);
    // The refused data must stop at the server: its sender gets FAILED, and the other player hears
    // no SendData.
    EXPECT_FALSE(annGame.nextOf("SendData", 0.1));
}

// The server, not the client, grants what a decided match earns; both players hear it in the
// order the end of a battle counts, and it is all in the next login reply.
TEST_F(MasterServerTest, ADecidedMatchGrantsExperienceRatingAndShardsAndTellsBothPlayers) {
    auto ann = client();
    auto bob = client();
    const std::string digest = engine::Md5::hexDigest("pw");
    std::uint32_t uids[2];
    LoopbackClient* players[2] = {ann.get(), bob.get()};
    const char* names[2] = {"ann", "bob"};
    double startShards = 0;
    for (int i = 0; i < 2; ++i) {
        const Value reply = players[i]->registerAccount(names[i]);
        uids[i] = reply.get("uid").toUint32();
        EXPECT_EQ(engine::Json::stringify(reply.get("xp")), R"({"level":1,"xp":0,"xpforthislevel":0,"xpfornextlevel":100})");
        EXPECT_EQ(reply.get("rankingdata").get("remaining").toNumber(), Progression::PLACEMENT_MATCHES);
        EXPECT_EQ(reply.get("ranktiers").size(), 13u);
        const Value held = reply.get("inventory").get("shards").get("amt");
        // The starting inventory may name no shards at all. Counting that as 0 lets the sum at the
        // end of the test be stated relative to the start, whatever the descriptions give.
        startShards = held.isNumber() ? held.number() : 0;
    }
    // Ann holds the hero she plays; bob does not hold his.
    storage->setItem(uids[0], "emily_1", {"emily", 1});
    // Each match: both queue for it, the game server decides it, the master grants it.
    std::uint64_t room = 0;
    std::vector<MatchResult> decided;
    auto play = [&](std::int32_t type, std::uint32_t winner, std::uint32_t forfeited = 0) {
        // Both players queue and wait for their GameJoin, so the master has really opened a room
        // before a result for it arrives. The battle itself is not played: the result is written
        // by hand and given to the master directly. Its room number has to follow the game
        // server's count, so each room opened in this test must go through here.
        for (auto* player : players) player->call("WaitingAdd", Value::object({{"type", type}, {"uid", nullptr}, {"mode", 1}}));
        for (auto* player : players) EXPECT_TRUE(player->nextOf("GameJoin"));
        MatchResult result;
        result.roomId = ++room;  // the game server numbers its rooms from 1
        result.players = {uids[0], uids[1]};
        result.winner = winner;
        result.forfeited = forfeited;
        result.heroes = {"emily", "ki"};
        result.auras = {std::string("aura-FuryAura"), std::nullopt};
        master->matchEnded(result);
        decided.push_back(result);
    };
    // The pushes a player heard, "function args" each, until none comes for a while.
    auto heard = [](LoopbackClient& player) {
        std::vector<std::string> lines;
        while (auto message = player.next(0.3)) {
            // Pings come at times the test does not control and would break the comparison of
            // whole lists. A ping that is skipped also starts the wait of 0.3 seconds anew.
            if (message->function == "Ping") continue;
            lines.push_back(message->function + " " + engine::Json::stringify(message->args));
        }
        return lines;
    };

    // A win of type 2, which counts for the ranking: ann goes from 0 to 25 points and has 9
    // placement matches left. Bob's loss leaves him at 0.
    play(2, uids[0]);
    EXPECT_EQ(heard(*ann), (std::vector<std::string>{
        R"(PlayerLevelProgressI {"level":1,"xp":50,"xpforthislevel":0,"xpfornextlevel":100,"didlevelup":false,"levelrewards":[]})",
        R"(HeroLevelProgressI {"heroid":"emily","heroxp":14,"herolevel":1,"xpforthislevel":0,"xpfornextlevel":20,"didlevelup":false,"herolevelingrewards":[]})",
        R"(AuraProgressI {"auraid":"aura-FuryAura","aurausage":1,"didlevelup":false,"rewards":[]})",
        R"(RewardMatchI {"rewards":[{"itemid":"shards","amount":10}]})",
        R"(RankingDataI {"tier":"tier-bronze1-name","badge":"rankIcon_Tier1_Base","icon":"rankIcon_Tier1_Gem","level":1,"type":2,"rating":25,"minimumbp":0,"maximumbp":99,"bpchanged":25,"wins":1,"losses":0,"remaining":9,"nexttier":"tier-bronze1-name"})",
        R"(UpdateWinCount {"wins":1})"}));
    const auto bobHeard = heard(*bob);
    ASSERT_EQ(bobHeard.size(), 6u);
    EXPECT_EQ(bobHeard[1], R"(HeroLevelProgressI {"heroid":"ki","didlevelup":false})") << "a hero not held gains nothing";
    EXPECT_EQ(bobHeard[5], R"(UpdateWinCount {"wins":0})");
    EXPECT_EQ(bobHeard[2], R"(AuraProgressI {"auraid":"aura-ConcentrationAura","aurausage":1,"didlevelup":false,"rewards":[]})")
        << "a player who names no aura plays the default one";
    EXPECT_NE(bobHeard[4].find(R"("rating":0,"minimumbp":0,"maximumbp":99,"bpchanged":0,"wins":0,"losses":1)"), std::string::npos)
        << "the rating never drops below 0: " << bobHeard[4];

    // A casual match moves no rating; the second win is ann's level-up, with its reward.
    play(1, uids[0]);
    const auto annHeard = heard(*ann);
    // Five pushes instead of six, because RankingDataI is left out. The win takes ann from 50 to
    // 100 experience, which is the threshold of level 2, and emily from 14 to 28, past the 20 her
    // level 2 needs, so both rewards come in the same match.
    ASSERT_EQ(annHeard.size(), 5u) << "no ranking after a casual match";
    EXPECT_EQ(annHeard[4], R"(UpdateWinCount {"wins":2})") << "every win counts";
    EXPECT_EQ(annHeard[0], R"(PlayerLevelProgressI {"level":2,"xp":100,"xpforthislevel":100,"xpfornextlevel":300,"didlevelup":true,"levelrewards":[{"itemid":"shards","amount":20}]})");
    EXPECT_EQ(annHeard[1], R"(HeroLevelProgressI {"heroid":"emily","heroxp":28,"herolevel":2,"xpforthislevel":20,"xpfornextlevel":60,"didlevelup":true,"herolevelingrewards":[{"itemid":"shards","amount":10}]})");
    heard(*bob);

    // A forfeit is the forfeiter's loss; an undecided match and a room the master never opened grant nothing.
    play(2, uids[1], uids[0]);
    const auto forfeited = heard(*ann);
    ASSERT_GE(forfeited.size(), 2u);
    // The ranking is the last push but one, ahead of the win count. Ann's rating falls from 25 to
    // 5, a loss of 20 points for the match she forfeited.
    EXPECT_NE(forfeited[forfeited.size() - 2].find(R"("rating":5,)"), std::string::npos);
    EXPECT_EQ(forfeited.back(), R"(UpdateWinCount {"wins":2})") << "a loss by forfeit leaves the count";
    heard(*bob);
    // Winner 0 means that nobody won. The match grants nothing and sends no push, but its room was
    // opened and it is stored like the others.
    play(2, 0);
    MatchResult stray;
    // The rooms of this test are numbered 1 to 4, so 99 is one the master did not open. Its result
    // names real players and a winner, and is still left out of both the grants and the stored
    // matches.
    stray.roomId = 99;
    stray.players = {uids[0], uids[1]};
    stray.winner = uids[0];
    master->matchEnded(stray);
    EXPECT_TRUE(heard(*ann).empty());
    EXPECT_TRUE(heard(*bob).empty());
    // A room is decided once: its result again, or another one for it, is logged and changes nothing.
    master->matchEnded(decided[0]);
    // The first result with winner and loser exchanged. Taking it would have to undo what was
    // granted for the first one, so the master keeps its decision and logs the difference with the
    // players, the winner and the forfeiter.
    MatchResult other = decided[0];
    other.winner = uids[1];
    other.forfeited = uids[0];
    master->matchEnded(other);
    EXPECT_TRUE(heard(*ann).empty());
    EXPECT_TRUE(heard(*bob).empty());
    EXPECT_NE(logText.find("room 1 ended again with the result it had; taken once"), std::string::npos) << logText;
    EXPECT_NE(logText.find("room 1 ended again with another result (players " + std::to_string(uids[0]) + " and " +
                           std::to_string(uids[1]) + ", winner " + std::to_string(uids[1]) + ", forfeited " +
                           std::to_string(uids[0]) + ") than the one decided"),
              std::string::npos)
        << logText;
    const auto stored = storage->matchesOf(uids[0]);
    ASSERT_EQ(stored.size(), decided.size()) << "each room opened and decided is stored once, the stray none";
    for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i].roomId, decided[i].roomId);

    // All of it is the server's record: the next login reply says so, and the shards are held.
    auto again = client();
    const Value reply = again->call("Login", Value::object({{"email", "ann@example.org"}, {"password", digest}}));
    // Two wins at 50 and the lost match at 20 make 120 experience. Emily's 32 is 14, 14 and 4 in
    // the same way, and the aura was used in the three decided matches, so the undecided one added
    // nothing.
    EXPECT_EQ(engine::Json::stringify(reply.get("xp")), R"({"level":2,"xp":120,"xpforthislevel":100,"xpfornextlevel":300})");
    EXPECT_EQ(engine::Json::stringify(reply.get("heroxp")), R"({"emily":{"level":2,"xp":32,"xpforthislevel":20,"xpfornextlevel":60}})");
    EXPECT_EQ(reply.get("rankingdata").get("rating").toNumber(), 5);
    // The ranking counts one win where the win count pushed earlier said 2: the casual win is part
    // of that count but not of the ranking.
    EXPECT_EQ(reply.get("rankingdata").get("wins").toNumber(), 1);
    EXPECT_EQ(reply.get("rankingdata").get("losses").toNumber(), 1);
    EXPECT_EQ(engine::Json::stringify(reply.get("aurausage")), R"({"aura-FuryAura":3})");
    // The parts are 10 from the first win, 20 for ann's level 2 and 10 for emily's level 2, which
    // leaves 10 for the second win and 2 for the lost match: 52 shards above the start.
    EXPECT_EQ(reply.get("inventory").get("shards").get("amt").toNumber(), startShards + 10 + 10 + 20 + 10 + 2);
}

// The inner block closes the first store before the second one opens the same path, so what is
// read afterwards comes from the file and not from memory kept by the first.
TEST(SqliteStorage, WhatWasStoredIsThereAfterReopening) {
    TempFolder folder;
    const std::string path = (folder.path() / "store.sqlite").string();
    std::string error;
    std::uint32_t uid = 0;
    {
        auto storage = openSqliteStorage(path, error);
        ASSERT_TRUE(storage) << error;
        NewAccount account{"ann", "ann@example.org", "email", "", hashPasswordDigest(engine::Md5::hexDigest("pw")),
                           {{"coins", {"coins", 100}}}};
        // createAccount gives no value when it refuses, and 0 stands for that here, since it is
        // not a valid uid. The same account a second time is refused because its name and e-mail
        // are taken.
        uid = storage->createAccount(account).value_or(0);
        ASSERT_NE(uid, 0u);
        EXPECT_FALSE(storage->createAccount(account));
        storage->setItem(uid, "emily_1", {"emily", 1});
        storage->setPlayerState(uid, R"({"badgeID":"b"})");
        MatchResult result;
        result.roomId = 4;
        result.players = {uid, 77};
        result.winner = 77;
        result.forfeited = uid;
        result.reason = "it left a running match";
        result.turns = 12;
        storage->recordMatch(result);
    }
    auto storage = openSqliteStorage(path, error);
    ASSERT_TRUE(storage) << error;
    const auto account = storage->accountByEmail("ann@example.org");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->uid, uid);
    EXPECT_TRUE(verifyPasswordDigest(engine::Md5::hexDigest("pw"), account->passwordHash));
    EXPECT_FALSE(verifyPasswordDigest(engine::Md5::hexDigest("px"), account->passwordHash));
    const auto items = storage->items(uid);
    // One item came with the new account and one was set later, so both ways of storing an item
    // have to survive the reopening.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.at("coins").amount, 100);
    EXPECT_EQ(items.at("emily_1").typeId, "emily");
    EXPECT_EQ(storage->playerState(uid), std::optional<std::string>(R"({"badgeID":"b"})"));
    // Asked through the other player, 77, for whom no account was created. A match is found from
    // either side, and its players need not be accounts of this database.
    const auto matches = storage->matchesOf(77);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].forfeited, uid);
    EXPECT_EQ(matches[0].reason, "it left a running match");
    EXPECT_EQ(matches[0].turns, 12);
    // A file that is no database is refused with its name.
    const std::string broken = (folder.path() / "broken.sqlite").string();
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the store tries to open it.
    std::ofstream(broken) << "not a database at all, just text that is long enough to fill a header page";
    EXPECT_FALSE(openSqliteStorage(broken, error));
    EXPECT_NE(error.find("broken.sqlite"), std::string::npos);
}

// Owns one running server program. The process is ended at the latest when the object goes, so an
// ASSERT that leaves a test early does not leave a server behind that holds the ports and the
// database.
class ServerProcess {
public:
    ServerProcess(const std::vector<std::string>& arguments) {
        _pid = fork();
        // From here on this is the child process. It builds an argument list that ends in a null
        // pointer, as execv requires, and whose pointers refer to the child's own copy of the
        // strings. execv returns only if it failed; _exit then leaves without running the test
        // program's exit handlers or flushing its buffers a second time.
        if (_pid == 0) {
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(VORTALIS_SERVER_PATH));
            for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(VORTALIS_SERVER_PATH, argv.data());
            _exit(127);
        }
    }
    ~ServerProcess() { stop(SIGKILL); }
    // The exit status after the signal.
    int stop(int signal) {
        // After a stop the pid is -1, and after a failed fork as well. Given to kill, -1 would
        // address every process this user may signal, so a second call has to end here; the
        // destructor makes one after each explicit stop.
        if (_pid <= 0) return -1;
        kill(_pid, signal);
        int status = 0;
        // Waits until the process has really ended and collects its status. By the time stop
        // returns, the ports and the database are free for the next server. The status is the raw
        // value, to be read with WIFEXITED and WEXITSTATUS.
        waitpid(_pid, &status, 0);
        _pid = -1;
        return status;
    }

private:
    pid_t _pid = -1;
};

TEST(ServerProgram, NothingAcknowledgedIsLostToAKillAndSigtermStopsItCleanly) {
    TempFolder folder;
    const std::string database = (folder.path() / "vortalis.sqlite").string();
    // The ports are chosen once and used for both runs, so the second server has the same settings
    // as the first and differs from it only in what the database already contains.
    const auto ports = vortalis::test::LocalGamePorts::pick();
    const std::uint16_t masterPort = ports.master;
    const std::vector<std::string> arguments = ports.serverArguments({"--database", database, "--log-level", "warning"});
    asio::io_context idle;
    auto connect = [&] {
        std::unique_ptr<LoopbackClient> c;
        // The program needs a while before it listens, and until then connecting fails. With 25 ms
        // between the attempts this waits about 20 seconds at most, not counting the attempts
        // themselves. The last client is returned even if it is not connected, so callers check
        // connected() first.
        for (int attempt = 0; attempt < 800; ++attempt) {
            c = std::make_unique<LoopbackClient>(idle, masterPort);
            if (c->connected()) return c;
            usleep(25'000);
        }
        return c;
    };
    const std::string digest = engine::Md5::hexDigest("pw");
    double uid = 0;
    {
        ServerProcess server(arguments);
        auto c = connect();
        ASSERT_TRUE(c->connected());
        c->send("Register", Value::object({{"username", "ann"}, {"password", digest}, {"email", "ann@example.org"}}), std::string("cmd:0"));
        auto registered = c->nextOf("Register", 10);
        ASSERT_TRUE(registered);
        uid = registered->args.get("uid").toNumber();
        c->send("SetUserState", Value::object({{"state", Value::object({{"badgeID", "b7"}})}}), std::string("cmd:1"));
        // The reply is the server's promise that the state is stored. The kill follows directly,
        // so a server that acknowledged first and wrote later would lose the badge, and the login
        // after the restart would show it.
        ASSERT_TRUE(c->nextOf("SetUserState", 10));
        // Killed at once after the acknowledgement, with no chance to flush anything.
        server.stop(SIGKILL);
    }
    ServerProcess server(arguments);
    auto c = connect();
    ASSERT_TRUE(c->connected());
    c->send("Login", Value::object({{"email", "ann@example.org"}, {"password", digest}}), std::string("cmd:0"));
    auto login = c->nextOf("Login", 10);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->args.get("r").toNumber(), 0);
    EXPECT_EQ(login->args.get("uid").toNumber(), uid);
    EXPECT_EQ(login->args.get("state").get("badgeID").toText(), "b7");
    const int status = server.stop(SIGTERM);
    // WIFEXITED tells an orderly end from a death by the signal itself: a program that did not
    // handle SIGTERM would be ended by it and have no exit status of its own.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ServerProgram, HelpAndBadSettings) {
    const std::string help = std::string(VORTALIS_SERVER_PATH) + " --help > /dev/null";
    EXPECT_EQ(std::system(help.c_str()), 0);
    // 99999 lies above 65535, the highest port number. The program ends with status 2 and does not
    // start on a port cut down to 16 bits.
    const std::string bad = std::string(VORTALIS_SERVER_PATH) + " --game-port 99999 2> /dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 2);
    const auto parsed = parseSettings({"--rate", "5", "--log-level", "loud"});
    // One bad value is enough to get no settings at all, although --rate is fine, and the message
    // names the setting at fault.
    EXPECT_FALSE(parsed.settings);
    EXPECT_NE(parsed.message.find("--log-level"), std::string::npos);
    // The clock shift that lets a test step the server's days.
    const auto shifted = parseSettings({"--clock-offset-hours", "-36.5"});
    ASSERT_TRUE(shifted.settings) << shifted.message;
    // 36.5 has an exact binary form, so comparing for equality is sound here. The value also shows
    // that the shift may be negative and a fraction of an hour.
    EXPECT_EQ(shifted.settings->clockOffsetHours, -36.5);
    EXPECT_FALSE(parseSettings({"--clock-offset-hours", "soon"}).settings);
}

// How often a master looks at its name's lock, and how long its start waits for a take-over
// underway, are settings with their defaults; a value that would never look, never wait, wait
// without end or hold the loop for long is refused with the reason.
TEST(ServerProgram, TheNameLocksTimingsAreSettings) {
    const auto defaults = parseSettings({});
    ASSERT_TRUE(defaults.settings);
    // The default exists in the settings and in the master's own options. Comparing the two keeps
    // them in step: a master built by a test and one started by the program then behave alike, and
    // changing one default alone fails here.
    EXPECT_EQ(defaults.settings->nameLockCheckSeconds, MasterRole::Options{}.nameLockCheckSeconds);
    EXPECT_EQ(defaults.settings->takeoverWaitSeconds, MasterRole::Options{}.takeoverWaitSeconds);
    EXPECT_EQ(defaults.settings->nameLockCheckSeconds, 5);
    EXPECT_EQ(defaults.settings->takeoverWaitSeconds, 5);
    const auto given = parseSettings({"--name-lock-check", "2.5", "--takeover-wait", "12"});
    ASSERT_TRUE(given.settings) << given.message;
    EXPECT_EQ(given.settings->nameLockCheckSeconds, 2.5);
    EXPECT_EQ(given.settings->takeoverWaitSeconds, 12);
    struct Case {
        const char* setting;
        const char* value;
    };
    // Each value fails for a different reason: zero, below zero, too large, or no number. "nan"
    // deserves its own row because it compares false with both ends of a range, so a test for too
    // small or too large alone would let it through.
    for (const Case& bad : {Case{"--name-lock-check", "0"}, Case{"--name-lock-check", "-5"}, Case{"--name-lock-check", "86400"},
                            Case{"--name-lock-check", "soon"}, Case{"--takeover-wait", "0"}, Case{"--takeover-wait", "-1"},
                            Case{"--takeover-wait", "3600"}, Case{"--takeover-wait", "nan"}}) {
        const auto parsed = parseSettings({bad.setting, bad.value});
        EXPECT_FALSE(parsed.settings) << bad.setting << " " << bad.value;
        EXPECT_NE(parsed.message.find(std::string(bad.setting) + " is a number of seconds from 1 to"), std::string::npos)
            << parsed.message;
    }
    for (const char* setting : {"--name-lock-check", "--takeover-wait"})
        EXPECT_NE(settingsUsage().find(setting), std::string::npos) << setting;
}

// A master takes over at its start the results held under another name only when no live
// master holds that name's lock (one of a change of host or port, or of a master never started
// again), and only when its rooms take results up (ask game servers of them); a live master's
// stay as they are. A second master under a live master's name refuses to start: the two would
// settle the same results.
TEST_F(MasterServerTest, AMasterTakesOverOnlyTheResultsOfANameNoLiveMasterHolds) {
    // Rooms that say they take results up; what becomes of them then is the links' own road.
    struct TakingUpRooms : LocalGameRooms {
        using LocalGameRooms::LocalGameRooms;
        // The one thing changed from LocalGameRooms. The master reads it at its start to decide
        // whether results held under another name are of use to it; with false it leaves them
        // where they are.
        bool takesUpHeldResults() const override { return true; }
    };
    struct Case {
        const char* name;
        bool live;
        bool takesUp;
        const char* logged;
    };
    const Case cases[] = {
        {"the name's master is gone", false, true, "took over 2 taken match result(s) held under the master name 10.9.9.9:5221"},
        {"the name's master runs", true, true, "2 taken match result(s) are held under the master name 10.9.9.9:5221 of a live master"},
        {"this master's rooms ask no game server", false, false,
         "2 taken match result(s) are held under the master name 10.9.9.9:5221, left for a master that asks"},
    };
    const std::string own = MasterRole::Options{}.name, other = "10.9.9.9:5221";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A take-over in an earlier case has moved results to this master's own name. They are
        // released first, so that the counts at the end of the case come from this case alone.
        for (const auto& held : storage->heldResults(own)) storage->releaseResult(own, held.gameServer, held.remoteRoom);
        // Two results under the other name, told apart by their room, 7 and 8. A case that took
        // nothing over leaves them in place, and holding them again must not add to them: the
        // count expected afterwards is still 2.
        storage->holdResult({other, "10.0.0.5:5230", 7, 1, R"({"winner":3})", "take-a"});
        storage->holdResult({other, "10.0.0.5:5230", 8, 1, R"({"winner":4})", "take-b"});
        // The live master's process has a store of its own on the database.
        std::string error;
        auto elsewhere = openSqliteStorage(databasePath, error);
        ASSERT_TRUE(elsewhere) << error;
        // The lock lasts as long as this object, which is until the end of the case, so it still
        // stands when the second master tries the same name below.
        const auto liveLock = c.live ? elsewhere->lockMasterName(other, error) : nullptr;
        ASSERT_EQ(liveLock != nullptr, c.live) << error;
        masterListener.reset();
        master.reset();
        // Cleared after the old master is gone and before the new one starts, so that the expected
        // line has to come from this start and not from a previous case.
        logText.clear();
        MasterRole::Options options;
        options.gamePort = gameListener->port();
        // Declared inside the loop, while the master that refers to it is a member of the fixture.
        // The master is therefore reset before the loop body ends; otherwise it would be left with
        // a reference to rooms that no longer exist.
        std::optional<TakingUpRooms> rooms;
        if (c.takesUp) rooms.emplace(*game, "127.0.0.1", gameListener->port());
        master = rooms ? std::make_unique<MasterRole>(*storage, *rooms, gameEconomy(), options)
                       : std::make_unique<MasterRole>(*storage, *game, gameEconomy(), options);
        EXPECT_EQ(master->startError(), "");
        EXPECT_NE(logText.find(c.logged), std::string::npos) << logText;
        // Both conditions are needed: rooms that ask the game servers, and no live holder of the
        // name. The results are then counted under both names, which shows that they moved and
        // were neither copied nor dropped.
        const bool takenOver = c.takesUp && !c.live;
        EXPECT_EQ(storage->heldResults(other).size(), takenOver ? 0u : 2u);
        EXPECT_EQ(storage->heldResults(own).size(), takenOver ? 2u : 0u);
        master.reset();
        if (!c.live) continue;
        options.name = other;
        // Constructing a master under a name that is held does not throw. The refusal is found in
        // startError(), which is empty for a master that may run, so whoever builds a master has
        // to ask for it.
        const MasterRole twin(*storage, *game, gameEconomy(), options);
        EXPECT_NE(twin.startError().find("another master runs under the name 10.9.9.9:5221"), std::string::npos)
            << twin.startError();
    }
}

// A master whose name's lock went while it runs (here its lock file was removed under it) finds
// that on its own clock and takes the lock again: at once when the name is free, else once
// whoever holds it meanwhile lets go, with one error naming the name in between. The loss and
// the retaking are each logged once, however many checks pass.
TEST_F(MasterServerTest, AMasterTakesItsNamesLockAgainOnceItWent) {
    struct Case {
        const char* name;
        bool heldMeanwhile;
    };
    const Case cases[] = {
        {"the name is free", false},
        {"a second master holds the name meanwhile", true},
    };
    const std::string own = MasterRole::Options{}.name;
    // A clock moved by hand replaces the master's timer, so the checks due in 10 or 15 seconds run
    // at once and their number does not depend on how busy the machine is.
    test::SteppedWaits waits;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        masterListener.reset();
        master.reset();
        MasterRole::Options options;
        options.gamePort = gameListener->port();
        options.after = [&waits](double seconds, std::function<void()> call) { return waits.after(seconds, std::move(call)); };
        master = std::make_unique<MasterRole>(*storage, *game, gameEconomy(), options);
        ASSERT_EQ(master->startError(), "");
        std::string error;
        auto elsewhere = openSqliteStorage(databasePath, error);
        ASSERT_TRUE(elsewhere) << error;
        logText.clear();
        // Two intervals, 10 seconds with the default of 5, pass with the lock intact and an empty
        // log. This is the baseline: the lines counted below are caused by the removed file and
        // not by the checks as such.
        waits.advance(2 * options.nameLockCheckSeconds);
        EXPECT_EQ(logText, "") << "a lock that stands says nothing";

        // The lock belongs to this file beside the database. Once it is removed, another store can
        // create a new file of the same name and lock that one, although the master still has the
        // old one open. The master can tell only by looking again.
        std::filesystem::remove(databasePath + "-masters");
        auto second = c.heldMeanwhile ? elsewhere->lockMasterName(own, error) : nullptr;
        ASSERT_EQ(second != nullptr, c.heldMeanwhile) << error;
        // Three checks pass in each stretch, so a line that was logged at each check would show up
        // three times. With the name free, the loss and the retaking both fall into this first
        // stretch; with a second holder, the retaking has to wait until that lock is released.
        waits.advance(3 * options.nameLockCheckSeconds);
        second.reset();
        waits.advance(3 * options.nameLockCheckSeconds);
        const auto times = [&](const std::string& line) {
            int found = 0;
            // The search goes on one character after each hit, so the loop moves forward and ends
            // when no further hit is found.
            for (auto at = logText.find(line); at != std::string::npos; at = logText.find(line, at + 1)) ++found;
            return found;
        };
        EXPECT_EQ(times("the lock of the master name master is lost"), 1) << logText;
        EXPECT_EQ(times("the lock of the master name master is held by another"), c.heldMeanwhile ? 1 : 0) << logText;
        EXPECT_EQ(times("the lock of the master name master is held again"), 1) << logText;
        EXPECT_LT(logText.find("is lost"), logText.find("is held again")) << logText;
        // Asking for the name from the other store is the real proof, beyond what the log claims:
        // it gets no lock, so the master holds one that others respect.
        EXPECT_FALSE(elsewhere->lockMasterName(own, error)) << "the master holds its name again";
    }
}

}  // namespace
}  // namespace vortalis::server
