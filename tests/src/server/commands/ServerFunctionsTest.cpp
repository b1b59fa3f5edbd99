/*
 * Checks what the server commands send: the function name, role and arguments they build, and how
 * request ids and battle order numbers are given out. The first test inspects commands without
 * connecting; the others connect the manager to a ScriptedFrameServer on the loopback address.
 * Bytes travel while the fixture pumps, so a check on received messages has to follow pumpUntil or
 * settle. Each test declares its ServerLinkFixture first, because its constructor resets the
 * manager, the bus, the command counter and the user data that commands share.
 */
#include <gtest/gtest.h>

#include "../ServerLinkTesting.h"
#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "engine/crypto/Md5.h"
#include "server/commands/CastSpellCommand.h"
#include "server/commands/DoEmoteCommand.h"
#include "server/commands/ExchangeItemCommand.h"
#include "server/commands/FriendFollowCommand.h"
#include "server/commands/GameJoinCommand.h"
#include "server/commands/GetQuestsCommand.h"
#include "server/commands/JoinLobbyCommand.h"
#include "server/commands/LinkPlayerMasterServicesCommand.h"
#include "server/commands/LoginExternalCommand.h"
#include "server/commands/LoginPlayerCommand.h"
#include "server/commands/LookupUsersExternal.h"
#include "server/commands/MakeMoveCommand.h"
#include "server/commands/RegisterPlayerCommand.h"
#include "server/commands/RegisterPlayerExternal.h"
#include "server/commands/SetUserStateCommand.h"
#include "server/commands/WaitingAddCommand.h"

namespace vortalis {
namespace {

using engine::Value;
using test::ServerLinkFixture;

// Comparing JSON text keeps types apart: the uid "12" prints with its quotes, the uid 77 without.
std::string json(const Value& v) { return engine::Json::stringify(v); }

// One table row. It holds a factory and not a finished command, so construction happens in the
// loop, under the row's trace name.
struct ArgsCase {
    const char* name;
    std::function<std::shared_ptr<AbstractCommand>()> make;
    const char* function;
    // Compared with serverType(); the later tests pass the same kind of name to createServer().
    const char* role;
    // keys -> expected JSON of the value; "absent" for a key that must not be there
    std::vector<std::pair<const char*, const char*>> expected;
};

// A row names just the keys that matter to it; other arguments go unchecked. Null and absent are
// different results: WaitingAddCommand(2, 0, 1) must send uid as null, while the default lobby
// must have no lobby key at all.
TEST(ServerFunctions, EachCommandBuildsItsArguments) {
    ServerLinkFixture link;
    // Has to be set before the commands are made, since RegisterExternal reports it as its
    // platform argument.
    AppConstants::platform = "standalone";
    // The added quotes make the digest comparable with the JSON text of a string value.
    const std::string digest = "\"" + engine::Md5::hexDigest("s3cret-pw") + "\"";
    const ArgsCase cases[] = {
        {"quick fight joins the queue with a null uid", [] { return std::make_shared<WaitingAddCommand>(2, 0, 1); },
         "WaitingAdd", "MS", {{"type", "2"}, {"uid", "null"}, {"mode", "1"}}},
        {"a challenge names the player", [] { return std::make_shared<WaitingAddCommand>(2, 77, 1); }, "WaitingAdd", "MS",
         {{"uid", "77"}}},
        {"not following a friend sends 0", [] { return std::make_shared<FriendFollowCommand>("12", false); },
         "ToggleNotifyFriend", "CS", {{"uid", "\"12\""}, {"notify", "0"}}},
        {"no external ids", [] { return std::make_shared<LookupUsersExternal>(std::vector<std::string>{}, std::vector<std::string>{}, std::vector<std::string>{}); },
         "LookupUsersExternal", "CS", {{"users", "{}"}}},
        {"only store ids", [] { return std::make_shared<LookupUsersExternal>(std::vector<std::string>{}, std::vector<std::string>{}, std::vector<std::string>{"s1"}); },
         "LookupUsersExternal", "CS", {{"users", R"({"steam":["s1"]})"}}},
        {"the default lobby sends nothing", [] { return std::make_shared<JoinLobbyCommand>(); }, "JoinLobby", "CS",
         {{"lobby", "absent"}}},
        {"a named lobby", [] { return std::make_shared<JoinLobbyCommand>(3); }, "JoinLobby", "CS", {{"lobby", "3"}}},
        {"a guest registration carries nothing of the caller's",
         [] { return std::make_shared<RegisterPlayerExternal>("ann", "guest", "id-1", "a@b.c", "corvel", -1); },
         "RegisterExternal", "MS",
         {{"service", "\"guest\""}, {"username", "absent"}, {"serviceid", "absent"}, {"email", "absent"},
          {"ref", "\"corvel\""}, {"refuid", "-1"}, {"platform", "\"standalone\""}}},
        {"a store registration", [] { return std::make_shared<RegisterPlayerExternal>("Ann", "steam", "7656", std::nullopt, std::nullopt, 3); },
         "RegisterExternal", "MS", {{"username", "\"Ann\""}, {"serviceid", "\"7656\""}, {"email", "null"}, {"ref", "null"}}},
        {"the login sends the password's digest", [] { return std::make_shared<LoginPlayerCommand>("a@b.c", "s3cret-pw"); },
         "Login", "MS", {{"email", "\"a@b.c\""}}},
        {"the chat login", [] { return std::make_shared<LoginPlayerCommand>("a@b.c", "s3cret-pw", RemotingManager::CHAT_SERVER); },
         "Login", "CS", {}},
        {"the chat's external login has no e-mail and no referrer", [] { return std::make_shared<LoginExternalCommand>("guest", "cred", "x@y.z", RemotingManager::CHAT_SERVER); },
         "LoginExternal", "CS", {{"email", "absent"}, {"language", "\"web\""}, {"frienduid", "null"}}},
        {"the master's external login", [] { return std::make_shared<LoginExternalCommand>("guest", "cred", std::nullopt); },
         "LoginExternal", "MS", {{"serviceid", "\"cred\""}, {"email", "null"}}},
        {"a link without a password", [] { return std::make_shared<LinkPlayerMasterServicesCommand>("google", "g1", "Ann", std::nullopt); },
         "LinkService", "MS", {{"password", "null"}, {"serviceid", "\"g1\""}}},
        {"the game join names the seat ticket", [] { return std::make_shared<GameJoinCommand>(5, Value::object({{"aura", "a"}}), "t1"); },
         "GameJoin", "GS", {{"uid", "5"}, {"data", R"("{\"aura\":\"a\"}")"}, {"ticket", "\"t1\""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto command = c.make();
        EXPECT_EQ(command->func(), c.function);
        EXPECT_EQ(command->serverType(), c.role);
        // An empty list, as for the chat login, leaves the function name and the role as the row's
        // whole check.
        for (const auto& [key, value] : c.expected) {
            // find() separates a missing key, a null pointer, from a key that holds JSON null,
            // which is a pointer to a null value.
            const Value* found = command->args().find(key);
            if (std::string(value) == "absent") {
                EXPECT_EQ(found, nullptr) << key;
            } else {
                // ASSERT and not EXPECT, because the next line dereferences the pointer.
                ASSERT_NE(found, nullptr) << key;
                EXPECT_EQ(json(*found), value) << key;
            }
        }
    }
    // Passwords travel only as their digest.
    for (const auto& command : std::vector<std::shared_ptr<AbstractCommand>>{
             std::make_shared<RegisterPlayerCommand>("ann", "s3cret-pw", "a@b.c", "corvel", 0),
             std::make_shared<LoginPlayerCommand>("a@b.c", "s3cret-pw"),
             std::make_shared<LinkPlayerMasterServicesCommand>("email", std::nullopt, "ann", "a@b.c", "s3cret-pw")}) {
        EXPECT_EQ(json(command->args().get("password")), digest) << command->func();
        // Searches the whole argument object, so the clear password would also be found under some
        // other key.
        EXPECT_EQ(json(command->args()).find("s3cret-pw"), std::string::npos);
    }
}

// The first push gives just a status, so its JSON has no battle keys. The second passes battle
// mode 0, which counts as set and must arrive as 0 and not be dropped as empty.
TEST(ServerFunctions, PresenceLeavesOutUnsetBattleFields) {
    ServerLinkFixture link;
    auto presence = std::make_shared<SetUserStateCommand>();
    // Registration comes before the first push, as with the battle commands further down, which
    // are refused until they are registered.
    presence->registerCommand();
    ScriptedFrameServer chat;
    ASSERT_TRUE(link.manager().createServer("CS", "127.0.0.1", chat.port()));
    presence->pushState("inMenu");
    presence->pushState("inBattle", 2, 0, 4, 1200, true);
    // Nothing waited for the connection before the two pushes, so this pump has to bring up the
    // link as well as deliver both messages.
    ASSERT_TRUE(link.pumpUntil([&] { return chat.countOf("SetUserState") == 2; }, {&chat}));
    // The state travels as JSON text inside one argument, so it is parsed a second time here.
    const auto first = engine::Json::parse(chat.allReceived()[0].args.get("state").toText()).value;
    EXPECT_EQ(json(first), R"({"accountLevel":1,"rating":-1,"status":"inMenu","requestable":false})");
    const auto second = engine::Json::parse(chat.allReceived()[1].args.get("state").toText()).value;
    EXPECT_EQ(second.get("battleType").toNumber(), 2);
    EXPECT_EQ(second.get("battleMode").toNumber(), 0);
}

TEST(ServerCommandModel, RequestIdsFollowCreationAndNeverRepeat) {
    ServerLinkFixture link;
    auto first = std::make_shared<GetQuestsCommand>();
    auto second = std::make_shared<GetQuestsCommand>();
    auto noId = std::make_shared<ExchangeItemCommand>("pack", 1);
    auto third = std::make_shared<GetQuestsCommand>();
    // The fixture has reset the counter, so numbering starts at 0. ExchangeItemCommand has no id
    // and takes no number: created between cmd:1 and cmd:2, it leaves no gap.
    EXPECT_EQ(first->id(), std::optional<std::string>("cmd:0"));
    EXPECT_EQ(second->id(), std::optional<std::string>("cmd:1"));
    EXPECT_FALSE(noId->id().has_value());
    EXPECT_EQ(third->id(), std::optional<std::string>("cmd:2"));
    EXPECT_EQ(first->toString(), "[ server.commands::GetQuestsCommand func: 'GetQuests' id: 'cmd:0']");
    // "ExchangeItem" writes nothing anywhere.
    ScriptedFrameServer master;
    ASSERT_TRUE(link.manager().createServer("MS", "127.0.0.1", master.port()));
    // Waits for the link to be up, so that an empty inbox later cannot be put down to a connection
    // that was not ready.
    ASSERT_TRUE(link.pumpUntil([&] { return link.manager().getServer("MS")->connected(); }, {&master}));
    noId->execute();
    // No condition can signal that nothing was sent, so the link is pumped for a fixed time before
    // the inbox is counted.
    link.settle({&master});
    EXPECT_EQ(master.allReceived().size(), 0u);
}

// One counter is shared by the commands of a battle and moves on only when a numbered record is
// sent. Traced: the first move gets 0 and the spell 1; the unregistered spell and the move without
// a server use no number; the emote carries no order; the last move gets 2. The server therefore
// sees 0, 1, none, 2.
TEST(ServerCommandModel, BattleRecordsShareOneOrderPerBattle) {
    ServerLinkFixture link;
    ScriptedFrameServer game;
    ASSERT_TRUE(link.manager().createServer("GS", "127.0.0.1", game.port()));
    auto order = std::make_shared<BattleOrderCounter>();
    auto move = std::make_shared<MakeMoveCommand>(order);
    auto spell = std::make_shared<CastSpellCommand>(order);
    auto emote = std::make_shared<DoEmoteCommand>(order);
    // Not registered yet: refused, and the order is not used up, or the peer would wait on it.
    move->makeMove(Value::object({{"dataType", "moveCoordinates"}}));
    EXPECT_TRUE(link.log.anywhereContains("Command is not registerd: '[ server.commands::MakeMoveCommand func: 'MakeMove' id: 'null']'."));
    EXPECT_EQ(move->messageCounter(), 0u);
    // The list holds plain pointers to the common base class so that one loop can register three
    // types; the shared pointers above still own the commands.
    for (auto* command : std::initializer_list<SingletonCommand*>{move.get(), spell.get(), emote.get()}) command->registerCommand();

    // Kept in a variable because makeMove writes the order into the object it is given, and that
    // object is read again below.
    const Value record = Value::object({{"dataType", "moveCoordinates"}});
    move->makeMove(record);
    spell->castSpell(Value::object({{"dataType", "skillUseParameters"}}));
    // A send refused between two others leaves no gap: one by a command of the battle that is
    // not registered, one with no game server to send to.
    std::make_shared<CastSpellCommand>(order)->castSpell(Value::object({{"dataType", "skillUseParameters"}}));
    // Two and not three, as the unregistered spell never arrives. The wait also gets both records
    // through before the link is removed.
    ASSERT_TRUE(link.pumpUntil([&] { return game.allReceived().size() == 2; }, {&game}));
    link.manager().clearServer("GS");
    move->makeMove(Value::object({{"dataType", "moveCoordinates"}}));
    // Two records went out as 0 and 1, so the counter stands at 2, the next number to give. The
    // move just refused has not changed it.
    EXPECT_EQ(move->messageCounter(), 2u);
    ASSERT_TRUE(link.manager().createServer("GS", "127.0.0.1", game.port()));
    ASSERT_TRUE(link.pumpUntil([&] { return link.manager().getServer("GS")->connected(); }, {&game}));
    emote->doEmote(Value::object({{"type", 1}}));
    move->makeMove(Value::object({{"dataType", "moveCoordinates"}}));
    EXPECT_EQ(record.get("order").toNumber(), 0);  // the caller's record keeps its order
    ASSERT_TRUE(link.pumpUntil([&] { return game.allReceived().size() == 4; }, {&game}));
    std::vector<std::string> orders;
    for (const auto& message : game.allReceived()) {
        // Each function carries its record as JSON text under its own argument name, so the key is
        // chosen by function.
        const char* key = message.function == "MakeMove" ? "move" : message.function == "CastSpell" ? "spell" : "emote";
        EXPECT_FALSE(message.id.has_value());
        const Value body = engine::Json::parse(message.args.get(key).toText()).value;
        // The placeholder "none" keeps the emote's place in the list, so the check covers arrival
        // order as well as numbers.
        orders.push_back(body.has("order") ? body.get("order").toText() : "none");
    }
    EXPECT_EQ(orders, (std::vector<std::string>{"0", "1", "none", "2"}));

    // The next battle starts again at 0; another battle's counter is its own.
    for (auto* command : std::initializer_list<SingletonCommand*>{move.get(), spell.get(), emote.get()}) command->clean();
    // The same counter object is passed again, so the 0 expected below means the shared count was
    // set back, not that a new counter was used.
    auto nextBattle = std::make_shared<MakeMoveCommand>(order);
    nextBattle->registerCommand();
    const Value next = Value::object();
    nextBattle->makeMove(next);
    EXPECT_EQ(next.get("order").toNumber(), 0);
    // Made without a counter, so it has one of its own, which stands at 0 although the shared one
    // has just been used.
    auto otherBattle = std::make_shared<CastSpellCommand>();
    EXPECT_EQ(otherBattle->messageCounter(), 0u);
}

}  // namespace
}  // namespace vortalis
