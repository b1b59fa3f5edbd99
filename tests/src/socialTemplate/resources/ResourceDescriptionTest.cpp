/*
 * Checks how ResourceDescription turns a configuration entry into getters, display texts and
 * behaviour records, and how later readings and server updates change it. Most tests write an
 * entry as JSON text, build the description with describe() and compare what the getters return.
 * Display texts are looked up in the Text table, which is filled before each test and reset after
 * it. Problems in an entry show up as log messages, so the tests read them from a log capture.
 */
#include "socialTemplate/resources/ResourceDescription.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/MonetizationBehavior.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/constants/BehaviorNames.h"
#include "support/DescriptionTesting.h"
#include "support/LogCapture.h"
#include "utils/Debug.h"

namespace Json = engine::Json;
using engine::Value;
using testing::ElementsAre;
using testing::IsEmpty;
using vortalis::BehaviorNames;
using vortalis::Debug;
using vortalis::ResourceDescription;
using vortalis::Text;
using vortalis::test::describe;
using vortalis::test::json;
using vortalis::test::LogCapture;

namespace {

class ResourceDescriptionTest : public testing::Test {
protected:
    // Only these three keys resolve. Any other key, such as NO-SUCH-KEY, gives the lookup's
    // placeholder, which some cases rely on.
    void SetUp() override { Text::init(R"({"HERO-NAME": "Ki", "HERO-DESC": "A monk", "LONG": "The long story"})"); }
    void TearDown() override { Text::reset(); }
    LogCapture log;
};

// One row of the table below: the entry is read into a new description and handed to check, so
// rows can't influence each other. The name labels a failure, as all rows share one loop.
struct ReadCase {
    const char* name;
    const char* entry;
    std::function<void(const ResourceDescription&)> check;
};

TEST_F(ResourceDescriptionTest, ReadsScalarKeysWithTheirFallbacks) {
    const ReadCase cases[] = {
        {"an empty entry has every default", "{}",
         [](const ResourceDescription& d) {
             EXPECT_EQ(d.typeId(), "");
             EXPECT_EQ(d.defaultValue(), 0);
             // The largest 32-bit signed integer stands for "not set". As display order ascends,
             // an entry without one comes after those with smaller numbers.
             EXPECT_EQ(d.maxValue(), 2147483647);
             EXPECT_EQ(d.displayOrder(), 2147483647);
             EXPECT_THAT(d.aliasTypeIds(), IsEmpty());
             EXPECT_FALSE(d.nameKey());
         }},
        {"a fraction is cut off", R"({"default_value": 2.7, "maxValue": "15", "displayorder": -3.9})",
         [](const ResourceDescription& d) {
             // Conversion cuts toward zero and does not round down, so -3.9 gives -3 and not -4. A
             // numeric text such as "15" is accepted as a number.
             EXPECT_EQ(d.defaultValue(), 2);
             EXPECT_EQ(d.maxValue(), 15);
             EXPECT_EQ(d.displayOrder(), -3);
         }},
        {"a text that is no number reads 0", R"({"maxValue": "abc", "default_value": true})",
         [](const ResourceDescription& d) {
             // Text that is present but unreadable gives 0, not the default of 2147483647 that a
             // missing key would give. A true converts to 1.
             EXPECT_EQ(d.maxValue(), 0);
             EXPECT_EQ(d.defaultValue(), 1);
         }},
        {"names and descriptions resolve their keys",
         R"({"typeId": "hero-ki", "name": "HERO-NAME", "description": "HERO-DESC", "longDescription": "LONG"})",
         [](const ResourceDescription& d) {
             EXPECT_EQ(d.name(), "Ki");
             EXPECT_EQ(d.description(), "A monk");
             EXPECT_EQ(d.longDescription(), "The long story");
             // The long name does not fall back to the name; it shows its own notSet text with the
             // typeId.
             EXPECT_EQ(d.longName(), "notSet_LONGNAME: hero-ki");
         }},
        {"unset keys show the notSet texts", R"({"typeId": "hero-ki"})",
         [](const ResourceDescription& d) {
             EXPECT_EQ(d.name(), "notSet_NAME: hero-ki");
             EXPECT_EQ(d.description(), "notSet_DESC: hero-ki");
             // The long description falls back to the description, which is unset here too, so its
             // notSet_DESC text appears.
             EXPECT_EQ(d.longDescription(), "notSet_DESC: hero-ki");
         }},
        {"a key missing from the strings shows the lookup's placeholder",
         R"({"typeId": "x", "name": "NO-SUCH-KEY", "description": "HERO-DESC", "longDescription": ""})",
         [](const ResourceDescription& d) {
             // A key that is set but unknown gives "KEY#" plus the key, unlike an unset key, which
             // gives a notSet text.
             EXPECT_EQ(d.name(), "KEY#NO-SUCH-KEY");
             // An empty longDescription counts as unset, hence the fallback to the description.
             EXPECT_EQ(d.longDescription(), "A monk");
         }},
        {"views fall back to the generic view", R"({"genericView": "icon", "smallView": "", "bigView": "big"})",
         [](const ResourceDescription& d) {
             // An empty view falls back just as a missing one does: smallView is "" and mediumView
             // is absent, and both give "icon".
             EXPECT_EQ(d.smallView(), "icon");
             EXPECT_EQ(d.mediumView(), "icon");
             EXPECT_EQ(d.bigView(), "big");
         }},
        {"an entry without views has the empty text everywhere", R"({"typeId": "x"})",
         [](const ResourceDescription& d) {
             EXPECT_EQ(d.genericView(), "");
             EXPECT_EQ(d.storeView(), "");
             EXPECT_EQ(d.moderateView(), "");
         }},
        {"aliases keep their order", R"({"typeId": "a", "typeAliasId": ["hero", "starter"]})",
         [](const ResourceDescription& d) {
             EXPECT_THAT(d.aliasTypeIds(), ElementsAre("hero", "starter"));
             // isA matches the type's own id as well as its aliases.
             EXPECT_TRUE(d.isA("a"));
             EXPECT_TRUE(d.isA("starter"));
             EXPECT_FALSE(d.isA("b"));
         }},
        {"no behaviour list: no behaviours, not collectible", R"({"typeId": "plain"})",
         [](const ResourceDescription& d) {
             EXPECT_FALSE(d.collectible());
             EXPECT_FALSE(d.currency());
             EXPECT_THAT(d.createBehaviorsList(), IsEmpty());
             for (auto name : BehaviorNames::availableBehaviors) EXPECT_FALSE(d.hasBehavior(name)) << name;
         }},
        {"only the literal true makes a type collectible or a currency",
         R"({"behavior_list": {"Collectible": "true", "Currency": 1}})",
         [](const ResourceDescription& d) {
             // The flags are not converted the way the numbers are: the text "true" and the number
             // 1 both leave them false.
             EXPECT_FALSE(d.collectible());
             EXPECT_FALSE(d.currency());
         }},
        {"the literal true does", R"({"behavior_list": {"Collectible": true, "Currency": true}})",
         [](const ResourceDescription& d) {
             EXPECT_TRUE(d.collectible());
             EXPECT_TRUE(d.currency());
             // Behaviours are asked for by their internal names, which differ from the keys in the
             // entry: "collectible" here, "Collectible" there.
             EXPECT_TRUE(d.hasBehavior("collectible"));
             EXPECT_TRUE(d.hasBehavior("currency"));
         }},
        {"a null behaviour value still builds its record", R"({"behavior_list": {"Purchase": null}})",
         [](const ResourceDescription& d) {
             // The presence of the key is what creates the record; its null value just leaves the
             // fields at their defaults, such as a buy amount of 1. ASSERT_TRUE leaves this lambda
             // only, which is enough to protect the dereference below.
             ASSERT_TRUE(d.purchasableBehavior());
             EXPECT_EQ(d.purchasableBehavior()->buyAmount(), 1);
         }},
        {"Data is kept unparsed", R"({"behavior_list": {"Data": {"any": [1, 2]}}})",
         [](const ResourceDescription& d) { EXPECT_EQ(Json::stringify(d.dataBehavior()), R"({"any":[1,2]})"); }},
        {"unknown keys are ignored", R"({"typeId": "x", "colour": "red", "behavior_list": {"Wings": {}}})",
         [](const ResourceDescription& d) { EXPECT_THAT(d.createBehaviorsList(), IsEmpty()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The description is a temporary that lives until check returns, so a check must not keep
        // a reference to it.
        c.check(*describe(c.entry));
    }
}

// Hero comes second in the entry and still loses, so the outcome is not simply that the last key
// read wins.
TEST_F(ResourceDescriptionTest, BotRecordReplacesTheHeroRecord) {
    auto d = describe(R"({"typeId": "h", "behavior_list": {
        "Bot": {"control": "ai", "heroType": "bot"}, "Hero": {"control": "player", "heroType": "hero"}}})");
    ASSERT_TRUE(d->heroBehavior());
    EXPECT_EQ(d->heroBehavior()->heroType(), "bot");
    EXPECT_TRUE(d->heroBehavior()->isAI());
}

// An entry may also arrive as a Value holding JSON text, which is parsed before reading.
TEST_F(ResourceDescriptionTest, ReadsAnEntryGivenAsJsonText) {
    auto d = std::make_shared<ResourceDescription>();
    d->initDescription(Value(R"({"typeId": "shards", "behavior_list": {"Collectible": true}})"));
    EXPECT_EQ(d->typeId(), "shards");
    EXPECT_TRUE(d->collectible());

    auto broken = std::make_shared<ResourceDescription>();
    // The text breaks off inside a string. The failure is logged and the description keeps its
    // default empty typeId instead of taking over part of the entry.
    broken->initDescription(Value(R"({"typeId": "sha)"));
    EXPECT_EQ(broken->typeId(), "");
    EXPECT_TRUE(log.anywhereContains("Resource description is not valid JSON"));
}

// Reading into a used description is neither a full reset nor a plain merge: some fields are
// cleared when the new entry lacks them, others stay, and the aliases add up. The second entry
// leaves out many keys to show which field does what.
TEST_F(ResourceDescriptionTest, ReadingAgainOverwritesIdentityButKeepsOtherRecords) {
    auto d = describe(R"({"typeId": "quest-1", "longName": "LONG", "smallView": "s", "genericView": "g",
        "default_value": 4, "maxValue": 9, "displayorder": 3, "typeAliasId": ["q"],
        "behavior_list": {"Purchase": {"purchaseAmount": 2}, "Collectible": true}})");
    d->rawData(json(R"({"ramt1": 5})"));

    d->initDescription(json(R"({"typeId": "quest-1", "name": "N", "genericView": "badge", "typeAliasId": ["r"],
        "behavior_list": {"Achievement": {}}})"));

    EXPECT_EQ(d->nameKey(), "N");
    // Text keys missing from the new entry are cleared.
    EXPECT_FALSE(d->longNameKey());
    // The old smallView "s" is cleared as well, so the getter falls through to the new generic
    // view.
    EXPECT_EQ(d->smallView(), "badge");
    // The default value drops from 4 back to 0, while the maximum and the display order below keep
    // their earlier values.
    EXPECT_EQ(d->defaultValue(), 0);
    EXPECT_EQ(d->maxValue(), 9);
    EXPECT_EQ(d->displayOrder(), 3);
    // Aliases are appended, not replaced, so the old "q" still matches.
    EXPECT_THAT(d->aliasTypeIds(), ElementsAre("q", "r"));
    EXPECT_FALSE(d->collectible()) << "a new behaviour list sets the flags afresh";
    // The new behaviour list adds the achievement record but does not remove the purchase record
    // it leaves out.
    ASSERT_TRUE(d->purchasableBehavior());
    EXPECT_EQ(d->purchasableBehavior()->buyAmount(), 2);
    EXPECT_TRUE(d->achievementBehavior());
    EXPECT_EQ(Json::stringify(d->rawData()), R"({"ramt1":5})");
}

TEST_F(ResourceDescriptionTest, ServerUpdatesChangeOnlyWhatTheyCarry) {
    auto d = describe(R"({"typeId": "gold", "name": "A", "description": "B", "genericView": "g", "displayorder": 2,
        "default_value": 1, "maxValue": 10})");

    // The server uses its own key names: assetid sets the generic view, nameid the name key and
    // descriptionid the description key. Keys that are absent leave their fields alone.
    d->updateFromServer(json(R"({"assetid": "iconRealMoney"})"));
    EXPECT_EQ(d->genericView(), "iconRealMoney");
    EXPECT_EQ(d->nameKey(), "A");
    EXPECT_EQ(d->displayOrder(), 2);

    d->updateFromServer(json(R"({"nameid": "N", "descriptionid": "D", "displayorder": "7"})"));
    EXPECT_EQ(d->nameKey(), "N");
    EXPECT_EQ(d->descriptionId(), "D");
    // The display order may come as text and is converted to a number.
    EXPECT_EQ(d->displayOrder(), 7);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN marks a value to leave unchanged, so either one can be updated without the other: the
    // first call changes only the maximum, the second only the default.
    d->update(nan, 5);
    EXPECT_EQ(d->defaultValue(), 1);
    EXPECT_EQ(d->maxValue(), 5);
    d->update(3, nan);
    EXPECT_EQ(d->defaultValue(), 3);
    EXPECT_EQ(d->maxValue(), 5);
}

TEST_F(ResourceDescriptionTest, ListsItsBehavioursInIndexOrder) {
    auto d = describe(R"({"typeId": "h", "name": "HERO-NAME", "behavior_list": {"Skin": {}, "Hero": {},
        "Collectible": true, "Purchase": {}, "Popup": {}, "Currency": true}})");
    // The order comes from the index and not from the entry, where Skin stands first. Popup and
    // Currency are in the entry but are not indexed, so they are not listed.
    EXPECT_THAT(d->createBehaviorsList(), ElementsAre("collectible", "purchasableBehavior", "heroBehavior", "skinBehavior"));
    EXPECT_TRUE(d->hasBehavior("popupBehavior")) << "readable by name although not indexed";
    EXPECT_FALSE(d->hasBehavior("hudBehavior"));
    // The text shows the name key, not the resolved "Ki", and prints each behaviour's value
    // instead of its name, so the collectible flag appears as true.
    EXPECT_EQ(d->toString(),
              "[ResourceDescription typeId='h' name='HERO-NAME' behaviorList=[true, [object PurchaseBehavior], "
              "[object HeroBehavior], [object SkinBehavior]]]");
}

// The entry has to name every indexed behaviour. When a name is added to availableBehaviors, its
// key must be added here, or both the loop and the size check fail.
TEST_F(ResourceDescriptionTest, EveryIndexedBehaviourIsReadableByItsName) {
    auto d = describe(R"({"behavior_list": {"Collectible": true, "Purchase": {}, "Tracking": {}, "Market": {},
        "Gift": {}, "Monetization": {}, "Block": {}, "Config": {}, "Skill": {}, "Aura": {}, "Jewel": {},
        "Quest": {}, "QuestTask": {}, "Location": {}, "Level": {}, "Hero": {}, "Skin": {}, "Tutorial": {},
        "Rank": {}, "Exchange": {}, "Ladder": {}, "Craft": {}, "Potion": {}, "Achievement": {}}})");
    for (auto name : BehaviorNames::availableBehaviors) EXPECT_TRUE(d->hasBehavior(name)) << name;
    EXPECT_EQ(d->createBehaviorsList().size(), BehaviorNames::availableBehaviors.size());
}

// These records hold a way back to the very description that owns them, and the popup record takes
// its typeId from there.
TEST_F(ResourceDescriptionTest, RecordsGivenTheDescriptionNameTheirOwner) {
    auto d = describe(R"({"typeId": "popup-settings", "behavior_list": {"Popup": {}, "Monetization": {}}})");
    EXPECT_EQ(d->popupBehavior()->resourceDescription(), d);
    EXPECT_EQ(d->popupBehavior()->typeId(), "popup-settings");
    EXPECT_EQ(d->monetizationBehavior()->resourceDescription(), d);
}

// The cost item has no typeId, which logs an error in the middle of reading. The log must then
// also carry the context, namely the step and the type being read. The empty dump shows that the
// context was removed again, so it can't turn up in later messages.
TEST_F(ResourceDescriptionTest, ReadingPushesItsContextAndPopsItAfterwards) {
    describe(R"({"typeId": "broken-pack", "behavior_list": {"Purchase": {"purchaseCost": [{"value": 3}]}}})");
    EXPECT_TRUE(log.anywhereContains("TypeId can't be empty."));
    EXPECT_TRUE(log.anywhereContains("building resource item description"));
    EXPECT_TRUE(log.anywhereContains("broken-pack"));
    EXPECT_EQ(Debug::dumpInfoToString(), "");
}

TEST_F(ResourceDescriptionTest, ComparatorsOrderByTypeIdDisplayOrderAndName) {
    auto a = describe(R"({"typeId": "a", "displayorder": 5, "name": "HERO-DESC"})");
    auto b = describe(R"({"typeId": "b", "displayorder": 1, "name": "HERO-NAME"})");
    EXPECT_EQ(ResourceDescription::sortByTypeId(*a, *b), -1);
    EXPECT_EQ(ResourceDescription::sortByTypeId(*b, *a), 1);
    EXPECT_EQ(ResourceDescription::sortByTypeId(*a, *a), 0);
    // Display order ascends: 5 against 1 puts a after b, the reverse of their typeId order.
    EXPECT_EQ(ResourceDescription::sortByDisplayOrder(*a, *b), 1);
    EXPECT_EQ(ResourceDescription::sortByName(*a, *b), -1);  // "A monk" before "Ki"

    // U+1F600 is a surrogate pair in UTF-16 and sorts before U+FF61, unlike its UTF-8 bytes.
    auto emoji = describe("{\"typeId\": \"\xF0\x9F\x98\x80\"}");
    auto halfwidth = describe("{\"typeId\": \"\xEF\xBD\xA1\"}");
    // In UTF-16 the emoji starts with the unit D83D, which is below FF61, so it comes first.
    // Comparing UTF-8 bytes would give the opposite, as F0 is above EF.
    EXPECT_EQ(ResourceDescription::sortByTypeId(*emoji, *halfwidth), -1);
    EXPECT_EQ(ResourceDescription::sortByTypeId(*a, *emoji), -1);
}

}  // namespace
