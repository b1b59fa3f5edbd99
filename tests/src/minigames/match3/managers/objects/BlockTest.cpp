#include "minigames/match3/managers/objects/Block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Juggler.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/utils/SlowMode.h"
#include "support/Match3BoardFixture.h"

namespace vortalis {
namespace {

class BlockTest : public ::testing::Test {
protected:
    test::GemSetFixture gems;
    test::GameplayClockFixture clock;
    test::BoardFixture board = test::BoardFixture::fromText("RGB\nBRG\nGBR");

    // Counts the gem's "complete" notices; checks the cell is still set while they run.
    int listenForComplete(const BlockPtr& gem, Node** cellSeen = nullptr) {
        // The gem's own listener must not own the gem.
        IBlock* raw = gem.get();
        gem->addEventListener(IBlock::COMPLETE, [this, raw, cellSeen] {
            ++completes;
            if (cellSeen) *cellSeen = raw->parentNode();
        });
        return 0;
    }
    int completes = 0;
};

TEST_F(BlockTest, OrderNumbersFollowCellAssignmentsRunWide) {
    BlockPtr a = board.block(0, 0), b = board.block(1, 0), c = board.block(2, 0);
    Node* cellA = a->parentNode();
    Node* cellB = b->parentNode();
    a->setParentNode(cellA);
    b->setParentNode(cellB);
    c->setParentNode(c->parentNode());
    EXPECT_EQ(b->order(), a->order() + 1);
    EXPECT_EQ(c->order(), a->order() + 2);
    // A swap that is taken back gives both gems two new numbers: they now rank above c.
    a->setParentNode(cellB);
    b->setParentNode(cellA);
    a->setParentNode(cellA);
    b->setParentNode(cellB);
    EXPECT_GT(a->order(), c->order());
    EXPECT_GT(b->order(), a->order());
    // Setting no cell keeps the number and the coordinates.
    const double kept = b->order();
    b->setParentNode(nullptr);
    EXPECT_EQ(b->order(), kept);
    EXPECT_EQ(b->coordinates(), cellB->position());
    EXPECT_EQ(b->parentNode(), nullptr);
}

TEST_F(BlockTest, PropertiesLiveOnTheGemsOwnRecord) {
    BlockPtr gem = board.block(0, 0);
    BlockPtr same = board.block(1, 1);  // also fire
    gem->addProperty(BlockProperties::HEAL);
    gem->addProperty(BlockProperties::HEAL);
    gem->setPropertyParam(BlockProperties::HEAL, engine::Value::object({{"value", 3}}));
    gem->removeProperty(BlockProperties::HEAL);
    // Added twice, removed once: still on, its parameter gone.
    EXPECT_TRUE(gem->hasProperty(BlockProperties::HEAL));
    EXPECT_TRUE(gem->getPropertyParam(BlockProperties::HEAL).isUndefined());
    EXPECT_FALSE(same->hasProperty(BlockProperties::HEAL));
    gem->clearProperties();
    EXPECT_FALSE(gem->hasProperty(BlockProperties::ADD_MANA));
    EXPECT_EQ(gem->getPropertyParam(BlockProperties::ADD_MANA).get("type").string(), "fire");
    EXPECT_TRUE(same->hasProperty(BlockProperties::ADD_MANA));
}

TEST_F(BlockTest, MatchAllCountsAsEveryType) {
    BlockPtr gem = board.block(0, 0);
    EXPECT_TRUE(gem->isType("fire"));
    EXPECT_FALSE(gem->isType("water"));
    gem->addProperty(BlockProperties::MATCH_ALL);
    EXPECT_TRUE(gem->isType("water"));
}

TEST_F(BlockTest, SelectionUsesTheFrozenFlag) {
    BlockPtr gem = board.block(0, 0);
    gem->freeze();
    EXPECT_FALSE(gem->selectable());
    gem->select();  // a frozen gem cannot be selected
    gem->unfreeze();
    EXPECT_FALSE(gem->isFrozen());
    gem->unSelect();  // not selected: nothing happens
    EXPECT_FALSE(gem->isFrozen());
    gem->select();
    EXPECT_TRUE(gem->isFrozen());
    clock.advance(0.2);
    EXPECT_DOUBLE_EQ(gem->graphic()->scaleX(), Block::SELECT_SCALE);
    gem->unSelect();
    EXPECT_FALSE(gem->isFrozen());
    gem->setDestroyable(false);
    gem->select();  // an undestroyable gem can be neither selected nor unselected
    EXPECT_FALSE(gem->isFrozen());
}

// Every swap unselects every gem: a gem the coach froze stays frozen through it, and comes back
// selectable only with the coach's unfreeze. (A swap once thawed the flag and left the gem
// unselectable: free to the eye and to the computer's search, refused by every swap.)
TEST_F(BlockTest, ASwapsUnselectKeepsTheCoachsFreeze) {
    BlockPtr gem = board.block(0, 0);
    gem->freeze();
    gem->unSelect();
    EXPECT_TRUE(gem->isFrozen());
    EXPECT_FALSE(gem->selectable());
    gem->unfreeze();
    EXPECT_FALSE(gem->isFrozen());
    EXPECT_TRUE(gem->selectable());
    // Selected, then frozen and unfrozen by the coach: still selected until unselected.
    gem->select();
    gem->freeze();
    gem->unfreeze();
    EXPECT_TRUE(gem->isFrozen());
    gem->unSelect();
    EXPECT_FALSE(gem->isFrozen());
    EXPECT_TRUE(gem->selectable());
}

TEST_F(BlockTest, DestroyingTwiceStartsOneAnimationAndOneComplete) {
    BlockPtr gem = board.block(0, 0);
    NodePtr cell = board.node(0, 0);
    Node* cellSeen = nullptr;
    listenForComplete(gem, &cellSeen);
    gem->destroying();
    gem->destroying();
    EXPECT_FALSE(gem->selectable());
    EXPECT_EQ(cell->block(), nullptr);  // the cell is emptied at once
    clock.advance(Block::DESTROY_FADE_TIME + 0.05);
    EXPECT_EQ(completes, 1);
    // The engine's handler still found the cell; the reset then cleared it.
    EXPECT_EQ(cellSeen, cell.get());
    EXPECT_EQ(gem->parentNode(), nullptr);
    EXPECT_TRUE(gem->destroyable());
}

TEST_F(BlockTest, TheDestroyDelayWaitsOnTheGameplayClockUnlessAnimationsAreForced) {
    struct Case {
        const char* name;
        double delay;
        bool force;
        double completesWithin;
    };
    const Case cases[] = {
        {"no delay: the fade starts at once", 0, false, Block::DESTROY_FADE_TIME},
        {"a delay postpones the fade", 0.5, false, 0.5 + Block::DESTROY_FADE_TIME},
        {"forced complete animations ignore the delay", 0.5, true, Block::DESTROY_FADE_TIME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = test::BoardFixture::fromText("RG\nGR");
        BlockPtr gem = fresh.block(0, 0);
        completes = 0;
        listenForComplete(gem);
        gem->setDestroyDelay(c.delay);
        fresh.settings().setForceCompleteAnimations(c.force);
        gem->destroying();
        EXPECT_EQ(fresh.node(0, 0)->activationDelay(), c.delay);
        clock.advance(c.completesWithin - 0.05);
        EXPECT_EQ(completes, 0);
        clock.advance(0.1);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(BlockTest, SlowModeStretchesTheDestroyTenfold) {
    SlowMode::enabled = true;
    BlockPtr gem = board.block(0, 0);
    listenForComplete(gem);
    gem->destroying();
    clock.advance(Block::DESTROY_FADE_TIME * 5);
    EXPECT_EQ(completes, 0);
    clock.advance(Block::DESTROY_FADE_TIME * 5 + 0.05);
    SlowMode::enabled = false;
    EXPECT_EQ(completes, 1);
}

TEST_F(BlockTest, FadingOutRaisesTheBurstOnTheBusAndFlyingDoesNot) {
    std::vector<std::string> bursts;
    CustomEventDispatcher::instance().addEventListener(Block::BLOCK_DESTROY_EFFECT, [&](engine::Event& event) {
        bursts.push_back(event.data().get("type").string());
    });
    board.block(0, 0)->destroying();
    BlockPtr flying = board.block(1, 0);
    flying->setDestroyTargetPosition(engine::Point{500, 10});
    listenForComplete(flying);
    flying->destroying();
    clock.advance(Block::DESTROY_FLY_TIME + 0.05);
    EXPECT_EQ(bursts, (std::vector<std::string>{"fire"}));
    EXPECT_EQ(completes, 1);
    CustomEventDispatcher::resetInstance();
}

TEST_F(BlockTest, APausedGemHoldsTheEndUntilResumed) {
    BlockPtr gem = board.block(0, 0);
    listenForComplete(gem);
    gem->destroying();
    gem->pause();
    clock.advance(1);
    EXPECT_EQ(completes, 0);
    gem->resume();
    EXPECT_EQ(completes, 1);
    // Released for good after a held end.
    EXPECT_EQ(gem->blockData(), nullptr);
}

TEST_F(BlockTest, ABoardAnimationOfTheGemStillEndsWhenTheGemIsDestroyed) {
    BlockPtr gem = board.block(0, 0);
    bool moveEnded = false;
    clock.clock().tween(gem, 0.3, {{"y", 300}})->onComplete([&] { moveEnded = true; });
    gem->destroying();
    clock.advance(0.35);
    EXPECT_TRUE(moveEnded);
}

TEST_F(BlockTest, PoolCleanRestoresTheTypesGameData) {
    BlockPtr gem = board.block(0, 0);
    gem->addProperty(BlockProperties::STATIC);
    gem->setPropertyParam(BlockProperties::ADD_MANA, 9);
    gem->setSwapDirection({1, 0});
    gem->setDestroyDelay(2);
    gem->poolClean();
    EXPECT_EQ(gem->cloneProperties(), (std::vector<std::string>{"ADD_MANA"}));
    EXPECT_EQ(gem->getPropertyParam(BlockProperties::ADD_MANA).get("value").toNumber(), 1);
    EXPECT_EQ(gem->swapDirection(), (engine::Point{0, 1}));
    EXPECT_EQ(gem->destroyDelay(), 0);
    EXPECT_EQ(gem->parentNode(), nullptr);
}

TEST_F(BlockTest, ChangeTypeTakesTheGivenRecordItself) {
    BlockPtr gem = board.block(0, 0), other = board.block(1, 0);
    const double order = gem->order();
    gem->changeType(other->blockData());
    EXPECT_EQ(gem->blockData(), other->blockData());
    EXPECT_EQ(gem->type(), "earth");
    EXPECT_EQ(gem->order(), order);
    EXPECT_EQ(gem->parentNode(), board.node(0, 0).get());
}

TEST_F(BlockTest, AGemThatOutlivesItsBoardNoLongerNamesACell) {
    BlockPtr gem;
    {
        auto gone = test::BoardFixture::fromText("RG\nGR");
        gem = gone.block(0, 0);
        ASSERT_NE(gem->parentNode(), nullptr);
    }
    EXPECT_EQ(gem->parentNode(), nullptr);
}

TEST_F(BlockTest, AGemMovedBackAndForthNamesOnlyALiveCell) {
    BlockPtr gem = board.block(0, 0);
    Node* home = gem->parentNode();
    // Cells apart from their counts, so a freed cell's memory is free for the next one at once.
    std::shared_ptr<Node> first(new Node());
    std::shared_ptr<Node> second(new Node());
    first->setPosition({100, 0});
    second->setPosition({200, 0});
    // Out and back, as the move search does, and out again.
    for (Node* cell : {first.get(), home, first.get(), second.get(), first.get()}) {
        gem->setParentNode(cell);
        EXPECT_EQ(gem->parentNode(), cell);
        EXPECT_EQ(gem->coordinates(), cell->position());
    }
    // A cell freed while the gem stands elsewhere, and a new cell that may take its address.
    gem->setParentNode(second.get());
    first.reset();
    std::shared_ptr<Node> replacement(new Node());
    gem->setParentNode(replacement.get());
    EXPECT_EQ(gem->parentNode(), replacement.get());
    gem->setParentNode(second.get());
    gem->setParentNode(replacement.get());
    EXPECT_EQ(gem->parentNode(), replacement.get());
    replacement.reset();
    EXPECT_EQ(gem->parentNode(), nullptr);
}

TEST_F(BlockTest, AResetGemsRecordIsRenewedWhenNextReadWithTheSameType) {
    BlockPtr gem = board.block(0, 0);
    const std::string type = gem->type();
    gem->addProperty(BlockProperties::STATIC);
    const std::shared_ptr<BlockData> before = gem->blockData();
    gem->poolClean();
    // Read first through the type, then through the record: both are the fresh record's.
    EXPECT_EQ(gem->type(), type);
    const std::shared_ptr<BlockData> after = gem->blockData();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_FALSE(gem->hasProperty(BlockProperties::STATIC));
    EXPECT_EQ(before->blockProperties.back(), BlockProperties::STATIC) << "the old record is left as it was";
    // Changes after the reset land on the new record and stay there.
    gem->addProperty(BlockProperties::STATIC);
    EXPECT_EQ(gem->blockData(), after);
    EXPECT_TRUE(gem->hasProperty(BlockProperties::STATIC));
    // A change of type right after a reset takes the given record.
    BlockPtr other = board.block(1, 0);
    gem->poolClean();
    gem->changeType(other->blockData());
    EXPECT_EQ(gem->blockData(), other->blockData());
    EXPECT_EQ(gem->type(), other->type());
}

TEST_F(BlockTest, ThePropertyMaskFollowsEveryChangeOfTheList) {
    BlockPtr gem = board.block(0, 0), other = board.block(1, 0);
    other->addProperty(BlockProperties::MATCH_NONE);
    const std::uint64_t staticBit = BlockPropertyBits::STATIC;
    struct Step {
        const char* name;
        std::function<void()> change;
        bool hasStatic;
    };
    const std::vector<Step> steps = {
        {"added", [&] { gem->addProperty(BlockProperties::STATIC); }, true},
        {"listed twice", [&] { gem->addProperty(BlockProperties::STATIC); }, true},
        {"one of two removed", [&] { gem->removeProperty(BlockProperties::STATIC); }, true},
        {"the last removed", [&] { gem->removeProperty(BlockProperties::STATIC); }, false},
        {"added again", [&] { gem->addProperty(BlockProperties::STATIC); }, true},
        {"cleared", [&] { gem->clearProperties(); }, false},
        {"re-added, then reset", [&] { gem->addProperty(BlockProperties::STATIC); gem->poolClean(); }, false},
        {"another record taken", [&] { gem->changeType(other->blockData()); }, false},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(gem->propertyMask(), BlockProperties::maskOf(gem->cloneProperties())) << step.name;
        EXPECT_EQ((gem->propertyMask() & staticBit) != 0, step.hasStatic) << step.name;
    }
    EXPECT_NE(gem->propertyMask() & BlockPropertyBits::MATCH_NONE, 0u) << "the taken record's own list";
    EXPECT_EQ(BlockProperties::bit("NOT_A_PROPERTY"), 0u);
}

TEST_F(BlockTest, GemsAreNamedInCreationOrder) {
    const std::string first = board.block(0, 0)->toString();
    const std::string second = board.block(1, 0)->toString();
    const int a = std::stoi(first.substr(std::string("[block_").size()));
    const int b = std::stoi(second.substr(std::string("[block_").size()));
    EXPECT_LT(a, b);
    EXPECT_EQ(first.back(), ']');
}

}  // namespace
}  // namespace vortalis
