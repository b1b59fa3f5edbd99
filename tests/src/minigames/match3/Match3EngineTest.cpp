#include "minigames/match3/Match3Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "minigames/match3/animations/AnimationController.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/ISwapBlocksObserver.h"
#include "minigames/match3/managers/objects/Block.h"
#include "tests/support/Match3EngineFixture.h"

namespace vortalis::test {
namespace {

using Trace = std::vector<std::string>;

struct EngineTest : ::testing::Test {
    GameplayClockFixture clock;
    GemSetFixture gems;
};

// No group before or after swapping the top-left pair.
constexpr std::string_view kNoMatchBoard = "RGB\nGBR\nBRG";

TEST_F(EngineTest, ASwapWithoutMatchGoesBackWithItsExactTrace) {
    auto board = EngineFixture::fromText(kNoMatchBoard);
    const BlockPtr first = board->block(0, 0);
    const BlockPtr second = board->block(1, 0);
    board->swap(0, 0, 1, 0);
    EXPECT_EQ(board->journal(), (Trace{"bus:resetHint", "tutorial:SWAP_START"}));
    ASSERT_TRUE(board->runUntilSettled());
    EXPECT_EQ(board->journal(), (Trace{"bus:resetHint", "tutorial:SWAP_START", "animationBatchComplete:swapAnimation",
                                       "NO_MATCH_AFTER_SWAP", "swapReturningNoMatch", "tutorial:SWAP_COMPLETE",
                                       "animationBatchComplete:swapAnimation", "NO_MATCH_AFTER_SWAP",
                                       "swapCompleteNoMatch", "allAnimationsComplete"}));
    EXPECT_EQ(board->block(0, 0), first);
    EXPECT_EQ(board->block(1, 0), second);
    EXPECT_EQ(board->toText(), kNoMatchBoard);
    EXPECT_EQ(first->x(), board->node(0, 0)->position().x);
    EXPECT_TRUE(board->display().touchable);
}

// The swap of (1,3) and (1,4) makes the red row 3; its fall lines up three greens in column 0;
// the gems the refills create are injected so that nothing else matches.
constexpr std::string_view kCascadeBoard =
    "BYP\n"
    "GPB\n"
    "GBY\n"
    "RYR\n"
    "GRK";

TEST_F(EngineTest, AMatchWithATwoWaveCascadeHasTheExactTrace) {
    auto board = EngineFixture::fromText(kCascadeBoard);
    // Taken from the back: the first wave's column 0, 1, 2, then the second wave's three.
    board->logic().setBlocksToInject(
        {"block-earth", "block-swords", "block-water", "block-water", "block-swords", "block-fire"});
    const int drawsBefore = board->draws();
    board->swap(1, 3, 1, 4);
    ASSERT_TRUE(board->runUntilSettled());
    EXPECT_EQ(board->journal(),
              (Trace{"bus:resetHint", "tutorial:SWAP_START", "animationBatchComplete:swapAnimation",
                     "blocksMatchAfterSwap", "blocksToDestroy", "destroyingBlocks", "blockGroupsDestroyed",
                     "tutorial:SWAP_COMPLETE", "allAnimationsComplete",
                     // the red row has faded: the first refill
                     "bus:BLOCKS_CREATED", "animationBatchComplete:dropAnimation", "refillAnimationComplete",
                     // the greens that fell into line: the second wave
                     "blocksToDestroy", "destroyingBlocks", "blockGroupsDestroyed", "allAnimationsComplete",
                     "bus:BLOCKS_CREATED", "animationBatchComplete:dropAnimation", "refillAnimationComplete",
                     "validated", "allAnimationsComplete"}));
    EXPECT_EQ(board->toText(),
              "GKB\n"
              "KYP\n"
              "BPB\n"
              "RBY\n"
              "BYK");
    EXPECT_EQ(board->draws(), drawsBefore);  // injected gems draw nothing
    EXPECT_TRUE(board->idle());
    for (const auto& cell : board->settings().nodesList()) EXPECT_FALSE(cell->locked());
}

TEST_F(EngineTest, ARefusedSwapMovesNothingAndEndsTheMove) {
    struct Refusal {
        const char* name;
        std::function<void(EngineFixture&)> prepare;
    };
    const Refusal refusals[] = {
        {"a STATIC gem", [](EngineFixture& b) { b.block(1, 0)->addProperty(BlockProperties::STATIC); }},
        {"a locked cell", [](EngineFixture& b) { b.node(0, 0)->setLocked(true); }},
        {"an unselectable gem", [](EngineFixture& b) { b.block(1, 0)->freeze(); }},
        {"a gem without a cell", [](EngineFixture& b) { b.block(1, 0)->setParentNode(nullptr); }},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        auto board = EngineFixture::fromText(kNoMatchBoard);
        refusal.prepare(*board);
        const std::string before = board->toText();
        board->swap(0, 0, 1, 0);
        EXPECT_EQ(board->journal(), (Trace{"NO_MATCH_AFTER_SWAP", "NO_MATCH_AFTER_SWAP", "swapCompleteNoMatch"}));
        EXPECT_TRUE(board->idle());
        EXPECT_EQ(board->toText(), before);
        EXPECT_TRUE(board->settled());
    }
    auto board = EngineFixture::fromText(kNoMatchBoard);
    board->swapBlocks({board->block(0, 0), nullptr});
    EXPECT_EQ(board->journal(), (Trace{"NO_MATCH_AFTER_SWAP", "NO_MATCH_AFTER_SWAP", "swapCompleteNoMatch"}));
}

TEST_F(EngineTest, ASwapBackGoesAheadThroughLocksButNotForAStaticGem) {
    auto board = EngineFixture::fromText(kNoMatchBoard);
    board->swap(0, 0, 1, 0);
    board->clock().advanceTime(0.1);
    // Turned to stone mid-swap: the way back is refused and the move still ends.
    board->block(0, 0)->addProperty(BlockProperties::STATIC);
    ASSERT_TRUE(board->runUntilSettled());
    EXPECT_EQ(board->journal(), (Trace{"bus:resetHint", "tutorial:SWAP_START", "animationBatchComplete:swapAnimation",
                                       "NO_MATCH_AFTER_SWAP", "NO_MATCH_AFTER_SWAP", "swapCompleteNoMatch",
                                       "tutorial:SWAP_COMPLETE", "allAnimationsComplete"}));
    EXPECT_EQ(board->toText(), "GRB\nGBR\nBRG");

    auto locked = EngineFixture::fromText(kNoMatchBoard);
    const BlockPtr first = locked->block(0, 0);
    locked->node(0, 0)->setLocked(true);
    locked->block(1, 0)->freeze();
    locked->engine().swapBlocks({first, locked->block(1, 0)}, true);
    ASSERT_TRUE(locked->runUntilIdle());
    EXPECT_EQ(locked->journal(), (Trace{"swapReturningNoMatch", "animationBatchComplete:swapAnimation",
                                        "NO_MATCH_AFTER_SWAP", "swapCompleteNoMatch", "allAnimationsComplete"}));
    EXPECT_EQ(locked->block(1, 0), first);
}

TEST_F(EngineTest, DestroyingAGemDuringItsSwapStillEndsTheBatch) {
    auto board = EngineFixture::fromText(kNoMatchBoard);
    const BlockPtr moving = board->block(0, 0);
    board->swap(0, 0, 1, 0);
    board->clock().advanceTime(0.1);
    moving->destroying();
    board->clock().advanceTime(0.15);
    EXPECT_EQ(board->journal()[2], "animationBatchComplete:swapAnimation");
}

// A batch of another kind (a gem moved while the swap runs) ends first: the swap is validated
// at the end of its own batch, with both gems arrived.
TEST_F(EngineTest, AnotherBatchEndingDuringASwapIsNotTheSwapsEnd) {
    auto board = EngineFixture::fromText(kNoMatchBoard);
    const BlockPtr first = board->block(0, 0);
    const BlockPtr second = board->block(1, 0);
    board->swap(0, 0, 1, 0);
    AnimationController& animations = *board->settings().animationController();
    animations.dropAnimation(board->block(2, 2), board->node(2, 2)->position());
    animations.startBatch();
    ASSERT_TRUE(board->runUntilSettled());
    const Trace& journal = board->journal();
    const auto at = [&journal](std::string_view entry) { return std::find(journal.begin(), journal.end(), entry); };
    ASSERT_NE(at("animationBatchComplete:dropAnimation"), journal.end());
    EXPECT_LT(at("animationBatchComplete:dropAnimation"), at("animationBatchComplete:swapAnimation"))
        << "the other batch must end while the swap runs";
    EXPECT_LT(at("animationBatchComplete:swapAnimation"), at("NO_MATCH_AFTER_SWAP"));
    EXPECT_EQ(board->block(0, 0), first);
    EXPECT_EQ(board->block(1, 0), second);
    EXPECT_EQ(first->x(), board->node(0, 0)->position().x);
}

TEST_F(EngineTest, DestroyingAGemDuringItsDropStillEndsTheRefill) {
    auto board = EngineFixture::fromText("RG\nGR\nRG\nBB");
    GroupList groups = {{board->block(0, 3), board->block(1, 3)}};
    board->engine().destroyBlocks(groups);
    board->clock().advanceTime(0.25);  // faded; the refill's drops run
    ASSERT_TRUE(board->animations().anyAnimationInProgress());
    board->block(0, 3)->destroying();
    board->runUntilIdle();
    EXPECT_NE(std::find(board->journal().begin(), board->journal().end(), "refillAnimationComplete"),
              board->journal().end());
}

// A matching swap of (1,0) and (1,1) on a board with a second, untouched group in column 3.
constexpr std::string_view kTwoGroupBoard =
    "RBRG\n"
    "GRBG\n"
    "BYPG\n"
    "YPYK";

TEST_F(EngineTest, SwapDirectionsPointTheWayTheGroupsSwappedGemMoved) {
    auto board = EngineFixture::fromText(kTwoGroupBoard);
    std::string destroyed;
    std::vector<engine::Point> directions;
    board->engine().eventDispatcher()->addEventListener(Match3LogicEvent::DESTROYING_BLOCKS, [&](Match3LogicEvent& e) {
        if (!destroyed.empty()) return;  // the swap's own destruction only, not the cascade's
        const GroupList groups = *e.getGroupList(ParameterNames::DESTROYED_BLOCK_GROUPS);
        destroyed = groupsText(board->settings(), groups);
        for (const auto& group : groups) directions.push_back(group.front()->swapDirection());
    });
    board->swap(1, 0, 1, 1);  // the blue moves down, the red up into row 0
    board->runUntilSettled();
    // Column 3 holds neither swapped gem and takes the second one's way, as the red row does.
    EXPECT_EQ(destroyed, "[(3,0) (3,1) (3,2)] [(2,0) (1,0) (0,0)]");
    EXPECT_EQ(directions, (std::vector<engine::Point>{{0, -1}, {0, -1}}));

    auto other = EngineFixture::fromText(kTwoGroupBoard);
    other->engine().eventDispatcher()->addEventListener(Match3LogicEvent::DESTROYING_BLOCKS, [&](Match3LogicEvent& e) {
        directions = {e.getGroupList(ParameterNames::DESTROYED_BLOCK_GROUPS)->back().front()->swapDirection()};
    });
    other->swap(1, 1, 1, 0);  // the same swap named the other way round: the red is first
    other->clock().advanceTime(0.25);
    EXPECT_EQ(directions, (std::vector<engine::Point>{{0, -1}}));
}

TEST_F(EngineTest, DestroyBlocksDropsBadGroupsPeelsArmourAndReportsWhatWent) {
    auto board = EngineFixture::fromText("RRR\nGGG\nBBB");
    board->node(0, 1)->setLocked(true);
    board->block(2, 2)->setArmorLevel(2);
    std::vector<double> counts;
    board->engine().eventDispatcher()->addEventListener(Match3LogicEvent::BLOCK_GROUPS_DESTROYED,
                                                         [&](Match3LogicEvent& e) {
                                                             counts.push_back(e.getNumber(ParameterNames::DESTROYED_BLOCK_COUNT));
                                                         });
    GroupList groups = {{board->block(2, 0), board->block(1, 0), board->block(0, 0)},
                        {board->block(2, 1), board->block(1, 1), board->block(0, 1)},
                        {board->block(2, 2), board->block(1, 2), board->block(0, 2)}};
    board->engine().destroyBlocks(groups, true);
    ASSERT_EQ(groups.size(), 2u);  // the locked row went whole
    EXPECT_EQ(groups[1].size(), 2u);
    EXPECT_EQ(counts, (std::vector<double>{5}));
    EXPECT_EQ(board->toText(), "...\ngGG\n..B");
    EXPECT_EQ(board->block(2, 2)->armorLevel(), 1);
    EXPECT_EQ(board->block(1, 1)->type(), "earth");
    EXPECT_EQ(board->block(0, 0), nullptr);
}

TEST_F(EngineTest, DestroyBlocksWithNothingLeftReportsAZeroCountAndStartsNoRefill) {
    auto board = EngineFixture::fromText(kNoMatchBoard);
    GroupList none;
    board->engine().destroyBlocks(none);
    // The board instance's refill request then finds the full board and reports at once (and
    // this board has no move); the engine itself starts nothing.
    EXPECT_EQ(board->journal(), (Trace{"destroyingBlocks", "blockGroupsDestroyed", "refillAnimationComplete",
                                       "noSolution"}));
    EXPECT_EQ(board->draws(), 0);
}

TEST_F(EngineTest, OverlappingDestructionsShareOneRefill) {
    auto board = EngineFixture::fromText("RGB\nGBR\nBRG\nYPK");
    GroupList first = {{board->block(0, 3)}};
    board->engine().destroyBlocks(first);
    board->clock().advanceTime(0.1);
    GroupList second = {{board->block(2, 3)}};
    board->engine().destroyBlocks(second);
    board->runUntilIdle();
    EXPECT_EQ(std::count(board->journal().begin(), board->journal().end(), "bus:BLOCKS_CREATED"), 1);
    EXPECT_EQ(board->draws(), 2);
}

TEST_F(EngineTest, FindLatesMovedIsTheGemPlacedLast) {
    auto board = EngineFixture::fromText(kNoMatchBoard);
    const BlockPtr first = board->block(0, 0);
    const BlockPtr second = board->block(1, 0);
    board->logic().swapBlocks({first, second});
    EXPECT_EQ(board->engine().findLatesMoved({second, first}), second);
    EXPECT_EQ(board->engine().findLatesMoved({}), nullptr);
}

TEST_F(EngineTest, SpecialSwapsCountAsMoves) {
    // No swap of this board makes a group.
    constexpr std::string_view noMove = "RGB\nBRG\nGBR";
    auto plain = EngineFixture::fromText(noMove);
    EXPECT_FALSE(plain->engine().hasAvailableMoves());
    EXPECT_TRUE(plain->engine().boardFullNoGroups());
    EXPECT_FALSE(plain->engine().validateAfterLastAnimation());
    EXPECT_EQ(plain->journal(), (Trace{"noSolution"}));

    auto powers = EngineFixture::fromText("FFB\nBRG\nGBR");
    EXPECT_TRUE(powers->engine().hasAvailableMoves());
    auto amplifier = EngineFixture::fromText("AGB\nBRG\nGBR");
    EXPECT_TRUE(amplifier->engine().hasAvailableMoves());
}

TEST_F(EngineTest, ASwapObserverThatTakesTheSwapEndsItWithoutSwapBack) {
    struct TakeEverySwap : ISwapBlocksObserver {
        bool checkSwap(const BlockList& swapped) override {
            seen = swapped;
            return true;
        }
        void clean() override {}
        BlockList seen;
    };
    auto board = EngineFixture::fromText(kNoMatchBoard);
    auto observer = std::make_shared<TakeEverySwap>();
    board->settings().setSwapObserversList({observer});
    const BlockPtr first = board->block(0, 0);
    board->swap(0, 0, 1, 0);
    board->runUntilIdle();
    EXPECT_EQ(board->journal(), (Trace{"bus:resetHint", "tutorial:SWAP_START", "animationBatchComplete:swapAnimation",
                                       "OBSERVERS_UPDATE", "tutorial:SWAP_COMPLETE", "allAnimationsComplete"}));
    EXPECT_EQ(observer->seen.front(), first);
    EXPECT_EQ(board->block(1, 0), first);
}

TEST_F(EngineTest, AReplacedGemFadesInAndTakesTheCell) {
    auto board = EngineFixture::fromText(kNoMatchBoard);
    const BlockPtr old = board->block(1, 1);
    const BlockPtr fresh = board->engine().replaceBlock(old, "block-fire");
    EXPECT_EQ(board->block(1, 1), fresh);
    EXPECT_EQ(old->parentNode(), nullptr);
    EXPECT_EQ(fresh->alpha(), 0);
    board->clock().advanceTime(0.2);
    EXPECT_EQ(fresh->alpha(), 1);
    EXPECT_THROW(board->engine().replaceBlock(fresh, "block-unknown"), Match3Error);
    EXPECT_EQ(board->block(1, 1), fresh);
}

// The replaced gem leaves the list the board's searches walk, and the new gem stands in it
// instead, however the new gem is made: a stale entry let the power-gem hint light a gem that
// had gone, and a gem handed back to the pool could be listed twice once it came back.
TEST_F(EngineTest, AReplacedGemLeavesTheSearchListForTheNewOne) {
    constexpr std::string_view kBoardWithMoves = "RGBR\nGFRG\nBRGB";
    // What the power gems carry and the hints look for.
    constexpr std::string_view kPowerMark = "MATCH_ACTION";
    for (const bool copyType : {false, true}) {
        SCOPED_TRACE(copyType ? "the type copied" : "a new type");
        auto board = EngineFixture::fromText(kBoardWithMoves);
        const BlockList& list = board->logic().blockList();
        const std::size_t listed = list.size();
        const BlockPtr old = board->block(1, 1);
        old->addProperty(kPowerMark);
        const std::string oldType = old->type();
        const BlockPtr fresh = board->engine().replaceBlock(old, "block-fire", nullptr, copyType);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(list.size(), listed);
        EXPECT_EQ(std::count(list.begin(), list.end(), old), 0);
        EXPECT_EQ(list.back(), fresh) << "a new gem goes to the end of the list";
        for (const BlockList& found : {board->logic().getBlocksOfType(oldType), board->logic().getBlocksOfType("fire"),
                                       board->logic().getBlocksWithProperty(kPowerMark)})
            EXPECT_EQ(std::count(found.begin(), found.end(), old), 0);
        for (const Move& move : board->refill().getAllAvailableMoves())
            EXPECT_EQ(std::count(move.begin(), move.end(), old), 0);
    }
}

TEST_F(EngineTest, AGemReplacedWithItsTypeCopiedOwnsItsRecord) {
    auto board = EngineFixture::fromText(kNoMatchBoard);
    const BlockPtr old = board->block(1, 1);
    old->setPropertyParam("charge", engine::Value(2));
    const BlockPtr fresh = board->engine().replaceBlock(old, "block-fire", nullptr, true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->type(), old->type());
    EXPECT_EQ(fresh->getPropertyParam("charge").toNumber(), 2);
    // A change on either gem stays with that gem.
    fresh->setPropertyParam("charge", engine::Value(5));
    fresh->addProperty(BlockProperties::STATIC);
    old->setPropertyParam("mark", engine::Value(true));
    EXPECT_EQ(old->getPropertyParam("charge").toNumber(), 2);
    EXPECT_FALSE(old->hasProperty(BlockProperties::STATIC));
    EXPECT_TRUE(fresh->getPropertyParam("mark").isUndefined());
}

// The fill re-types gems and every refill makes gems of gone gems' parts: through all of it,
// no two gems on the board share a record or a display part.
TEST_F(EngineTest, EveryGemOnTheBoardOwnsItsPartsAndSharesOnlyItsTypesRecordThroughFillAndCascades) {
    auto board = EngineFixture::filledLevel(EngineFixture::repositoryFile("content/levels/level_7x7.xml"), 5);
    // A picture seen on a gem that is gone and now on another gem: a part made a second gem.
    std::map<const void*, std::weak_ptr<IBlock>> imageOwner;
    bool partsReused = false;
    for (int move = 0; move <= 6; ++move) {
        SCOPED_TRACE("after move " + std::to_string(move));
        std::set<const void*> seen;
        // A record is a gem's own, or its type's, shared by the gems of that type alone.
        std::map<std::string, const BlockData*> typeRecords;
        for (const BlockPtr& gem : board->logic().blockList()) {
            ASSERT_NE(gem->blockData(), nullptr);
            const auto* standard = dynamic_cast<const Block*>(gem.get());
            if (standard && standard->sharesRecord()) {
                const auto [known, added] = typeRecords.try_emplace(gem->blockData()->typeId, gem->blockData().get());
                EXPECT_EQ(known->second, gem->blockData().get());
                if (added) { EXPECT_TRUE(seen.insert(gem->blockData().get()).second); }
            } else {
                EXPECT_EQ(gem->blockData().use_count(), 1);
                EXPECT_TRUE(seen.insert(gem->blockData().get()).second);
            }
            for (const void* part : {static_cast<const void*>(gem->graphic().get()), static_cast<const void*>(gem->overClip().get()),
                                     static_cast<const void*>(gem->underClip().get())})
                EXPECT_TRUE(seen.insert(part).second);
            auto owner = imageOwner.find(gem->graphic().get());
            if (owner != imageOwner.end() && owner->second.expired()) partsReused = true;
            imageOwner[gem->graphic().get()] = gem;
        }
        EXPECT_FALSE(typeRecords.empty());
        if (move == 6) break;
        const MoveList moves = board->refill().getAllAvailableMoves();
        ASSERT_FALSE(moves.empty());
        board->swapBlocks(moves.front());
        ASSERT_TRUE(board->runUntilSettled());
    }
    EXPECT_TRUE(partsReused);
}

TEST_F(EngineTest, TheInitialFillEndsWithBoardFillComplete) {
    auto board = EngineFixture::fromText(EngineFixture::grid7x7());
    board->engine().fillBoard();
    board->refill().validateInitFill();
    board->runUntilIdle(3);
    EXPECT_TRUE(board->journal().empty());  // the drop waits for its signal
    board->bus().dispatchEventWith(AnimationEvent::INITIAL_DROP_ANIMATION);
    ASSERT_TRUE(board->runUntilSettled());
    // The engine's fill listener was registered first, but the journal and the board instance's
    // link were there before it.
    EXPECT_EQ(board->journal(), (Trace{"animationBatchComplete:initialDropAnimation", "refillAnimationComplete",
                                       "validated", "boardFillComplete", "allAnimationsComplete"}));
    EXPECT_TRUE(board->engine().boardFullNoGroups());
    EXPECT_EQ(board->draws() >= 49, true);
}

}  // namespace
}  // namespace vortalis::test

namespace vortalis::test {
namespace {

TEST(Match3EngineLifetime, AnEngineDroppedWithoutCleanTakesItsComponentsSafely) {
    GameplayClockFixture clock;
    engine::EventDispatcher bus;
    auto engine = std::make_shared<Match3Engine>(nullptr, &bus);
    auto settings = std::make_shared<Match3Settings>();
    engine->setEngineSettings(settings);
    settings->setAnimationController(
        std::make_shared<AnimationController>(settings.get(), "leftToRight", "topToBottom", nullptr, &bus));
    settings->setRefillLogic(std::make_shared<Match3RefillLogic>(&bus));
    settings->refillLogic()->validateInitFill();  // the refill now listens on the engine's dispatcher
    const std::weak_ptr<Match3Settings> record = settings;
    const std::weak_ptr<IRefillLogic> refill = settings->refillLogic();
    const std::weak_ptr<engine::EventDispatcher> dispatcher = engine->eventDispatcher();
    settings.reset();
    EXPECT_FALSE(record.expired());  // the engine holds its record until it goes
    // The record, and with it the refill logic, goes after the engine's own members.
    engine.reset();
    EXPECT_TRUE(record.expired());
    EXPECT_TRUE(refill.expired());
    EXPECT_TRUE(dispatcher.expired());
    // Nothing of the gone board still listens on the global bus.
    EXPECT_FALSE(bus.hasEventListener(Match3LogicEvent::REFILL_ANIMATION_COMPLETE));
    EXPECT_FALSE(bus.hasEventListener(AnimationEvent::ALL_ANIMATIONS_COMPLETE));
    EXPECT_FALSE(bus.hasEventListener("initialDropAnimation"));
}

}  // namespace
}  // namespace vortalis::test
