/*
 * Checks what a login reply does to the program's state when UpdateRemoteDataCommand executes it,
 * and how SavedStateRestorer enciphers and reads back the saved state such a reply carries. The
 * command writes to process-wide singletons, so a test builds a LoginReplyFixture first, which
 * supplies a known store, key, storage and event dispatcher. The test then puts a reply together
 * from JSON, applies it and reads the outcome from the store, the account cache, the managers or
 * the captured log. The reply's "data" list matters throughout: with "state" in it the state and
 * inventory are restored, with an empty list the player only gets default items.
 */
#include "command/UpdateRemoteDataCommand.h"

#include <gtest/gtest.h>

#include "command/SavedStateRestorer.h"
#include "config/AppConstants.h"
#include "config/AppSettings.h"
#include "manager/AuraUpgradeManager.h"
#include "manager/QuestManager.h"
#include "manager/RankingManager.h"
#include "manager/TrialManager.h"
#include "manager/UserInteractionManager.h"
#include "socialTemplate/resources/components/AchievementComponent.h"
#include "socialTemplate/resources/components/QuestComponent.h"
#include "manager/XpManager.h"
#include "server/RemotingManager.h"
#include "engine/core/Json.h"
#include "engine/storage/ICredentialStore.h"
#include "events/CustomEventDispatcher.h"
#include "engine/storage/LocalStorage.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/CraftBehavior.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/common/SingleTypeValue.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "support/LogCapture.h"
#include "support/ResourceStoreFixture.h"
#include "utils/CorrectTimestamp.h"
#include "utils/FlashCookies.h"

namespace vortalis {
namespace {

using engine::Value;

// 32 hexadecimal digits, the 16 bytes of an AES-128 key. The fixture sets it as the remote key and
// the tests encode with it, so both sides agree. The fixed reference text further down was also
// made under it, so changing this value makes that text undecodable.
constexpr const char* KEY = "000102030405060708090a0b0c0d0e0f";

// Types for every rule of the reply: a collectible currency, a hero for sale, an aura type whose
// id holds "_", a potion every player holds two of, a craftable item and the configuration.
constexpr const char* DESCRIPTIONS = R"([
  {"typeId": "shards", "default_value": 0, "behavior_list": {"Currency": true, "Collectible": true}},
  {"typeId": "emily", "name": "HERO-EMILY-NAME", "genericView": "hero-emily", "displayorder": 1,
   "behavior_list": {"Hero": {"control": "player"}, "Purchase": {"purchaseCost": [{"typeId": "shards", "value": 900}]}, "Collectible": true}},
  {"typeId": "aura_fire", "behavior_list": {"Aura": {}, "Purchase": {}}},
  {"typeId": "potion-healing", "default_value": 2, "behavior_list": {"Potion": {}}},
  {"typeId": "elixir", "behavior_list": {"Craft": {"amount": 1}}},
  {"typeId": "config-game", "behavior_list": {"Config": {}}}
])";

// Owns everything a login reply touches for the length of one test. The constructor replaces the
// process-wide services and the destructor puts them back, so two of these must not be alive at
// once.
class LoginReplyFixture {
public:
    // The store is built from DESCRIPTIONS in the initializer list, before the body runs. Within
    // the body the storage providers are set before FlashCookies and AccountCache are initialised,
    // so that both start on empty in-memory storage instead of data on the machine's disk.
    LoginReplyFixture() : world(DESCRIPTIONS) {
        CustomEventDispatcher::resetInstance();
        AppSettings::setOverride(AppSettings::REMOTE_KEY, KEY);
        engine::LocalStorage::setProvider(std::make_shared<engine::MemoryLocalStorage>());
        engine::CredentialStorage::setProvider(std::make_shared<engine::MemoryCredentialStore>());
        FlashCookies::init("Vrt_Account");
        AccountCache::instance().init(&cacheBus);
    }
    ~LoginReplyFixture() {
        // Members are destroyed after this body, so the cache, which was handed a pointer to
        // cacheBus, is reset while that bus still exists.
        AccountCache::resetInstance();
        FlashCookies::reset();
        engine::LocalStorage::setProvider(nullptr);
        engine::CredentialStorage::setProvider(nullptr);
        AppSettings::reset();
        CorrectTimestamp::reset();
        CustomEventDispatcher::resetInstance();
    }
    void apply(const Value& reply) { UpdateRemoteDataCommand().execute(reply); }
    // Every owned item as "uid=value", in the store's order.
    std::vector<std::string> dump() const {
        std::vector<std::string> lines;
        // A uid is the bare type id for a type held as one amount ("shards=1250") and carries an
        // instance number for the others ("potion-healing_1=0").
        for (const auto& item : world.store->getAllResources()) lines.push_back(item->uid() + "=" + std::to_string(item->value()));
        return lines;
    }
    // The lookup result is dereferenced unchecked, so ask only for a type from DESCRIPTIONS or one
    // that an applied economy has added.
    ResourceDescription& description(std::string_view typeId) { return *world.store->getResourceDescriptionByTypeId(typeId); }

    // Declared ahead of the store so that it already exists while the descriptions are loaded, and
    // outlives the store.
    test::LogCapture log;
    engine::EventDispatcher cacheBus;
    test::StoreFixture world;
};

// Takes only the value out of the parse result. A malformed literal is not reported here and would
// show up as a failing expectation later.
Value parse(const char* json) { return engine::Json::parse(json).value; }

// Runs the full restore for a returning player: the state names which items exist, the inventory
// gives their amounts, and the remaining keys fill the cache and the configuration. Unknown items
// in either part are logged and skipped without stopping the rest.
TEST(UpdateRemoteDataCommand, ARestoredPlayerMatchesTheServersStateAndAmounts) {
    LoginReplyFixture fixture;
    // The state as the server sends it: enciphered by the reference encoder, its items named
    // under their uids (one of a type whose id holds "_").
    const Value state = parse(R"({
        "resources": {"aura_fire_1": {}, "emily": {}, "null": {}, "ghost_1": {}},
        "volume": {"music": 0.25},
        "badgeID": "badge-gold"})");
    const std::string enciphered = SavedStateRestorer::encodeData(state, KEY);
    // The program's Base64 text avoids '+'. The reference text in the SavedStateRestorer test
    // shows '-' and '/' in use.
    ASSERT_EQ(enciphered.find('+'), std::string::npos);
    // Numbers come in mixed forms on purpose: "c" and "build_version" are texts here and are
    // expected as the integers 17 and 12 below.
    const Value reply = Value::object({
        {"time", 1798502554743.0},
        {"data", Value::array({Value("state")})},
        {"state", enciphered},
        {"inventory", parse(R"({"shards": {"amt": 1250}, "emily": {"amt": 1}, "aura_fire_1": {"amt": 1}, "potion-healing_3": {"amt": 1}, "us_cents": {"amt": 5}})")},
        {"heroxp", parse(R"({"emily": {"level": 4, "xp": 310, "xpforthislevel": 250, "xpfornextlevel": 400}})")},
        {"c", "17"},
        {"build_version", "12"},
        {"tips", parse(R"([{"stringid": "TIP-A", "active": "TRUE"}, {"stringid": "TIP-B", "active": 1}, {"stringid": "TIP-C", "active": true}])")},
    });
    int tipEvents = 0;
    // Must be registered after the fixture is built, because its constructor resets the
    // dispatcher, and before the reply is applied, because the event is sent during that call.
    CustomEventDispatcher::instance().addEventListener("changeTips", [&] { ++tipEvents; });
    fixture.apply(reply);

    auto items = fixture.dump();
    // Sorted because the order of the store is not what this test pins down.
    std::sort(items.begin(), items.end());
    // Instances count by being held; the inventory's amounts are set as they come.
    EXPECT_EQ(items, (std::vector<std::string>{"aura_fire_1=1", "emily=1", "potion-healing_1=0", "potion-healing_2=0",
                                                "potion-healing_3=1", "shards=1250"}));
    auto emily = fixture.world.store->getResourceItemByTypeId("emily");
    EXPECT_EQ(emily->heroComponent()->level, 4);
    EXPECT_EQ(emily->heroComponent()->xp, 310);
    EXPECT_EQ(fixture.world.store->counter(), 17);
    EXPECT_EQ(AccountCache::instance().backendVersion(), 12);
    EXPECT_DOUBLE_EQ(AccountCache::instance().musicTransform()->volume, 0.25);
    // The state names only the music volume, so the sounds volume stays at its full value of 1.
    EXPECT_DOUBLE_EQ(AccountCache::instance().soundsTransform()->volume, 1);
    EXPECT_EQ(ResourceManager::config()->badgeID(), std::optional<std::string>("badge-gold"));
    // A copy, so sorting it leaves the configuration's own list as it is. TIP-B is missing from
    // the result because its "active" is the number 1; the text "TRUE" and the boolean true both
    // count as active.
    auto tips = *ResourceManager::config()->tips();
    std::sort(tips.begin(), tips.end());
    EXPECT_EQ(tips, (std::vector<std::string>{"TIP-A", "TIP-C"}));
    EXPECT_EQ(tipEvents, 1);
    EXPECT_TRUE(CorrectTimestamp::offsetIsValid());
    EXPECT_TRUE(AccountCache::instance().loginReplyApplied());
    // The state's "ghost_1" is looked up as "ghost": the instance number after the last "_" is cut
    // off. The same rule has to turn "aura_fire_1" into "aura_fire" and not into "aura".
    EXPECT_TRUE(fixture.log.anywhereContains("Can't find description for typeId: ghost"));
    // DESCRIPTIONS has no us_cents, so its amount has no item to go to. The text is matched
    // exactly, double space included.
    EXPECT_TRUE(fixture.log.anywhereContains("Deserizalized  unexisting Inventory Item.us_cents"));
}

// Feeds the command states that fail at different stages: the Base64 text, the decipherment, the
// length, and the kind of value that comes out. The outcome has to be the same for each: an error
// in the log, default items only, and a cache that does not count the reply as applied.
TEST(UpdateRemoteDataCommand, AStateThatDoesNotDecodeRestoresNothingAndIsNeverSentOver) {
    struct BadState {
        const char* name;
        Value text;
    };
    std::string truncated = SavedStateRestorer::encodeData(parse(R"({"resources": {"aura_fire_1": {}}})"), KEY);
    // Half of a valid text, so the beginning is genuine and only the rest is missing.
    truncated.resize(truncated.size() / 2);
    // The fourth case deciphers into valid JSON, but a list is not a state. The last one is a list
    // that was never enciphered, so it is neither the text nor the object that decodeData accepts.
    const BadState cases[] = {
        {"not Base64", "%%%%"},
        // Long enough for whole blocks: a shorter stream travels unenciphered.
        {"enciphered under another key",
         SavedStateRestorer::encodeData(parse(R"({"resources": {"aura_fire_1": {}, "emily": {}}, "badgeID": "badge-gold"})"),
                                        "ffffffffffffffffffffffffffffffff")},
        {"cut short", truncated},
        {"a list enciphered", SavedStateRestorer::encodeData(parse(R"([{"resources": {"aura_fire_1": {}}}, 1, 2, 3, 4, 5, 6])"), KEY)},
        {"neither an object nor a text", parse(R"([{"resources": {"aura_fire_1": {}}}])")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case. With a shared one, the error logged by the first case would
        // satisfy the log check of the later ones.
        LoginReplyFixture fixture;
        // The inventory is valid by itself. Finding 0 shards instead of 50 afterwards shows that a
        // bad state stops the inventory from being applied too.
        fixture.apply(Value::object({{"data", Value::array({Value("state")})},
                                     {"state", c.text},
                                     {"inventory", parse(R"({"shards": {"amt": 50}})")}}));
        EXPECT_TRUE(fixture.log.anywhereContains("Occur error during server response parse: "))
            << (fixture.log.output().empty() ? "" : fixture.log.output().back());
        // Only the default items; no amount of the inventory.
        EXPECT_EQ(fixture.world.store->getResourceCountByTypeId("shards"), 0);
        EXPECT_EQ(fixture.world.store->getResourceItemByUid("aura_fire_1"), nullptr);
        // The cache saves locally but never sends this state to the server.
        EXPECT_FALSE(AccountCache::instance().loginReplyApplied());
        EXPECT_TRUE(AccountCache::instance().enabled());
    }
}

// The empty "data" list marks a player without saved data, so the state and the inventory in the
// same reply must be ignored even though both are well formed.
TEST(UpdateRemoteDataCommand, NewPlayersGetDefaultItemsOnceAndNoSavedState) {
    LoginReplyFixture fixture;
    const Value reply = Value::object({{"data", Value::array()},
                                       {"state", parse(R"({"resources": {"aura_fire_1": {}}})")},
                                       {"inventory", parse(R"({"shards": {"amt": 50}})")}});
    fixture.apply(reply);
    fixture.apply(reply);  // a second login in the same run does not double them
    // Compared unsorted, so this also fixes the store's order. The potion's default_value of 2
    // gives two instances, while emily and shards are present with the amount 0; the reply's 50
    // shards do not appear.
    EXPECT_EQ(fixture.dump(), (std::vector<std::string>{"potion-healing_1=0", "potion-healing_2=0", "emily=0", "shards=0"}));
    // The value the cache reports when the reply carries no "build_version".
    EXPECT_EQ(AccountCache::instance().backendVersion(), 7);
    EXPECT_TRUE(ResourceManager::config()->tips()->empty());
}

// A recorded reply's progression keys reach their managers, which then hear the server's pushes
// until the logout.
TEST(UpdateRemoteDataCommand, HandsTheProgressionKeysToTheirManagers) {
    LoginReplyFixture fixture;
    Value reply = parse(R"({
        "data": ["state"],
        "quests": {"lastreroll": 5, "current": [{"id": "quest-win3", "nameID": "Q", "current": 1, "required": 3}]},
        "achievements": [{"id": "ach-first", "nameID": "A", "current": 0, "required": 1}],
        "auraupgrading": {"aura_fire": {"totalusesrequired": 0, "nextauraid": "aura_ice"}, "aura_ice": {"totalusesrequired": 10}},
        "aurausage": {"aura_fire": 4},
        "inventory": {"aura_fire_1": {"amt": 1}, "aura_fire": {"amt": 1}},
        "trials": [{"id": "trial-emily", "heroid": "emily", "levels": {"a": {"opponentid": "bot-a"}}}],
        "xp": {"level": 6, "xp": 2300, "xpforthislevel": 2000, "xpfornextlevel": 2600},
        "heroLevelFixes": {},
        "rankingdata": {"tier": "tier-silver2-name", "level": 1, "type": 2, "rating": 240, "minimumbp": 200,
                        "maximumbp": 299, "wins": 9, "losses": 3, "remaining": 0},
        "rewards": {"rewards": [{"itemid": "shards", "amount": 40}]},
        "ranktiers": [{"minbattlepoints": 0, "tiernameid": "tier-bronze1-name", "level": 1, "tiertype": "bronze"},
                      {"minbattlepoints": 200, "tiernameid": "tier-silver2-name", "level": 1, "tiertype": "silver"}]})");
    // The saved state's one-shot triggers come back with it, and go out again with every save.
    reply.set("state", SavedStateRestorer::encodeData(parse(R"({"resources": {}, "userInteraction": {"friendsShown": true}})"), KEY));
    fixture.apply(reply);
    EXPECT_TRUE(UserInteractionManager::instance().getData("friendsShown").toBoolean());
    EXPECT_EQ(engine::Json::stringify(AccountCache::instance().dumpData().get("userInteraction")), R"({"friendsShown":true})");
    EXPECT_EQ(QuestManager::lastReroll(), 5);
    EXPECT_TRUE(fixture.world.store->getResourceItemByTypeId("quest-win3")->questComponent());
    EXPECT_TRUE(fixture.world.store->getResourceItemByTypeId("ach-first")->achievementComponent());
    // Uses of the aura divided by what the next one requires: aura_fire has 4 uses and leads to
    // aura_ice, which needs 10, so 4 / 10 = 0.4.
    EXPECT_DOUBLE_EQ(AuraUpgradeManager::getAuraProgress("aura_fire"), 0.4);
    EXPECT_EQ(TrialManager::getTrialLevelOpponent("trial-emily", "a"), std::optional<std::string>("bot-a"));
    EXPECT_EQ(XpManager::level(), 6);
    // Counted from the start of the level: 2300 - 2000 = 300 gained out of 2600 - 2000 = 600.
    EXPECT_EQ(XpManager::progressDescription(), "300 / 600");
    EXPECT_EQ(RankingManager::currentRatingValue(), 240);
    // The tier with the highest minimum that the rating reaches: 240 is past 200, so silver and
    // not the bronze tier that starts at 0.
    EXPECT_EQ(RankingManager::findTier(240).get("tiertype").toText(), "silver");
    EXPECT_EQ(fixture.world.count("shards"), 40) << "the season rewards the sign-in carried";

    std::vector<std::string> heard;
    for (auto type : {XpManager::PLAYER_XP_CHANGE, RankingManager::RANKING_CHANGE})
        CustomEventDispatcher::instance().addEventListener(type, [&, type] { heard.emplace_back(type); });
    // Plays the part of the server: wraps a function name and its arguments in the message form
    // the RemotingManager takes, and passes it straight to the response handler without a
    // connection.
    auto deliver = [](const char* function, const char* args) {
        RemotingManager::instance().responseHandler(Value::object({{"f", function}, {"args", parse(args)}}));
    };
    deliver("PlayerLevelProgressI", R"({"xp": 2450})");
    deliver("RankingDataI", R"({"type": 2, "rating": 265, "bpchanged": 25})");
    EXPECT_EQ(heard, (std::vector<std::string>{"player_xp_change", "RANKING_CHANGE"}));
    // The push carried only the new xp, so the level's bounds from the login reply still apply:
    // (2450 - 2000) / 600 = 0.75.
    EXPECT_DOUBLE_EQ(XpManager::progress(), 0.75);
    EXPECT_EQ(RankingManager::currentRatingValue(), 265);

    // After the managers are cleaned the same kind of push must go unheard, which the unchanged
    // count of 2 events shows.
    XpManager::clean();
    RankingManager::clean();
    QuestManager::clean();
    AuraUpgradeManager::clean();
    deliver("PlayerLevelProgressI", R"({"xp": 2500})");
    EXPECT_EQ(heard.size(), 2u);
    // The fixture does not reset these two singletons, so this test does it itself to keep its
    // data out of the next one.
    UserInteractionManager::resetInstance();
    RemotingManager::resetInstance();
}

// The economy is applied although these replies have no "data" key. Rows for known types replace
// their prices and recipes, and rows for unknown types create a description.
TEST(EconomyDataUpdater, ServerRowsOverrideThePricesAndAddTheServersOwnTypes) {
    LoginReplyFixture fixture;
    fixture.apply(Value::object({{"economy", parse(R"({
        "emily": {"nameid": "SERVER-EMILY", "costitem1": "shards", "costamt1": "750", "allowedpurchasecount": 1},
        "aura_fire": {"costitem1": "shards", "costamt1": 40, "reward1": "shards", "ramt1": 5, "amountreceived": 2, "storetabid": "tab_special"},
        "elixir": {"craft1": "shards", "camt1": 3, "craft2": "aura_fire", "camt2": "0", "craft16": "emily", "camt16": 1},
        "us_cents": {"assetid": "cents-art"},
        "server-pack": {"costitem1": "us_cents", "costamt1": 499, "googleproductid": "pack.499"}})")}}));
    auto& emily = fixture.description("emily");
    EXPECT_EQ(*emily.nameKey(), "SERVER-EMILY");
    // The row's text "750" is read as a number and replaces the 900 from DESCRIPTIONS.
    EXPECT_EQ(emily.purchasableBehavior()->getCostByTypeId("shards"), 750);
    EXPECT_EQ(emily.purchasableBehavior()->allowedPurchaseCount(), 1);
    EXPECT_EQ(emily.purchasableBehavior()->storeTabId(), std::nullopt);
    auto& aura = fixture.description("aura_fire");
    EXPECT_EQ(aura.purchasableBehavior()->buyAmount(), 2);
    ASSERT_EQ(aura.purchasableBehavior()->sellReward()->list().size(), 1u);
    EXPECT_EQ(aura.purchasableBehavior()->storeTabId(), std::optional<std::string>("tab_special"));
    const auto& recipe = fixture.description("elixir").craftBehavior()->cost()->list();
    ASSERT_EQ(recipe.size(), 1u);  // amount "0" left out, ingredient 16 never read
    EXPECT_EQ(recipe[0]->typeId(), "shards");
    auto& cents = fixture.description("us_cents");
    // A row with nothing but an "assetid" became a currency, which lets the server-pack row use it
    // as its price.
    EXPECT_TRUE(cents.currency());
    EXPECT_EQ(cents.genericView(), "cents-art");
    auto& pack = fixture.description("server-pack");
    EXPECT_EQ(pack.displayOrder(), ResourceDescription::DEFAULT_DISPLAY_ORDER);
    // Columns of the row stay readable through the raw data.
    EXPECT_EQ(pack.rawData().get("googleproductid").toText(), "pack.499");
    EXPECT_EQ(pack.purchasableBehavior()->getCostByTypeId("us_cents"), 499);
    // Every type that can be bought or crafted and has no row is reported.
    fixture.apply(Value::object({{"economy", Value::object()}}));
    for (const char* typeId : {"emily", "aura_fire", "elixir"})
        EXPECT_TRUE(fixture.log.anywhereContains(std::string("Missing entry in economy spreadsheet for typeId: '") + typeId + "'."));
}

// Pins the format to a text from another implementation. The round trips in the next test could
// not notice a mistake made the same way in encoding and decoding.
TEST(SavedStateRestorer, ReadsTheTextAnIndependentEncoderMade) {
    // Made outside this program (Python's zlib and an AES-ECB of the cryptography package) from
    // {"resources":{"aura_fire_1":{},"emily":{"c::H":{"wins":3}}},"volume":{"music":0.5},
    //  "badgeID":"badge-gold"}, under the test key.
    const char* reference =
        "Fe/fECO60Nxt8Rfno3o8MHKlvsRQ6AeuvkmiT0vkWSiMUdVF49Qa37EqAteDqx-S//qJ3ik0huJJX6-m-p6qJdJC1VHv4uG/RE/TnR91D4N6uihZQVi66fk5KUq1AA==";
    const auto decoded = SavedStateRestorer::decodeData(Value(reference), KEY);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(engine::Json::stringify(*decoded),
              R"({"resources":{"aura_fire_1":{},"emily":{"c::H":{"wins":3}}},"volume":{"music":0.5},"badgeID":"badge-gold"})");
    // And the login reply restores it into the store.
    LoginReplyFixture fixture;
    fixture.apply(Value::object({{"data", Value::array({Value("state")})},
                                 {"state", reference},
                                 {"inventory", parse(R"({"emily": {"amt": 1}, "aura_fire_1": {"amt": 1}})")}}));
    // The item's "c::H" entry in the state ends up in the hero component, here with its 3 wins.
    EXPECT_EQ(fixture.world.store->getResourceItemByTypeId("emily")->heroComponent()->wins, 3);
    EXPECT_TRUE(fixture.world.store->getResourceItemByUid("aura_fire_1"));
    EXPECT_DOUBLE_EQ(AccountCache::instance().musicTransform()->volume, 0.5);
}

// An object comes back unchanged, for a state that arrives unenciphered, and an undefined value
// gives no result instead of an empty state.
TEST(SavedStateRestorer, DecodesWholeBlocksOnlyAndPassesObjectsThrough) {
    const Value object = parse(R"({"badgeID": "b"})");
    EXPECT_TRUE(SavedStateRestorer::decodeData(object, KEY)->strictEquals(object));
    EXPECT_FALSE(SavedStateRestorer::decodeData(Value(), KEY).has_value());
    // Round trips at every length of trailing partial block.
    for (const char* badge : {"", "a", "abcdefgh", "abcdefghijklmnopq"}) {
        const Value state = Value::object({{"badgeID", badge}});
        const auto decoded = SavedStateRestorer::decodeData(Value(SavedStateRestorer::encodeData(state, KEY)), KEY);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->get("badgeID").toText(), badge);
    }
}

}  // namespace
}  // namespace vortalis
