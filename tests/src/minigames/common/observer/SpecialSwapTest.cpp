/*
 * Checks what happens when special gems are swapped: which gem becomes the centre, how many gems
 * go, and when a swap skill takes over from the usual burst. The boards are drawn as text without
 * any ready match, with special gems written over chosen cells. A listener notes the number of
 * groups in each destruction; the special swaps here destroy one group per gem, so that number is
 * also the gem count. Some tests play the swap through the engine until it settles, others call
 * checkSwap directly and look at the result at once.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "minigames/common/observer/EngineDestroyMore.h"
#include "minigames/common/observer/EngineSpecialSwap.h"
#include "minigames/common/observer/NearByMatch.h"
#include "minigames/match3/data/BlockProperties.h"
#include "tests/support/Match3EngineFixture.h"

namespace vortalis::test {
namespace {

std::string plainBoard(std::initializer_list<std::tuple<int, int, char>> specials = {}) {
    const std::string kinds = "RGBYP";
    std::vector<std::string> rows(7, std::string(7, ' '));
    // A step to the right moves one kind on and a step down moves two, both modulo 5, so equal
    // kinds in a row or column are five cells apart and no match is there at the start.
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 7; ++column) rows[row][column] = kinds[(column + 2 * row) % 5];
    // Specials are given as column, row, symbol, but the text is stored row first.
    for (auto [column, row, symbol] : specials) rows[row][column] = symbol;
    std::string text;
    for (const auto& row : rows) text += (text.empty() ? "" : "\n") + row;
    return text;
}

TEST(SpecialSwapKeys, SortParamsJoinsInCharacterCodeOrder) {
    struct Case {
        std::optional<std::string> a, b;
        std::string key;
    };
    // Character code order puts capitals before small letters, hence "ULTI" ahead of "amplifier".
    // A missing side drops the separator too, and two missing sides give an empty key.
    const Case cases[] = {
        {"powerBlock", "amplifier", "amplifier|powerBlock"},
        {std::nullopt, "powerBlock", "powerBlock"},
        {"amplifier", std::nullopt, "amplifier"},
        {"amplifier", "ULTI", "ULTI|amplifier"},
        {"amplifier", "amplifier", "amplifier|amplifier"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EngineSpecialSwap::sortParams(c.a, c.b), c.key) << c.key;
}

class SpecialSwapTest : public ::testing::Test {
protected:
    std::unique_ptr<EngineFixture> board(std::initializer_list<std::tuple<int, int, char>> specials) {
        auto fixture = EngineFixture::fromText(plainBoard(specials));
        swaps = std::make_shared<EngineSpecialSwap>(nullptr, &fixture->engine());
        // Both lists are assigned, not extended, so the engine runs with just these observers.
        fixture->settings().swapObserversList() = {swaps};
        fixture->settings().destroyObservers() = {std::make_shared<NearByMatch>(nullptr, &fixture->engine()),
                                                  std::make_shared<EngineDestroyMore>(nullptr, &fixture->engine())};
        // The listener refers to the test object, which outlives the returned fixture because each
        // test holds that as a local. An event without a group list is noted as 0 groups.
        fixture->engine().eventDispatcher()->addEventListener(
            Match3LogicEvent::BLOCK_GROUPS_DESTROYED, [this](Match3LogicEvent& event) {
                auto groups = event.getGroupList(ParameterNames::DESTROYED_BLOCK_GROUPS);
                destructions.push_back(groups ? groups->size() : 0);
            });
        return fixture;
    }

    GameplayClockFixture clock;
    GemSetFixture gems;
    std::shared_ptr<EngineSpecialSwap> swaps;
    std::vector<std::size_t> destructions;  // groups per destruction, in order
};

TEST_F(SpecialSwapTest, CentreIsTheAmplifierThenThePowerGem) {
    auto b = board({{0, 0, 'A'}, {1, 0, 'F'}});
    const BlockPtr amp = b->block(0, 0), power = b->block(1, 0), plain = b->block(2, 0);
    // An amplifier wins from either position, and a power gem wins over a plain one. With two
    // plain gems the second argument is returned.
    EXPECT_EQ(EngineSpecialSwap::findCenterBlock(power, amp), amp);
    EXPECT_EQ(EngineSpecialSwap::findCenterBlock(amp, power), amp);
    EXPECT_EQ(EngineSpecialSwap::findCenterBlock(plain, power), power);
    EXPECT_EQ(EngineSpecialSwap::findCenterBlock(plain, b->block(3, 0)), b->block(3, 0));
}

TEST_F(SpecialSwapTest, TwoAmplifiersClearTheBoardInOneDestruction) {
    auto b = board({{3, 3, 'A'}, {4, 3, 'A'}});
    b->swap(3, 3, 4, 3);
    b->runUntilSettled();
    ASSERT_FALSE(destructions.empty());
    // The first entry is the swap's own destruction, 7 x 7 = 49 gems; refilled gems may match
    // later and add more entries before the board settles.
    EXPECT_EQ(destructions.front(), 49u);  // no explosion adds a gem twice or at all
}

TEST_F(SpecialSwapTest, TwoPowerGemsDestroyTheCrossWithCentreAndPartner) {
    auto b = board({{3, 3, 'F'}, {4, 3, 'F'}});
    b->swap(3, 3, 4, 3);
    b->runUntilSettled();
    ASSERT_FALSE(destructions.empty());
    EXPECT_EQ(destructions.front(), 13u);  // six of the column, six of the row (the partner among them), the centre
}

TEST_F(SpecialSwapTest, PowerGemWithAPlainGemIsAnOrdinarySwap) {
    auto b = board({{3, 3, 'F'}});
    // Asked in both orders, because neither position of the power gem may start a special
    // destruction.
    EXPECT_FALSE(swaps->checkSwap({b->block(3, 3), b->block(4, 3)}));
    EXPECT_FALSE(swaps->checkSwap({b->block(4, 3), b->block(3, 3)}));
    EXPECT_TRUE(destructions.empty());
}

TEST_F(SpecialSwapTest, AmplifierWithAWaterGemBurstsWithTheWaterDamageType) {
    auto b = board({{3, 3, 'A'}, {4, 3, 'B'}});
    const BlockPtr amp = b->block(3, 3);
    // The direct call moves no gems and waits for nothing: the destruction is noted before
    // checkSwap returns. The partner's type is written into the amplifier's damage param, so it
    // has to be read from the amplifier, not from the partner.
    EXPECT_TRUE(swaps->checkSwap({amp, b->block(4, 3)}));
    EXPECT_EQ(amp->getPropertyParam(BlockProperties::ADD_DAMAGE).get("type").toText(), "water");
    EXPECT_EQ(amp->getPropertyParam(BlockProperties::ADD_DAMAGE).get("value").toNumber(), 3);
    ASSERT_EQ(destructions.size(), 1u);
    EXPECT_EQ(destructions.front(), 13u);  // the amplifier and its three rings
}

TEST_F(SpecialSwapTest, SwapSkillTakesOnlyItsPartnerType) {
    auto b = board({{3, 3, 'A'}, {4, 3, 'R'}, {2, 3, 'B'}});
    engine::Value conditions = engine::Json::parse(R"([
        {"conditionName": "CONDITION_SWAP_ACTION", "conditionParams": {"type": "amplifier"}},
        {"conditionName": "CONDITION_TYPE", "conditionParams": {"type": "fire"}}])").value;
    // Both conditions must hold, an amplifier in the swap and a fire partner. The empty array
    // means the skill brings no actions, so its effect shows only in the size of the destruction.
    swaps->addCondition(conditions, engine::Value::array(), "skill-burn", "Burn");
    // With fire: the amplifier alone, without its rings.
    EXPECT_TRUE(swaps->checkSwap({b->block(3, 3), b->block(4, 3)}));
    ASSERT_EQ(destructions.size(), 1u);
    EXPECT_EQ(destructions.back(), 1u);
}

TEST_F(SpecialSwapTest, SwapSkillLeavesOtherPartnersToTheBurst) {
    auto b = board({{3, 3, 'A'}, {2, 3, 'B'}});
    engine::Value conditions = engine::Json::parse(R"([
        {"conditionName": "CONDITION_SWAP_ACTION", "conditionParams": {"type": "amplifier"}},
        {"conditionName": "CONDITION_TYPE", "conditionParams": {"type": "fire"}}])").value;
    swaps->addCondition(conditions, engine::Value::array(), "skill-burn", "Burn");
    // The water partner fails the fire condition, so the registered skill stays out and the usual
    // burst of 13 gems runs instead of the skill's single one.
    EXPECT_TRUE(swaps->checkSwap({b->block(3, 3), b->block(2, 3)}));
    ASSERT_EQ(destructions.size(), 1u);
    EXPECT_EQ(destructions.back(), 13u);
}

}  // namespace
}  // namespace vortalis::test
