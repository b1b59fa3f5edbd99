#include "engine/events/EventDispatcher.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Records the order in which handlers ran.
struct CallLog {
    std::vector<std::string> calls;
    auto recorder(std::string name) {
        return [this, name] { calls.push_back(name); };
    }
};

class ScoreEvent : public Event {
public:
    ScoreEvent(int points) : Event("score"), points(points) {}
    std::unique_ptr<Event> clone() const override { return std::make_unique<ScoreEvent>(*this); }
    int points;
};

struct Listener {
    std::vector<std::string>* calls;
    void onPingHandler() { calls->push_back("ping"); }
    void onScoreHandler(ScoreEvent& e) { calls->push_back("score " + std::to_string(e.points)); }
    void onAnyHandler(Event& e) { calls->push_back("any " + e.type()); }
};

}  // namespace

TEST(EventDispatcher, CallsInRegistrationOrderAndKeepsOneRegistrationPerKey) {
    EventDispatcher d;
    CallLog log;
    Listener owner{&log.calls};
    ListenerId first = d.addEventListener("ping", &owner, &Listener::onPingHandler);
    d.addEventListener("ping", log.recorder("anonymous"));
    EXPECT_EQ(d.addEventListener("ping", &owner, &Listener::onPingHandler), first);  // duplicate ignored
    d.addEventListener("ping", ListenerKey(&owner, 7), log.recorder("tag 7"));
    d.addEventListener("ping", ListenerKey(&owner, 7), log.recorder("tag 7 again"));
    d.addEventListener("ping", log.recorder("anonymous"));  // anonymous adds always register

    d.dispatchEventWith("ping");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"ping", "anonymous", "tag 7", "anonymous"}));
}

TEST(EventDispatcher, ListenerAddedDuringDispatchWaitsForTheNextOne) {
    EventDispatcher d;
    CallLog log;
    bool added = false;
    d.addEventListener("tick", [&] {
        log.calls.push_back("first");
        if (!added) {
            added = true;
            d.addEventListener("tick", log.recorder("late"));
        }
    });
    d.addEventListener("tick", log.recorder("second"));

    d.dispatchEventWith("tick");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"first", "second"}));
    log.calls.clear();
    d.dispatchEventWith("tick");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"first", "second", "late"}));
}

TEST(EventDispatcher, NestedDispatchSeesWhatWasRegisteredWhenItBegan) {
    EventDispatcher d;
    CallLog log;
    int depth = 0;
    d.addEventListener("tick", [&] {
        log.calls.push_back("outer-first depth " + std::to_string(depth));
        if (depth++ == 0) {
            d.addEventListener("tick", log.recorder("added"));
            d.dispatchEventWith("tick");
        }
    });
    d.addEventListener("tick", log.recorder("second"));

    d.dispatchEventWith("tick");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"outer-first depth 0", "outer-first depth 1", "second", "added",
                                                   "second"}));
}

struct RemovalCase {
    const char* name;
    bool callsRemoved;
    std::vector<std::string> expected;
};

TEST(EventDispatcher, ListenerRemovedDuringDispatchBeforeItsTurn) {
    const RemovalCase cases[] = {
        {"skipped by default", false, {"remover"}},
        {"still called when the snapshot rule is on", true, {"remover", "victim"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventDispatcher d;
        d.setCallsListenersRemovedDuringDispatch(c.callsRemoved);
        CallLog log;
        ListenerId victim = 0;
        d.addEventListener("go", [&] {
            log.calls.push_back("remover");
            d.removeEventListener(victim);
        });
        victim = d.addEventListener("go", log.recorder("victim"));

        d.dispatchEventWith("go");
        EXPECT_EQ(log.calls, c.expected);
        EXPECT_FALSE(d.hasEventListener(victim));
        log.calls.clear();
        d.dispatchEventWith("go");
        EXPECT_EQ(log.calls, std::vector<std::string>{"remover"});
    }
}

TEST(EventDispatcher, RemovedBeforeANestedDispatchIsNotCalledByItEvenUnderTheSnapshotRule) {
    EventDispatcher d;
    d.setCallsListenersRemovedDuringDispatch(true);
    CallLog log;
    ListenerId victim = 0;
    bool nested = false;
    d.addEventListener("go", [&] {
        log.calls.push_back(nested ? "inner remover" : "remover");
        if (nested) return;
        nested = true;
        d.removeEventListener(victim);
        d.dispatchEventWith("go");
    });
    victim = d.addEventListener("go", log.recorder("victim"));

    d.dispatchEventWith("go");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"remover", "inner remover", "victim"}));
}

TEST(EventDispatcher, ListenerRemovingItselfRunsToTheEndAndIsGone) {
    EventDispatcher d;
    int calls = 0;
    std::string captured = "kept alive while running";
    ListenerId self = 0;
    self = d.addEventListener("once", [&, captured] {
        d.removeEventListener(self);
        ++calls;
        EXPECT_EQ(captured, "kept alive while running");  // the closure is not destroyed yet
    });
    d.dispatchEventWith("once");
    d.dispatchEventWith("once");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(d.hasEventListener("once"));
}

TEST(EventDispatcher, RemovalByKeyOwnerTypeAndAll) {
    EventDispatcher d;
    CallLog log;
    Listener a{&log.calls};
    Listener b{&log.calls};
    d.addEventListener("ping", &a, &Listener::onPingHandler);
    d.addEventListener("ping", &b, &Listener::onPingHandler);
    d.addEventListener("pong", &a, &Listener::onAnyHandler);
    ListenerId anonymous = d.addEventListener("pong", log.recorder("anonymous"));

    EXPECT_TRUE(d.removeEventListener("ping", &b, &Listener::onPingHandler));
    EXPECT_FALSE(d.removeEventListener("ping", &b, &Listener::onPingHandler));
    EXPECT_TRUE(d.hasEventListener("ping", ListenerKey::of(&a, &Listener::onPingHandler)));
    EXPECT_EQ(d.removeEventListenersOf(&a), 2u);
    EXPECT_FALSE(d.hasEventListener("ping"));
    EXPECT_TRUE(d.hasEventListener(anonymous));

    d.addEventListener("ping", &a, &Listener::onPingHandler);
    d.removeEventListeners("pong");
    EXPECT_FALSE(d.hasEventListener("pong"));
    EXPECT_TRUE(d.hasEventListener("ping"));
    d.removeEventListeners();
    EXPECT_FALSE(d.hasEventListener("ping"));
    d.dispatchEventWith("ping");
    d.dispatchEventWith("pong");
    EXPECT_TRUE(log.calls.empty());
}

// Types come and go in any order: a type whose last listener went is gone for good, another
// takes its room, and one added by a listener while its dispatch runs waits for the next one.
TEST(EventDispatcher, TypesEmptiedAndAddedInAnyOrderKeepTheirOwnListeners) {
    EventDispatcher d;
    CallLog log;
    ListenerId ping = d.addEventListener("ping", log.recorder("ping"));
    d.addEventListener("pong", log.recorder("pong"));
    EXPECT_TRUE(d.removeEventListener(ping));
    EXPECT_FALSE(d.hasEventListener("ping"));
    EXPECT_FALSE(d.hasEventListener(ping));
    d.addEventListener("zap", [&] {
        log.calls.push_back("zap");
        d.addEventListener("late", log.recorder("late"));
        d.dispatchEventWith("late");
    });
    d.addEventListener("ping", log.recorder("ping again"));
    for (const char* type : {"ping", "pong", "zap", "late", "none"}) d.dispatchEventWith(type);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"ping again", "pong", "zap", "late", "late"}));

    d.removeEventListeners();
    for (const char* type : {"ping", "pong", "zap", "late"}) EXPECT_FALSE(d.hasEventListener(type)) << type;
    d.addEventListener("late", log.recorder("only"));
    log.calls.clear();
    for (const char* type : {"ping", "late"}) d.dispatchEventWith(type);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"only"}));
}

// Types read from the same characters one after another (a string reused in place, an event's
// own copy of a short type on the stack): the list found for one text must not answer for the
// next, nor for a list emptied since.
TEST(EventDispatcher, ATypeFromCharactersReusedInPlaceFindsItsOwnListeners) {
    EventDispatcher d;
    CallLog log;
    std::string type = "ping";
    d.addEventListener(type, log.recorder("ping"));
    type = "pong";
    d.addEventListener(type, log.recorder("pong"));
    type = "tick";
    const ListenerId tick = d.addEventListener(type, log.recorder("tick"));
    for (const char* text : {"ping", "pong", "tick", "tock", "pong"}) {
        type = text;
        d.dispatchEventWith(type);
    }
    EXPECT_EQ(log.calls, (std::vector<std::string>{"ping", "pong", "tick", "pong"}));

    // Emptied, both the first type's list and another one go; their characters then name
    // nothing, or the list of the type added since.
    EXPECT_TRUE(d.removeEventListener(tick));
    d.removeEventListeners("ping");
    for (const char* text : {"tick", "ping"}) {
        type = text;
        EXPECT_FALSE(d.hasEventListener(type)) << text;
    }
    type = "tock";
    d.addEventListener(type, log.recorder("tock"));
    log.calls.clear();
    for (const char* text : {"ping", "tick", "tock", "pong"}) {
        type = text;
        d.dispatchEventWith(type);
    }
    EXPECT_EQ(log.calls, (std::vector<std::string>{"tock", "pong"}));
}

// Many long types of one length, alike at both ends, each added and dispatched through
// characters of its own: more than the recent finds hold, so the table itself must tell them
// apart by their whole text.
TEST(EventDispatcher, ManyTypesAlikeAtTheirEndsKeepTheirOwnListeners) {
    EventDispatcher d;
    CallLog log;
    std::vector<std::string> types;
    for (char a = 'a'; a < 'f'; ++a)
        for (char b = 'a'; b < 'f'; ++b) types.push_back(std::string("animation") + a + b + "BatchComplete");
    std::vector<ListenerId> ids;
    for (const std::string& type : types) ids.push_back(d.addEventListener(std::string(type), log.recorder(type)));
    const auto dispatchAll = [&] {
        log.calls.clear();
        for (const std::string& type : types) d.dispatchEventWith(std::string(type));
    };
    dispatchAll();
    EXPECT_EQ(log.calls, types);

    // Every other one removed: the rest still hear only their own.
    std::vector<std::string> kept;
    for (std::size_t index = 0; index < types.size(); ++index) {
        if (index % 2 == 0) {
            EXPECT_TRUE(d.removeEventListener(ids[index]));
            EXPECT_FALSE(d.hasEventListener(std::string(types[index]))) << types[index];
        } else {
            kept.push_back(types[index]);
        }
    }
    dispatchAll();
    EXPECT_EQ(log.calls, kept);
}

TEST(EventDispatcher, TypedHandlersHearOnlyTheirClass) {
    EventDispatcher d;
    CallLog log;
    Listener owner{&log.calls};
    d.addEventListener("score", &owner, &Listener::onScoreHandler);
    d.addEventListener("score", [&](ScoreEvent& e) { log.calls.push_back("lambda " + std::to_string(e.points)); });
    d.addEventListener("score", [&](Event& e) { log.calls.push_back("plain " + e.type()); });

    ScoreEvent scored(3);
    d.dispatchEvent(scored);
    d.dispatchEventWith("score");  // a plain Event of the same name
    EXPECT_EQ(log.calls, (std::vector<std::string>{"score 3", "lambda 3", "plain score", "plain score"}));
}

TEST(EventDispatcher, DataTargetAndStopImmediatePropagation) {
    EventDispatcher d;
    std::vector<double> seen;
    d.addEventListener("hit", [&](Event& e) {
        EXPECT_EQ(e.target(), &d);
        EXPECT_EQ(e.currentTarget(), &d);
        seen.push_back(e.data().get("damage").number());
        e.stopImmediatePropagation();
    });
    d.addEventListener("hit", [&] { seen.push_back(-1); });
    Event hit("hit", false, Value::object({{"damage", 12}}));
    d.dispatchEvent(hit);
    EXPECT_EQ(seen, std::vector<double>{12});
    EXPECT_EQ(hit.target(), nullptr);  // the dispatch put the event back as it found it
    d.dispatchEvent(hit);              // and it can be dispatched again
    EXPECT_EQ(seen, (std::vector<double>{12, 12}));
}

TEST(EventDispatcher, ForwardingAnEventFromItsListenerLeavesTheOuterDispatchIntact) {
    EventDispatcher outer;
    EventDispatcher relay;
    std::vector<const EventDispatcher*> targets;
    relay.addEventListener("note", [&](Event& e) {
        targets.push_back(e.target());
        e.stopImmediatePropagation();
    });
    outer.addEventListener("note", [&](Event& e) { relay.dispatchEvent(e); });
    outer.addEventListener("note", [&](Event& e) { targets.push_back(e.target()); });

    outer.dispatchEventWith("note");
    EXPECT_EQ(targets, (std::vector<const EventDispatcher*>{&relay, &outer}));
}

TEST(EventDispatcher, WeaklyHeldOwnerIsSkippedOnceGone) {
    EventDispatcher d;
    std::vector<std::string> calls;
    auto owner = std::make_shared<Listener>(Listener{&calls});
    d.addEventListener("ping", owner, &Listener::onPingHandler);
    EXPECT_EQ(d.addEventListener("ping", owner, &Listener::onPingHandler),
              d.addEventListener("ping", owner.get(), &Listener::onPingHandler));  // one key either way
    // Held weakly, a handler still hears only its class, or every event when it takes Event&.
    d.addEventListener("score", owner, &Listener::onScoreHandler);
    d.addEventListener("score", owner, &Listener::onAnyHandler);
    d.dispatchEventWith("ping");
    ScoreEvent scored(4);
    d.dispatchEvent(scored);
    d.dispatchEventWith("score");
    owner.reset();
    d.dispatchEventWith("ping");
    d.dispatchEvent(scored);
    EXPECT_EQ(calls, (std::vector<std::string>{"ping", "score 4", "any score", "any score"}));
}

TEST(EventDispatcher, DestroyingTheDispatcherFromAListenerEndsTheDispatchSafely) {
    auto d = std::make_unique<EventDispatcher>();
    CallLog log;
    d->addEventListener("boom", [&] {
        log.calls.push_back("destroyer");
        d.reset();
    });
    d->addEventListener("boom", log.recorder("after"));
    d->dispatchEventWith("boom");
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(log.calls, std::vector<std::string>{"destroyer"});
}

TEST(EventDispatcher, ThrowingListenerEndsTheDispatchAndLeavesTheDispatcherUsable) {
    EventDispatcher d;
    CallLog log;
    ListenerId doomed = d.addEventListener("fail", log.recorder("doomed"));
    d.addEventListener("fail", [&] {
        d.removeEventListener(doomed);
        throw std::runtime_error("listener failed");
    });
    d.addEventListener("fail", log.recorder("never"));
    EXPECT_THROW(d.dispatchEventWith("fail"), std::runtime_error);
    EXPECT_EQ(log.calls, std::vector<std::string>{"doomed"});
    EXPECT_FALSE(d.hasEventListener(doomed));

    d.addEventListener("other", log.recorder("other"));
    d.dispatchEventWith("other");
    EXPECT_EQ(log.calls.back(), "other");
}

TEST(EventDispatcher, ClonedEventKeepsItsClass) {
    ScoreEvent original(5);
    std::unique_ptr<Event> copy = original.clone();
    auto* typed = dynamic_cast<ScoreEvent*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->points, 5);
}

namespace {

// An event's type is the text it was made with, read when it was made: a buffer that held one
// name and now holds another at the same spot names the other, and the first event keeps its own.
TEST(EventType, ATypeIsTheTextGivenEvenFromABufferReusedInPlace) {
    std::string buffer = "typeOfALongEventName-1";
    const Event first(buffer);
    buffer.back() = '2';
    const Event second(buffer);
    EXPECT_EQ(first.type(), "typeOfALongEventName-1");
    EXPECT_EQ(second.type(), "typeOfALongEventName-2");
    EXPECT_EQ(EventType::shared("typeOfALongEventName-1"), EventType::shared(std::string("typeOfALongEventName-1")));
    EXPECT_EQ(&first.type(), EventType::shared("typeOfALongEventName-1"));

    // A listener registered under the name hears an event made from another copy of it.
    EventDispatcher dispatcher;
    int heard = 0;
    dispatcher.addEventListener("typeOfALongEventName-2", [&heard] { ++heard; });
    Event again(std::string("typeOfALongEventName-") + "2");
    dispatcher.dispatchEvent(again);
    EXPECT_EQ(heard, 1);
}

// Past the bound of shared names (reached here on purpose; it holds for the rest of this
// program) a new name is held by its events themselves, and a copy outlives the original.
TEST(EventType, PastTheBoundANewNameIsHeldByItsEvents) {
    const std::string* early = EventType::shared("a name shared before the bound");
    ASSERT_NE(early, nullptr);
    for (std::size_t index = 0; index <= EventType::MOST_SHARED; ++index)
        if (!EventType::shared("bound filler " + std::to_string(index))) break;
    EXPECT_EQ(EventType::shared("a name first seen past the bound"), nullptr);
    auto original = std::make_unique<Event>(std::string("a name first seen past the bound"));
    const std::unique_ptr<Event> copy = original->clone();
    original.reset();
    EXPECT_EQ(copy->type(), "a name first seen past the bound");
    // Names shared before the bound stay shared.
    EXPECT_EQ(EventType::shared("a name shared before the bound"), early);
}

}  // namespace
