/*
 * Checks how the manager files outgoing commands, routes what comes back and reacts when a server
 * is lost, with scripted servers as the peers. A message goes first to the command filed under its
 * id, then to the long-lived command of that function name, and failing both becomes an "on..."
 * event or an error box. Nothing moves unless the client and the scripted servers are pumped, so
 * the tests wait on an observable effect before they check. Ids start at "cmd:0" in these tests,
 * and several of them write that id into the replies.
 */
#include "server/RemotingManager.h"

#include <gtest/gtest.h>

#include "ServerLinkTesting.h"
#include "events/CustomEventDispatcher.h"
#include "server/ServerEvent.h"
#include "server/commands/CraftItemCommand.h"
#include "server/commands/GameJoinCommand.h"
#include "server/commands/GetQuestsCommand.h"
#include "server/commands/MakeMoveCommand.h"
#include "server/commands/SetUserStateCommand.h"

namespace vortalis {
namespace {

using engine::Value;
using test::ServerLinkFixture;

// The manager with one connected role per scripted server.
class ManagerFixture : public ServerLinkFixture {
public:
    // Returns once both ends agree: the client reports itself connected and the server has
    // accepted one client more than before. Comparing with the earlier count lets one scripted
    // server be connected twice, as the test of close() does. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void connect(std::string_view role, ScriptedFrameServer& server) {
        const auto before = server.clientCount();
        ASSERT_TRUE(manager().createServer(role, "127.0.0.1", server.port()));
        ASSERT_TRUE(pumpUntil([&] { return manager().getServer(role)->connected() && server.clientCount() > before; },
                              {&server}));
    }
    std::vector<std::string> events;
    // Collects the type of every event heard, in order of arrival, so a test can check that an
    // event came as well as that no other listened-for one did.
    void listen(std::string_view type) {
        manager().addEventListener(type, [this](engine::Event& event) { events.push_back(event.type()); });
    }
};

struct Outcome {
    std::vector<std::string> calls;
};

TEST(RemotingManager, RoutesByRequestIdBeforeFunctionName) {
    ManagerFixture fixture;
    ScriptedFrameServer master;
    fixture.connect("MS", master);
    std::vector<std::string> calls;
    // A long-lived command holding "GetQuests", and a single-call one of the same function.
    struct Holder : SingletonCommand {
        Holder() : SingletonCommand("GetQuests", "MS") {}
        std::string_view className() const override { return "Holder"; }
    };
    auto holder = std::make_shared<Holder>();
    holder->registerCommand([&](const Value& args) { calls.push_back("long-lived " + args.get("n").toText()); });
    auto single = std::make_shared<GetQuestsCommand>();
    single->execute([&](const Value& args) { calls.push_back("single " + args.get("n").toText()); });
    ASSERT_TRUE(fixture.pumpUntil([&] { return master.countOf("GetQuests") == 1; }, {&master}));
    // The cases below write this id into their replies. Registering the holder first used up no
    // id, so the single-call command gets number 0.
    EXPECT_EQ(master.first("GetQuests")->id, std::optional<std::string>("cmd:0"));

    struct RouteCase {
        const char* name;
        Value args;
        const char* expected;
    };
    // The order of the cases matters. The first reply takes "cmd:0" out of the registry, so the
    // second one, with the same id, finds nothing filed and goes by name to the long-lived
    // command.
    const RouteCase cases[] = {
        {"a filed id wins over the function name", Value::object({{"id", "cmd:0"}, {"n", 1}}), "single 1"},
        {"an id answered already falls to the function name", Value::object({{"id", "cmd:0"}, {"n", 2}}), "long-lived 2"},
        {"an id never filed falls to the function name", Value::object({{"id", "cmd:99"}, {"n", 3}}), "long-lived 3"},
        {"no id at all", Value::object({{"n", 4}}), "long-lived 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        master.send(0, "GetQuests", c.args);
        ASSERT_TRUE(fixture.pumpUntil([&] { return !calls.empty(); }, {&master}));
        EXPECT_EQ(calls, std::vector<std::string>{c.expected});
    }
}

TEST(RemotingManager, AFailureReplyReachesOnlyTheFailureCallbackAfterLeavingTheRegistry) {
    ManagerFixture fixture;
    ScriptedFrameServer master;
    fixture.connect("MS", master);
    fixture.listen("onGetQuests");
    bool succeeded = false;
    Value failure;
    // Starts as true, so the check below passes only if the callback really ran and found the id
    // already gone.
    bool filedDuringCallback = true;
    auto command = std::make_shared<GetQuestsCommand>();
    command->execute([&](const Value&) { succeeded = true; },
                     [&](const Value& args) {
                         failure = args;
                         filedDuringCallback = fixture.manager().hasCommand("cmd:0");
                     });
    EXPECT_TRUE(fixture.manager().hasCommand("cmd:0"));
    // The nonzero "r" makes this a failure, and the whole args object, "why" included, is handed
    // to the failure callback.
    master.send(0, "GetQuests", Value::object({{"id", "cmd:0"}, {"r", 5}, {"why", "x"}}));
    ASSERT_TRUE(fixture.pumpUntil([&] { return !failure.isUndefined(); }, {&master}));
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(filedDuringCallback);
    EXPECT_EQ(failure.get("why").toText(), "x");
    EXPECT_EQ(failure.get("r").toNumber(), 5);
    EXPECT_TRUE(fixture.popups->errorBoxes.empty());
    // A reply claimed by a command is not raised as an event as well, and a failure that has its
    // own callback opens no error box.
    EXPECT_TRUE(fixture.events.empty());
    EXPECT_TRUE(fixture.log.anywhereContains("Response error: 5 : ERROR-MESSAGE-WRONG-PASSWORD"));
}

TEST(RemotingManager, PushesWithoutACommandBecomeEventsOrAClosableErrorBox) {
    ManagerFixture fixture;
    ScriptedFrameServer master;
    fixture.connect("MS", master);
    Value data;
    // Starts at -1 because 0 is a meaningful result: a push without "r", like the first one here,
    // arrives with result 0.
    std::int32_t result = -1;
    fixture.manager().addEventListener("onGameStart", [&](ServerEvent& event) {
        data = event.data();
        result = event.result();
    });
    master.send(0, "GameStart", Value::object({{"seed", 9}}));
    ASSERT_TRUE(fixture.pumpUntil([&] { return result == 0; }, {&master}));
    EXPECT_EQ(data.get("seed").toNumber(), 9);
    EXPECT_TRUE(fixture.log.anywhereContains("RM: Dispatch: "));

    result = -1;
    // Both pushes carry a failure code, so neither reaches the listener and result stays at -1.
    // Code 7 has a message key and code 10 has none, which gives the two different details checked
    // below.
    master.send(0, "GameStart", Value::object({{"r", 7}}));
    master.send(0, "Mystery", Value::object({{"r", 10}}));
    ASSERT_TRUE(fixture.pumpUntil([&] { return fixture.popups->errorBoxes.size() == 2; }, {&master}));
    EXPECT_EQ(result, -1);
    EXPECT_EQ(fixture.popups->errorBoxes[0].header, "CONNECTION-ERROR-POPUP-HEADER");
    EXPECT_EQ(fixture.popups->errorBoxes[0].message, "CONNECTION-ERROR-POPUP-MESSAGE");
    EXPECT_EQ(fixture.popups->errorBoxes[0].detail, "ERROR-NOT-ENOUGH-RESOURCES");
    // A code without a key still says which failure it was.
    EXPECT_EQ(fixture.popups->errorBoxes[1].detail, "Error code 10");
    EXPECT_TRUE(fixture.log.anywhereContains("Response error: 10 : null"));
}

// Follows a master lost during a pause: the roles are cleared at once, but the queued push and the
// popup wait for resume().
TEST(RemotingManager, ALostMasterWhileInTheBackgroundClearsAtOnceAndShowsOnePopupAfterTheQueue) {
    ManagerFixture fixture;
    ScriptedFrameServer master, chat, balancer;
    fixture.connect("MS", master);
    fixture.connect("CS", chat);
    fixture.connect("LB", balancer);
    fixture.listen("MSclose");
    fixture.listen("CSclose");
    int busPauses = 0;
    CustomEventDispatcher::instance().addEventListener("pause", [&] { ++busPauses; });
    std::vector<std::string> order;
    fixture.manager().addEventListener("onQuestProgressI", [&] { order.push_back("push routed"); });

    // Pausing must come before the push, since only a response that arrives while paused is
    // queued.
    fixture.manager().pause();
    master.send(0, "QuestProgressI", Value::object({{"q", 1}}));
    // Gives the push time to arrive and be queued before the link is closed. There is no event to
    // wait for, as a queued response is not routed yet.
    fixture.settle({&master});
    EXPECT_EQ(fixture.manager().queuedResponseCount(), 1u);
    master.closeClient(0);
    // Losing the master takes the chat and balancer roles with it, although their servers are
    // still up. Only the master's close is raised as an event, and the bus hears "pause" once.
    ASSERT_TRUE(fixture.pumpUntil([&] { return !fixture.manager().hasServer("MS"); }, {&master, &chat, &balancer}));
    EXPECT_EQ(fixture.events, std::vector<std::string>{"MSclose"});
    EXPECT_EQ(busPauses, 1);
    EXPECT_FALSE(fixture.manager().hasServer("CS"));
    EXPECT_FALSE(fixture.manager().hasServer("LB"));
    EXPECT_EQ(fixture.popups->reconnectPopups, 0);
    EXPECT_TRUE(fixture.manager().reconnectPopupPutOff());
    EXPECT_TRUE(order.empty());

    // No pumping follows, so resume() itself has to route the queued push and show the popup
    // before it returns.
    fixture.manager().resume();
    EXPECT_EQ(order, std::vector<std::string>{"push routed"});
    EXPECT_EQ(fixture.popups->reconnectPopups, 1);
    // The chat link was closed from this side: no close of its own, no second popup.
    fixture.settle({&chat});
    EXPECT_EQ(fixture.events, std::vector<std::string>{"MSclose"});
    EXPECT_EQ(fixture.popups->reconnectPopups, 1);
    // While the popup stands, error boxes stay away.
    ASSERT_TRUE(fixture.manager().createServer("MS", "127.0.0.1", 1));
    // A failed connect is only noticed by polling, so the links are pumped for a while before the
    // missing error box means anything.
    fixture.settle({}, 0.1);
    EXPECT_TRUE(fixture.popups->errorBoxes.empty());
}

// The counterpart of losing the master: a lost game server leads to no "pause" on the bus and no
// reconnect popup, and what to do next is left to whoever hears "GSclose".
TEST(RemotingManager, ALostGameServerOnlyRaisesItsCloseEvent) {
    ManagerFixture fixture;
    ScriptedFrameServer game;
    fixture.connect("GS", game);
    fixture.listen("GSclose");
    int busPauses = 0;
    CustomEventDispatcher::instance().addEventListener("pause", [&] { ++busPauses; });
    game.closeClient(0);
    ASSERT_TRUE(fixture.pumpUntil([&] { return !fixture.events.empty(); }, {&game}));
    EXPECT_EQ(fixture.events, std::vector<std::string>{"GSclose"});
    EXPECT_EQ(busPauses, 0);
    EXPECT_EQ(fixture.popups->reconnectPopups, 0);
    // A lost game server keeps its role, so a plain createServer is refused although the link is
    // down. clearServer frees the name, and the same call then succeeds.
    EXPECT_FALSE(fixture.manager().createServer("GS", "127.0.0.1", game.port()));
    EXPECT_TRUE(fixture.log.anywhereContains("Only one instance of server with type: 'GS' is possible"));
    fixture.manager().clearServer("GS");
    EXPECT_TRUE(fixture.manager().createServer("GS", "127.0.0.1", game.port()));
}

TEST(RemotingManager, QueuedCommandsGoOutAtTheFirstConnectAndAReconnectReusesTheConnection) {
    ManagerFixture fixture;
    ScriptedFrameServer first, second;
    ASSERT_TRUE(fixture.manager().createServer("MS", "127.0.0.1", first.port()));
    // The last argument asks for a reconnect: instead of refusing the taken role, the manager
    // points its connection at the second server. Nothing was pumped in between, so the first
    // connect never got to finish.
    ASSERT_TRUE(fixture.manager().createServer("MS", "127.0.0.1", second.port(), true));
    EXPECT_TRUE(fixture.log.anywhereContains("Reconnecting..."));
    // The link is not up yet, so the command is held and goes out when the connect completes. It
    // must reach the second server and not the first.
    std::make_shared<GetQuestsCommand>()->execute();
    ASSERT_TRUE(fixture.pumpUntil([&] { return second.countOf("GetQuests") == 1; }, {&first, &second}));
    EXPECT_EQ(first.countOf("GetQuests"), 0u);
    // A role with no connection drops the command.
    std::make_shared<GetQuestsCommand>()->execute();
    // This command is bound to "GS", a role this test never creates, so it is not held for a later
    // connect as the one above was.
    auto chatCommand = std::make_shared<GameJoinCommand>(7, Value::object());
    chatCommand->execute();
    EXPECT_TRUE(fixture.log.anywhereContains("No Server connection GS"));
}

// A pause holds back responses, not the link itself: Ping gets its Pong without entering the
// queue, and outgoing commands are not delayed.
TEST(RemotingManager, WhilePausedPingIsAnsweredAndCommandsStillGoOut) {
    ManagerFixture fixture;
    ScriptedFrameServer master;
    fixture.connect("MS", master);
    fixture.manager().pause();
    master.send(0, "Ping", Value::object({{"ts", 3}}));
    std::make_shared<GetQuestsCommand>()->execute();
    ASSERT_TRUE(fixture.pumpUntil([&] { return master.countOf("Pong") == 1 && master.countOf("GetQuests") == 1; },
                                  {&master}));
    EXPECT_EQ(fixture.manager().queuedResponseCount(), 0u);
}

TEST(RemotingManager, ACommandWithoutAnIdNeverHearsItsReply) {
    ManagerFixture fixture;
    ScriptedFrameServer master;
    fixture.connect("MS", master);
    fixture.listen("onCraftItem");
    bool called = false;
    std::make_shared<CraftItemCommand>("sword")->execute([&](const Value&) { called = true; }, [&](const Value&) { called = true; });
    ASSERT_TRUE(fixture.pumpUntil([&] { return master.countOf("CraftItem") == 1; }, {&master}));
    EXPECT_FALSE(master.first("CraftItem")->id.has_value());
    // Without an id in the request, the reply cannot be matched to the command and becomes an
    // "onCraftItem" event. Waiting for that event proves the reply was handled before the
    // callbacks are checked for silence.
    master.send(0, "CraftItem", Value::object({{"r", 0}}));
    ASSERT_TRUE(fixture.pumpUntil([&] { return !fixture.events.empty(); }, {&master}));
    EXPECT_FALSE(called);
}

// close() drops the command's registration along with the servers, while the command object can
// still send once the role exists again.
TEST(RemotingManager, AfterCloseALongLivedCommandStillSendsButHearsNothing) {
    ManagerFixture fixture;
    ScriptedFrameServer chat;
    fixture.connect("CS", chat);
    auto presence = std::make_shared<SetUserStateCommand>();
    int heard = 0;
    presence->registerCommand([&](const Value&) { ++heard; });
    fixture.manager().close();
    EXPECT_FALSE(fixture.manager().hasServer("CS"));
    fixture.connect("CS", chat);
    fixture.listen("onSetUserState");
    presence->pushState("inMenu");
    ASSERT_TRUE(fixture.pumpUntil([&] { return chat.countOf("SetUserState") == 1; }, {&chat}));
    // Client 1 is the second connection this scripted server accepted; client 0 was the one ended
    // by close(). With the registration gone, the reply turns into an event.
    chat.send(1, "SetUserState", Value::object({{"r", 0}}));
    ASSERT_TRUE(fixture.pumpUntil([&] { return !fixture.events.empty(); }, {&chat}));
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(fixture.events, std::vector<std::string>{"onSetUserState"});
}

TEST(RemotingManager, OneLongLivedCommandPerFunctionName) {
    ManagerFixture fixture;
    auto first = std::make_shared<SetUserStateCommand>();
    auto second = std::make_shared<SetUserStateCommand>();
    first->registerCommand();
    second->registerCommand();
    EXPECT_TRUE(fixture.log.anywhereContains("Only one instacne of command with func: 'SetUserState' is possible."));
    // True even for the refused command, so registered() does not tell which of the two objects
    // holds the name.
    EXPECT_TRUE(second->registered());
    // Cleaning the refused one removes the name, whoever held it.
    second->clean();
    EXPECT_FALSE(fixture.manager().hasCommand("SetUserState"));
    auto single = std::make_shared<GetQuestsCommand>();
    // Single-call commands go out through execute(); handing one straight to sendCommand is
    // refused with a log line.
    fixture.manager().sendCommand(*single);
    EXPECT_TRUE(fixture.log.anywhereContains("Only singleton commands can be send directly."));
}

// The event type is "on" followed by the function name, and the result is read from "r" in the
// args, as a number or as text: "16" gives 16.
TEST(ServerEvent, TakesTheFunctionArgsAndResult) {
    const Value message = Value::object({{"f", "GameStart"}, {"args", Value::object({{"r", 0}, {"k", 1}})}});
    ServerEvent event(message);
    EXPECT_EQ(event.type(), "onGameStart");
    EXPECT_EQ(event.result(), 0);
    EXPECT_EQ(event.data().get("k").toNumber(), 1);
    EXPECT_EQ(ServerEvent(Value::object({{"f", "X"}, {"args", Value::object({{"r", "16"}})}})).result(), 16);
    EXPECT_EQ(ServerEvent::errorCodeToMessageKey(9), std::optional<std::string>("ERROR-MESSAGE-USER-BANNED"));
    // Codes without a message key give an empty optional, not a default text. That is why the
    // error box for code 10 falls back to the number.
    for (int none : {0, 10, 12, 25, 33, 35, 99}) EXPECT_EQ(ServerEvent::errorCodeToMessageKey(none), std::nullopt) << none;
}

}  // namespace
}  // namespace vortalis
