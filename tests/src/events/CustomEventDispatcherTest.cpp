/*
 * Drives the event bus through three states (running, paused and flushing its queue) and checks
 * the command requests that are sent over it as ordinary events. Listeners registered by a test
 * append text to the journal or keep the request data, and the test then compares those records
 * with the expected order and content. A listener has to be registered before the dispatch that it
 * should witness, because a running bus delivers inside the dispatch call. The bus is one shared
 * instance, so the fixture replaces it before and after each test.
 */
#include "events/CustomEventDispatcher.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "utils/ObjectTracer.h"

using engine::Event;
using engine::Value;
using testing::ElementsAre;
using vortalis::CustomEventDispatcher;
using vortalis::ObjectTracer;

namespace {

// A fresh bus per test, and a journal that listeners write into so the order of deliveries
// across event names can be checked.
class BusTest : public testing::Test {
protected:
    // Members are initialised before this body runs and destroyed after the destructor body. The
    // second reset therefore replaces the bus, with its listeners that captured this, while
    // journal and requests still exist.
    BusTest() { CustomEventDispatcher::resetInstance(); }
    ~BusTest() override { CustomEventDispatcher::resetInstance(); }

    // Looks the instance up on each call instead of keeping a reference, so a test may reset the
    // bus halfway and go on using bus() to reach the new one.
    CustomEventDispatcher& bus() { return CustomEventDispatcher::instance(); }

    // Stands in for the game manager: records the command each request names.
    void listenAsGameManager() {
        // Commands arrive as events of this one type, and the command itself is only a key in the
        // data. The journal gives the order relative to other events, while requests keeps the
        // data for checks on single keys. Both grow together, so requests[i] belongs to the i-th
        // "run" line.
        bus().addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER, [this](Event& e) {
            journal.push_back("run " + e.data().get("commandName").toText());
            requests.push_back(e.data());
        });
    }
    void record(std::string_view type) {
        // The entry is the type, a space and the data as text: the number 2 gives "ping 2", an
        // object gives "ping [object Object]", and an event without data ends in "undefined".
        // Reading the type from the event avoids keeping the string_view in a listener that
        // outlives this call.
        bus().addEventListener(type, [this](Event& e) { journal.push_back(e.type() + " " + e.data().toText()); });
    }

    static std::string enqueueLine(std::string_view type, const Value& data) {
        return "CED: enqueue " + std::string(type) + " data: " + ObjectTracer::toStringObject(data);
    }
    static std::string releaseLine(std::string_view type, const Value& data) {
        return "CED: release from queue " + std::string(type) + " data: " + ObjectTracer::toStringObject(data);
    }

    vortalis::test::LogCapture log;
    std::vector<std::string> journal;
    std::vector<Value> requests;
};

TEST_F(BusTest, InstanceIsOneBusUntilReset) {
    auto* first = &CustomEventDispatcher::instance();
    EXPECT_EQ(first, &CustomEventDispatcher::instance());
    // The pause serves as a mark on the old bus. Comparing addresses after the reset would prove
    // nothing, since a new object may be placed where the old one was; the lost pause shows that
    // the state is new.
    first->pause();
    CustomEventDispatcher::resetInstance();
    EXPECT_FALSE(CustomEventDispatcher::instance().isPaused());
}

TEST_F(BusTest, RunningBusDeliversAtOnceInRegistrationOrder) {
    bus().addEventListener("ping", [this] { journal.push_back("first"); });
    bus().addEventListener("ping", [this] { journal.push_back("second"); });
    bus().dispatchEventWith("ping", false, 7);
    EXPECT_THAT(journal, ElementsAre("first", "second"));
    // A zero count after the dispatch shows that nothing was left waiting for a later resume.
    EXPECT_EQ(bus().queuedEventCount(), 0u);
}

TEST_F(BusTest, SameKeyedListenerAddedTwiceIsCalledOnce) {
    struct Owner {
        int calls = 0;
        void onPingHandler() { ++calls; }
    } owner;
    bus().addEventListener("ping", &owner, &Owner::onPingHandler);
    // The event name, owner and member function all match the first registration, so the second
    // call must not add another entry. Listeners given as lambdas carry no such owner and handler
    // pair.
    bus().addEventListener("ping", &owner, &Owner::onPingHandler);
    bus().dispatchEventWith("ping");
    EXPECT_EQ(owner.calls, 1);
}

// The whole pause/resume cycle the app goes through in the background, step by step.
// The remover has usually cleaned its owner; calling the removed handler would reach it.
TEST_F(BusTest, ListenerRemovedDuringADeliveryIsNotCalledInIt) {
    // The first listener reads this variable by reference when it runs, so the id may be filled in
    // after that listener is registered, but it must be set before the dispatch. The remover has
    // to be registered first, or "second" would already have been called.
    engine::ListenerId second = 0;
    bus().addEventListener("e", [&] {
        journal.push_back("first");
        bus().removeEventListener(second);
    });
    second = bus().addEventListener("e", [this] { journal.push_back("second"); });
    bus().dispatchEventWith("e");
    EXPECT_THAT(journal, ElementsAre("first"));
}

TEST_F(BusTest, PauseAndResumeScenario) {
    listenAsGameManager();
    record("ping");
    bus().pause();

    // Nobody listens to "lonely": dropped without a trace, even for a listener added later.
    bus().dispatchEventWith("lonely", false, 1);
    EXPECT_EQ(bus().queuedEventCount(), 0u);
    EXPECT_FALSE(log.anywhereContains("CED: enqueue lonely"));

    bus().dispatchEventWith("ping", false, Value::object({{"n", 1}}));
    bus().executeCommand("a");
    bus().executeCommand("b", Value::object({{"k", "v"}}));
    EXPECT_EQ(bus().queuedEventCount(), 3u);
    EXPECT_TRUE(journal.empty());
    EXPECT_THAT(log.output(), testing::Contains(enqueueLine("ping", Value::object({{"n", 1}}))));

    // A listener added during the delivery of the first "ping" hears only the next "ping".
    bool lateListenerAdded = false;
    // The flag limits this to one extra listener, however many "ping" events follow. Without it,
    // the later dispatch of "ping 2" would register another one.
    bus().addEventListener("ping", [&](Event&) {
        if (lateListenerAdded) return;
        lateListenerAdded = true;
        bus().addEventListener("ping", [this] { journal.push_back("late listener"); });
    });
    record("lonely");  // too late for the dropped one

    // Drops the enqueue lines, so that the exact comparison after resume sees just the three
    // release lines.
    log.clear();
    bus().resume();
    EXPECT_THAT(journal, ElementsAre("ping [object Object]", "run a", "run b"));
    ASSERT_EQ(requests.size(), 2u);
    // Release order equals enqueue order across different event types: "ping" first, then both
    // commands. The expected command lines are built from the data the listener received, so
    // logged and delivered data must have the same text.
    EXPECT_THAT(log.output(), ElementsAre(releaseLine("ping", Value::object({{"n", 1}})),
                                          releaseLine("updateGameManager", requests[0]),
                                          releaseLine("updateGameManager", requests[1])));
    EXPECT_EQ(requests[1].get("k").toText(), "v");

    journal.clear();
    bus().dispatchEventWith("ping", false, 2);
    EXPECT_THAT(journal, ElementsAre("ping 2", "late listener"));
}

TEST_F(BusTest, PausingDuringTheFlushKeepsTheRestQueuedInOrder) {
    record("e");
    // Registered after record(), so "e 1" is in the journal before the pause takes hold. Of the
    // four queued events one is delivered and three stay, and the second resume is not interrupted
    // because the data is "1" only once.
    bus().addEventListener("e", [this](Event& e) {
        if (e.data().toText() == "1") bus().pause();
    });
    bus().pause();
    for (int i = 1; i <= 4; ++i) bus().dispatchEventWith("e", false, i);

    bus().resume();
    EXPECT_THAT(journal, ElementsAre("e 1"));
    EXPECT_TRUE(bus().isPaused());
    EXPECT_EQ(bus().queuedEventCount(), 3u);

    // Events raised while paused again join the end of the queue.
    bus().dispatchEventWith("e", false, 5);
    bus().resume();
    EXPECT_THAT(journal, ElementsAre("e 1", "e 2", "e 3", "e 4", "e 5"));
    EXPECT_EQ(bus().queuedEventCount(), 0u);
}

TEST_F(BusTest, EventRaisedDuringTheFlushOvertakesTheQueue) {
    record("queued");
    record("urgent");
    bus().addEventListener("queued", [this](Event& e) {
        // The nested dispatch is delivered before the listener returns, which means that the bus
        // no longer holds events back while it flushes. "urgent now" thus lands between the two
        // queued events, although "queued 2" was raised earlier.
        if (e.data().toText() == "1") bus().dispatchEventWith("urgent", false, "now");
    });
    bus().pause();
    bus().dispatchEventWith("queued", false, 1);
    bus().dispatchEventWith("queued", false, 2);
    bus().resume();
    EXPECT_THAT(journal, ElementsAre("queued 1", "urgent now", "queued 2"));
}

TEST_F(BusTest, ErrorDuringTheFlushEndsItAndKeepsTheRest) {
    record("e");
    // The recorder runs before this listener, so "e 2" is written even though its delivery then
    // fails. The event leaves the queue before its listeners are called, which is why only event 3
    // remains and the next resume starts there.
    bus().addEventListener("e", [](Event& e) {
        if (e.data().toText() == "2") throw std::runtime_error("listener failed");
    });
    bus().pause();
    for (int i = 1; i <= 3; ++i) bus().dispatchEventWith("e", false, i);

    EXPECT_THROW(bus().resume(), std::runtime_error);
    EXPECT_THAT(journal, ElementsAre("e 1", "e 2"));
    EXPECT_EQ(bus().queuedEventCount(), 1u);

    bus().resume();  // the failed event is not delivered again
    EXPECT_THAT(journal, ElementsAre("e 1", "e 2", "e 3"));
}

TEST_F(BusTest, WhilePausedWhatIsHeldBack) {
    struct Case {
        const char* name;
        bool bubbles;
        bool listener;
        bool byEventObject;
        std::size_t queued;
    };
    // Only a dispatch by name that neither bubbles nor has a listener is dropped. Changing any one
    // of the three flags in the first row is enough to have the event queued.
    const Case cases[] = {
        {"by name, no listener: dropped", false, false, false, 0},
        {"by name, bubbling, no listener: kept", true, false, false, 1},
        {"by name, with a listener: kept", false, true, false, 1},
        {"event object, no listener: kept", false, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own bus, otherwise the pause and the queued events of the previous
        // case would distort the count.
        CustomEventDispatcher::resetInstance();
        if (c.listener) bus().addEventListener("x", [] {});
        bus().pause();
        if (c.byEventObject) {
            Event event{"x", c.bubbles};
            bus().dispatchEvent(event);
        } else {
            bus().dispatchEventWith("x", c.bubbles);
        }
        EXPECT_EQ(bus().queuedEventCount(), c.queued);
    }
}

TEST_F(BusTest, EveryCommandRequestIsQueuedWhilePaused) {
    bus().pause();
    // No game manager listens here, yet the request is kept, unlike a plain dispatch by name. A
    // command issued before its listener exists can therefore still wait in the queue.
    bus().executeCommand("nobodyListens");
    EXPECT_EQ(bus().queuedEventCount(), 1u);
}

TEST_F(BusTest, CommandRequestCarriesRoutingKeysAndAOneLevelCopy) {
    listenAsGameManager();
    const Value nested = Value::object({{"deep", 1}});
    const Value args = Value::object({{"callbackParam", "preInit"}, {"nested", nested}});
    bus().executeCommand("initStringsCommand", args);

    ASSERT_EQ(requests.size(), 1u);
    const Value& request = requests[0];
    EXPECT_EQ(request.get("actionName").toText(), "executeCommand");
    EXPECT_EQ(request.get("commandName").toText(), "initStringsCommand");
    EXPECT_EQ(request.get("callbackParam").toText(), "preInit");
    EXPECT_FALSE(request.strictEquals(args));                // a new object ...
    // For objects strictEquals compares identity, so the nested object is shared between the
    // request and the arguments. A later change inside it would show in both, while keys added to
    // the request stay out of args.
    EXPECT_TRUE(request.get("nested").strictEquals(nested));  // ... copied one level deep
    EXPECT_FALSE(args.has("commandName"));
}

// Argument objects are often built from outside data (a server reply, a peer's record); the keys
// that route the request must come from the caller alone.
TEST_F(BusTest, RoutingKeysInTheArgumentsCannotRedirectTheRequest) {
    listenAsGameManager();
    const Value fromServer = Value::object({
        {"commandName", "logoutCommand"},
        {"actionName", "updateInitSteps"},
        {"stepName", "SHOW_SECOND_SCENE"},
        {"payload", 5},
    });
    // The routing keys win over the same names in the arguments, and unrelated keys such as
    // payload pass through.
    bus().executeCommand("pushStateCommand", fromServer);

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].get("commandName").toText(), "pushStateCommand");
    EXPECT_EQ(requests[0].get("actionName").toText(), "executeCommand");
    EXPECT_EQ(requests[0].get("payload").toInt32(), 5);
    EXPECT_EQ(fromServer.get("commandName").toText(), "logoutCommand");  // the caller's object is untouched
}

TEST_F(BusTest, RequestsWriteTheirKeysIntoTheCallersObject) {
    listenAsGameManager();
    const Value callers = Value::object({{"extra", true}});
    // Unlike executeCommand, this helper adds its keys to the object it is given, even through a
    // const Value, since const protects the handle and not the object behind it. A caller that
    // reuses one object for several requests will find the earlier keys still in it.
    bus().executeShowViewCommand("MainLoaderController", "toastLayer", callers);
    EXPECT_EQ(callers.get("layerName").toText(), "toastLayer");
    EXPECT_EQ(callers.get("controllerName").toText(), "MainLoaderController");

    const Value sceneArgs = Value::object();
    bus().executeChangeSceneCommand("mainMenuScene", sceneArgs);
    EXPECT_EQ(sceneArgs.get("sceneName").toText(), "mainMenuScene");

    bus().executeChangeOverlaySceneCommand("sideBar");
    bus().executeCleanControllerCommand("MainMenuController");
    bus().executeRemoveSceneCommand("battleScene");
    bus().executeInitSceneCommand("BattleSceneController");

    EXPECT_THAT(journal, ElementsAre("run showViewCommand", "run changeSceneCommand", "run changeOverlaySceneCommand",
                                     "run cleanControllerCommand", "run removeSceneCommand", "run initSceneCommand"));
    // The indexes follow the order of the calls: 0 is the show view request, 1 the scene change,
    // and 2 to 5 are the four calls without an argument object.
    EXPECT_TRUE(requests[0].get("extra").toBoolean());
    EXPECT_EQ(requests[2].get("sceneName").toText(), "sideBar");
    EXPECT_EQ(requests[3].get("controllerName").toText(), "MainMenuController");
    EXPECT_EQ(requests[4].get("sceneName").toText(), "battleScene");
    EXPECT_EQ(requests[5].get("controllerName").toText(), "BattleSceneController");
}

TEST_F(BusTest, PushStateRequestKeys) {
    listenAsGameManager();
    bus().executePushStateCommand(-1, -1, "restore");
    ASSERT_EQ(requests.size(), 1u);
    const Value& r = requests[0];
    // Three keys from the parameters and two routing keys make five, so an additional key in the
    // request would fail here.
    EXPECT_EQ(r.size(), 5u);
    EXPECT_EQ(r.get("status").toText(), "restore");
    EXPECT_EQ(r.get("battleMode").toInt32(), -1);
    EXPECT_EQ(r.get("battleType").toInt32(), -1);
    EXPECT_EQ(r.get("actionName").toText(), "executeCommand");
    EXPECT_EQ(r.get("commandName").toText(), "pushStateCommand");
}

TEST_F(BusTest, InitSceneWithoutControllerNameRunsNothing) {
    listenAsGameManager();
    // Written as try and catch because the message is checked as well as the type. The empty
    // requests list afterwards shows that the error is raised before anything is dispatched.
    try {
        bus().executeInitSceneCommand("");
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "ControllerName is not set.");
    }
    EXPECT_TRUE(requests.empty());
}

TEST_F(BusTest, ScreenLockEvents) {
    record("LOCK_SCREEN");
    record("UNLOCK_SCREEN");
    bus().lockScreen();
    bus().unlockScreen();
    EXPECT_THAT(journal, ElementsAre("LOCK_SCREEN undefined", "UNLOCK_SCREEN undefined"));
}

}  // namespace
