/*
 * Checks how the factory turns registered gem types and their weights into gems: what can be
 * drawn, what a draw costs, how gems share a type's record, and how the parts of a destroyed gem
 * go into the next one. The fixture registers six element types plus one of weight 0 and then
 * normalises the table, the state in which the tests draw from it. Its generator has a fixed seed,
 * so a second one with the same seed can foretell each draw. Gems are held by shared pointers, and
 * letting go of the last one is what hands a gem's parts back to the factory.
 */
#include "minigames/match3/managers/objects/BlockFactory.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/animation/Juggler.h"
#include "engine/animation/ITweenTarget.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/LevelParser.h"
#include "minigames/match3/data/ProbabilityTable.h"
#include "minigames/match3/errors/InitializationErrors.h"
#include "support/Match3BoardFixture.h"
#include "utils/Random.h"

namespace vortalis {
namespace {

class BlockFactoryTest : public ::testing::Test {
protected:
    BlockFactoryTest() {
        // The generator is shared with the test, which can then compare its position with a
        // reference after the factory has drawn from it.
        factory.setRandomGenerator(random);
        for (const std::string& type : test::elementTypes())
            factory.registerTypeByData(BlockDataFactory::buildBlockData(type));
        // Weight 0 makes the type known to the factory but keeps it out of the random draw.
        factory.registerTypeByData(BlockDataFactory::buildBlockData("block-amplifier", 0));
        // Comes after the last registration, so that the shares of the table are worked out over
        // all the weights.
        factory.normalizeProbTable();
    }
    // Declared first, so the gem set is in place before the constructor body builds records from
    // it.
    test::GemSetFixture gems;
    std::shared_ptr<Random> random = std::make_shared<Random>(1234);
    AtlasBlockFactory factory;
};

TEST_F(BlockFactoryTest, RegistersEachTypeOnceInOrder) {
    // A type that is already known is refused with false, and its new weight of 5 is dropped.
    EXPECT_FALSE(factory.registerTypeByData(BlockDataFactory::buildBlockData("block-fire", 5)));
    auto types = factory.registeredTypes();
    ASSERT_EQ(types.size(), 7u);
    EXPECT_EQ(types.front(), "block-water");
    EXPECT_EQ(types.back(), "block-amplifier");
    // The first weight stays; the zero-weight type is not in the table.
    EXPECT_EQ(factory.probabilityTable()->randomArray().size(), 6u);
    EXPECT_FALSE(factory.registerType("block-fire", 1));
}

// A table that draws one match type lines up every fill: the cascade would never end.
TEST(BlockFactoryGemTable, DrawingFewerThanTwoMatchTypesIsRefused) {
    test::GemSetFixture gems;
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, double>> types;
        const char* refusal;  // nullptr: accepted
    };
    // What counts is the number of different match types with a weight above 0. block-fire and
    // block-firePower are two type ids but both match as "fire", so their weights of 1 and 2 do
    // not help.
    const Case cases[] = {
        {"two match types", {{"block-fire", 1}, {"block-water", 1}}, nullptr},
        {"one type", {{"block-fire", 1}}, "have the one match type \"fire\""},
        {"two types of one match type", {{"block-fire", 1}, {"block-firePower", 2}}, "(block-fire, block-firePower)"},
        {"the second match type never drawn", {{"block-fire", 1}, {"block-water", 0}}, "the one match type"},
        {"nothing drawn", {{"block-fire", 0}}, "no gem type is drawn at random"},
        {"no type at all", {}, "no gem type is drawn at random"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AtlasBlockFactory factory;
        // Each case has a factory of its own, so no registration carries over to the next.
        for (const auto& [type, weight] : c.types) factory.registerTypeByData(BlockDataFactory::buildBlockData(type, weight));
        // Stands outside the try block, so an empty or all-zero table has to pass through here
        // without an error; refusing it is left to checkDrawnMatchTypes.
        factory.normalizeProbTable();
        try {
            factory.checkDrawnMatchTypes("levels/x.xml");
            EXPECT_EQ(c.refusal, nullptr) << "accepted";
        } catch (const LevelError& error) {
            ASSERT_NE(c.refusal, nullptr) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
            // Searching backwards from position 0 can only match at the very start, so this checks
            // that the message begins with the name of the level file.
            EXPECT_EQ(std::string(error.what()).rfind("Gem table of levels/x.xml refused: ", 0), 0u) << error.what();
        }
    }
}

TEST_F(BlockFactoryTest, EveryRandomGemCostsExactlyOneDrawAndAGemByTypeNone) {
    // Has the same seed as the factory's generator and is drawn from once per gem, so it stays in
    // step only if the factory draws exactly once too.
    Random reference(1234);
    for (int i = 0; i < 12; ++i) {
        BlockPtr gem = factory.generateRandomBlock();
        EXPECT_EQ(gem->blockData()->typeId, factory.probabilityTable()->getType(reference.nextNumber()));
    }
    factory.generateBlock("block-earth");
    factory.generateBlock("block-amplifier");  // weight 0: never drawn, still buildable
    // Both generators must now be at the same place. One extra draw, in the loop or by the two
    // gems made by type, would shift the factory's generator and give a different number.
    EXPECT_EQ(random->nextInt(), reference.nextInt());
}

// Gems of a type read its one record until one of them writes to it; a write reaches that gem
// alone, through every way of writing and through a parameter read out and changed.
TEST_F(BlockFactoryTest, GemsShareTheirTypesRecordUntilOneWritesToIt) {
    BlockPtr first = factory.generateBlock("block-fire");
    BlockPtr second = factory.generateBlock("block-fire");
    EXPECT_EQ(first->blockData(), second->blockData());
    // The gems share one record among themselves, but it is not the registered one.
    EXPECT_NE(first->blockData(), factory.registeredData("block-fire"));
    EXPECT_TRUE(first->selectable());
    EXPECT_TRUE(first->destroyable());
    EXPECT_NE(first->graphic(), nullptr);

    struct Case {
        const char* name;
        std::function<void(IBlock&)> write;
    };
    const Case cases[] = {
        {"a parameter set", [](IBlock& gem) { gem.setPropertyParam("ADD_MANA", engine::Value::object({{"value", 9}})); }},
        {"a property added", [](IBlock& gem) { gem.addProperty(BlockProperties::STATIC); }},
        {"a property removed", [](IBlock& gem) { gem.removeProperty(BlockProperties::ADD_MANA); }},
        {"the properties cleared", [](IBlock& gem) { gem.clearProperties(); }},
        {"a parameter read out and written", [](IBlock& gem) {
             // A Value shares its contents with the place it was read from, so this write goes
             // past the gem's own methods. It must still not reach the record that the other gems
             // read.
             engine::Value mana = gem.getPropertyParam("ADD_MANA");
             mana.set("value", 9);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BlockPtr written = factory.generateBlock("block-fire");
        BlockPtr other = factory.generateBlock("block-fire");
        const std::vector<std::string> properties = other->cloneProperties();
        c.write(*written);
        // Looks at a gem made before the write and at one made after it, so both the shared record
        // and the source of new gems are covered.
        for (const BlockPtr& unchanged : {other, factory.generateBlock("block-fire")}) {
            EXPECT_EQ(unchanged->cloneProperties(), properties);
            EXPECT_EQ(unchanged->getPropertyParam("ADD_MANA").get("value").toNumber(), 1);
            EXPECT_FALSE(unchanged->hasProperty(BlockProperties::STATIC));
        }
        // The write moved only the written gem to another record; the others still share one.
        EXPECT_EQ(other->blockData(), factory.generateBlock("block-fire")->blockData());
    }
    // What a write copied is the gem's own from then on.
    first->setPropertyParam("mark", engine::Value(true));
    EXPECT_NE(first->blockData(), second->blockData());
    first->setPropertyParam("mark", engine::Value(false));
    EXPECT_FALSE(first->getPropertyParam("mark").toBoolean());
    EXPECT_EQ(first->type(), "fire");
    EXPECT_TRUE(second->getPropertyParam("mark").isUndefined());
}

// A gone gem's parts make the next gem: nothing the gone gem was, held or had changed reaches
// it, and what held the gone gem finds it gone.
TEST_F(BlockFactoryTest, TheNextGemIsMadeOfAGoneGemsPartsButOfNothingElseOfIt) {
    BlockPtr gone = factory.generateBlock("block-fire");
    // Plain pointers on purpose: a shared pointer would keep the part in use, and the factory
    // leaves such a part out. They serve only to compare addresses.
    const engine::DisplayObject* clip = gone->overClip().get();
    const engine::DisplayObject* image = gone->graphic().get();
    gone->setPropertyParam("ADD_MANA", engine::Value::object({{"value", 9}, {"type", "fire"}}));
    gone->addProperty(BlockProperties::STATIC);
    gone->graphic()->setAlpha(0.25);
    gone->overClip()->setPosition(40, 40);
    std::weak_ptr<IBlock> heldWeakly = gone;
    // Drops the last strong reference. The gem ends here, as the expired weak pointer shows, and
    // the factory keeps its parts.
    gone.reset();
    EXPECT_TRUE(heldWeakly.expired());
    ASSERT_EQ(factory.keptParts(), 1u);

    // A different type than the gone gem, so that anything left over from fire would show. The
    // kept parts are used up, which brings the count back to 0.
    BlockPtr next = factory.generateBlock("block-water");
    EXPECT_EQ(factory.keptParts(), 0u);
    EXPECT_EQ(next->overClip().get(), clip);
    EXPECT_EQ(next->graphic().get(), image);
    EXPECT_EQ(next->type(), "water");
    EXPECT_FALSE(next->hasProperty(BlockProperties::STATIC));
    EXPECT_EQ(next->getPropertyParam("ADD_MANA").get("type").toText(), "water");
    EXPECT_EQ(next->graphic()->alpha(), 1);
    EXPECT_EQ(next->graphic()->parent(), next.get());
    EXPECT_EQ(next->overClip()->x(), 0);
    // The gone gem's change never reached its type either.
    EXPECT_EQ(factory.generateBlock("block-fire")->getPropertyParam("ADD_MANA").get("value").toNumber(), 1);
}

TEST_F(BlockFactoryTest, APartSomethingStillHoldsStaysOutAndWhatAimedAtAPartIsGone) {
    auto clock = std::make_shared<engine::Juggler>();
    BlockPtr gone = factory.generateBlock("block-fire");
    // Held across the gem's end, so the next gem must get another image. The record kept further
    // down works in the same way.
    const std::shared_ptr<engine::DisplayObject> keptImage = gone->graphic();
    // Would bring the over clip to x = 100 after one second. The next gem must stay at 0 when that
    // second passes, whichever clip it was given.
    clock->tween(gone->overClip(), 1, {{engine::TweenProperties::X, 100}});
    int heard = 0;
    gone->underClip()->addEventListener("ping", [&heard] { ++heard; });
    gone->setPropertyParam("mark", engine::Value(true));
    const std::shared_ptr<BlockData> keptRecord = gone->blockData();
    gone.reset();

    BlockPtr next = factory.generateBlock("block-fire");
    EXPECT_NE(next->graphic(), keptImage);
    EXPECT_NE(next->blockData(), keptRecord);
    EXPECT_TRUE(next->getPropertyParam("mark").isUndefined());
    clock->advanceTime(1);
    EXPECT_EQ(next->overClip()->x(), 0);
    // A listener left on a reused clip would raise the count to 1.
    next->underClip()->dispatchEventWith("ping");
    EXPECT_EQ(heard, 0);

    // A parameter someone holds keeps what it says when its record makes another gem.
    const engine::Value heldParameter = next->getPropertyParam("ADD_MANA");
    // The parameter read from this gem is still held when its record becomes free. If the record
    // were refilled in place, the held value would turn from "fire" to "water".
    next.reset();
    BlockPtr water = factory.generateBlock("block-water");
    EXPECT_EQ(heldParameter.get("type").toText(), "fire");
    EXPECT_EQ(water->getPropertyParam("ADD_MANA").get("type").toText(), "water");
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
        // Copies the name into a string, as the view need not stay valid after the call.
        asked.emplace_back(graphicType);
        return engine::DisplayObjectContainer::create();
    });
    factory.generateBlock("block-air");
    // The source is asked once, and by the graphic type from the gem's record instead of the type
    // id "block-air".
    EXPECT_EQ(asked, (std::vector<std::string>{"gemYellow"}));
}

TEST_F(BlockFactoryTest, ACustomTableMustValidate) {
    auto unnormalised = std::make_shared<ProbabilityTable>();
    unnormalised->addType("block-fire", 1);
    // The table has a weight but was never normalised, and registering it throws instead of
    // normalising it on the quiet.
    EXPECT_THROW(factory.registerCustomPropabilityTable(unnormalised), Match3Error);
    auto table = std::make_shared<ProbabilityTable>();
    table->addType("block-fire", 1);
    table->normalize();
    factory.registerCustomPropabilityTable(table);
    // With a single entry any random number leads to block-fire, so the result does not depend on
    // the seed.
    EXPECT_EQ(factory.drwaType(), "block-fire");
}

TEST_F(BlockFactoryTest, ReplacingATypeRenamesTheNormalisedEntryUntilTheNextChange) {
    // block-water was registered first, so its entry begins at 0 and getType(0) finds it. After
    // the rename that share belongs to block-amplifier, although its own weight is 0.
    factory.replaceTypeInProbabilityTable("block-water", "block-amplifier");
    EXPECT_EQ(factory.probabilityTable()->getType(0), "block-amplifier");
    // Changing any weight works the normalised entries out again from the registered types, and
    // the rename is lost. A replacement therefore has to be repeated after such a change.
    factory.probabilityTable()->changeProbability(1, "block-fire");
    EXPECT_EQ(factory.probabilityTable()->getType(0), "block-water");
}

}  // namespace
}  // namespace vortalis
