/*
 * Tests how a ResourceItem builds its components from a description, links them to itself, and
 * saves and restores their state. The helpers parse a JSON entry into a description and initialise
 * an item from it; the tests then reach the components through the item's typed getters. Items are
 * created on the shared CustomEventDispatcher, which the fixture resets around each test so that
 * listeners do not carry over. Several components read their numbers from the owning item, so the
 * links between the two are checked both while the item lives and after it is cleaned or
 * destroyed.
 */
#include "socialTemplate/resources/components/ResourceItem.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/components/AchievementComponent.h"
#include "socialTemplate/resources/components/AuraComponent.h"
#include "socialTemplate/resources/components/DataComponent.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "socialTemplate/resources/components/LadderComponent.h"
#include "socialTemplate/resources/components/PotionComponent.h"
#include "socialTemplate/resources/components/QuestComponent.h"
#include "socialTemplate/resources/components/SkinComponent.h"
#include "socialTemplate/resources/events/ComponentEvent.h"
#include "support/LogCapture.h"

namespace Json = engine::Json;
using engine::Value;
using testing::ElementsAre;
using vortalis::CustomEventDispatcher;
using vortalis::ResourceDescription;
using vortalis::ResourceItem;

namespace {

std::shared_ptr<ResourceDescription> describe(const char* entryJson) {
    auto description = std::make_shared<ResourceDescription>();
    description->initDescription(Json::parse(entryJson).value);
    return description;
}

// The item is bound to the dispatcher instance that exists at the time of the call, so it has to
// be created after the fixture's reset. The uid stays empty unless a test needs it.
std::shared_ptr<ResourceItem> itemOf(const char* entryJson, const char* uid = "") {
    auto item = std::make_shared<ResourceItem>(&CustomEventDispatcher::instance());
    item->init(describe(entryJson), uid);
    return item;
}

std::vector<std::string> componentIds(const ResourceItem& item) {
    std::vector<std::string> ids;
    // Walks the children by position, so the result also shows the order in which they were
    // attached.
    for (std::size_t i = 0; i < item.numChildren(); ++i) ids.push_back(item.childAt(std::ptrdiff_t(i))->componentId());
    return ids;
}

class ResourceItemTest : public testing::Test {
protected:
    ResourceItemTest() { CustomEventDispatcher::resetInstance(); }
    // Listeners in these tests capture local variables by reference, so they must be gone before
    // the next test dispatches anything.
    ~ResourceItemTest() override { CustomEventDispatcher::resetInstance(); }
    vortalis::test::LogCapture log;
};

struct ComponentCase {
    const char* name;
    const char* entry;
    std::vector<std::string> expectedIds;
};

TEST_F(ResourceItemTest, InitAttachesOneComponentPerBehaviourInAFixedOrder) {
    // The order of the keys in the JSON has no effect on the order of the components. Bot and Hero
    // lead to the same component id, and Collectible and Purchase attach nothing.
    const ComponentCase cases[] = {
        {"no behaviours", R"({"typeId": "plain"})", {}},
        {"behaviours without per-item state", R"({"typeId": "p", "behavior_list": {"Collectible": true, "Purchase": {}}})", {}},
        {"a bot is a hero", R"({"typeId": "bot", "behavior_list": {"Bot": {}}})", {"c::H"}},
        {"every kind, listed out of order",
         R"({"typeId": "all", "behavior_list": {"Achievement": {}, "Potion": {}, "Ladder": {}, "Skin": {},
             "Hero": {}, "Aura": {}, "Location": {}, "Quest": {}, "Config": {}}})",
         {"c::DataComponent", "c::QuestComponent", "c::LocationComponent", "c::AuraComponent", "c::H", "c::S",
          "c::LadderComponent", "c::PotionComponent", "c::AchievementComponent"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = itemOf(c.entry, "x_1");
        EXPECT_EQ(componentIds(*item), c.expectedIds);
        for (std::size_t i = 0; i < item->numChildren(); ++i) {
            auto child = item->childAt(std::ptrdiff_t(i));
            // Both links must lead back to this item; components use them to reach its value and
            // uid.
            EXPECT_EQ(child->parent(), item.get());
            EXPECT_EQ(child->resourceItem(), item.get());
        }
    }
}

TEST_F(ResourceItemTest, AnItemWithoutRecordsSerializesToNothing) {
    auto item = itemOf(R"({"typeId": "bot", "behavior_list": {"Bot": {}, "Skin": {}, "Quest": {}}})");
    item->heroComponent()->wins = 4;
    // Hero, skin and quest components contribute nothing to the saved form, even with wins
    // changed. With no contribution at all the result is undefined, not an empty object.
    EXPECT_TRUE(item->serialize().isUndefined());
}

TEST_F(ResourceItemTest, SerializedRecordsRestoreIntoAFreshItem) {
    const char* entry = R"({"typeId": "cfg", "behavior_list": {"Config": {}, "Ladder": {"locations": ["a", "b", "c"]}}})";
    auto original = itemOf(entry, "cfg");
    original->dataComponent()->gladiatorsToBuy = {"heroA", "heroB"};
    // The rung index starts at 0, so two steps reach 2, the last of the three locations. A value
    // other than the starting one is needed to show that the index is really restored.
    original->ladderComponentx()->switchToNextIndex();
    original->ladderComponentx()->switchToNextIndex();
    auto stored = Json::stringify(original->serialize());
    // Comparing the text also fixes the stored key names, which differ from the member names:
    // gladiatorsToBuy is saved as gToBuy. Renaming a key would leave existing records unread.
    EXPECT_EQ(stored, R"({"c::DataComponent":{"gToBuy":["heroA","heroB"]},"c::LadderComponent":{"currentRungIndex":2}})");

    auto restored = itemOf(entry, "cfg");
    restored->deserialize(Json::parse(stored).value);
    EXPECT_EQ(Json::stringify(restored->serialize()), stored);

    // The list is appended to, not replaced: restoring twice lists every entry twice.
    restored->deserialize(Json::parse(stored).value);
    EXPECT_THAT(restored->dataComponent()->gladiatorsToBuy, ElementsAre("heroA", "heroB", "heroA", "heroB"));
}

TEST_F(ResourceItemTest, StoredHeroAndSkinRecordsAreReadBackAndUnknownIdsIgnored) {
    auto item = itemOf(R"({"typeId": "h", "behavior_list": {"Hero": {}, "Skin": {}}})");
    // Reading accepts hero and skin records although those components do not write any. Keys are
    // looked up under their stored names, so m4 fills match4Count and maxChainCombo fills
    // maxChainComb.
    item->deserialize(Json::parse(R"({"c::H": {"wins": 3, "losts": 2, "m4": 7, "maxChainCombo": 5,
                                          "maxDamageInSingleGame": 12.5},
                                     "c::S": {"new": true}, "c::Nope": {"wins": 99}})")
                          .value);
    const auto& hero = *item->heroComponent();
    EXPECT_EQ(hero.wins, 3);
    // Played games are not stored but summed from wins and losses, 3 + 2.
    EXPECT_EQ(hero.playedGames(), 5);
    EXPECT_EQ(hero.match4Count, 7);
    EXPECT_EQ(hero.maxChainComb, 5);
    EXPECT_DOUBLE_EQ(hero.maxDamageInSingleGame, 12.5);
    EXPECT_EQ(hero.playedTurns, 0);  // missing keys read as 0
    EXPECT_EQ(hero.level, 1);        // experience is not part of the record
    EXPECT_TRUE(item->skinComponent()->isNew());
}

TEST_F(ResourceItemTest, HeroExperienceProgress) {
    vortalis::HeroComponent hero;
    // Equal bounds leave a span of zero, which has to give 0 and not a division by zero.
    EXPECT_DOUBLE_EQ(hero.xpProgress(), 0);  // both bounds start at 1
    hero.xp = 150;
    hero.xpForThisLevel = 100;
    hero.xpForNextLevel = 200;
    // Progress counts from the start of the level: (150 - 100) / (200 - 100).
    EXPECT_DOUBLE_EQ(hero.xpProgress(), 0.5);
}

TEST_F(ResourceItemTest, QuestAndAchievementProgress) {
    auto item = itemOf(R"({"typeId": "q", "behavior_list": {"Quest": {}, "Achievement": {}}})");
    auto quest = item->questComponent();
    // The quest is 2 of 5 done and not complete, which counts as active.
    quest->initWithData(Json::parse(R"({"current": 2, "required": 5, "complete": false})").value);
    EXPECT_EQ(quest->targetValue(), 5);
    EXPECT_TRUE(quest->isActive());

    auto achievement = item->achievementComponent();
    // Before any data arrives there is nothing to divide by, so the ratio must be 0. With the data
    // below it is 5 / 10.
    EXPECT_DOUBLE_EQ(achievement->ratio(), 0);  // no target yet
    achievement->initWithData(Json::parse(R"({"current": 5, "required": 10, "rewardID": "r1",
                                             "appleAchievementID": "ach.one", "badgeRGB": 16711680})")
                                  .value);
    EXPECT_DOUBLE_EQ(achievement->ratio(), 0.5);
    EXPECT_EQ(achievement->reward(), "r1");
    EXPECT_EQ(achievement->appleGameCenterId(), "ach.one");
    // JSON has no hexadecimal numbers, so the colour is given in decimal; 16711680 is the same
    // number as 0xFF0000.
    EXPECT_EQ(achievement->badgeRGB(), 0xFF0000);
}

// The item value to set and what aura and potion should report for it. The two share the maximum
// and the crafted state but differ in what makes them unlimited.
struct UseCase {
    const char* name;
    const char* behaviours;
    int value;
    int useCount, maxUseCount;
    bool auraInfinite, potionInfinite, crafted;
};

TEST_F(ResourceItemTest, AuraAndPotionUsesFollowTheItemAndTheCraftAmount) {
    // The maximum comes from the Craft amount and is -1 without that behaviour. A potion is
    // unlimited when the maximum is -1, an aura when the item's value is -1. So a value of -1 with
    // a craft amount of 3 gives an unlimited aura and a limited potion, and neither counts as
    // crafted.
    const UseCase cases[] = {
        {"no craft behaviour: unlimited maximum", R"("Aura": {}, "Potion": {})", 0, 0, -1, false, true, true},
        {"craft amount is the maximum", R"("Aura": {}, "Potion": {}, "Craft": {"amount": 3})", 2, 2, 3, false, false, true},
        {"nothing left", R"("Aura": {}, "Potion": {}, "Craft": {"amount": 3})", 0, 0, 3, false, false, false},
        {"value -1 is an unlimited aura only", R"("Aura": {}, "Potion": {}, "Craft": {"amount": 3})", -1, -1, 3, true,
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = itemOf((std::string(R"({"typeId": "a", "behavior_list": {)") + c.behaviours + "}}").c_str());
        // The closing braces end the behaviour list and the entry. The joined string is a
        // temporary, but it lives until the end of this statement, so the pointer is valid
        // throughout the call.
        item->value(c.value);
        const auto& aura = *item->auraComponent();
        const auto& potion = *item->potionComponent();
        EXPECT_EQ(aura.useCount(), c.useCount);
        EXPECT_EQ(aura.maxUseCount(), c.maxUseCount);
        EXPECT_EQ(potion.maxUseCount(), c.maxUseCount);
        EXPECT_EQ(aura.isInifinity(), c.auraInfinite);
        EXPECT_EQ(potion.isInifinity(), c.potionInfinite);
        EXPECT_EQ(aura.isCrafted(), c.crafted);
        EXPECT_EQ(potion.isCrafted(), c.crafted);
    }
}

// With three rungs the index goes 0, 1, 2. Replay shows the rung before, 1, without giving up the
// real position, and the next switch returns to 2. Only the switch after that moves on, and it
// wraps from the last rung to 0.
TEST_F(ResourceItemTest, LadderWrapsAndReplaysThePreviousRung) {
    auto item = itemOf(R"({"typeId": "l", "behavior_list": {"Ladder": {"locations": ["a", "b", "c"]}}})");
    auto& ladder = *item->ladderComponentx();
    ladder.switchToNextIndex();
    ladder.switchToNextIndex();
    EXPECT_EQ(ladder.currentRungIndex(), 2);
    ladder.enableReplayMode();
    EXPECT_TRUE(ladder.replayMode());
    EXPECT_EQ(ladder.currentRungIndex(), 1);
    ladder.switchToNextIndex();  // only leaves the replay
    EXPECT_FALSE(ladder.replayMode());
    EXPECT_EQ(ladder.currentRungIndex(), 2);
    ladder.switchToNextIndex();
    EXPECT_EQ(ladder.currentRungIndex(), 0);
}

TEST_F(ResourceItemTest, ValueTakesRealsAsTypedIntegerFields) {
    auto item = itemOf(R"({"typeId": "v"})");
    // Fractions are cut toward zero, not rounded down, so -2.9 becomes -2 and -0.5 becomes 0.
    // Converting NaN straight to an integer is undefined in C++, so the setter must map it to 0
    // itself.
    const std::pair<double, int> cases[] = {{2.9, 2}, {-0.5, 0}, {-2.9, -2}, {std::nan(""), 0}};
    for (auto [real, stored] : cases) {
        item->value(real);
        EXPECT_EQ(item->value(), stored) << real;
    }
}

TEST_F(ResourceItemTest, CleanDetachesEveryComponentAndForgetsTheDescription) {
    auto item = itemOf(R"({"typeId": "h", "behavior_list": {"Hero": {}, "Skin": {}}})", "h_1");
    EXPECT_EQ(item->toString(), "[ResourceItem typeId='h' uid='h_1']");
    auto hero = item->heroComponent();

    // The item has a skin component of its own, so this shows that removal goes by identity and
    // not by component type.
    vortalis::SkinComponent stranger;
    item->remove(&stranger);  // not a child: nothing changes
    EXPECT_EQ(item->numChildren(), 2u);
    EXPECT_EQ(item->childAt(2), nullptr);
    // The index is signed so that a position below 0 can be answered with null, just like one past
    // the end.
    EXPECT_EQ(item->childAt(-1), nullptr);

    item->clean();
    EXPECT_EQ(item->numChildren(), 0u);
    // The local pointer keeps the hero alive after the item lets go of it, which allows a look at
    // its cleared links.
    EXPECT_EQ(hero->parent(), nullptr);
    EXPECT_EQ(hero->resourceItem(), nullptr);
    EXPECT_EQ(item->itemDescription(), nullptr);
    EXPECT_EQ(item->typeId(), "");
}

TEST_F(ResourceItemTest, AComponentOutlivingItsItemReadsNoItem) {
    std::shared_ptr<vortalis::AuraComponent> aura;
    {
        auto item = itemOf(R"({"typeId": "a", "behavior_list": {"Aura": {}}})");
        item->value(3);
        aura = item->auraComponent();
        EXPECT_EQ(aura->useCount(), 3);
    }
    // The item is destroyed at the end of the block above. It has to clear the component's link on
    // its way out, or the next call would read through a dangling pointer; without an item the use
    // count is 0.
    EXPECT_EQ(aura->resourceItem(), nullptr);
    EXPECT_EQ(aura->useCount(), 0);
}

TEST_F(ResourceItemTest, MarkingASkinNewAsksForBadgesThenReportsTheChange) {
    auto& bus = CustomEventDispatcher::instance();
    std::vector<std::string> journal;
    bus.addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER,
                         [&](engine::Event& e) { journal.push_back("run " + e.data().get("commandName").toText()); });
    bus.addEventListener(vortalis::ComponentEvent::RESOURCE_COMPONENT_CHANGED, [&](vortalis::ComponentEvent& e) {
        journal.push_back("changed " + e.typeId() + " " + e.uid() + " " + e.componentName());
    });
    // The listeners are already in place here, and the journal later holds just two lines, so
    // creating the item announces neither event.
    auto item = itemOf(R"({"typeId": "skinA", "behavior_list": {"Skin": {}}})", "skinA_1");
    item->skinComponent()->isNew(true);
    // The order matters: the command that updates notifications is sent first, and the change
    // event follows.
    EXPECT_THAT(journal, ElementsAre("run updateNotificationsCommand", "changed skinA skinA_1 c::S"));
}

TEST_F(ResourceItemTest, AskingForComponentStateMachinesIsLoggedAsAnError) {
    auto item = itemOf(R"({"typeId": "h", "behavior_list": {"Hero": {}}})");
    // The hero component has no dump of its own, so the call ends in the base version, which logs
    // an error and lets the program go on.
    item->heroComponent()->dumpComponentStateMachines();
    EXPECT_TRUE(log.anywhereContains("ERROR: Abstract function - need to be overwrite"));
}

TEST_F(ResourceItemTest, ComparatorsSortAscending) {
    // Name order and display order are opposed on purpose: a comes first by type id but last by
    // display order, so a comparator using the wrong key would fail.
    auto a = itemOf(R"({"typeId": "a", "displayorder": 5})");
    auto b = itemOf(R"({"typeId": "b", "displayorder": 1})");
    EXPECT_EQ(ResourceItem::sortByTypeId(a, b), -1);
    EXPECT_EQ(ResourceItem::sortByDisplayOrder(a, b), 1);
    EXPECT_EQ(ResourceItem::sortByDisplayOrder(a, a), 0);
}

}  // namespace
