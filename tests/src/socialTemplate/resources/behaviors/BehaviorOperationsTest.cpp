// The operations of the behaviour records beyond plain reading.
#include <cmath>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/BlockBehavior.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/CraftBehavior.h"
#include "socialTemplate/resources/behaviors/ExchangeBehavior.h"
#include "socialTemplate/resources/behaviors/GraduationBehavior.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"
#include "socialTemplate/resources/behaviors/MonetizationBehavior.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/behaviors/RankBehavior.h"
#include "socialTemplate/resources/behaviors/SkillBehavior.h"
#include "socialTemplate/resources/behaviors/SkinBehavior.h"
#include "support/DescriptionTesting.h"
#include "support/LogCapture.h"
#include "support/ScriptedRandom.h"

namespace Json = engine::Json;
using engine::Value;
using testing::ElementsAre;
using namespace vortalis;
using vortalis::test::json;
using vortalis::test::LogCapture;

namespace {

// Lists and objects are compared as serialised text below, which also fixes the order of their
// items.
std::string text(const Value& value) { return Json::stringify(value); }

// The records in this test are built straight from their settings, without an entry or a
// description around them.
TEST(HeroBehavior, TitlesAndRandomPicks) {
    // The text table is shared by everything that looks up texts, so a test that fills it must
    // reset it at the end, or later tests would see its entries.
    Text::init(R"({"KI-TITLE": "The Monk"})");
    HeroBehavior titled(json(R"({"avatarName": "KI-TITLE", "skinName": "", "heroType": "monk", "control": "player",
        "skins": ["skin-a", "skin-b", "skin-c"], "auras": ["aura-only"]})"));
    EXPECT_EQ(titled.heroTitle(), "The Monk");
    // An empty skin name counts as not given. The fallback text carries the hero type from the
    // settings, "monk".
    EXPECT_EQ(titled.defaultSkinName(), "notSet_NAME default skin name monk");
    EXPECT_FALSE(titled.isAI());
    {
        // A draw is scaled by the list's length and cut down to an index: with three skins 0.0
        // gives 0, 0.5 gives 1 (from 1.5) and 0.999 gives 2 (from 2.997). The inner block ends
        // this script before the next one is set up.
        ScriptedRandom random({0.0, 0.5, 0.999, 0.7});
        EXPECT_EQ(titled.getRandomSkinTypeId(), "skin-a");
        EXPECT_EQ(titled.getRandomSkinTypeId(), "skin-b");
        EXPECT_EQ(titled.getRandomSkinTypeId(), "skin-c");
        EXPECT_EQ(titled.getRandomAuraTypeId(), "aura-only");
        // Four picks use four draws, so a list with a single aura still consumes a number.
        // Skipping that draw would shift the sequence for whatever is picked next.
        EXPECT_EQ(random.draws(), 4);
    }
    HeroBehavior empty(json(R"({"skins": [], "auras": null})"));
    // No numbers are scripted, because a pick from an empty or a null list has nothing to choose
    // from and gives no id.
    ScriptedRandom none({});
    EXPECT_FALSE(empty.getRandomSkinTypeId());
    EXPECT_FALSE(empty.getRandomAuraTypeId());
    Text::reset();
}

TEST(SkinBehavior, ChecksItsChampions) {
    SkinBehavior skin(json(R"({"champions": ["hero-ki", "hero-zu"]})"));
    EXPECT_TRUE(skin.checkChampion("hero-zu"));
    // Ids are compared whole: "hero" is the beginning of both champions but matches neither.
    EXPECT_FALSE(skin.checkChampion("hero"));
    EXPECT_FALSE(SkinBehavior(json(R"({"champions": null})")).checkChampion("hero-ki"));
}

TEST(SkillBehavior, OutcomeActiveByGameMode) {
    // The three outcomes cover the three rules: "ANY" is active in every mode, a named mode only
    // in that mode, and an outcome without a mode behaves like "ANY".
    SkillBehavior skill(json(R"({"outcome": [{"gameMode": "ANY"}, {"gameMode": "moves"}, {"action": "damage"}]})"),
                        "skill-x");
    struct ModeCase { std::size_t index; const char* mode; bool active; };
    const ModeCase cases[] = {{0, "time", true}, {0, "moves", true}, {1, "moves", true},
                              {1, "time", false}, {2, "time", true}, {2, "moves", true}};
    for (const auto& c : cases) EXPECT_EQ(skill.outcomeIsActiveInGameMode(c.index, c.mode), c.active) << c.index << c.mode;
    // With three outcomes, index 3 is the first one past the end and must throw. The cast to void
    // discards the result on purpose.
    EXPECT_THROW((void)skill.outcomeIsActiveInGameMode(3, "time"), std::out_of_range);
}

// The match type is derived from the type id. It must differ between types and stay the same each
// time a record is built, so a running counter or a random value would not do.
TEST(BlockBehavior, GemTypesWithoutMatchTypeNeverMatchEachOther) {
    BlockBehavior fire(Value::object(), "block-fire");
    BlockBehavior water(Value::object(), "block-water");
    EXPECT_NE(fire.blockMatchType(), water.blockMatchType());
    EXPECT_EQ(BlockBehavior(Value::object(), "block-fire").blockMatchType(), fire.blockMatchType())
        << "the same type keeps its match type across reads";
}

TEST(LevelBehavior, PerPlayerLookups) {
    Text::init(R"({"NAME-BOSS": "Boss"})");
    // The settings deliberately leave gaps for one player or the other, so each lookup can be
    // tested both with a value and with its fallback.
    LevelBehavior level(json(R"({"namePerPlayer": {"player-2": "NAME-BOSS", "player-1": "NAME-NONE"},
        "auraPerPlayer": {"player-2": ["aura-a", "aura-b"]}, "healthPerPlayer": {"player-2": "150"},
        "skillsPerPlayer": {"player-1": ["s1:0.5"]}, "heroPerPlayer": {"player-1": "hero-ki"},
        "abilitiesAndEffectTime": "paused"})"));
    EXPECT_EQ(level.getNameByPlayerId("player-2"), "Boss");
    // A name whose text key is not in the table comes back as "KEY#" plus the key, which is
    // different from having no name entry at all, as in the next check.
    EXPECT_EQ(level.getNameByPlayerId("player-1"), "KEY#NAME-NONE");
    EXPECT_EQ(LevelBehavior().getNameByPlayerId("player-1"), "Critter");
    // The setting is a list, and the lookup takes its first item.
    EXPECT_EQ(level.getAuraByPlayerId("player-2"), "aura-a");
    EXPECT_FALSE(level.getAuraByPlayerId("player-1"));
    // Health given as the text "150" is converted to a number; a player without an entry gets 0.
    EXPECT_EQ(level.getHealthByPlayerId("player-2"), 150);
    EXPECT_EQ(level.getHealthByPlayerId("player-1"), 0);
    EXPECT_EQ(text(level.getSkillsByPlayerId("player-1")), R"(["s1:0.5"])");
    // The fallback keeps the kind of value the caller expects: an empty list for skills and
    // elements, an empty object for sounds.
    EXPECT_EQ(text(level.getSkillsByPlayerId("player-2")), "[]");
    EXPECT_EQ(text(level.getElementsByPlayerId("player-1")), "[]");
    EXPECT_EQ(text(level.getSoundsDataByPlayerId("player-1")), "{}");
    EXPECT_EQ(level.getHeroIdByPlayerId("player-1"), "hero-ki");
    EXPECT_FALSE(level.getHeroIdByPlayerId("player-2"));
    EXPECT_FALSE(level.getAvatarIdByPlayerId("player-1"));
    // The data says "paused" but the accessor reports "timePaused", so code must compare against
    // the reported form and not the one in the file.
    EXPECT_EQ(level.abilitiesAndEffectTime(), "timePaused");
    Text::reset();
}

TEST(LevelBehavior, UpdateDataFillsTheOpponentAndLeavesTheDataAlone) {
    const auto data = json(R"({"sounds": {"player-1": {"hit": "a"}}, "skillsPerPlayer": {"player-2": ["old"]},
        "heroPerPlayer": {"player-2": "hero-zu"}})");
    // The snapshot is taken as text before the record sees the data, so the later comparison holds
    // even if the record shares the value's contents.
    const auto before = text(data);
    LevelBehavior level(data);
    level.updateData(json(R"({"levelid": "L1", "heroid": "hero-ki", "opponent": {"nameid": "BOSS", "image": "boss",
        "herotype": "brute", "passiveid": "p", "offensiveid": "", "ultimateid": "u", "critterid": "c",
        "soundscape": {"openingid": "intro"}}})"));
    EXPECT_EQ(level.levelID(), "L1");
    // The update carries no tier id, and the accessor reports "unknown" in place of an empty
    // result.
    EXPECT_EQ(level.tierID(), "unknown");
    EXPECT_EQ(level.critterID(), "c");
    EXPECT_EQ(level.getHeroIdByPlayerId("player-1"), "hero-ki");
    // The update gives the opponent no health, so 200 is filled in; before an update a player
    // without an entry would have 0.
    EXPECT_EQ(level.getHealthByPlayerId("player-2"), 200);
    EXPECT_EQ(level.getAvatarIdByPlayerId("player-2"), "boss");
    EXPECT_EQ(level.getHeroTypePlayerId("player-2"), "brute");
    // The list is rebuilt from the passive, offensive and ultimate ids in that order. The empty
    // offensive id is left out, and "old" from the file is replaced, not added to.
    EXPECT_EQ(text(level.getSkillsByPlayerId("player-2")), R"(["p","u"])");
    // The sounds from the file are dropped for player-1 too; only what the update supplies for the
    // opponent remains.
    EXPECT_EQ(text(level.getSoundsDataByPlayerId("player-1")), "{}");
    // The opening sound is stored under "oppening" with the inner key "any". Readers must use that
    // spelling and not the one of the incoming "openingid".
    EXPECT_EQ(text(level.getSoundsDataByPlayerId("player-2")), R"({"oppening":{"any":"intro"}})");
    // The update's hero id applies to player-1 only, so player-2 keeps the hero from the file.
    EXPECT_EQ(level.getHeroIdByPlayerId("player-2"), "hero-zu");
    EXPECT_EQ(text(data), before) << "the kept descriptions data must rebuild the level as the file has it";

    // A second, empty update shows that nothing carries over from the first: the hero id, level id
    // and sounds all go back to their unset values.
    level.updateData(json("{}"));
    EXPECT_FALSE(level.getHeroIdByPlayerId("player-1"));
    EXPECT_EQ(level.levelID(), "unknown");
    EXPECT_EQ(text(level.getSoundsDataByPlayerId("player-2")), "{}");
}

TEST(ConfigBehavior, HeroXPAndTips) {
    ConfigBehavior config(json(R"({"heroXPData": {"pvpCasual": {"win": 7}}, "defaultTips": ["TIP-1", "TIP-2"]})"));
    // Without a mode argument the lookup uses "pvpCasual", the only mode in these settings.
    EXPECT_EQ(config.getHeroXP(true), 7);
    // Given XP data replaces the defaults as a whole. The missing loss value is 0 and not the
    // default 2, and "pve" likewise gives 0 and not 10.
    EXPECT_EQ(config.getHeroXP(false), 0);
    EXPECT_EQ(config.getHeroXP(true, "pve"), 0);
    // With two tips, 0.6 scales to 1.2 and picks index 1, while 0.1 scales to 0.2 and picks index
    // 0. Each call draws again, so the tip may change between two reads.
    ScriptedRandom random({0.6, 0.1});
    EXPECT_EQ(config.defaultTip(), "TIP-2");
    EXPECT_EQ(config.defaultTip(), "TIP-1");
}

TEST(RankBehavior, LeagueByWins) {
    RankBehavior rank(json(R"({"leagueTable": {"0": {"name": "Bronze", "hp": 150}, "10": {"name": "Gold", "hp": 200}}})"));
    ASSERT_EQ(rank.leagueTable().size(), 2u);
    // The rows are ordered by minimum wins from high to low, whatever their order in the settings,
    // so the front row is the highest league.
    EXPECT_EQ(rank.leagueTable().front().name, "Gold");
    struct WinsCase { std::int32_t wins; const char* league; std::int32_t hp; };
    // A league applies from its minimum upwards: 12 and exactly 10 wins both reach Gold, while 3
    // wins reach only the row that starts at 0.
    for (const auto& c : {WinsCase{12, "Gold", 200}, WinsCase{10, "Gold", 200}, WinsCase{3, "Bronze", 150}}) {
        EXPECT_EQ(rank.getLeagueNameForWinsCount(c.wins), c.league) << c.wins;
        EXPECT_EQ(rank.getHpScaleForWinsCount(c.wins), c.hp) << c.wins;
    }
    RankBehavior high(json(R"({"leagueTable": {"5": {"name": "Silver", "hp": 170}, "20": {"name": "Master", "hp": 250},
        "x": {"name": "Zero", "hp": 90}}})"));
    EXPECT_EQ(high.getLeagueNameForWinsCount(3), "Zero") << "a key that is no number counts as 0";
    // Without a row for 0 wins, 3 lies below both minimums and no row applies. The fallback is
    // then the front row, so league tables need a row starting at 0 for newcomers to begin at the
    // bottom.
    RankBehavior fromFive(json(R"({"leagueTable": {"5": {"name": "Silver", "hp": 170}, "20": {"name": "Master", "hp": 250}}})"));
    EXPECT_EQ(fromFive.getLeagueNameForWinsCount(3), "Master") << "below every minimum: the highest league";
    EXPECT_EQ(fromFive.getHpScaleForWinsCount(3), 250);
}

TEST(GraduationBehavior, RewardsAndNextThreshold) {
    LogCapture log;
    GraduationBehavior graduation(json(R"({"thresholds": [
        {"targetValue": 3, "rewards": ["r3"]}, {"targetValue": 5, "rewards": ["r5a", "r5b"]},
        {"targetValue": 10, "rewards": ["r10"]}, {"targetValue": 12, "rewards": ["r12"]}]})"));
    // A threshold counts when old value < target <= new value. Going from 3 to 10 skips 3 itself,
    // takes 5 and 10 and stops before 12; the rewards are joined into one flat list.
    EXPECT_EQ(text(graduation.calculateRewards(3, 10)), R"(["r5a","r5b","r10"])");
    EXPECT_TRUE(log.anywhereContains("Graduation correct: 3 < 5 <= 10"));
    EXPECT_TRUE(log.anywhereContains("Graduation correct: 3 < 10 <= 10"));
    // With no progress no threshold is crossed, and the result is null and not an empty list.
    EXPECT_TRUE(graduation.calculateRewards(10, 10).isNull());
    // The next threshold must lie strictly above the value, so 5 leads to 10 and not to itself.
    // Above 12 there is nothing left, which gives NaN.
    EXPECT_EQ(graduation.calculateNextThresh(5), 10);
    EXPECT_TRUE(std::isnan(graduation.calculateNextThresh(12)));
    GraduationBehavior unordered(json(R"({"thresholds": [{"targetValue": 12}, {"targetValue": 10}]})"));
    // The search stops at the first target above the value in list order and does not look for the
    // smallest. From 5 it finds 12 before 10, so thresholds must be listed in ascending order.
    EXPECT_EQ(unordered.calculateNextThresh(5), 12);
}

TEST(PopupBehavior, SceneListsDecideWhereItShows) {
    // The same scene stands in both lists to show which one wins: once a white list is present, it
    // alone decides.
    PopupBehavior whiteListed(json(R"({"sceneWhiteList": ["battleScene"], "sceneBlackList": ["battleScene"]})"));
    EXPECT_FALSE(whiteListed.mayShowInScene("mainMenuScene"));
    EXPECT_TRUE(whiteListed.mayShowInScene("battleScene"));
    PopupBehavior blackListed(json(R"({"sceneBlackList": ["battleScene"]})"));
    EXPECT_TRUE(blackListed.mayShowInScene("mainMenuScene"));
    EXPECT_FALSE(blackListed.mayShowInScene("battleScene"));
    // A popup built directly from its settings has no description behind it, so callers must be
    // ready for an empty result.
    EXPECT_FALSE(blackListed.resourceDescription());
}

TEST(MonetizationBehavior, TimeLimitedOffers) {
    struct OfferCase { const char* name; const char* settings; bool limited; };
    // An expiry is enough by itself, but dates count only as a pair, and an empty end date is the
    // same as none.
    const OfferCase cases[] = {
        {"expiry", R"({"expireIn": 3600})", true},
        {"start date alone", R"({"startDate": "2024-01-01"})", false},
        {"both dates", R"({"startDate": "2024-01-01", "endDate": "2024-02-01"})", true},
        {"an empty end date", R"({"startDate": "2024-01-01", "endDate": ""})", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MonetizationBehavior(json(c.settings)).isTimeLimitedOffer(), c.limited) << c.name;

    MonetizationBehavior offer(json(R"({"startDate": "2024-01-02T03:04:05Z", "endDate": "soon"})"));
    EXPECT_EQ(*offer.startDate(), 1704164645000.0);
    // The end date is present but unreadable, so the field holds NaN instead of being empty.
    // Testing for presence does not prove that the date is usable.
    EXPECT_TRUE(std::isnan(*offer.endDate()));
}

TEST(MonetizationBehavior, DateTexts) {
    struct DateCase { const char* text; double epochMs; };
    // Texts without an offset are read as UTC. An offset is subtracted, so 05:04:05+02:00 is
    // 03:04:05 UTC, and slashes with the year last mean month first: 01/02/2024 is 2 January.
    const DateCase cases[] = {
        {"1970-01-01", 0},
        {"2024-01-02T03:04:05Z", 1704164645000.0},
        {"2024-01-02 03:04:05.250", 1704164645250.0},
        {"2024-01-02T05:04:05+02:00", 1704164645000.0},
        {"2024/01/02 03:04", 1704164640000.0},
        {"01/02/2024 03:04:05", 1704164645000.0},
    };
    for (const auto& c : cases) EXPECT_EQ(MonetizationBehavior::parseDate(c.text), c.epochMs) << c.text;
    // Each text breaks one rule: empty, not a date, month 13, hour 25, and a letter after a valid
    // date. The whole text has to fit, unlike the popup's mask alpha.
    for (const char* bad : {"", "tomorrow", "2024-13-01", "2024-01-02T25:00", "2024-01-02x"})
        EXPECT_TRUE(std::isnan(MonetizationBehavior::parseDate(bad))) << bad;
}

TEST(PurchaseBehavior, PricesAndFilters) {
    auto pack = std::make_shared<ResourceDescription>();
    pack->initDescription(json(R"({"typeId": "pack", "behavior_list": {"Purchase": {
        "purchaseCost": [{"typeId": "us_cents", "value": 499}, {"typeId": "us_cents", "value": 1}],
        "sellCost": [{"typeId": "shards", "value": 500}]}}})"));
    const auto& purchase = *pack->purchasableBehavior();
    // Two rows have the same type id; the first one wins and the values are not added up to 500.
    EXPECT_EQ(purchase.getCostByTypeId("us_cents"), 499);
    EXPECT_EQ(purchase.getCostByTypeId("shards"), 0);
    // Both lookups handle an absent currency, but this one answers -1 where the one above answers
    // 0. Use it where a price of zero must be told from no price.
    EXPECT_EQ(purchase.findCostIn("shards"), -1);
    EXPECT_EQ(purchase.getRewardByTypeId("shards"), 500);
    // A cost in "us_cents" is what makes this an in-app purchase; the hero below costs shards and
    // does not pass the filter.
    EXPECT_TRUE(PurchaseBehavior::resourceIsIAPFilter(*pack));
    EXPECT_FALSE(PurchaseBehavior::resourcePurchaseCoutFilter(*pack));

    auto hero = std::make_shared<ResourceDescription>();
    hero->initDescription(json(R"({"typeId": "hero", "behavior_list": {"Purchase": {
        "purchaseCost": [{"typeId": "shards", "value": 100}], "unlockRequirements": [{"typeId": "XP", "value": 3}]}}})"));
    // The reference is not const because the setters below change the record in place, and the
    // filter then sees the change through the description.
    auto& heroPurchase = *hero->purchasableBehavior();
    EXPECT_EQ(heroPurchase.findCostIn("shards"), 100);
    EXPECT_FALSE(PurchaseBehavior::resourceIsIAPFilter(*hero));
    heroPurchase.allowedPurchaseCount(1);
    heroPurchase.purchaseCount(1);
    // The filter is true once the purchase count has reached the allowed count, here 1 of 1. The
    // pack above has no limit and stays false.
    EXPECT_TRUE(PurchaseBehavior::resourcePurchaseCoutFilter(*hero));

    // An update replaces the amount, cost, reward and lock item together. The null reward becomes
    // an empty list, so the accessor can still be used without a test.
    heroPurchase.update(3, std::make_shared<TypeValueList>(json(R"([{"typeId": "shards", "value": 80}])")), nullptr,
                        "hero-lock");
    EXPECT_EQ(heroPurchase.buyAmount(), 3);
    EXPECT_EQ(heroPurchase.getCostByTypeId("shards"), 80);
    EXPECT_TRUE(heroPurchase.sellReward()->list().empty());
    EXPECT_EQ(heroPurchase.lockItemTypeId(), "hero-lock");
    EXPECT_EQ(heroPurchase.unlockRequirement().requirements().size(), 1u) << "requirements stay";
    // A description with no Purchase record is answered with false, so the filter can run over
    // mixed resources.
    EXPECT_FALSE(PurchaseBehavior::resourceIsIAPFilter(ResourceDescription()));
}

TEST(CraftBehavior, UpdateLogsOldAndNew) {
    LogCapture log;
    CraftBehavior craft(json(R"({"amount": 2, "cost": [{"typeId": "shards", "value": 5}]})"));
    craft.update(4, std::make_shared<TypeValueList>(json(R"([{"typeId": "dust", "value": 9}])")));
    EXPECT_EQ(craft.amount(), 4);
    EXPECT_EQ(craft.cost()->toString(), "[TypeValueList]: [9*dust]");
    EXPECT_TRUE(log.anywhereContains("CraftBehavior update:"));
    // The message shows the cost first and then the amount, each as old -> new, so the old values
    // have to be read before they are overwritten.
    EXPECT_TRUE(log.anywhereContains("[5*shards] -> [TypeValueList]: [9*dust] 2 -> 4"));
}

TEST(ExchangeBehavior, OptionsByTarget) {
    LogCapture log;
    // The second row of the default table has no type id. It is dropped with a log message, and
    // the rows around it are still read.
    ExchangeBehavior exchange(json(R"({"options": {
        "default": {"table": [{"typeId": "shards", "rate": 2}, {"rate": 5}, {"typeId": "gems", "prob": 0.5}],
                    "amountMin": 3},
        "bare": {}, "range": {"amountMin": 1.9, "amountMax": 4}}})"));
    const auto& rows = exchange.getExchangeDataForTypeId();
    // The rows are indexed below, so the test has to stop here if the count is wrong.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].typeId(), "shards");
    EXPECT_EQ(rows[0].rate(), 2);
    // A row without a probability counts as certain, with the value 1.
    EXPECT_EQ(rows[0].probability(), 1);
    EXPECT_EQ(rows[1].probability(), 0.5);
    EXPECT_TRUE(log.anywhereContains("ExchangeData needs typeId defined"));
    EXPECT_EQ(exchange.getExchangeMinAmountForTypeId(), 3);
    // Without a maximum, the minimum is used for both ends, so 3 gives the range 3 to 3. The empty
    // option "bare" falls back to 1 and 1.
    EXPECT_EQ(exchange.getExchangeMaxAmountForTypeId(), 3);
    EXPECT_EQ(exchange.getExchangeMinAmountForTypeId("bare"), 1);
    EXPECT_EQ(exchange.getExchangeMaxAmountForTypeId("bare"), 1);
    EXPECT_TRUE(exchange.getExchangeDataForTypeId("bare").empty());
    // Amounts are whole numbers and the fraction is cut off, not rounded: 1.9 becomes 1.
    EXPECT_EQ(exchange.getExchangeMinAmountForTypeId("range"), 1);
    EXPECT_EQ(exchange.getExchangeMaxAmountForTypeId("range"), 4);

    // Clearing the log makes sure that the messages checked below come from the lookups of the
    // unknown target.
    log.clear();
    EXPECT_FALSE(exchange.hasExchangeDataForTypeId("gold"));
    EXPECT_TRUE(exchange.getExchangeDataForTypeId("gold").empty());
    // An unknown target gives -1, which sets it apart from a known one without settings, where the
    // amount is 1. The empty rows alone cannot tell the two apart.
    EXPECT_EQ(exchange.getExchangeMinAmountForTypeId("gold"), -1);
    EXPECT_EQ(exchange.getExchangeMaxAmountForTypeId("gold"), -1);
    EXPECT_TRUE(log.anywhereContains("Can't find exchange data for typeId: gold"));
    EXPECT_TRUE(log.anywhereContains("Can't find exchange amount for typeId: gold"));
}

}  // namespace
