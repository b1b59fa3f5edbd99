/*
 * Feeds small JSON files to a ResourceManager and compares what the store answers afterwards,
 * first for good, wrapped, malformed and randomly damaged input, then for reset, runtime
 * additions, item queries and uid numbering. Many tests start from a StoreFixture built on one
 * shared description text. A store is reduced to a plain string, so two stores, or one store
 * before and after a step, are compared by simple equality. The current store and its
 * configuration are process-wide, so the tests about them depend on the order in which fixtures
 * are built and destroyed.
 */
#include "socialTemplate/resources/dataBank/ResourceManager.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/crypto/Deflate.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/common/FriendData.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/constants/BehaviorNames.h"
#include "support/LogCapture.h"
#include "support/ResourceStoreFixture.h"

namespace Json = engine::Json;
using engine::Value;
using testing::ElementsAre;
using testing::IsEmpty;
using vortalis::BehaviorNames;
using vortalis::ResourceDataError;
using vortalis::ResourceDescription;
using vortalis::ResourceManager;
using vortalis::test::LogCapture;
using vortalis::test::StoreFixture;

namespace {

// Several tests lean on details here: heroKnight stands before heroMage and both share the alias
// "hero", heroKnight also stands before sword among the purchasable entries, and the first 40
// characters end inside the first entry, which the truncation case relies on.
constexpr const char* kDescriptions = R"([
    {"typeId": "shards", "name": "SHARDS-NAME", "behavior_list": {"Collectible": true, "Currency": true}},
    {"typeId": "heroKnight", "typeAliasId": ["hero", "melee"],
     "behavior_list": {"Hero": {}, "Purchase": {"purchaseCost": [{"typeId": "shards", "value": 30}]}}},
    {"typeId": "heroMage", "typeAliasId": ["hero"], "behavior_list": {"Hero": {}}},
    {"typeId": "skinKnight", "maxValue": 3, "behavior_list": {"Skin": {}, "Collectible": true}},
    {"typeId": "sword", "behavior_list": {"Purchase": {}}},
    {"typeId": "config", "behavior_list": {"Config": {}}}
])";

// Keeps the order of the list, so an ElementsAre on the result checks the order as well as the
// members.
std::vector<std::string> typeIds(const ResourceManager::DescriptionList& list) {
    std::vector<std::string> ids;
    for (const auto& description : list) ids.push_back(description->typeId());
    return ids;
}

// Everything the loading decides, in a comparable form: each description's text form and
// amounts, the behaviour lists and the alias lists.
std::string snapshot(const ResourceManager& store) {
    auto descriptions = store.getAllDescriptions();
    // Sorting this local list by type id keeps the store's listing order out of the comparison;
    // only the content counts.
    std::sort(descriptions.begin(), descriptions.end(),
              [](const auto& a, const auto& b) { return a->typeId() < b->typeId(); });
    std::string text;
    for (const auto& d : descriptions)
        text += d->toString() + " max=" + std::to_string(d->maxValue()) + "\n";
    for (auto name : BehaviorNames::availableBehaviors) {
        // The dereference needs a list for every available behaviour, even one that no description
        // uses. For a name outside that set, such as "popupBehavior", the lookup returns null
        // instead.
        auto ids = typeIds(*store.getResourceDescriptionListByBehavior(name));
        std::sort(ids.begin(), ids.end());
        text += std::string(name) + ":";
        for (const auto& id : ids) text += " " + id;
        text += "\n";
    }
    // Unlike the behaviour lists, these are not sorted, so a store that returned "heroMage
    // heroKnight" would differ in its snapshot.
    for (const char* alias : {"hero", "melee"}) {
        text += std::string(alias) + " ->";
        for (const auto& id : typeIds(store.getResourceDescriptionListByAlias(alias))) text += " " + id;
        text += "\n";
    }
    return text;
}

class LoadingTest : public testing::Test {
protected:
    // As a fixture member it exists before the test body builds its first store, so messages
    // logged while a StoreFixture constructor loads its data are captured too.
    LogCapture log;
};

TEST_F(LoadingTest, TextAndRawDeflateBytesGiveTheSameStore) {
    StoreFixture fromText(kDescriptions);
    StoreFixture fromBytes;
    // Compressed data goes in here without the Bytes wrapper, and with it further down; both
    // routes have to end in the same store as the plain text.
    fromBytes.store->initWithData(engine::Deflate::deflateRaw(kDescriptions));
    StoreFixture fromWrappedBytes;
    auto compressed = engine::Deflate::deflateRaw(kDescriptions);
    fromWrappedBytes.store->initWithData(ResourceManager::Bytes{compressed});

    auto expected = snapshot(*fromText.store);
    // Three empty stores would also have equal snapshots, so known content is looked for before
    // the comparison.
    EXPECT_THAT(expected, testing::HasSubstr("heroBehavior: heroKnight heroMage"));
    EXPECT_THAT(expected, testing::HasSubstr("hero -> heroKnight heroMage"));
    EXPECT_EQ(snapshot(*fromBytes.store), expected);
    EXPECT_EQ(snapshot(*fromWrappedBytes.store), expected);
    EXPECT_NE(ResourceManager::config(), nullptr);
}

TEST_F(LoadingTest, AnObjectShapedFileLoadsItsValues) {
    auto array = Json::parse(kDescriptions).value;
    auto object = Value::object();
    // Wraps the same entries as {"key0": ..., "key1": ...}. The loader has to use the values and
    // ignore the keys, which is why looking up "key0" as a type id finds nothing.
    for (std::size_t i = 0; i < array.size(); ++i) object.set("key" + std::to_string(i), array.at(i));
    StoreFixture fromArray(kDescriptions);
    StoreFixture fromObject(Json::stringify(object));
    EXPECT_EQ(snapshot(*fromObject.store), snapshot(*fromArray.store));
    EXPECT_EQ(fromObject.store->getResourceDescriptionByTypeId("key0"), nullptr);
}

TEST_F(LoadingTest, ADuplicateTypeIdIsLoggedOnceAndTheLaterEntryWins) {
    StoreFixture fixture(R"([{"typeId": "twin", "behavior_list": {"Hero": {}}},
                             {"typeId": "twin", "behavior_list": {"Skin": {}}}])");
    const auto& output = log.output();
    // Compares whole log lines, so the count is 1 only if the message appears exactly once for the
    // two entries.
    EXPECT_EQ(std::count(output.begin(), output.end(),
                         "ERROR: There should be only one resource description with typeId: twin"),
              1);
    auto twin = fixture.store->getResourceDescriptionByTypeId("twin");
    EXPECT_NE(twin->skinBehavior(), nullptr);
    // The replaced entry must also leave the behaviour index: the first twin was a Hero, yet the
    // hero list ends up empty while the skin list holds the second twin.
    EXPECT_THAT(typeIds(*fixture.store->getResourceDescriptionListByBehavior("heroBehavior")), IsEmpty());
    EXPECT_THAT(typeIds(*fixture.store->getResourceDescriptionListByBehavior("skinBehavior")), ElementsAre("twin"));
    // The number counts the entries read, not the descriptions left: two twins give 2 although one
    // type id remains. Contains matches the full line, so the trailing space is part of the
    // expectation.
    EXPECT_THAT(log.output(), testing::Contains("Created 2 resourceDescriptions "));
}

TEST_F(LoadingTest, NullOrAnEmptyArrayLoadsNothing) {
    // "42" is valid JSON but neither an array nor an object; it counts as a file without entries,
    // not as malformed data. The empty string, by contrast, is refused in the malformed cases.
    for (const char* data : {"null", "[]", "42"}) {
        SCOPED_TRACE(data);
        // Without this, the "Created 0" line of an earlier round would satisfy the check of a
        // later one.
        log.clear();
        StoreFixture fixture(data);
        EXPECT_THAT(fixture.store->getAllTypeIds(), IsEmpty());
        EXPECT_THAT(log.output(), testing::Contains("Created 0 resourceDescriptions "));
    }
}

struct MalformedCase {
    const char* name;
    // A std::string rather than a C string, because deflate output may contain zero bytes and the
    // length has to survive.
    std::string data;
    bool asBytes;
};

TEST_F(LoadingTest, MalformedDataIsLoggedAndThrownAndLeavesAnEmptyUsableStore) {
    auto compressed = engine::Deflate::deflateRaw(kDescriptions);
    auto corrupted = compressed;
    // XOR with a non-zero mask is certain to change the byte, whatever it was, so this copy always
    // differs from the good stream.
    corrupted[corrupted.size() / 2] = static_cast<char>(corrupted[corrupted.size() / 2] ^ 0x5A);
    // The cases fail at different stages: the damaged streams cannot be relied on to inflate,
    // "{not json" inflates well and fails in the parser, and the last one is a good file refused
    // only because the Bytes wrapper announces compressed data.
    const MalformedCase cases[] = {
        {"empty", "", false},
        {"truncated text", std::string(kDescriptions).substr(0, 40), false},
        {"truncated deflate stream", compressed.substr(0, compressed.size() / 2), false},
        {"corrupted deflate stream", corrupted, true},
        {"deflate of text that is no JSON", engine::Deflate::deflateRaw("{not json"), false},
        {"uncompressed JSON given as bytes", kDescriptions, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        StoreFixture fixture;
        try {
            if (c.asBytes)
                fixture.store->initWithData(ResourceManager::Bytes{c.data});
            else
                fixture.store->initWithData(c.data);
            // Reached only when the load returns normally. ADD_FAILURE does not leave the test, so
            // the remaining checks and cases still run.
            ADD_FAILURE() << "no error thrown";
        } catch (const ResourceDataError& error) {
            EXPECT_STREQ(error.what(), "Resource Data malformed");
        }
        EXPECT_TRUE(log.anywhereContains("ERROR: Resource Data malformed"));
        EXPECT_THAT(fixture.store->getAllTypeIds(), IsEmpty());
        // Still usable: a later good file loads.
        fixture.store->initWithData(kDescriptions);
        EXPECT_NE(fixture.store->getResourceDescriptionByTypeId("shards"), nullptr);
    }
}

TEST_F(LoadingTest, EntriesOfTheWrongShapeNeverStopTheLoad) {
    StoreFixture fixture(R"([5, null, [1, 2], {"typeId": "odd", "maxValue": "abc", "behavior_list": "nope"},
                             {"typeId": "fine", "behavior_list": {"Collectible": "true", "Purchase": 7}}])");
    // The text "abc" reads as a maximum of 0, and a behaviour list that is a string does not keep
    // the entry from being stored.
    EXPECT_EQ(fixture.store->getResourceDescriptionByTypeId("odd")->maxValue(), 0);
    auto fine = fixture.store->getResourceDescriptionByTypeId("fine");
    ASSERT_NE(fine, nullptr);
    // The two behaviours treat odd values differently: the string "true" does not switch
    // Collectible on, while the number 7 is enough to make the entry purchasable.
    EXPECT_FALSE(fine->collectible());
    EXPECT_THAT(typeIds(*fixture.store->getResourceDescriptionListByBehavior("purchasableBehavior")),
                ElementsAre("fine"));
}

// Random damage to a valid file, in the manner of a fuzzer: whatever arrives, the loader either
// loads or throws its one error, and the store stays usable.
TEST_F(LoadingTest, DamagedFilesNeverCrashTheLoader) {
    // A fixed seed makes the generator yield the same sequence in each run, so a failing round can
    // be repeated.
    std::mt19937 random(20240611);
    const std::string source = kDescriptions;
    const std::string compressed = engine::Deflate::deflateRaw(source);
    vortalis::Debug::logLevel(0);
    int loaded = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        // Even rounds damage the compressed stream and odd rounds the text, 200 of each.
        std::string data = round % 2 ? source : compressed;
        int edits = 1 + static_cast<int>(random() % 4);
        // Erasing can use up the whole string, and the modulo by data.size() below would then
        // divide by zero.
        for (int e = 0; e < edits && !data.empty(); ++e) {
            auto at = random() % data.size();
            switch (random() % 3) {
                case 0: data[at] = static_cast<char>(random()); break;
                // Removes 1 to 8 bytes; std::string::erase stops at the end of the data, so a
                // position near the end needs no extra check.
                case 1: data.erase(at, 1 + random() % 8); break;
                // The literal holds nine characters, mostly JSON punctuation, so % 9 picks one of
                // them and never the terminating zero.
                default: data.insert(at, 1, "{}[],:\"0\\"[random() % 9]); break;
            }
        }
        // Starts from a loaded store, not an empty one, so that a refused file can be shown to
        // leave the earlier descriptions untouched.
        StoreFixture fixture(kDescriptions);
        const std::string before = snapshot(*fixture.store);
        try {
            fixture.store->initWithData(data);
            ++loaded;
            // What loaded is whole: every description is found again by its own type id.
            for (const auto& description : fixture.store->getAllDescriptions())
                EXPECT_EQ(fixture.store->getResourceDescriptionByTypeId(description->typeId()), description);
        } catch (const ResourceDataError&) {
            ++refused;
            EXPECT_EQ(snapshot(*fixture.store), before) << "a refused file changed the store";
        }
        // Runs after either outcome: the store must still take calls, and a null reward has to be
        // accepted without an exception.
        fixture.store->addReward(nullptr);
    }
    // The damage must reach both outcomes, or the test proves little.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(LoadingTest, ResetRestoresExactlyTheFileDescriptions) {
    StoreFixture fixture(kDescriptions);
    auto& store = *fixture.store;
    auto fromFile = snapshot(store);

    // From here to the counter, the test changes one kind of state after another: an added
    // description, a server update, a purchase count, items, the user id and the counter.
    auto runtime = std::make_shared<ResourceDescription>();
    runtime->initDescription(Json::parse(R"({"typeId": "quest7", "behavior_list": {"Quest": {}, "Collectible": true}})").value);
    store.addResourceDescription(runtime);
    store.getResourceDescriptionByTypeId("heroKnight")->updateFromServer(Json::parse(R"({"nameid": "SERVER-NAME"})").value);
    store.getResourceDescriptionByTypeId("heroKnight")->purchasableBehavior()->purchaseCount(1);
    store.getResourceItemByTypeId("shards");
    store.addResourceItemByDesc(store.getResourceDescriptionByTypeId("sword"));
    store.userId("player-9");
    store.counter(12);
    // Proves that the changes show up in the snapshot; otherwise the equality after the reset
    // would hold without any work done.
    ASSERT_NE(snapshot(store), fromFile);

    store.removeAllAndRecreateFromBackup();
    EXPECT_EQ(snapshot(store), fromFile);
    EXPECT_EQ(store.getResourceDescriptionByTypeId("quest7"), nullptr);
    // Looked up again after the reset, so the count read is that of the description the store
    // holds now.
    EXPECT_EQ(store.getResourceDescriptionByTypeId("heroKnight")->purchasableBehavior()->purchaseCount(), 0);
    EXPECT_THAT(store.getAllResources(), IsEmpty());
    // The sword added above had taken a number, so getting sword_1 again shows that the numbering
    // restarts with the reset. The user id and the counter, in contrast, are kept.
    EXPECT_EQ(store.getNextUID("sword"), "sword_1");
    EXPECT_EQ(store.userId(), "player-9");
    EXPECT_EQ(store.counter(), 12);
}

TEST_F(LoadingTest, RuntimeDescriptionsAreIndexedAtOnce) {
    StoreFixture fixture(kDescriptions);
    auto quest = std::make_shared<ResourceDescription>();
    quest->initDescription(Json::parse(R"({"typeId": "quest7", "typeAliasId": ["hero"], "behavior_list": {"Quest": {}}})").value);
    fixture.store->addResourceDescription(quest);
    EXPECT_THAT(typeIds(*fixture.store->getResourceDescriptionListByBehavior("questBehavior")), ElementsAre("quest7"));
    // The new description joins the end of the existing alias list, behind the two from the file,
    // without a reload.
    EXPECT_THAT(typeIds(fixture.store->getResourceDescriptionListByAlias("hero")),
                ElementsAre("heroKnight", "heroMage", "quest7"));
}

TEST_F(LoadingTest, ItemListQueries) {
    StoreFixture fixture(kDescriptions);
    auto& store = *fixture.store;
    // Callers must tell an empty list from no list: an empty type id gives an empty list, an
    // unknown or never held type gives null, and "shards" gives an empty list.
    EXPECT_THAT(*store.getResourceItemListByTypeId(""), IsEmpty());
    EXPECT_FALSE(store.getResourceItemListByTypeId("nothing"));
    EXPECT_FALSE(store.getResourceItemListByTypeId("sword"));  // never held
    EXPECT_THAT(*store.getResourceItemListByTypeId("shards"), IsEmpty());
    EXPECT_EQ(store.getResourceDescriptionListByBehavior("popupBehavior"), nullptr);
    EXPECT_THAT(store.getResourceItemListByBehaviour("popupBehavior"), IsEmpty());

    auto sword = store.addResourceItemByDesc(store.getResourceDescriptionByTypeId("sword"));
    auto knight = store.addResourceItemByDesc(store.getResourceDescriptionByTypeId("heroKnight"));
    auto mage = store.addResourceItemByDesc(store.getResourceDescriptionByTypeId("heroMage"));
    EXPECT_EQ(store.getResourceItemByUid("heroKnight_1"), knight);
    EXPECT_THAT(store.getResourceItemListByAlias("hero"), ElementsAre(knight, mage));
    EXPECT_THAT(*store.getResourceItemListByTypeIdOrAlias("hero"), ElementsAre(knight, mage));
    EXPECT_THAT(store.getResourceItemListByBehaviour("heroBehavior"), ElementsAre(knight, mage));
    // The order is that in which the items were added, not that of the file, where heroKnight
    // comes before sword.
    EXPECT_THAT(store.getResourceItemListByBehaviour("purchasableBehavior"), ElementsAre(sword, knight));

    // A negative amount takes away. The sword's last unit goes, so it leaves both the type list
    // and the behaviour list; the type list is now empty rather than null, as it was before the
    // sword was ever held.
    store.addResourceItem(sword, -1);
    EXPECT_THAT(*store.getResourceItemListByTypeId("sword"), IsEmpty());
    EXPECT_THAT(store.getResourceItemListByBehaviour("purchasableBehavior"), ElementsAre(knight));
}

TEST_F(LoadingTest, UidsAreNeverIssuedTwice) {
    StoreFixture fixture(kDescriptions);
    auto& store = *fixture.store;
    auto sword = store.getResourceDescriptionByTypeId("sword");
    EXPECT_EQ(store.getNextUID("sword"), "sword_1");
    EXPECT_EQ(store.getNextUID("sword"), "sword_2");

    // Adds an item whose uid was chosen elsewhere, as with saved data, so the numbering has to
    // learn from the uid it is shown.
    auto restore = [&](const char* uid) {
        auto item = std::make_shared<vortalis::ResourceItem>(&fixture.bus);
        item->init(sword, uid);
        store.addResourceItem(item);
    };
    restore("sword_7");
    // Storing sword_7 lifts the last used number from 2 to 7, so the next is 8.
    EXPECT_EQ(store.getNextUID("sword"), "sword_8");
    restore("sword_5");  // an older number does not lower the table
    EXPECT_EQ(store.getNextUID("sword"), "sword_9");
    // A suffix that is no number leaves the numbering alone: 9 was the last one issued, so 10
    // follows.
    restore("sword_x");
    EXPECT_EQ(store.getNextUID("sword"), "sword_10");
    // Items created from a description draw on the same numbering as getNextUID.
    EXPECT_EQ(store.addResourceItemByDesc(sword)->uid(), "sword_11");
}

TEST_F(LoadingTest, TheEventDispatcherIsAssignedOnce) {
    StoreFixture fixture;
    vortalis::test::RecordingDispatcher other;
    // The fixture has already assigned its own bus, so this is the second assignment: it is
    // logged, does not throw, and leaves the first dispatcher in place.
    fixture.store->eventDispatcher(&other);
    EXPECT_EQ(fixture.store->eventDispatcher(), &fixture.bus);
    EXPECT_TRUE(log.anywhereContains("Assertion fail: Can't assign second time event dispatcher"));
}

TEST_F(LoadingTest, TheLastStoreConstructedIsTheInstanceUntilItGoes) {
    {
        StoreFixture first;
        StoreFixture second;
        EXPECT_EQ(ResourceManager::instance(), second.store.get());
    }
    EXPECT_EQ(ResourceManager::instance(), nullptr);
}

// A process holding a long-lived store beside short-lived ones (the server's replays beside a
// test's game store) takes the long-lived one back, with its own configuration.
TEST_F(LoadingTest, AStoreMadeCurrentAgainAnswersWithItsOwnConfiguration) {
    StoreFixture kept(R"([{"typeId": "config-kept", "behavior_list": {"Config": {}}}])");
    const auto keptConfig = ResourceManager::config();
    ASSERT_NE(keptConfig, nullptr);
    {
        StoreFixture passing(R"([{"typeId": "config-passing", "behavior_list": {"Config": {}}}])");
        EXPECT_NE(ResourceManager::config(), keptConfig);
    }
    // When the current store goes, the role does not fall back to "kept", although that store is
    // still alive; makeCurrent has to be called.
    EXPECT_EQ(ResourceManager::instance(), nullptr);
    EXPECT_EQ(ResourceManager::config(), nullptr);
    kept.store->makeCurrent();
    EXPECT_EQ(ResourceManager::instance(), kept.store.get());
    // Compares with the value taken before the other store existed, so the store must return its
    // own earlier configuration, not load a new one.
    EXPECT_EQ(ResourceManager::config(), keptConfig);
}

TEST_F(LoadingTest, FriendRecordsAndSummary) {
    StoreFixture fixture(kDescriptions);
    auto& store = *fixture.store;
    auto first = std::make_shared<vortalis::FriendData>(Json::parse(R"({"uid": "77"})").value);
    auto second = std::make_shared<vortalis::FriendData>(Json::parse(R"({"uid": "77"})").value);
    store.addFriendData(first);
    store.addFriendData(second);
    store.getFriendDataList().clear();  // a copy
    // Set after both records were added, so the assignment has to reach records already stored. Of
    // two with the same uid, the first is marked as owner too, while the lookup gives the later
    // one.
    store.userId("77");
    EXPECT_TRUE(first->isOwner);
    EXPECT_EQ(store.getPlayerFriendData(), second);
    EXPECT_EQ(store.friendDataList().size(), 2u);

    store.addResourceItem(store.getResourceItemByTypeId("shards"), 40);
    store.addResourceItemByDesc(store.getResourceDescriptionByTypeId("sword"))->value(3);
    store.addResourceItemByDesc(store.getResourceDescriptionByTypeId("sword"))->value(4);
    auto summary = store.generateResourcesSummary();
    EXPECT_EQ(summary.get("shards").toNumber(), 40);
    EXPECT_EQ(summary.get("sword").toNumber(), 7);  // the instances' values, not their number
    // A summary for another data owner is a null value plus a logged error, while the resource
    // list for that owner is simply empty.
    EXPECT_TRUE(store.generateResourcesSummary(vortalis::DataOwners::FRIEND_DATA).isNull());
    EXPECT_TRUE(log.anywhereContains("ERROR: Not supported data owner."));
    EXPECT_THAT(store.getAllResources(vortalis::DataOwners::FRIEND_DATA), IsEmpty());
}

}  // namespace
