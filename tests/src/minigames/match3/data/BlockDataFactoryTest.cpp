/*
 * Builds block records from gem behaviour data and checks their fields, their independence from
 * that data, the defaults, and what becomes of unknown types. Tests that build records first
 * create a GemSetFixture, which supplies the behaviours that the static factory functions read; a
 * test can hand it its own JSON instead.
 */
#include "minigames/match3/data/BlockDataFactory.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockProperties.h"
#include "support/Match3BoardFixture.h"

namespace vortalis {
namespace {

TEST(BlockDataFactory, BuildsTheRecordOfAGemTypeFromItsBehaviour) {
    test::GemSetFixture gems;
    const auto data = BlockDataFactory::buildBlockData("block-amplifier", 0.5);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->matchType, "amplifier");
    EXPECT_EQ(data->typeId, "block-amplifier");
    EXPECT_EQ(data->graphicType, "gemAmplifier");
    EXPECT_EQ(data->graphicOffset, (engine::Point{32, 32}));
    EXPECT_EQ(data->probability, 0.5);
    EXPECT_EQ(data->blockProperties,
              (std::vector<std::string>{"SWAP_ACTION", "DESTROY_ACTION", "ADD_DAMAGE"}));
    EXPECT_EQ(data->blockPropertyParams.get("SWAP_ACTION").string(), "amplifier");
    EXPECT_EQ(data->toString(), "[amplifier block-amplifier gemAmplifier]");
    // The record carries a callable that makes the block: it must be set and must return an
    // object.
    ASSERT_TRUE(data->blockClass);
    EXPECT_NE(data->blockClass(), nullptr);
}

TEST(BlockDataFactory, EveryRecordOwnsDeepCopiesOfTheGameData) {
    test::GemSetFixture gems;
    auto first = BlockDataFactory::buildBlockData("block-swords");
    auto second = BlockDataFactory::buildBlockData("block-swords");
    // A special swap rewrites the "type" inside a gem's damage record: only that gem changes.
    first->blockPropertyParams.get("ADD_DAMAGE").set("type", "fire");
    first->blockProperties.push_back("HEAL");
    EXPECT_FALSE(second->blockPropertyParams.get("ADD_DAMAGE").has("type"));
    EXPECT_FALSE(gems.behaviors().get("block-swords").get("blockPropertyParams").get("ADD_DAMAGE").has("type"));
    EXPECT_EQ(second->blockProperties.size(), 1u);
}

TEST(BlockDataFactory, DefaultsForMissingBehaviourKeys) {
    auto clock = std::make_shared<engine::ManualClockSource>();
    // The time is set to a fraction to show that it is cut, not rounded up: 1234.5 becomes the
    // match type "1234".
    clock->advance(1234.5);
    engine::Clock::setSource(clock);
    test::GemSetFixture gems(R"({"block-bare": {}})");
    const auto data = BlockDataFactory::buildBlockData("block-bare");
    // The real source is restored before the assertions, because a failing ASSERT returns at once
    // and would leave the manual clock to later tests.
    engine::Clock::setSource(nullptr);
    ASSERT_NE(data, nullptr);
    // No match type: the run time in milliseconds, so the type matches no other.
    EXPECT_EQ(data->matchType, "1234");
    EXPECT_EQ(data->graphicType, "block-bare");
    EXPECT_EQ(data->graphicOffset, (engine::Point{0, 0}));
    EXPECT_FALSE(data->particles.has_value());
    EXPECT_TRUE(data->blockProperties.empty());
    EXPECT_TRUE(data->blockPropertyParams.isObject());
}

TEST(BlockDataFactory, ATypeWithoutGemBehaviourGivesNoRecord) {
    test::GemSetFixture gems;
    EXPECT_EQ(BlockDataFactory::buildBlockData("block-unknown"), nullptr);
    const auto list = BlockDataFactory::buildBlockDataList(engine::Json::parse(R"([
        {"type": "block-fire", "probability": 2}, {"type": "block-unknown", "probability": 1}, {"type": "block-air"}
    ])").value);
    // An unknown type keeps its place as a null entry, so indexes still agree with the input and
    // users of the list must check for null.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->probability, 2);
    EXPECT_EQ(list[1], nullptr);
    // A missing weight counts as 0: the type can be made by id but is never drawn.
    EXPECT_EQ(list[2]->probability, 0);
}

TEST(BlockDataFactory, BlockGraphicTypesAreTheFiveBaseImages) {
    EXPECT_EQ(BlockDataFactory::blockGraphicTypes(),
              (std::vector<std::string>{"gemYellow", "gemGreen", "gemPurple", "gemRed", "gemBlue"}));
}

}  // namespace
}  // namespace vortalis
