// Every behaviour record read from an entry of the descriptions file, through the description,
// with its defaults and the values its readers rely on.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/AchievementBehavior.h"
#include "socialTemplate/resources/behaviors/AuraBehavior.h"
#include "socialTemplate/resources/behaviors/BlockBehavior.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/CraftBehavior.h"
#include "socialTemplate/resources/behaviors/ExchangeBehavior.h"
#include "socialTemplate/resources/behaviors/GiftBehavior.h"
#include "socialTemplate/resources/behaviors/GraduationBehavior.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/JewelBehavior.h"
#include "socialTemplate/resources/behaviors/LadderBehavior.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"
#include "socialTemplate/resources/behaviors/LocationBehavior.h"
#include "socialTemplate/resources/behaviors/MarketBehavior.h"
#include "socialTemplate/resources/behaviors/MonetizationBehavior.h"
#include "socialTemplate/resources/behaviors/NotEnoughBehavior.h"
#include "socialTemplate/resources/behaviors/OpenGraphBehavior.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/behaviors/PotionBehavior.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/behaviors/QuestBehavior.h"
#include "socialTemplate/resources/behaviors/QuestTaskBehavior.h"
#include "socialTemplate/resources/behaviors/RankBehavior.h"
#include "socialTemplate/resources/behaviors/SkillBehavior.h"
#include "socialTemplate/resources/behaviors/SkinBehavior.h"
#include "socialTemplate/resources/behaviors/TrackingBehavior.h"
#include "socialTemplate/resources/behaviors/TutorialBehavior.h"
#include "support/DescriptionTesting.h"
#include "support/LogCapture.h"

namespace Json = engine::Json;
using engine::Value;
using namespace vortalis;
using vortalis::test::describe;
using vortalis::test::json;

namespace {

// Serialising a value lets one comparison cover key names, key order, numbers and nesting, and it
// tells an empty object ("{}") from a null.
std::string text(const Value& value) { return Json::stringify(value); }

// A case is plain data plus a check. The runner wraps the behaviours text in an entry, builds a
// description from it and hands that to the check, so a new case needs only a new row in the
// table.
struct DefaultsCase {
    const char* name;
    const char* behaviors;  // the "behavior_list" object of an entry with the type id "t"
    // Receives the finished description by const reference, so a check reads through const
    // accessors. The description belongs to the runner's loop and must not be kept after the call.
    std::function<void(const ResourceDescription&)> check;
};

// Each row goes through the whole reading path, from entry text to record accessor, instead of
// constructing the record directly. That also covers the key under which a record is registered.
// Checks that dereference an accessor's result rely on their row holding the matching key.
const DefaultsCase kDefaultsCases[] = {
    {"Purchase from an empty object", R"({"Purchase": {}})",
     [](const ResourceDescription& d) {
         const auto& p = *d.purchasableBehavior();
         // A missing cost still gives a list object, only with no items in it, so readers can go
         // through the pointer without testing it. The sell reward below follows the same rule.
         EXPECT_TRUE(p.buyCost()->list().empty());
         EXPECT_EQ(p.buyAmount(), 1);
         EXPECT_TRUE(p.sellReward()->list().empty());
         EXPECT_TRUE(p.unlockRequirement().requirements().empty());
         EXPECT_TRUE(p.showRequirements().requirements().empty());
         EXPECT_FALSE(p.canBeSold());
         EXPECT_FALSE(p.storeTabId());
         // 2147483647 is the largest signed 32-bit integer. With the purchase count starting at 0,
         // an entry that names no limit is in effect unlimited.
         EXPECT_EQ(p.allowedPurchaseCount(), 2147483647);
         EXPECT_EQ(p.purchaseCount(), 0);
         EXPECT_FALSE(p.lockItemTypeId());
     }},
    {"Purchase cost given as a text is empty", R"({"Purchase": {"purchaseCost": "shards"}})",
     [](const ResourceDescription& d) { EXPECT_TRUE(d.purchasableBehavior()->buyCost()->list().empty()); }},
    {"Popup from an empty object", R"({"Popup": {}})",
     [](const ResourceDescription& d) {
         const auto& p = *d.popupBehavior();
         // The popup type falls back to a marker text, while the header, message and button texts
         // below have no default and test as false. Readers therefore have to handle the two kinds
         // of absence differently.
         EXPECT_EQ(p.popupType(), "noType");
         EXPECT_EQ(p.layer(), "default");
         EXPECT_EQ(p.maskColor(), 0);
         EXPECT_EQ(p.maskAlpha(), 0);
         EXPECT_EQ(p.priority(), 0);
         // Joining the accessors with || keeps this to one line, but a failure does not tell which
         // of the four texts was set.
         EXPECT_FALSE(p.headerText() || p.messageText() || p.okButtonText() || p.cancelButtonText());
         EXPECT_FALSE(p.useHeaderX() || p.hideFooter() || p.footerCancel());
         EXPECT_EQ(p.sceneWhiteList().size(), 0u);
         EXPECT_EQ(p.sceneBlackList().size(), 0u);
         EXPECT_TRUE(p.data().isNull());
     }},
    {"Popup mask colour in base 16 and base 10", R"({"Popup": {"maskColor": "0xFF0000", "maskAlpha": "0.5x"}})",
     [](const ResourceDescription& d) {
         // The "0x" prefix selects base 16: FF0000 is 255 * 65536 = 16711680.
         EXPECT_EQ(d.popupBehavior()->maskColor(), 16711680);
         // Only the leading number of the text counts: "0.5x" reads as 0.5 and the trailing letter
         // is dropped.
         EXPECT_EQ(d.popupBehavior()->maskAlpha(), 0.5);
     }},
    {"Popup mask colour as a number", R"({"Popup": {"maskColor": 255, "okBtnText": "BUTTON-OK"}})",
     [](const ResourceDescription& d) {
         // A colour that is already a JSON number is taken as it stands, with no conversion from
         // text.
         EXPECT_EQ(d.popupBehavior()->maskColor(), 255);
         EXPECT_EQ(d.popupBehavior()->okButtonText(), "BUTTON-OK");
     }},
    {"NotEnough from an empty object", R"({"NotEnough": {}})",
     [](const ResourceDescription& d) {
         const auto& n = *d.notEnoughBehavior();
         // All four texts share one fallback, so the header, the message and the action id also
         // read "noType" and not an empty text.
         EXPECT_EQ(n.popupType(), "noType");
         EXPECT_EQ(n.popupHeader(), "noType");
         EXPECT_EQ(n.popupMessage(), "noType");
         EXPECT_EQ(n.actionId(), "noType");
         EXPECT_FALSE(n.popupImage() || n.getsByUpgradeOf() || n.cantGetMoreMessage() || n.cantGetMoreImage());
         EXPECT_EQ(n.itemList().size(), 0u);
         // This flag is on unless the entry says otherwise, unlike the optional fields above,
         // which start out unset.
         EXPECT_TRUE(n.autoClosePopup());
     }},
    {"Graduation without thresholds", R"({"Graduation": {}})",
     [](const ResourceDescription& d) {
         // With no thresholds the result is null and not an empty list, so callers have to test
         // for null before they walk the rewards.
         EXPECT_TRUE(d.graduationBehavior()->calculateRewards(0, 100).isNull());
         // NaN stands for "no further threshold". It never compares equal, not even to itself, so
         // the check needs isnan instead of EXPECT_EQ.
         EXPECT_TRUE(std::isnan(d.graduationBehavior()->calculateNextThresh(0)));
     }},
    {"Tracking from an empty object", R"({"Tracking": {}})",
     [](const ResourceDescription& d) {
         EXPECT_FALSE(d.trackingBehavior()->event() || d.trackingBehavior()->purchaseEvent());
         EXPECT_FALSE(d.trackingBehavior()->isCurrencyToTrack());
     }},
    {"Market names its missing unlock description", R"({"Market": {}})",
     [](const ResourceDescription& d) {
         const auto& m = *d.marketBehavior();
         // The fallback text includes the entry's type id, here "t", so a text that shows up on
         // screen points to the entry that lacks it.
         EXPECT_EQ(m.unlockDescription(), "notSet t unlockDescription");
         EXPECT_EQ(m.shopView(), "");
         EXPECT_FALSE(m.relatedResourceTypeId());
         EXPECT_EQ(m.categories().size(), 0u);
         // The forced cost types stay null when absent, whereas the categories above become an
         // empty collection.
         EXPECT_TRUE(m.forceCostInTypes().isNull());
         EXPECT_FALSE(m.stampable());
         EXPECT_EQ(m.order(), 0);
     }},
    {"Monetization from an empty object", R"({"Monetization": {}})",
     [](const ResourceDescription& d) {
         const auto& m = *d.monetizationBehavior();
         // Order starts at 1 here but at 0 in the Market record, so the two defaults are not
         // interchangeable.
         EXPECT_EQ(m.order(), 1);
         EXPECT_EQ(m.popupTypeId(), "timeOfferPopup");
         EXPECT_FALSE(m.bestDeal());
         EXPECT_EQ(m.amount(), 1);
         EXPECT_EQ(m.discount(), 0);
         EXPECT_EQ(m.key(), "");
         // An absent expiry is NaN and not 0, which keeps "no expiry" apart from an expiry of
         // zero. The offer then does not count as time-limited, as the last check of this case
         // shows.
         EXPECT_TRUE(std::isnan(m.expireIn()));
         EXPECT_FALSE(m.startDate() || m.endDate());
         EXPECT_FALSE(m.packList());
         EXPECT_FALSE(m.isTimeLimitedOffer());
     }},
    {"Monetization with a pack", R"({"Monetization": {"pack": [{"typeId": "shards", "value": 500}], "expireIn": 3600}})",
     [](const ResourceDescription& d) {
         // The next line goes through this pointer, so the check has to stop here if there is no
         // pack. ASSERT returns only from the lambda, and the remaining cases still run.
         ASSERT_TRUE(d.monetizationBehavior()->packList());
         // The printed form puts the value before the type id, so 500 of "shards" reads
         // "500*shards".
         EXPECT_EQ(d.monetizationBehavior()->packList()->toString(), "[TypeValueList]: [500*shards]");
         // An expiry alone is enough to make the offer time-limited; this entry has no dates.
         EXPECT_TRUE(d.monetizationBehavior()->isTimeLimitedOffer());
     }},
    {"Gift from an empty object", R"({"Gift": {}})",
     [](const ResourceDescription& d) {
         EXPECT_EQ(d.giftBehavior()->requestId(), "");
         EXPECT_EQ(d.giftBehavior()->level(), 0);
         EXPECT_EQ(d.giftBehavior()->value(), 1);
         EXPECT_EQ(d.giftBehavior()->group(), "OnceOnlyGroup");
     }},
    {"OpenGraph from an empty object", R"({"OpenGraph": {}})",
     [](const ResourceDescription& d) {
         const auto& o = *d.openGraphBehavior();
         // The joined text is empty only if all five parts are empty, so one comparison covers
         // them all.
         EXPECT_EQ(o.action() + o.object() + o.title() + o.description() + o.img(), "");
     }},
    {"Config from an empty object", R"({"Config": {}})",
     [](const ResourceDescription& d) {
         const auto& c = *d.configBehavior();
         EXPECT_EQ(c.pvpMaxHP(), 200);
         EXPECT_EQ(c.emoteDelay(), 5);
         EXPECT_TRUE(c.tutorialVOenabled());
         EXPECT_EQ(c.masteryMax(), 30);
         EXPECT_EQ(c.multiplayerLevelTypeId_timeMode(), "level-multiplayer-time");
         EXPECT_EQ(c.multiplayerLevelTypeId_movesMode(), "level-multiplayer-moves");
         // Every mode gets the same default of 10 for a win and 2 for a loss. The mode names are
         // lookup keys and must be spelt exactly as here; the streamed name shows which one
         // failed.
         for (auto mode : {"pve", "pvpRanked", "pvpAnything", "pvpCasual", "pvpTurnament"}) {
             EXPECT_EQ(c.getHeroXP(true, mode), 10) << mode;
             EXPECT_EQ(c.getHeroXP(false, mode), 2) << mode;
         }
         // Comparing the serialised form fixes the key names and their order along with the five
         // numbers. A renamed or reordered key fails here even if the numbers stay the same.
         EXPECT_EQ(text(c.rankData()),
                   R"({"starLooseRankTopLimit":20,"streakBonusRankTopLimit":20,"streakBonusRankBottomLimit":6,)"
                   R"("streakBonusStreakMinimum":3,"rankGainStarsMinimum":4})");
         EXPECT_EQ(c.defaultHero(), "hero-ki-player");
         EXPECT_EQ(c.defaultAura(), "aura-ConcentrationAura");
         EXPECT_FALSE(c.badgeID() || c.tips());
         // The default tip is picked from a list, and without that list there is nothing to pick,
         // so the result is empty.
         EXPECT_FALSE(c.defaultTip());
     }},
    {"Block without settings matches only its own type", R"({"Block": {}})",
     [](const ResourceDescription& d) {
         const auto& b = *d.blockBehavior();
         // The match type falls back to the entry's type id. A shared constant would make all
         // blocks without settings match one another.
         EXPECT_EQ(b.blockMatchType(), "t");
         EXPECT_EQ(b.assetId(), "t");
         // The extra parentheses are needed because the preprocessor would otherwise split the
         // macro's arguments at the comma inside the braces.
         EXPECT_EQ(b.assetPivot(), (engine::Point{0, 0}));
         EXPECT_FALSE(b.particles());
         EXPECT_EQ(b.blockProperties().size(), 0u);
         // Missing parameters give an empty object and not null, so a reader can look up keys in
         // them directly.
         EXPECT_EQ(text(b.blockPropertyParams()), "{}");
     }},
    {"Block with a view", R"({"Block": {"view": ["gemRed", 3, -2.5], "blockMatchType": "red"}})",
     [](const ResourceDescription& d) {
         // The view list holds the asset id first, then the pivot's x and y. Both coordinates are
         // read as real numbers, so -2.5 keeps its sign and its fraction.
         EXPECT_EQ(d.blockBehavior()->assetId(), "gemRed");
         EXPECT_EQ(d.blockBehavior()->assetPivot(), (engine::Point{3, -2.5}));
         EXPECT_EQ(d.blockBehavior()->blockMatchType(), "red");
     }},
    {"Skill from an empty object", R"({"Skill": {}})",
     [](const ResourceDescription& d) {
         const auto& s = *d.skillBehavior();
         EXPECT_FALSE(s.useType());
         EXPECT_EQ(s.outcomeData().size(), 0u);
         EXPECT_EQ(s.cost().size(), 0u);
         EXPECT_EQ(s.outcomeDependency().size(), 0u);
         // The type id is not part of the Skill object; it is handed down from the entry that
         // holds it.
         EXPECT_EQ(s.typeId(), "t");
     }},
    {"Skill abilities come from outcome, not outcomeData", R"({"Skill": {"outcomeData": [{}]}})",
     [](const ResourceDescription& d) { EXPECT_EQ(d.skillBehavior()->outcomeData().size(), 0u); }},
    {"Aura outcome data that is no list is empty", R"({"Aura": {"outcomeData": {"a": 1}}})",
     [](const ResourceDescription& d) {
         // The object {"a": 1} is replaced by an empty list and not passed on. Checking only the
         // size would leave the kind of value open, so the kind is tested first.
         EXPECT_TRUE(d.auraBehavior()->outcomeData().isArray());
         EXPECT_EQ(d.auraBehavior()->outcomeData().size(), 0u);
         EXPECT_EQ(d.auraBehavior()->availableJewels().size(), 0u);
         EXPECT_FALSE(d.auraBehavior()->availableEssense());
     }},
    {"Jewel from an empty object", R"({"Jewel": {}})",
     [](const ResourceDescription& d) {
         const auto& j = *d.jewelBehavior();
         EXPECT_EQ(j.type() + j.trigger() + j.description(), "");
         // Sizes are unsigned, so the sum can be 0 only if each of the three lists is empty.
         EXPECT_EQ(j.conditions().size() + j.actions().size() + j.modifiers().size(), 0u);
         EXPECT_EQ(j.typeId(), "t");
     }},
    {"Quest and Achievement are markers", R"({"Quest": null, "Achievement": false})",
     [](const ResourceDescription& d) {
         // The presence of the key alone builds a marker record. The values null and false are
         // chosen to show that the value plays no part.
         EXPECT_TRUE(d.questBehavior());
         EXPECT_TRUE(d.achievementBehavior());
     }},
    {"QuestTask from an empty object", R"({"QuestTask": {}})",
     [](const ResourceDescription& d) {
         EXPECT_TRUE(d.questTaskBehavior()->stateMachine().isNull());
         EXPECT_FALSE(d.questTaskBehavior()->hintId());
     }},
    {"Location reads its misspelt counter keys", R"({"Location": {"playCouterTypeId": "p", "winCouterTypeId": "w"}})",
     [](const ResourceDescription& d) {
         // The keys in this entry are spelt as the reader looks them up, while the accessors use
         // another spelling. Respelling the reader's keys without the entries would leave both ids
         // absent.
         EXPECT_EQ(d.locationBehavior()->playCounterTypeId(), "p");
         EXPECT_EQ(d.locationBehavior()->winCounterTypeId(), "w");
         EXPECT_FALSE(d.locationBehavior()->levelTypeId() || d.locationBehavior()->anchor());
     }},
    {"Level from an empty object is a timed duel", R"({"Level": {}})",
     [](const ResourceDescription& d) {
         const auto& l = *d.levelBehavior();
         EXPECT_EQ(l.levelXML(), "level_7x7");
         // The 60 for time together with the 0 for moves is what makes a level without settings a
         // timed one.
         EXPECT_EQ(l.timeLimit(), 60);
         EXPECT_EQ(l.movesLimit(), 0);
         EXPECT_EQ(l.gameplayType(), "ability");
         EXPECT_EQ(l.blocksList().size(), 0u);
         EXPECT_EQ(l.skillsList().size(), 0u);
         EXPECT_EQ(l.boardCoverData().size(), 0u);
         // Null here differs from the empty lists above: predefined blocks that were not given are
         // not the same as a list with no blocks.
         EXPECT_TRUE(l.predefinedBlocks().isNull());
         EXPECT_EQ(l.predefinedSeed(), -1);
         EXPECT_FALSE(l.tutorialSteps() || l.background());
         EXPECT_TRUE(l.aiData().isNull());
         EXPECT_EQ(l.abilitiesAndEffectTime(), "notSet");
         EXPECT_FALSE(l.critterID() || l.levelID() || l.tierID());
     }},
    {"Hero from an empty object is computer-controlled", R"({"Hero": {}})",
     [](const ResourceDescription& d) {
         const auto& h = *d.heroBehavior();
         EXPECT_EQ(h.control(), "ai");
         // The answer follows from the control text: "ai" is the fallback, so a hero needs an
         // explicit "player" to count as not computer-controlled.
         EXPECT_TRUE(h.isAI());
         EXPECT_FALSE(h.critter());
         EXPECT_EQ(h.health(), 100);
         EXPECT_EQ(h.skills().size() + h.elements().size(), 0u);
         EXPECT_EQ(h.avatar(), "");
         EXPECT_FALSE(h.difficulty());
         EXPECT_TRUE(h.aiData().isNull());
         // "{}{}" requires both values to be empty objects; a null in either place would serialise
         // as "null" and fail.
         EXPECT_EQ(text(h.emotions()) + text(h.soundsData()), "{}{}");
         EXPECT_EQ(h.heroType(), "typeNotSet");
         EXPECT_TRUE(h.stateMachine().isNull());
         // The fallback title embeds the hero type, which is itself a fallback here, so the text
         // ends in "typeNotSet".
         EXPECT_EQ(h.heroTitle(), "notSet_NAME hero title typeNotSet");
         EXPECT_EQ(h.defaultSkinName(), "notSet_NAME default skin name typeNotSet");
         EXPECT_FALSE(h.getRandomSkinTypeId() || h.getRandomAuraTypeId());
     }},
    {"Bot overrides Hero", R"({"Hero": {"control": "player", "health": 300}, "Bot": {"critter": true}})",
     [](const ResourceDescription& d) {
         // The Bot record replaces the Hero record as a whole and is not merged with it. Control
         // returns to its default and health to 100, although Hero gave "player" and 300.
         EXPECT_TRUE(d.heroBehavior()->isAI());
         EXPECT_TRUE(d.heroBehavior()->critter());
         EXPECT_EQ(d.heroBehavior()->health(), 100);
     }},
    {"a present null stays null", R"({"Hero": {"elements": null, "skins": null, "control": "player"}})",
     [](const ResourceDescription& d) {
         // Defaults fill in only for absent keys. An absent "elements" gives an empty list, but
         // one written as null arrives as null.
         EXPECT_TRUE(d.heroBehavior()->elements().isNull());
         // A null skin list is treated like one with no entries: the random pick gives no id.
         EXPECT_FALSE(d.heroBehavior()->getRandomSkinTypeId());
         EXPECT_FALSE(d.heroBehavior()->isAI());
     }},
    {"Skin from an empty object", R"({"Skin": {}})",
     [](const ResourceDescription& d) {
         EXPECT_EQ(d.skinBehavior()->rarity(), "Default");
         EXPECT_EQ(d.skinBehavior()->avatar(), "");
         // A skin leaves its emotions and sounds null, whereas a hero without settings gives empty
         // objects for them.
         EXPECT_TRUE(d.skinBehavior()->emotions().isNull());
         EXPECT_TRUE(d.skinBehavior()->soundData().isNull());
         // Without a champions list the skin fits no hero; a missing list does not mean "fits
         // all".
         EXPECT_FALSE(d.skinBehavior()->checkChampion("hero-ki"));
     }},
    {"Tutorial from an empty object", R"({"Tutorial": {}})",
     [](const ResourceDescription& d) {
         const auto& t = *d.tutorialBehavior();
         EXPECT_FALSE(t.triggerType() || t.triggerName() || t.goTo());
         EXPECT_FALSE(t.skipButton());
         EXPECT_EQ(t.substeps().size(), 0u);
     }},
    {"Rank without a league table", R"({"Rank": {}})",
     [](const ResourceDescription& d) {
         EXPECT_TRUE(d.rankBehavior()->leagueTable().empty());
         // With an empty table any lookup has to fall back: the league name is empty and the
         // health scale is 200.
         EXPECT_EQ(d.rankBehavior()->getLeagueNameForWinsCount(5), "");
         EXPECT_EQ(d.rankBehavior()->getHpScaleForWinsCount(5), 200);
     }},
    {"Exchange without options", R"({"Exchange": {}})",
     [](const ResourceDescription& d) { EXPECT_FALSE(d.exchangeBehavior()->hasExchangeDataForTypeId()); }},
    {"Ladder from an empty object", R"({"Ladder": {}})",
     [](const ResourceDescription& d) { EXPECT_EQ(d.ladderBehavior()->locations().size(), 0u); }},
    {"Craft from an empty object", R"({"Craft": {}})",
     [](const ResourceDescription& d) {
         EXPECT_EQ(d.craftBehavior()->amount(), 1);
         EXPECT_TRUE(d.craftBehavior()->cost()->list().empty());
     }},
    {"Potion essences given as a list", R"({"Potion": {"availableEssences": ["a", "b"]}})",
     [](const ResourceDescription& d) {
         // A list is joined into one text with bare commas, so ["a", "b"] becomes "a,b" and
         // readers can rely on getting text.
         EXPECT_EQ(d.potionBehavior()->availableEssences(), "a,b");
         EXPECT_EQ(d.potionBehavior()->outcomeData().size(), 0u);
     }},
    {"no key builds the HUD record", R"({"Hud": {}, "HudBehavior": {}})",
     [](const ResourceDescription& d) { EXPECT_FALSE(d.hudBehavior()); }},
};

// One test walks the whole table, so a failed expectation in one case does not keep the later
// cases from running.
TEST(BehaviorRecords, DefaultsAndReadingRules) {
    vortalis::test::LogCapture log;
    for (const auto& c : kDefaultsCases) {
        // The checks sit in lambdas far from this loop; the trace adds the case name to every
        // failure reported while the case runs.
        SCOPED_TRACE(c.name);
        // For the Craft case this gives {"typeId": "t", "behavior_list": {"Craft": {}}}. The first
        // literal is made a std::string because two character pointers cannot be added, and each
        // row must supply a complete JSON object since only the outer brace is closed here.
        auto description = describe(std::string(R"({"typeId": "t", "behavior_list": )") + c.behaviors + "}");
        c.check(*description);
    }
}

}  // namespace
