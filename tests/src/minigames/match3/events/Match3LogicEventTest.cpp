#include "minigames/match3/events/Match3LogicEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "minigames/match3/events/EngineEventDispatcher.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"

namespace vortalis {
namespace {

TEST(Match3LogicEvent, ParametersAreStoredByKeyAndASecondStoreReplaces) {
    Match3LogicEvent event(Match3LogicEvent::BLOCKS_TO_DESTROY);
    EXPECT_EQ(event.type(), "blocksToDestroy");
    event.addParameter(ParameterNames::DESTROYED_BY_MATCH, false);
    event.addParameter(ParameterNames::DESTROYED_BY_MATCH, true);
    EXPECT_TRUE(event.getFlag(ParameterNames::DESTROYED_BY_MATCH));
    EXPECT_EQ(event.parameters().size(), 1u);
}

// More keys than an event keeps inside itself: every one stays readable in the order it was
// first stored, a second store replaces it wherever it lies, and a copy carries them all.
TEST(Match3LogicEvent, ManyParametersKeepTheirOrderAndSurviveACopy) {
    Match3LogicEvent event(Match3LogicEvent::BLOCKS_TO_DESTROY);
    event.addParameter("a", 1.0);
    event.addParameter("b", 2.0);
    event.addParameter("c", 3.0);
    event.addParameter("d", 4.0);
    event.addParameter("e", 5.0);
    event.addParameter("b", 20.0);
    event.addParameter("f", 6.0);
    event.addParameter("e", 50.0);
    const std::unique_ptr<engine::Event> copy = event.clone();
    const std::vector<std::pair<std::string_view, double>> expected = {
        {"a", 1}, {"b", 20}, {"c", 3}, {"d", 4}, {"e", 50}, {"f", 6}};
    const Match3LogicEvent* copied = static_cast<const Match3LogicEvent*>(copy.get());
    for (const Match3LogicEvent* read : {static_cast<const Match3LogicEvent*>(&event), copied}) {
        ASSERT_EQ(read->parameters().size(), expected.size());
        for (std::size_t index = 0; index < expected.size(); ++index) {
            EXPECT_EQ(read->parameters()[index].first, expected[index].first);
            EXPECT_EQ(read->getNumber(expected[index].first), expected[index].second) << expected[index].first;
        }
    }
}

TEST(Match3LogicEvent, AbsentParametersReadAsTheReadersFallbacks) {
    // A shuffle's "blocksToDestroy" carries no flag: it counts as not matched.
    Match3LogicEvent event(Match3LogicEvent::BLOCKS_TO_DESTROY);
    EXPECT_EQ(event.getParameter(ParameterNames::DESTROYED_BY_MATCH), nullptr);
    EXPECT_FALSE(event.getFlag(ParameterNames::DESTROYED_BY_MATCH));
    EXPECT_TRUE(std::isnan(event.getNumber(ParameterNames::BLOCKS_TO_SWAP_TIME)));
    EXPECT_EQ(event.getGroupList(ParameterNames::BLOCKS_TO_DESTROY), nullptr);
    EXPECT_EQ(event.getBlock(ParameterNames::BLOCK), nullptr);
    // A value of another kind under the key is no flag either.
    event.addParameter(ParameterNames::DESTROYED_BY_MATCH, 1.0);
    EXPECT_FALSE(event.getFlag(ParameterNames::DESTROYED_BY_MATCH));
}

TEST(Match3LogicEvent, ListsTravelByReference) {
    auto groups = std::make_shared<GroupList>(2);
    Match3LogicEvent event(Match3LogicEvent::BLOCKS_TO_DESTROY);
    event.addParameter(ParameterNames::BLOCKS_TO_DESTROY, groups);
    event.getGroupList(ParameterNames::BLOCKS_TO_DESTROY)->pop_back();
    EXPECT_EQ(groups->size(), 1u);
    // A kept copy of the event still shares the list.
    auto copy = event.clone();
    static_cast<Match3LogicEvent&>(*copy).getGroupList(ParameterNames::BLOCKS_TO_DESTROY)->clear();
    EXPECT_TRUE(groups->empty());
}

TEST(EngineEventDispatcher, CallsExactlyTheListenersRegisteredWhenTheDispatchBegan) {
    EngineEventDispatcher dispatcher;
    std::vector<std::string> calls;
    engine::ListenerId second = 0;
    dispatcher.addEventListener("animationBatchComplete", [&] {
        calls.push_back("validation");
        // The swap-back registers for the next batch end from inside this one...
        dispatcher.addEventListener("animationBatchComplete", [&] { calls.push_back("late"); });
        // ...and a listener removed meanwhile was registered when the dispatch began.
        dispatcher.removeEventListener(second);
    });
    second = dispatcher.addEventListener("animationBatchComplete", [&] { calls.push_back("second"); });

    dispatcher.dispatchEventWith("animationBatchComplete");
    EXPECT_EQ(calls, (std::vector<std::string>{"validation", "second"}));

    calls.clear();
    dispatcher.dispatchEventWith("animationBatchComplete");
    EXPECT_EQ(calls, (std::vector<std::string>{"validation", "late"}));
}

TEST(EngineEventDispatcher, RegistrationOrderIsCallOrder) {
    EngineEventDispatcher dispatcher;
    std::vector<std::string> calls;
    dispatcher.addEventListener(Match3LogicEvent::SWAP_BLOCKS, [&] { calls.push_back("turn loop"); });
    dispatcher.addEventListener(Match3LogicEvent::SWAP_BLOCKS, [&] { calls.push_back("board instance"); });
    Match3LogicEvent event(Match3LogicEvent::SWAP_BLOCKS);
    dispatcher.dispatchEvent(event);
    EXPECT_EQ(calls, (std::vector<std::string>{"turn loop", "board instance"}));
}

}  // namespace
}  // namespace vortalis
