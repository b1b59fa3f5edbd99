/*
 * Tests three actions that mark, change or decorate gems already on the board, and checks that
 * each one undoes its own work and nothing else. Gems are handed over as a list, drawn at random,
 * or chosen by block type. The actions that choose by type also react to BLOCKS_CREATED, which
 * announceRefill() sends by hand, so a test can replay a refill with gems of its choice. Most
 * checks count property entries, because a gem can hold the same property several times and an
 * action may take back only what it added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/common/actions/AddNearByMatchProperties.h"
#include "minigames/common/actions/AddVisualEffectToBlock.h"
#include "minigames/common/actions/ChangeBlockProperty.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/managers/objects/Node.h"
#include "tests/support/GemMarkFixture.h"

namespace vortalis {
namespace {

using test::GemMarkFixture;
using P = BlockProperties;

constexpr std::string_view BOARD = test::ONE_MOVE_BOARD;

using test::json;

// Wraps each gem as a native value, the form in which AddNearByMatchProperties takes its "list"
// parameter. The gems stay the same objects, so marks set through the list show on the test's own
// pointers.
engine::Value gemList(const BlockList& gems) {
    engine::Value list = engine::Value::array();
    for (const auto& gem : gems) list.push(engine::Value::native(gem));
    return list;
}

// The dispatcher is a shared instance, so any action still listening hears this event. Nothing is
// created on the board: the gems may be old ones, which is how the tests have a gem processed
// twice.
void announceRefill(const BlockList& gems) {
    CustomEventDispatcher::instance().dispatchEventWith(
        "BLOCKS_CREATED", false, engine::Value::object({{"blocks", engine::Value::native(std::make_shared<BlockList>(gems))}}));
}

// ---- AddNearByMatchProperties --------------------------------------------------------------

// The random pick worked out on a reference generator: one nextMax of the gem count per try.
struct ExpectedPick {
    BlockList gems;
    // Counts every try, also those that found an unfit gem.
    long long draws = 0;
};
// Has to follow the action draw for draw, since the test compares both the gems and the
// generator's position. The generator is passed by reference and moves on with each try. The loop
// ends when enough gems are found or after 200 tries, so a count of 0 draws nothing.
ExpectedPick expectedPick(Random& random, const BlockList& board, int count) {
    ExpectedPick pick;
    for (int tries = 200; static_cast<int>(pick.gems.size()) < count && tries > 0; --tries) {
        const BlockPtr& gem = board[static_cast<std::size_t>(random.nextMax(static_cast<std::int32_t>(board.size())))];
        ++pick.draws;
        // A gem already picked, a MATCH_NONE gem and a marked gem are all refused, but the draw is
        // spent by then. Refusing before drawing would shift every later pick.
        if (GemMarks::contains(pick.gems, gem) || gem->hasProperty(P::MATCH_NONE) || gem->hasProperty(P::NEARBY_MATCH))
            continue;
        pick.gems.push_back(gem);
    }
    return pick;
}

struct PickCase {
    const char* name;
    int count;
    // Gems at these cell indices are left out: MATCH_NONE, NEARBY_MATCH.
    std::vector<int> inert;
    std::vector<int> marked;
};

// Each board has ten gems. In the second case cells 0, 3 and 5 drop out, which leaves seven fit
// gems for a count of 9, so the search can end only at the limit of tries.
const PickCase kPicks[] = {
    {"five of ten, one draw per try until found", 5, {}, {}},
    {"never a MATCH_NONE or an already marked gem; too few: exactly 200 draws", 9, {0, 3}, {5}},
    {"count 0 draws nothing", 0, {}, {}},
};

TEST(AddNearByMatchPropertiesTest, TheRandomPickDrawsOncePerTryAndSkipsUnfitGems) {
    for (const auto& c : kPicks) {
        SCOPED_TRACE(c.name);
        GemMarkFixture board("BGRYP\nGRYPB");
        const BlockList gems = board.battle.settings().logicManager()->blockList();
        for (int index : c.inert) gems[static_cast<std::size_t>(index)]->addProperty(P::MATCH_NONE);
        for (int index : c.marked) gems[static_cast<std::size_t>(index)]->addProperty(P::NEARBY_MATCH);
        Random reference = board.reference();
        // Worked out before the action runs, because the helper reads the live gems: once
        // execute() has set NEARBY_MATCH on its picks, the helper would refuse exactly those gems.
        const ExpectedPick pick = expectedPick(reference, gems, c.count);
        const long long before = board.position();
        auto marks = std::make_shared<AddNearByMatchProperties>(json(R"({"property": "destroy"})"), board.minigame());
        // The count comes with the call and not with the constructor, whose params hold just the
        // property.
        marks->execute(nullptr, json(R"({"value": )" + std::to_string(c.count) + "}"));
        EXPECT_EQ(board.position() - before, pick.draws);
        // The lists are compared in order, so the same gems picked in another sequence would fail.
        EXPECT_EQ(marks->markedGems(), pick.gems);
        // The check against the reference would also pass if both sides stopped early; this one
        // pins the limit itself.
        if (c.count == 9) {
            EXPECT_EQ(pick.draws, 200);
        }
    }
}

TEST(AddNearByMatchPropertiesTest, MarksComeAndGoWithThePhasesOnTheSameGems) {
    GemMarkFixture board("BGRYP\nGRYPB");
    const BlockPtr destroyGem = board.battle.block(0, 0);
    const BlockPtr dreamer = board.battle.block(1, 0);
    auto destroyMarks = std::make_shared<AddNearByMatchProperties>(json(R"({"property": "destroy"})"), board.minigame());
    auto dreams = std::make_shared<AddNearByMatchProperties>(json(R"({"property": "HALLUCINOGEN"})"), board.minigame());
    const long long before = board.position();
    destroyMarks->execute(nullptr, engine::Value::object({{"list", gemList({destroyGem})}}));
    dreams->execute(nullptr, engine::Value::object({{"list", gemList({dreamer})}}));
    EXPECT_EQ(board.position(), before) << "a given list draws nothing";

    // The parameters are compared as JSON text, hence the quotes inside the raw strings.
    // NEARBY_MATCH carries the name of the property it was set for, and the hallucinating gem gets
    // a second mark whose parameter is a list of gem names.
    EXPECT_EQ(GemMarkFixture::param(destroyGem, P::NEARBY_MATCH), R"("destroy")");
    EXPECT_EQ(GemMarkFixture::param(dreamer, P::NEARBY_MATCH), R"("HALLUCINOGEN")");
    EXPECT_EQ(GemMarkFixture::param(dreamer, P::HALLUCINOGEN), R"(["gemYellow","gemGreen","gemPurple","gemRed","gemBlue"])");

    // Suspending must leave only the ADD_MANA the gems had before, and continuing must bring back
    // exactly one entry. The second round would show 2 if a continuation added marks without the
    // suspension having taken the old ones away.
    for (int turn = 0; turn < 2; ++turn) {
        destroyMarks->suspendEffect();
        dreams->suspendEffect();
        EXPECT_EQ(destroyGem->cloneProperties(), std::vector<std::string>{"ADD_MANA"});
        EXPECT_EQ(dreamer->cloneProperties(), std::vector<std::string>{"ADD_MANA"});
        destroyMarks->continueEffect();
        dreams->continueEffect();
        EXPECT_EQ(GemMarkFixture::entries(destroyGem, P::NEARBY_MATCH), 1);
        EXPECT_EQ(GemMarkFixture::entries(dreamer, P::HALLUCINOGEN), 1);
    }
    // A suspension followed by the removal takes the marks away once.
    destroyGem->addProperty(P::NEARBY_MATCH);
    // The gem holds two NEARBY_MATCH entries here, the action's and the one just added. The
    // suspension brings them to 1, and the removal must leave it there; a second subtraction would
    // take the foreign entry.
    destroyMarks->suspendEffect();
    destroyMarks->remove(nullptr, engine::Value(), false);
    EXPECT_EQ(GemMarkFixture::entries(destroyGem, P::NEARBY_MATCH), 1) << "the other holder's entry stays";
    EXPECT_TRUE(destroyMarks->markedGems().empty());
    // Removed while its marks are active, without a suspension first, so here the removal has to
    // strip both properties itself.
    dreams->remove(nullptr, engine::Value(), false);
    EXPECT_EQ(dreamer->cloneProperties(), std::vector<std::string>{"ADD_MANA"});
}

TEST(AddNearByMatchPropertiesTest, AMatchNextToMarkedGemsDestroysOrCuresThem) {
    GemMarkFixture board(BOARD, 11, true);
    const BlockPtr doomed = board.battle.block(0, 1);
    const BlockPtr dreamer = board.battle.block(3, 0);
    const BlockPtr locked = board.battle.block(1, 1);
    // This gem gets the same destroy mark as the doomed one, so the lock is what makes the
    // difference between them.
    board.battle.node(1, 1)->setLocked(true);
    auto destroyMarks = std::make_shared<AddNearByMatchProperties>(json(R"({"property": "destroy"})"), board.minigame());
    auto dreams = std::make_shared<AddNearByMatchProperties>(json(R"({"property": "HALLUCINOGEN"})"), board.minigame());
    destroyMarks->execute(nullptr, engine::Value::object({{"list", gemList({doomed, locked})}}));
    dreams->execute(nullptr, engine::Value::object({{"list", gemList({dreamer})}}));

    board.battle.swap(2, 1, 2, 0);
    board.battle.advance(0.5);
    // The lock is lifted only after the swap has had time to play, and before the run to idle. The
    // gem must still be there at the end, so being passed over while locked is final and not made
    // up for later.
    board.battle.node(1, 1)->setLocked(false);
    ASSERT_TRUE(board.battle.runUntilIdle());
    EXPECT_EQ(doomed->parentNode(), nullptr) << "destroyed with the match";
    EXPECT_NE(locked->parentNode(), nullptr) << "a locked cell keeps its gem";
    EXPECT_NE(dreamer->parentNode(), nullptr) << "a hallucinating gem is cured, not destroyed";
    // The cure takes both marks: a NEARBY_MATCH left behind would keep the gem reacting to matches
    // beside it.
    EXPECT_FALSE(dreamer->hasProperty(P::HALLUCINOGEN));
    EXPECT_FALSE(dreamer->hasProperty(P::NEARBY_MATCH));
}

// ---- ChangeBlockProperty -------------------------------------------------------------------

TEST(ChangeBlockPropertyTest, AddingCountsOneEntryPerProcessingAndTheRemovalTakesThemBack) {
    GemMarkFixture board("BGRYP\nGRYPB");
    const BlockPtr fire = board.battle.block(2, 0);
    // An entry of the gem's own, set before the action runs. Its count goes from 1 to 2 with
    // execute(), to 3 with the announced refill, and back to 1 when the removal takes off the two
    // that were added.
    fire->addProperty(P::HEAL);
    fire->setPropertyParam(P::HEAL, json(R"({"value": 5})"));
    auto change = std::make_shared<ChangeBlockProperty>(
        json(R"({"blockType": "fire", "propertyType": "HEAL", "operator": "add"})"), board.minigame());
    change->execute(nullptr, engine::Value());
    // The gems are processed row by row, the top row first.
    EXPECT_EQ(change->processedGems(), (BlockList{board.battle.block(2, 0), board.battle.block(1, 1)}));
    EXPECT_EQ(GemMarkFixture::entries(fire, P::HEAL), 2);

    // A gem that only moved down is announced again; a gem of another type is left alone.
    announceRefill({fire, board.battle.block(0, 0)});
    EXPECT_EQ(GemMarkFixture::entries(fire, P::HEAL), 3);
    EXPECT_EQ(GemMarkFixture::entries(board.battle.block(0, 0), P::HEAL), 0);

    change->remove(nullptr, engine::Value(), false);
    EXPECT_EQ(GemMarkFixture::entries(fire, P::HEAL), 1);
    EXPECT_EQ(GemMarkFixture::param(fire, P::HEAL), R"({"value":5})") << "the gem's own heal keeps its value";
    EXPECT_FALSE(board.battle.block(1, 1)->hasProperty(P::HEAL));
    announceRefill({fire});
    EXPECT_EQ(GemMarkFixture::entries(fire, P::HEAL), 1) << "no longer listening";
}

// Stripping takes one entry per processing. The single entry of one gem is gone after execute(),
// while the other gem goes from 2 to 1 and reaches 0 with the refill. The removal gives back as
// many entries as were really taken, 1 and 2, and not one for each time a gem was processed.
TEST(ChangeBlockPropertyTest, StrippingRestoresEachStrippedEntryOnceWithADefinedValue) {
    GemMarkFixture board("BGRYP\nGRYPB");
    const BlockPtr water = board.battle.block(0, 0);  // carries mana
    const BlockPtr twice = board.battle.block(4, 1);  // water too, two entries
    twice->addProperty(P::ADD_MANA);
    auto change = std::make_shared<ChangeBlockProperty>(
        json(R"({"blockType": "water", "propertyType": "ADD_MANA", "operator": "strip"})"), board.minigame());
    change->execute(nullptr, engine::Value());
    EXPECT_FALSE(water->hasProperty(P::ADD_MANA));
    EXPECT_EQ(GemMarkFixture::entries(twice, P::ADD_MANA), 1);
    EXPECT_EQ(GemMarkFixture::param(twice, P::ADD_MANA), R"({"value":1,"type":"water"})")
        << "the entry left keeps its parameter";

    announceRefill({water, twice});  // processed again: water has nothing left, twice loses its second entry
    EXPECT_FALSE(twice->hasProperty(P::ADD_MANA));

    change->remove(nullptr, engine::Value(), false);
    EXPECT_EQ(GemMarkFixture::entries(water, P::ADD_MANA), 1) << "restored once, though processed twice";
    EXPECT_EQ(GemMarkFixture::param(water, P::ADD_MANA), R"({"value":1,"type":"water"})");
    EXPECT_EQ(GemMarkFixture::entries(twice, P::ADD_MANA), 2);
}

// No operator is given, and the property is stripped, so that is the default. The parameter held
// only a type; it comes back with a value of 0 added, which spares later readers a missing number.
TEST(ChangeBlockPropertyTest, ARestoredParameterWithoutValueCountsZero) {
    GemMarkFixture board("BGRYP\nGRYPB");
    const BlockPtr fire = board.battle.block(2, 0);
    fire->addProperty(P::ADD_DAMAGE);
    fire->setPropertyParam(P::ADD_DAMAGE, json(R"({"type": "void"})"));
    auto change = std::make_shared<ChangeBlockProperty>(
        json(R"({"blockType": "fire", "propertyType": "ADD_DAMAGE"})"), board.minigame());
    change->execute(nullptr, engine::Value());
    change->remove(nullptr, engine::Value(), false);
    EXPECT_EQ(GemMarkFixture::param(fire, P::ADD_DAMAGE), R"({"value":0,"type":"void"})");
    EXPECT_FALSE(board.battle.block(1, 1)->hasProperty(P::ADD_DAMAGE)) << "a gem that had none gets none";
}

TEST(ChangeBlockPropertyTest, ACleanedActionHearsNoLaterRefill) {
    GemMarkFixture board("BGRYP\nGRYPB");
    auto change = std::make_shared<ChangeBlockProperty>(
        json(R"({"blockType": "fire", "propertyType": "STATIC", "operator": "add"})"), board.minigame());
    change->execute(nullptr, engine::Value());
    EXPECT_TRUE(change->listening());
    change->clean();
    EXPECT_FALSE(change->listening());
    const BlockPtr fire = board.battle.block(2, 0);
    announceRefill({fire});
    // The one entry is from execute(). A 2 would mean the refill was still heard, and a 0 that
    // clean() takes entries back, which is left to remove().
    EXPECT_EQ(GemMarkFixture::entries(fire, P::STATIC), 1);
}

// ---- AddVisualEffectToBlock ----------------------------------------------------------------

TEST(AddVisualEffectToBlockTest, DecoratesGemsOfTheTypeNowAndLaterUntilRemoved) {
    GemMarkFixture board("BGRYP\nGRYPB");
    auto effect = std::make_shared<AddVisualEffectToBlock>(json(R"({"blockType": "fire", "effectType": "any"})"),
                                                           board.minigame());
    effect->execute(nullptr, engine::Value());
    EXPECT_EQ(effect->decoratedGems(), (BlockList{board.battle.block(2, 0), board.battle.block(1, 1)}));
    // additionalEffect() is reached through the concrete Block, while the board hands out gems by
    // their interface, so the cast has to succeed before the effect can be checked.
    auto* shown = dynamic_cast<Block*>(board.battle.block(2, 0).get());
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->additionalEffect(), nullptr);
    announceRefill({board.battle.block(1, 1), board.battle.block(0, 0)});
    // The list counts decorations and not distinct gems: two from execute(), plus the fire gem
    // that was announced again. The water gem is passed over.
    EXPECT_EQ(effect->decoratedGems().size(), 3u);

    const long long before = board.position();
    effect->remove(nullptr, engine::Value(), false);
    EXPECT_EQ(shown->additionalEffect(), nullptr);
    EXPECT_FALSE(effect->listening());
    announceRefill({board.battle.block(1, 1)});
    // remove() takes the effects off the gems but does not empty the list, so an unchanged 3 shows
    // that the last refill was not heard.
    EXPECT_EQ(effect->decoratedGems().size(), 3u);
    EXPECT_EQ(board.position(), before);
    EXPECT_EQ(board.battle.block(2, 0)->cloneProperties(), std::vector<std::string>{"ADD_MANA"}) << "only a show";
}

}  // namespace
}  // namespace vortalis
