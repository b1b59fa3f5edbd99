#include "minigames/match3/managers/objects/BlockFactory.h"

#include <gtest/gtest.h>

#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/ProbabilityTable.h"
#include "minigames/match3/errors/InitializationErrors.h"
#include "support/Match3BoardFixture.h"
#include "utils/Random.h"

namespace vortalis {
namespace {

class BlockFactoryTest : public ::testing::Test {
protected:
    BlockFactoryTest() {
        factory.setRandomGenerator(random);
        for (const std::string& type : test::elementTypes())
            factory.registerTypeByData(BlockDataFactory::buildBlockData(type));
        factory.registerTypeByData(BlockDataFactory::buildBlockData("block-amplifier", 0));
        factory.normalizeProbTable();
    }
    test::GemSetFixture gems;
    std::shared_ptr<Random> random = std::make_shared<Random>(1234);
    AtlasBlockFactory factory;
};

TEST_F(BlockFactoryTest, RegistersEachTypeOnceInOrder) {
    EXPECT_FALSE(factory.registerTypeByData(BlockDataFactory::buildBlockData("block-fire", 5)));
    auto types = factory.registeredTypes();
    ASSERT_EQ(types.size(), 7u);
    EXPECT_EQ(types.front(), "block-water");
    EXPECT_EQ(types.back(), "block-amplifier");
    // The first weight stays; the zero-weight type is not in the table.
    EXPECT_EQ(factory.probabilityTable()->randomArray().size(), 6u);
    EXPECT_FALSE(factory.registerType("block-fire", 1));
}

TEST_F(BlockFactoryTest, EveryRandomGemCostsExactlyOneDrawAndAGemByTypeNone) {
    Random reference(1234);
    for (int i = 0; i < 12; ++i) {
        BlockPtr gem = factory.generateRandomBlock();
        EXPECT_EQ(gem->blockData()->typeId, factory.probabilityTable()->getType(reference.nextNumber()));
    }
    factory.generateBlock("block-earth");
    factory.generateBlock("block-amplifier");  // weight 0: never drawn, still buildable
    EXPECT_EQ(random->nextInt(), reference.nextInt());
}

TEST_F(BlockFactoryTest, EachGemGetsAFreshRecordOfItsOwn) {
    BlockPtr first = factory.generateBlock("block-fire");
    BlockPtr second = factory.generateBlock("block-fire");
    EXPECT_NE(first->blockData(), second->blockData());
    EXPECT_NE(first->blockData(), factory.registeredData("block-fire"));
    EXPECT_TRUE(first->selectable());
    EXPECT_TRUE(first->destroyable());
    EXPECT_NE(first->graphic(), nullptr);
}

TEST_F(BlockFactoryTest, AnUnknownTypeIsAProgrammingError) {
    try {
        factory.generateBlock("block-nothing");
        FAIL() << "no error";
    } catch (const Match3Error& error) {
        EXPECT_STREQ(error.what(), "Unknown block type in factory");
    }
}

TEST_F(BlockFactoryTest, TheImageComesFromTheSourceByGraphicType) {
    std::vector<std::string> asked;
    factory.setImageSource([&](std::string_view graphicType) {
        asked.emplace_back(graphicType);
        return engine::DisplayObjectContainer::create();
    });
    factory.generateBlock("block-air");
    EXPECT_EQ(asked, (std::vector<std::string>{"gemYellow"}));
}

TEST_F(BlockFactoryTest, ACustomTableMustValidate) {
    auto unnormalised = std::make_shared<ProbabilityTable>();
    unnormalised->addType("block-fire", 1);
    EXPECT_THROW(factory.registerCustomPropabilityTable(unnormalised), Match3Error);
    auto table = std::make_shared<ProbabilityTable>();
    table->addType("block-fire", 1);
    table->normalize();
    factory.registerCustomPropabilityTable(table);
    EXPECT_EQ(factory.drwaType(), "block-fire");
}

TEST_F(BlockFactoryTest, ReplacingATypeRenamesTheNormalisedEntryUntilTheNextChange) {
    factory.replaceTypeInProbabilityTable("block-water", "block-amplifier");
    EXPECT_EQ(factory.probabilityTable()->getType(0), "block-amplifier");
    factory.probabilityTable()->changeProbability(1, "block-fire");
    EXPECT_EQ(factory.probabilityTable()->getType(0), "block-water");
}

}  // namespace
}  // namespace vortalis
