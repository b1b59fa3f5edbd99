/*
 * Builds small trees of named containers and quads and checks how child lists, parent links,
 * events, bounds and hit tests behave while the tree changes. Child order and heard events are
 * compared as lists of strings, so one comparison covers both content and order. Several tests
 * change the tree from inside a listener, where the dispatch has to go on with objects that were
 * just removed, disposed or released. Parent links do not keep a parent alive; the shared pointers
 * in the tests and the child lists do.
 */
#include "engine/display/DisplayObjectContainer.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"

using namespace engine;

namespace {

std::shared_ptr<DisplayObjectContainer> named(const char* name) {
    auto c = DisplayObjectContainer::create();
    c->setName(name);
    return c;
}

std::vector<std::string> names(const DisplayObjectContainer& c) {
    std::vector<std::string> out;
    for (const auto& child : c.children()) out.push_back(child->name());
    return out;
}

// Writes "object:event:target" for every event it hears on the objects it watches.
struct EventLog {
    std::vector<std::string> lines;
    // The listener keeps the log's address and a reference to the object, so both must stay where
    // they are for as long as the event can still be dispatched to it.
    void watch(DisplayObject& o, std::string_view type) {
        o.addEventListener(type, [this, &o](Event& e) {
            // The object that hears the event and its target differ once an event bubbles, which
            // is why each line records both. A null target is written as "?".
            auto* target = e.targetAs<DisplayObject>();
            lines.push_back(o.name() + ":" + e.type() + ":" + (target ? target->name() : "?"));
        });
    }
};

}  // namespace

// Each step starts from the order the previous one left, so a step cannot be moved or dropped
// without changing the expectations after it.
TEST(DisplayObjectContainer, KeepsChildrenInOrder) {
    auto box = named("box");
    auto a = named("a"), b = named("b"), c = named("c");
    box->addChild(a);
    box->addChild(b);
    box->addChildAt(c, 0);
    EXPECT_EQ(names(*box), (std::vector<std::string>{"c", "a", "b"}));
    box->addChild(c);  // again: to the top
    EXPECT_EQ(names(*box), (std::vector<std::string>{"a", "b", "c"}));
    box->setChildIndex(c.get(), 0);
    EXPECT_EQ(names(*box), (std::vector<std::string>{"c", "a", "b"}));
    // Only the two named children trade places: c, a, b becomes b, a, c.
    box->swapChildren(c.get(), b.get());
    EXPECT_EQ(names(*box), (std::vector<std::string>{"b", "a", "c"}));
    box->swapChildrenAt(0, 1);
    EXPECT_EQ(names(*box), (std::vector<std::string>{"a", "b", "c"}));
    // A negative index counts from the end, so -1 is the topmost child.
    EXPECT_EQ(box->getChildAt(-1), c);
    EXPECT_EQ(box->getChildByName("b"), b);
    EXPECT_EQ(box->getChildByName("nobody"), nullptr);
    EXPECT_EQ(box->getChildIndex(b.get()), 1);

    // The comparator answers whether the left child goes before the right one, so "greater" sorts
    // the names downwards.
    box->sortChildren([](const DisplayObject& l, const DisplayObject& r) { return l.name() > r.name(); });
    EXPECT_EQ(names(*box), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(box->removeChildAt(1), b);
    EXPECT_EQ(b->parent(), nullptr);
    // b has already left the box, and removing something that is not a child gives null instead of
    // throwing.
    EXPECT_EQ(box->removeChild(b.get()), nullptr);
    box->removeChildren();
    EXPECT_EQ(box->numChildren(), 0);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(DisplayObjectContainer, RefusesBadIndexesAndCycles) {
    auto outer = named("outer");
    auto inner = named("inner");
    outer->addChild(inner);
    // With one child in place, 5 lies past the end of the list. The refused object must not be
    // left in the list either, which the count at the end of the test confirms.
    EXPECT_THROW(outer->addChildAt(named("x"), 5), std::out_of_range);
    EXPECT_THROW(outer->getChildAt(1), std::out_of_range);
    EXPECT_THROW(outer->setChildIndex(inner.get(), 3), std::out_of_range);
    // inner already sits inside outer, so this would close a loop, and walks up the parent links
    // would never end.
    EXPECT_THROW(inner->addChild(outer), std::invalid_argument);
    EXPECT_THROW(outer->addChild(outer), std::invalid_argument);
    // Index 0 is valid here, so the error concerns the object, not the position. The temporary
    // lives until the end of the statement, which keeps the raw pointer good during the call.
    EXPECT_THROW(outer->setChildIndex(named("stranger").get(), 0), std::invalid_argument);
    EXPECT_EQ(outer->numChildren(), 1);
}

TEST(DisplayObjectContainer, MovingAChildToAnotherParentTellsBoth) {
    auto first = named("first");
    auto second = named("second");
    auto child = named("child");
    EventLog log;
    log.watch(*first, Event::REMOVED);
    log.watch(*second, Event::ADDED);
    first->addChild(child);
    // Adding a child that has a parent first takes it out of the old one, so REMOVED reaches first
    // before ADDED reaches second. The child is the target both times, and the parents hear the
    // events by bubbling.
    second->addChild(child);
    EXPECT_EQ(first->numChildren(), 0);
    EXPECT_EQ(child->parent(), second.get());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"first:removed:child", "second:added:child"}));
}

TEST(DisplayObjectContainer, StageEventsReachTheWholeSubtree) {
    auto stage = Stage::create(1024, 576);
    stage->setName("stage");
    auto branch = named("branch");
    auto leaf = named("leaf");
    branch->addChild(leaf);
    EventLog log;
    // The casts give the list one element type, which the compiler could not deduce from a Stage
    // and two containers.
    for (auto* o : {static_cast<DisplayObject*>(stage.get()), static_cast<DisplayObject*>(branch.get()),
                    static_cast<DisplayObject*>(leaf.get())}) {
        log.watch(*o, Event::ADDED);
        log.watch(*o, Event::ADDED_TO_STAGE);
        log.watch(*o, Event::REMOVED);
        log.watch(*o, Event::REMOVED_FROM_STAGE);
    }
    stage->addChild(branch);
    // ADDED starts at the branch and bubbles up to the stage, so the leaf below hears nothing of
    // it. ADDED_TO_STAGE goes to each object of the subtree in turn, parent before child, and does
    // not bubble: the stage logs none of them.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"branch:added:branch", "stage:added:branch",
                                                   "branch:addedToStage:branch", "leaf:addedToStage:leaf"}));
    log.lines.clear();
    branch->removeFromParent();
    // Removal keeps the same pattern, and the stage still hears REMOVED for a branch that is
    // leaving it.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"branch:removed:branch", "stage:removed:branch",
                                                   "branch:removedFromStage:branch", "leaf:removedFromStage:leaf"}));
    log.lines.clear();
    // Off the stage, only the plain events.
    auto offStage = named("offStage");
    log.watch(*offStage, Event::ADDED);
    offStage->addChild(branch);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"branch:added:branch", "offStage:added:branch"}));
    // The topmost ancestor is now a plain container, so the leaf has no stage although it still
    // has ancestors.
    EXPECT_EQ(leaf->stage(), nullptr);
    // Where nothing on the way up hears the plain events, the stage-wide ones still come.
    auto quietStage = Stage::create(64, 64);
    auto quiet = named("quiet");
    EventLog stageOnly;
    // Only the stage-wide events are listened for, so a shortcut that skips dispatching unheard
    // plain events must not skip these as well.
    stageOnly.watch(*quiet, Event::ADDED_TO_STAGE);
    stageOnly.watch(*quiet, Event::REMOVED_FROM_STAGE);
    quietStage->addChild(quiet);
    quiet->removeFromParent();
    EXPECT_EQ(stageOnly.lines, (std::vector<std::string>{"quiet:addedToStage:quiet", "quiet:removedFromStage:quiet"}));
}

TEST(DisplayObjectContainer, BubblingStopsWhereAListenerSaysSo) {
    auto top = named("top");
    auto middle = named("middle");
    auto bottom = named("bottom");
    top->addChild(middle);
    middle->addChild(bottom);
    std::vector<std::string> heard;
    // Each listener records its object and then acts on its label: "stops" ends the climb, "stops
    // at once" also silences the later listeners of the same object.
    auto hear = [&](DisplayObject& o, const char* what) {
        o.addEventListener("poke", [&heard, &o, what](Event& e) {
            heard.push_back(o.name() + " " + what + " current=" + e.currentTargetAs<DisplayObject>()->name());
            if (std::string(what) == "stops") e.stopPropagation();
            if (std::string(what) == "stops at once") e.stopImmediatePropagation();
        });
    };
    hear(*bottom, "hears");
    hear(*middle, "stops");
    hear(*middle, "still hears");
    hear(*top, "never hears");
    bottom->dispatchEventWith("poke", true);
    // stopPropagation lets the second listener on middle run, since it belongs to the same object,
    // but top is no longer reached.
    EXPECT_EQ(heard, (std::vector<std::string>{"bottom hears current=bottom", "middle stops current=middle",
                                               "middle still hears current=middle"}));

    heard.clear();
    auto other = named("other");
    hear(*other, "stops at once");
    hear(*other, "never hears");
    // other gets a parent so that the event has somewhere to climb; neither the second listener
    // nor top may hear it.
    top->addChild(other);
    other->dispatchEventWith("poke", true);
    EXPECT_EQ(heard, std::vector<std::string>{"other stops at once current=other"});

    heard.clear();
    bottom->dispatchEventWith("poke", false);  // not bubbling: the target alone
    EXPECT_EQ(heard, std::vector<std::string>{"bottom hears current=bottom"});
}

TEST(DisplayObjectContainer, DisposeRemovesListenersOfTheWholeSubtreeAndReleasesIt) {
    auto root = named("root");
    auto branch = named("branch");
    auto leaf = Quad::create(10, 10);
    root->addChild(branch);
    branch->addChild(leaf);
    int calls = 0;
    branch->addEventListener("ping", [&] { ++calls; });
    leaf->addEventListener("ping", [&] { ++calls; });
    std::weak_ptr<DisplayObject> weakLeaf = leaf;
    std::weak_ptr<DisplayObject> weakBranch = branch;

    // The second argument disposes the removed child. The test still holds branch and leaf, so
    // both can be examined after disposal.
    root->removeChild(branch, true);
    EXPECT_TRUE(branch->isDisposed());
    EXPECT_TRUE(leaf->isDisposed());
    EXPECT_FALSE(branch->hasEventListener("ping"));
    EXPECT_FALSE(leaf->hasEventListener("ping"));
    EXPECT_EQ(leaf->parent(), nullptr);
    // Dispatching on a disposed object is allowed and simply finds no listeners.
    leaf->dispatchEventWith("ping", true);
    EXPECT_EQ(calls, 0);

    // These are the last owners outside the tree. Should a child list or a listener still hold
    // either object, its weak pointer would not expire.
    branch.reset();
    leaf.reset();
    EXPECT_TRUE(weakLeaf.expired());
    EXPECT_TRUE(weakBranch.expired());
}

TEST(DisplayObjectContainer, DestroyedParentLeavesSurvivingChildrenParentless) {
    auto child = Quad::create(1, 1);
    {
        auto parent = named("parent");
        // The parent dies at the closing brace while the test keeps the child. The child's link
        // has to be cleared then, or parent() would return a dangling pointer.
        parent->addChild(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
    // An object without a parent is its own base.
    EXPECT_EQ(child->base(), child.get());
}

TEST(DisplayObjectContainer, ListenerThatRemovesAndDropsTheTargetsParentMidDispatch) {
    auto stage = Stage::create(1024, 576);
    stage->setName("stage");
    auto panel = named("panel");
    auto button = Quad::create(10, 10);
    button->setName("button");
    stage->addChild(panel);
    panel->addChild(button);
    std::vector<std::string> heard;
    std::weak_ptr<DisplayObject> weakButton = button;
    button->addEventListener("tap", [&] {
        heard.push_back("button");
        // This disposes the button and removes its listeners while one of them is running. The
        // dispatch has to keep the running listener alive, since the next line still uses its
        // captures.
        stage->removeChild(panel, true);  // disposes the panel and the button
        panel.reset();
    });
    // Never heard: by the time its turn comes, disposal has removed it from the button.
    button->addEventListener("tap", [&] { heard.push_back("button again"); });
    stage->addEventListener("tap", [&](Event& e) {
        // The chain was fixed when the dispatch began; the stage still hears it, and the
        // target is still a valid object.
        heard.push_back("stage sees " + e.targetAs<DisplayObject>()->name());
    });
    // Resetting the shared pointer leaves the panel as the button's only owner. Once the first
    // listener lets the panel go, nothing but the dispatch can keep the target alive.
    DisplayObject* raw = button.get();
    button.reset();
    raw->dispatchEventWith("tap", true);
    EXPECT_EQ(heard, (std::vector<std::string>{"button", "stage sees button"}));
    // The dispatch lets go of the target when it ends, so the button is freed by now.
    EXPECT_TRUE(weakButton.expired());
}

TEST(DisplayObjectContainer, ListenerRemovingItsChildDuringAddedKeepsTheTreeConsistent) {
    auto stage = Stage::create(1024, 576);
    auto child = named("child");
    int onStage = 0;
    // The child leaves while addChild is still at work. ADDED_TO_STAGE must then not follow, so
    // the child's place has to be checked again after ADDED was dispatched.
    child->addEventListener(Event::ADDED, [&] { child->removeFromParent(); });
    child->addEventListener(Event::ADDED_TO_STAGE, [&] { ++onStage; });
    stage->addChild(child);
    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(onStage, 0);
}

TEST(DisplayObjectContainer, BoundsUniteChildrenAndAreCutByTheClip) {
    auto box = named("box");
    auto a = Quad::create(10, 10);
    auto b = Quad::create(10, 10);
    box->addChild(a);
    box->addChild(b);
    a->setPosition(-5, 0);
    b->setPosition(20, 30);
    // a covers x -5 to 5 and y 0 to 10, b covers x 20 to 30 and y 30 to 40. Together they span -5
    // to 30 and 0 to 40, hence 35 by 40.
    EXPECT_EQ(box->getBounds(box.get()), (Rectangle{-5, 0, 35, 40}));
    box->setClipRect(Rectangle{0, 0, 25, 25});
    EXPECT_EQ(box->getBounds(box.get()), (Rectangle{0, 0, 25, 25}));
    box->setPosition(100, 100);
    box->setScale(2);
    // The clip lies in the box's own space, so it is scaled and moved with the box: 25 doubled
    // gives 50, starting at 100.
    EXPECT_EQ(box->getBounds(nullptr), (Rectangle{100, 100, 50, 50}));
    auto empty = named("empty");
    empty->setPosition(7, 8);
    // Without children there is no area, but the bounds still tell where the container is.
    EXPECT_EQ(empty->getBounds(nullptr), (Rectangle{7, 8, 0, 0}));
}

TEST(DisplayObjectContainer, ClipRectLimitsHitTests) {
    auto stage = Stage::create(1024, 576);
    auto clipped = named("clipped");
    auto big = Quad::create(100, 100);
    clipped->addChild(big);
    clipped->setPosition(200, 200);
    clipped->setScaleX(-1);  // mirrored: the clip lies left of x = 200
    clipped->setClipRect(Rectangle{0, 0, 50, 50});
    stage->addChild(clipped);
    // A global x becomes 200 - x inside the container. 175 turns into 25, within the clip; 125
    // turns into 75, which is on the quad but past the clip's 50. Where no child is hit, the stage
    // itself is the answer.
    EXPECT_EQ(stage->hitTest({175, 225}), big.get());
    EXPECT_EQ(stage->hitTest({125, 225}), stage.get());  // on the quad, outside the clip
    EXPECT_EQ(stage->hitTest({175, 275}), stage.get());
}

TEST(DisplayObjectContainer, BroadcastReachesReceiversCollectedBeforehand) {
    auto root = named("root");
    auto a = named("a");
    root->addChild(a);
    std::vector<std::string> heard;
    auto late = named("late");
    late->addEventListener("wave", [&] { heard.push_back("late"); });
    a->addEventListener("wave", [&] {
        heard.push_back("a");
        // Joining during a broadcast comes too late for it. In the second broadcast this call
        // finds late already a child, so late is heard once, not twice.
        root->addChild(late);
    });
    root->broadcastEventWith("wave");
    EXPECT_EQ(heard, std::vector<std::string>{"a"});
    root->broadcastEventWith("wave");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "a", "late"}));
}

namespace {

// A kind that passes its children's room on, as a board's gems do.
class RoomPassingContainer : public DisplayObjectContainer {
public:
    using DisplayObjectContainer::adoptChildrenRoom;
    using DisplayObjectContainer::takeChildrenRoom;
};

}  // namespace

// Room here means the capacity of the child list, passed on so that the next container need not
// allocate its own.
TEST(DisplayObjectContainer, ChildrenRoomPassesOnlyBetweenContainersWithoutChildren) {
    struct Case {
        const char* name;
        bool giverHasChild;
        bool takerHasChild;
        bool passed;
    };
    const Case cases[] = {
        {"both without children: the room passes", false, false, true},
        {"a giver with a child keeps its list", true, false, false},
        {"a taker with a child keeps its list", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto giver = std::make_shared<RoomPassingContainer>();
        // Reserving two places makes the room recognisable: the taker shows a capacity of at least
        // 2 only if it received this list.
        giver->reserveChildren(2);
        auto giverChild = named("kept");
        if (c.giverHasChild) giver->addChild(giverChild);
        auto taker = std::make_shared<RoomPassingContainer>();
        auto takerChild = named("own");
        if (c.takerHasChild) taker->addChild(takerChild);

        taker->adoptChildrenRoom(giver->takeChildrenRoom());

        EXPECT_EQ(names(*giver), c.giverHasChild ? std::vector<std::string>{"kept"} : std::vector<std::string>{});
        EXPECT_EQ(names(*taker), c.takerHasChild ? std::vector<std::string>{"own"} : std::vector<std::string>{});
        // In the third case the taker's list grew for a single child, and the check counts on that
        // leaving it with room for fewer than two.
        EXPECT_EQ(taker->children().capacity() >= 2, c.passed);
        if (c.giverHasChild) {
            EXPECT_EQ(giverChild->parent(), giver.get());
        }
    }
}

TEST(DisplayObjectContainer, AdoptedRoomWithChildrenInItIsRefused) {
    auto taker = std::make_shared<RoomPassingContainer>();
    // A list that still holds a child would bring it in without a parent link or any events, so
    // the taker must stay empty.
    std::vector<std::shared_ptr<DisplayObject>> room{named("stray")};
    taker->adoptChildrenRoom(std::move(room));
    EXPECT_EQ(taker->numChildren(), 0);
}
