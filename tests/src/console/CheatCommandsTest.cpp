/*
 * Feeds slash commands to the developer console and checks their effects: printed lines, error
 * lines, log text, item counts, static switches, bus events and requests to the game manager.
 * Outside the typed-in currency test, a command goes through CommandsFixture, which replaces
 * process-wide singletons and storage with memory-backed ones and puts them back when it is
 * destroyed. Table tests hand their rows to runCases, which builds a new fixture per row, so state
 * set up by one row is not carried in the fixture of the next. Commands with a delay are checked
 * by running the console's clock to just before and just after the moment. The last test lets
 * requests travel to two scripted servers on the local machine.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ConsoleTesting.h"
#include "config/CommandConfig.h"
#include "config/GameConfig.h"
#include "console/CheatCommands.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "engine/storage/LocalStorage.h"
#include "engine/core/Json.h"
#include "manager/ChallengeManager.h"
#include "manager/ToastManager.h"
#include "manager/TutorialManager.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/StrikeHold.h"
#include "server/RemotingManager.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "src/server/ServerLinkTesting.h"
#include "support/FileText.h"
#include "support/RepositoryRoot.h"
#include "support/ResourceStoreFixture.h"
#include "engine/audio/SoundData.h"
#include "utils/FlashCookies.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis {
namespace {

using engine::Value;
using test::ConsoleFixture;
using testing::ElementsAre;
using testing::HasSubstr;

// The entries differ on purpose. The shards are Collectible, so an amount is one value, capped at
// 1000, while the sword has no Collectible behaviour and is held as separate items. The ki hero
// exists as "-player" and "-ai", but sol only under its plain name, which makes the battle command
// fall back to it. The config entry supplies the level names for the two battle types and
// different win and lose experience, so a test can tell which was granted.
constexpr const char* DESCRIPTIONS = R"([
    {"typeId": "shards", "maxValue": 1000, "behavior_list": {"Collectible": true, "Currency": true}},
    {"typeId": "sword", "maxValue": 10, "behavior_list": {"Purchase": {}}},
    {"typeId": "block-amplifier", "behavior_list": {"Block": {}}},
    {"typeId": "knight", "behavior_list": {"Hero": {}}},
    {"typeId": "hero-ki-player", "behavior_list": {"Hero": {}}},
    {"typeId": "hero-ki-ai", "behavior_list": {"Hero": {}}},
    {"typeId": "sol", "behavior_list": {"Hero": {}}},
    {"typeId": "config", "behavior_list": {"Config": {"multiplayerLevel-time": "level-time",
        "multiplayerLevel-moves": "level-moves", "heroXPData": {"pvpCasual": {"win": 10, "lose": 3}}}}}
])";

// The console with the player's store, the player cache on memory disks, and every request the
// commands put on the bus recorded as "command target" ("changeSceneCommand battleScene").
class CommandsFixture {
public:
    // Old singletons are dropped first, then the memory providers are installed, and only then are
    // the cookies and the account cache initialised, so both start on this fixture's own empty
    // disk and vault. SLOW_MODE is cleared by hand because it belongs to MinigameManager, not to
    // the BattleManager statics.
    CommandsFixture() : store(DESCRIPTIONS) {
        AccountCache::resetInstance();
        FlashCookies::reset();
        engine::LocalStorage::setProvider(std::make_shared<engine::MemoryLocalStorage>(disk));
        engine::CredentialStorage::setProvider(std::make_shared<engine::MemoryCredentialStore>(vault));
        FlashCookies::init("Vrt_Account");
        AccountCache::instance().init(&cacheBus);
        SoundManager::resetInstance();
        BattleManager::resetStatics();
        MinigameManager::SLOW_MODE = false;
        console.initUnlocked();
        // The listener captures this fixture, so its id is kept for the destructor to remove it.
        _requests = CustomEventDispatcher::instance().addEventListener("updateGameManager", [this](engine::Event& event) {
            const Value& data = event.data();
            // A request without a controller or scene name is recorded as its bare command, for
            // example "endGameCommand".
            std::string line = data.get("commandName").toText();
            for (const char* key : {"controllerName", "sceneName"})
                if (data.has(key)) line += " " + data.get(key).toText();
            // Both lists grow together, so requestData[i] is the full payload of requests[i], and
            // back() on one matches back() on the other.
            requests.push_back(line);
            requestData.push_back(data);
        });
    }
    // The body runs before the members are destroyed, so the listener leaves the global dispatcher
    // while the request lists still exist, and the account cache is reset while the bus it was
    // given is still there.
    ~CommandsFixture() {
        CustomEventDispatcher::instance().removeEventListener(_requests);
        AccountCache::resetInstance();
        FlashCookies::reset();
        engine::LocalStorage::setProvider(nullptr);
        engine::CredentialStorage::setProvider(nullptr);
        SoundManager::resetInstance();
        BattleManager::resetStatics();
        MinigameManager::SLOW_MODE = false;
    }

    // Submits the line straight to the panel, with no key presses and whether or not the panel is
    // visible.
    void run(const std::string& line) { ConsoleFixture::panel().submit(line); }
    // Records what a bus event carries from now on (heardLast: the latest event heard).
    void hear(std::string_view type) {
        // The list is shared with the lambda, which therefore holds no pointer into the fixture
        // and can still be called after the fixture is gone.
        auto heard = std::make_shared<std::vector<Value>>();
        CustomEventDispatcher::instance().addEventListener(type, [heard](engine::Event& event) {
            heard->push_back(event.data());
        });
        _heard.push_back(heard);
    }
    // Gives the payloads of the type last passed to hear(), oldest first, so its size tells how
    // often that event was sent. hear() must have been called before, since back() on an empty
    // vector is undefined.
    const std::vector<Value>& heardLast() const { return *_heard.back(); }
    // Swords are not collectible, so every call to the store adds a separate item with its own uid
    // and raises the count by one.
    void holdSwords(int count) {
        auto description = store.store->getResourceDescriptionByTypeId("sword");
        for (int i = 0; i < count; ++i) store.store->addResourceItemByDesc(description);
    }
    static Value service(std::string_view name) { return AccountCache::instance().getServiceData(name); }

    std::shared_ptr<engine::MemoryLocalStorage::Disk> disk = std::make_shared<engine::MemoryLocalStorage::Disk>();
    std::shared_ptr<engine::MemoryCredentialStore::Vault> vault = std::make_shared<engine::MemoryCredentialStore::Vault>();
    // AccountCache is initialised with the address of this bus, so the bus has to outlive the
    // cache's use of it.
    engine::EventDispatcher cacheBus;
    ConsoleFixture console;
    test::StoreFixture store;
    std::vector<std::string> requests;
    std::vector<Value> requestData;

private:
    engine::ListenerId _requests = 0;
    // One list per hear() call, in call order; heardLast() reads the newest.
    std::vector<std::shared_ptr<std::vector<Value>>> _heard;
};

// One row of a table test. The arrange step may be null when the command needs no preparation, but
// check must be set, because runCases calls it without testing it.
struct CommandCase {
    const char* name;
    std::function<void(CommandsFixture&)> arrange;
    const char* line;
    std::function<void(CommandsFixture&)> check;
};

// Runs the rows in order: arrange, submit the line, check. The name and the line go into the
// trace, so a failure deep in a shared check still tells which row it came from.
void runCases(const std::vector<CommandCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.line);
        CommandsFixture f;
        if (c.arrange) c.arrange(f);
        f.run(c.line);
        c.check(f);
        // Applies to rows that expect an error too: a refusal has to be reported as an ordinary
        // error line, not by an exception that the console prints as "failed:".
        EXPECT_FALSE(ConsoleFixture::consoleHas("failed:")) << "a command raised";
    }
}

// These helpers return a check that owns its text, so it can stand in a table row as it is or be
// called with (f) inside a longer check.
auto consoleSays(std::string text) {
    return [text](CommandsFixture&) { EXPECT_TRUE(ConsoleFixture::consoleHas(text)) << text; };
}
// Contains compares complete elements, so one error line must equal the text exactly; a part of
// the message is not enough.
auto errorSays(std::string text) {
    return [text](CommandsFixture&) { EXPECT_THAT(ConsoleFixture::errorLines(), testing::Contains(text)); };
}
// Searches the log of the row's own fixture, for messages that commands write to the log and not
// as console errors.
auto logSays(std::string text) {
    return [text](CommandsFixture& f) { EXPECT_TRUE(f.console.log.anywhereContains(text)) << text; };
}

// Covers the two ways a resource is held. For shards the value itself is set, up or down, within 0
// to 1000; for swords the command can only create the items that are lacking.
TEST(CheatCommands, Resources) {
    auto shardsAre = [](int expected) {
        return [expected](CommandsFixture& f) { EXPECT_EQ(f.store.count("shards"), expected); };
    };
    auto hold = [](int amount) { return [amount](CommandsFixture& f) { f.store.hold("shards", amount); }; };
    runCases({
        {"a collectible is set from nothing", nullptr, "/setRes shards 500", shardsAre(500)},
        {"a collectible is raised", hold(20), "/setRes shards 500", shardsAre(500)},
        {"a collectible is lowered", hold(900), "/setRes shards 500", shardsAre(500)},
        {"a value above the maximum", hold(20), "/setRes shards 1001",
         [](CommandsFixture& f) {
             consoleSays("Value must be less or equal to 1000.")(f);
             // A refused value must leave the amount alone: 1001 is over the maximum of 1000, so
             // the 20 held before stay 20, neither raised nor cut to the limit.
             EXPECT_EQ(f.store.count("shards"), 20);
         }},
        {"a negative value", hold(20), "/setRes shards -1", consoleSays("Value must be non negative number.")},
        {"a value that is no number is refused", hold(20), "/setRes shards lots",
         [](CommandsFixture& f) {
             consoleSays("Value must be a number: 'lots'.")(f);
             // Text that is no number must not be read as 0, which would silently empty the
             // player's shards.
             EXPECT_EQ(f.store.count("shards"), 20);
         }},
        {"a fraction is refused", hold(20), "/setRes shards 2.5", shardsAre(20)},
        {"a type id alone", nullptr, "/setRes shards", consoleSays("Invalid arguments count.")},
        {"no arguments", nullptr, "/setRes", consoleSays("Invalid arguments count.")},
        {"an unknown type", nullptr, "/setRes nothing 5", errorSays("This command works only with collectible items!")},
        {"instances are added up to the value", [](CommandsFixture& f) { f.holdSwords(2); }, "/setRes sword 4",
         [](CommandsFixture& f) {
             // Two swords are held and four are asked for, so the command creates 4 - 2 = 2 items
             // and prints a uid line for each of the new ones, not for the old.
             EXPECT_EQ(f.store.count("sword"), 4);
             consoleSays("Creating new instances for resource with typeId='sword'")(f);
             int uidLines = 0;
             // rfind with position 0 matches only at the start of the line, and the comparison
             // adds 1 or 0 to the count.
             for (const auto& line : ConsoleFixture::lines()) uidLines += line.rfind("new resource item uid='", 0) == 0;
             EXPECT_EQ(uidLines, 2);
         }},
        {"instances are never removed", [](CommandsFixture& f) { f.holdSwords(2); }, "/setRes sword 1",
         [](CommandsFixture& f) {
             // One is less than the two held. Lowering would mean choosing which item to destroy,
             // so the command refuses and both stay.
             EXPECT_EQ(f.store.count("sword"), 2);
             consoleSays("Can't change items count. Requested value is less than current count of items and items "
                         "are not collectible.")(f);
         }},
        {"a collectible's value", hold(20), "/getRes shards", consoleSays("Resource item with typeId='shards' value='20'.")},
        {"an instance type lists its items", [](CommandsFixture& f) { f.holdSwords(2); }, "/getRes sword",
         [](CommandsFixture& f) {
             // An instance type is reported by count, followed by an indented line with the uid of
             // an item, where a collectible reports a single value.
             consoleSays("Resource item with typeId='sword' count='2'")(f);
             consoleSays("\titem typeId='sword' uid='")(f);
         }},
        {"neither a type nor a uid", nullptr, "/getRes bogus", errorSays("Invalid typeId or uid.")},
        {"a type without items", nullptr, "/getResType sword", consoleSays("Any item with typeId='sword' not exist.")},
        {"an unknown type id", nullptr, "/getResType bogus", errorSays("Invalid resource type ID: 'bogus'")},
        {"an unknown uid", nullptr, "/getResUid bogus", errorSays("Item with uid='bogus' doesn't exists.")},
    });
}

// On the game's own data, typed key by key into the opened console: the currencies are
// counters, so the amount is set (and read back) rather than instances made.
TEST(CheatCommands, SetResSetsTheGamesCurrenciesTypedIntoTheConsole) {
    const auto descriptions = test::readFile(test::repositoryRoot() + "content/descriptions.json");
    // The file's text is dereferenced below, so the test has to stop here if it could not be read.
    ASSERT_TRUE(descriptions);
    ConsoleFixture console;
    test::StoreFixture game(*descriptions);
    // CommandsFixture calls initUnlocked(); this test calls init() and goes the player's way
    // instead, opening the panel with the backquote key and typing a word before the first
    // command.
    console.init();
    console.press(SDLK_BACKQUOTE, "`");
    console.frame();
    console.typeLine("vexor");
    // Coins come twice to show that the amount is set and not added: after 100 and then 30 the
    // count must be 30, not 130.
    for (const auto& [typeId, amount] : std::vector<std::pair<std::string, int>>{{"coins", 100}, {"gems", 7}, {"coins", 30}}) {
        SCOPED_TRACE(typeId);
        console.typeLine("/setRes " + typeId + " " + std::to_string(amount));
        EXPECT_EQ(game.count(typeId), amount);
        console.typeLine("/getRes " + typeId);
        EXPECT_TRUE(ConsoleFixture::consoleHas("Resource item with typeId='" + typeId + "' value='" + std::to_string(amount) + "'."));
    }
    // That text is printed by the branch that makes separate items, so its absence shows that
    // coins and gems took the counter branch.
    EXPECT_FALSE(ConsoleFixture::consoleHas("Creating new instances")) << "a currency is no pile of instances";
    EXPECT_TRUE(ConsoleFixture::errorLines().empty());
}

TEST(CheatCommands, ItemsByUidAndAllItemsSorted) {
    CommandsFixture f;
    f.holdSwords(1);
    f.store.hold("shards", 7);
    // The uid is only known once the item exists, so it is read from the store and built into the
    // commands and the expected text.
    const auto sword = f.store.store->getResourceItemListByTypeId("sword")->front();
    const std::string uid = sword->uid();
    f.run("/getRes " + uid);
    EXPECT_TRUE(ConsoleFixture::consoleHas("item typeId='sword' uid='" + uid + "' value='" +
                                           std::to_string(sword->value()) + "'"));
    f.run("/getResUid " + uid);
    f.run("/getResType sword");
    EXPECT_TRUE(ConsoleFixture::consoleHas("Existing items with typeId='sword':"));
    // Clearing the log lets the lines be checked by index; the checks start at 1, after the echo
    // of the command itself.
    f.console.log.clear();
    f.run("/getResAll");
    const auto lines = ConsoleFixture::lines();
    ASSERT_GE(lines.size(), 4u);
    // The count is of items, not of values: seven shards are one item and the sword is another,
    // which makes 2.
    EXPECT_EQ(lines[1], "Resources items count='2':");
    EXPECT_THAT(lines[2], HasSubstr("typeId='shards'"));
    EXPECT_THAT(lines[3], HasSubstr("typeId='sword'"));
}

// A switch is read through a function because its value is needed anew after every command, not
// once when the table is built.
struct FlagCase {
    const char* command;
    std::function<bool()> read;
};

TEST(CheatCommands, BattleFlagsAreOnForAnythingButOff) {
    const FlagCase flags[] = {
        {"match3slow", [] { return MinigameManager::SLOW_MODE; }},
        {"match3freeMove", [] { return BattleManager::MODE_FREE_MOVES; }},
        {"match3noAI", [] { return BattleManager::MODE_NO_AI; }},
        {"match3kozakAI", [] { return BattleManager::MODE_AI_KOZAK; }},
        {"match3spellReady", [] { return BattleManager::MODE_SPELL_READY; }},
    };
    CommandsFixture f;
    for (const auto& flag : flags) {
        SCOPED_TRACE(flag.command);
        const std::string name = std::string("/") + flag.command;
        f.run(name + " on");
        EXPECT_TRUE(flag.read());
        f.run(name + " off");
        EXPECT_FALSE(flag.read());
        // The switch is off at this point, so the bare command has to turn it on by itself.
        f.run(name);
        EXPECT_TRUE(flag.read());
        // The word is compared with its case, so "OFF" counts as any other word and leaves the
        // switch on.
        f.run(name + " OFF");
        EXPECT_TRUE(flag.read()) << "only \"off\" switches off";
        f.run(name + " off");
    }
    // The order matters for "hard": the level is -1 before it, so reading 0 shows that a word that
    // is no number sets 0 and does not keep the earlier level.
    const std::pair<const char*, int> levels[] = {{"2", 2}, {"-1", -1}, {"hard", 0}, {"3", 3}};
    for (const auto& [word, level] : levels) {
        f.run(std::string("/match3aiLevel ") + word);
        EXPECT_EQ(BattleManager::MODE_AI_LEVEL, level) << word;
    }
}

// The strike hold, armed for the knives before each line, is armed again for the next strike or
// for the next of the action named; a name no strike answers to is refused and leaves the hold
// as it was; "off" disarms it, forgets the name and lets a held battle go on.
TEST(CheatCommands, TheStrikeHoldWaitsForTheActionItNames) {
    // What must be true after the line has run: whether the hold is armed, the action it waits for
    // (empty for the next strike of any kind) and whether an error was printed.
    struct HoldCase {
        const char* line;
        bool armed;
        const char* only;
        bool refused;
    };
    const HoldCase cases[] = {
        {"/match3holdStrike on", true, "", false},
        {"/match3holdStrike on ACTION_PROJECTILE_TOSS", true, "ACTION_PROJECTILE_TOSS", false},
        {"/match3holdStrike on ACTION_DAMAGE_SLASH", true, "ACTION_DAMAGE_KNIFE_STRIKE", true},
        {"/match3holdStrike off ACTION_PROJECTILE_TOSS", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CommandsFixture f;
        f.hear(StrikeHold::BATTLE_RESUME);
        // Starting armed and named makes each outcome visible: "on" alone must clear the name, a
        // refused name must change neither value, and "off" must clear both.
        StrikeHold::armed = true;
        StrikeHold::only = "ACTION_DAMAGE_KNIFE_STRIKE";
        f.run(c.line);
        EXPECT_EQ(StrikeHold::armed, c.armed);
        EXPECT_EQ(StrikeHold::only, c.only);
        // The resume event is sent once when the hold is disarmed. It must not be sent while the
        // hold stays armed, the refused line included.
        EXPECT_EQ(f.heardLast().size(), c.armed ? 0u : 1u) << "the battle goes on once the hold is off";
        const auto errors = ConsoleFixture::errorLines();
        ASSERT_EQ(errors.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            // The refusal also names actions that can be held; finding one that was not typed
            // shows that the list is printed.
            EXPECT_NE(errors[0].find("ACTION_DAMAGE_ELECTRIC_STRIKE"), std::string::npos) << errors[0];
        }
        // CommandsFixture does not reset these two statics, so they are cleared here to keep an
        // armed hold out of later tests.
        StrikeHold::armed = false;
        StrikeHold::only.clear();
    }
}

// A battle command is an event on the bus. With a listener the payload is checked; without one the
// command must say that nobody hears it, so a typed line never just vanishes.
TEST(CheatCommands, BattleEventsReachTheRunningBattleOrSayThereIsNone) {
    runCases({
        {"health for both", [](CommandsFixture& f) { f.hear("cheatHealt"); }, "/match3health 100 99",
         [](CommandsFixture& f) {
             // Stops the row before the list is indexed, since reading element 0 of an empty list
             // is undefined.
             ASSERT_EQ(f.heardLast().size(), 1u);
             // The payload is a list in the order typed, the player's value at 0 and the enemy's
             // at 1.
             EXPECT_EQ(f.heardLast()[0].at(0).toText(), "100");
             EXPECT_EQ(f.heardLast()[0].at(1).toText(), "99");
         }},
        {"shields for both", [](CommandsFixture& f) { f.hear("cheatShield"); }, "/match3shield 5 6",
         [](CommandsFixture& f) { ASSERT_EQ(f.heardLast().size(), 1u); }},
        {"one value only", [](CommandsFixture& f) { f.hear("cheatHealt"); }, "/match3health 100",
         [](CommandsFixture& f) {
             // The count of arguments is checked before anything is sent, so a single number
             // changes neither side.
             EXPECT_TRUE(f.heardLast().empty());
             errorSays("Give two numbers: the player's value, then the enemy's.")(f);
         }},
        {"no battle", nullptr, "/match3health 100 99", errorSays("Nobody hears \"cheatHealt\": no battle is running.")},
        {"a gem type by default", [](CommandsFixture& f) { f.hear("cheatChangeBlock"); }, "/match3change",
         [](CommandsFixture& f) {
             ASSERT_EQ(f.heardLast().size(), 1u);
             EXPECT_EQ(f.heardLast()[0].toText(), "block-amplifier");
         }},
        {"a gem type without description", [](CommandsFixture& f) { f.hear("cheatChangeBlock"); },
         "/match3change block-nothing",
         [](CommandsFixture& f) {
             // The type is looked up in the descriptions before the event goes out, so a running
             // battle is never asked for a block that does not exist.
             EXPECT_TRUE(f.heardLast().empty());
             logSays("There is no item with typeId: block-nothing")(f);
         }},
        {"shuffle hides the console first",
         [](CommandsFixture& f) {
             f.hear("cheatShuffle");
             // The panel is shown first; otherwise the later check that it is hidden could pass
             // without the command doing anything.
             ConsoleFixture::panel().setVisible(true);
         },
         "/match3shuffle",
         [](CommandsFixture& f) {
             EXPECT_EQ(f.heardLast().size(), 1u);
             EXPECT_FALSE(ConsoleFixture::panel().visible());
         }},
        {"the store button", [](CommandsFixture& f) { f.hear("cheatEnableStore"); }, "/enableStore",
         [](CommandsFixture& f) { EXPECT_EQ(f.heardLast().size(), 1u); }},
        {"the store button without a side bar", nullptr, "/enableStore",
         errorSays("Nobody hears \"cheatEnableStore\": the side bar is not shown.")},
        {"a challenge", [](CommandsFixture& f) { f.hear("challengeRequest"); }, "/challenge 4242 time",
         [](CommandsFixture& f) {
             ASSERT_EQ(f.heardLast().size(), 1u);
             const Value& data = f.heardLast()[0];
             EXPECT_EQ(data.get("uid").toText(), "4242");
             // The word "time" gives type 2; without it the challenge is one of moves, type 1.
             EXPECT_EQ(data.get("type").toInt32(), 2);
             EXPECT_EQ(data.get("mode").toInt32(), 1);
             EXPECT_EQ(data.get("username").toText(), CheatCommands::CHALLENGE_USERNAME);
         }},
        {"a challenge of moves", [](CommandsFixture& f) { f.hear("challengeRequest"); }, "/challenge 4242",
         [](CommandsFixture& f) {
             ASSERT_EQ(f.heardLast().size(), 1u);
             EXPECT_EQ(f.heardLast()[0].get("type").toInt32(), 1);
         }},
    });
}

// Only "lose" among these lines gives a defeat; the bare command counts as a win. The panel is
// hidden at once, while the request waits.
TEST(CheatCommands, TheEndOfABattleComesOneSecondLaterOnTheRootClock) {
    const std::pair<const char*, bool> cases[] = {{"/match3end lose", false}, {"/match3end", true}, {"/match3end win", true}};
    for (const auto& [line, won] : cases) {
        SCOPED_TRACE(line);
        CommandsFixture f;
        ConsoleFixture::panel().setVisible(true);
        f.run(line);
        EXPECT_FALSE(ConsoleFixture::panel().visible());
        f.console.run(0.9);
        // Nothing may be sent after 0.9 seconds; the next 0.2 bring the total to 1.1, just past
        // the one-second delay.
        EXPECT_TRUE(f.requests.empty());
        f.console.run(0.2);
        ASSERT_THAT(f.requests, ElementsAre("endGameCommand"));
        EXPECT_EQ(f.requestData[0].get("won").boolean(), won);
        EXPECT_EQ(f.requestData[0].get("message").toText(), won ? "win" : "lose");
    }
}

TEST(CheatCommands, ThePurchasePushArrivesAsIfTheServerSentIt) {
    CommandsFixture f;
    std::vector<Value> pushes;
    // The listener writes to a local vector, so RemotingManager is reset before the test ends and
    // the vector goes out of scope.
    RemotingManager::instance().addEventListener("onPurchaseCompleteI", [&pushes](engine::Event& event) {
        pushes.push_back(event.data());
    });
    f.run("/devTrigger");
    f.console.run(0.5);
    // The push is delayed as well: 0.5 seconds is too early, and 0.5 + 0.6 = 1.1 is past the
    // second. It must arrive exactly once.
    EXPECT_TRUE(pushes.empty());
    f.console.run(0.6);
    ASSERT_EQ(pushes.size(), 1u);
    RemotingManager::resetInstance();
}

TEST(CheatCommands, BattlesAndLevelsStartThroughTheScenes) {
    runCases({
        {"a level", nullptr, "/playLevel level-3",
         [](CommandsFixture& f) {
             // The order is part of the check: the scene change comes last, after the hud is
             // cleaned away and the preloader is up.
             EXPECT_THAT(f.requests, ElementsAre("cleanControllerCommand MainHudController",
                                                 "showViewCommand PreloaderController", "changeSceneCommand battleScene"));
             const Value scene = f.requestData.back();
             EXPECT_FALSE(scene.get("transition").boolean());
             auto config = scene.get("gameConfig").native<GameConfig>();
             // A null config would be dereferenced in the next checks, so the row stops here.
             ASSERT_TRUE(config);
             EXPECT_EQ(config->gameData().get("levelTypeId").toText(), "level-3");
             // The line names only the level; the location is filled in by the command.
             EXPECT_EQ(config->gameData().get("locationTypeId").toText(), "location-01");
             logSays("Starts singleplay level: level-3.")(f);
         }},
        {"no level", nullptr, "/playLevel",
         [](CommandsFixture& f) {
             // Without a level not even the preloader is requested, so the player is not left in
             // front of a loading view that never ends.
             EXPECT_TRUE(f.requests.empty());
             logSays("level typeId is not set.")(f);
         }},
        {"a time battle of two heroes", nullptr, "/battle ki sol",
         [](CommandsFixture& f) {
             // Here the preloader is shown before the hud is cleaned, the reverse of /playLevel.
             EXPECT_THAT(f.requests, ElementsAre("showViewCommand PreloaderController",
                                                 "cleanControllerCommand MainHudController", "changeSceneCommand battleScene"));
             auto config = f.requestData.back().get("gameConfig").native<GameConfig>();
             ASSERT_TRUE(config);
             const Value& data = config->gameData();
             EXPECT_EQ(data.get("gameType").toText(), "multiPlayer");
             // The short name "ki" becomes "hero-ki", and the player's side then takes
             // "hero-ki-player". For the opponent "sol" has no "-ai" entry, so the plain "sol" is
             // used.
             EXPECT_EQ(data.get("player").toText(), "hero-ki-player");
             EXPECT_EQ(data.get("aiTypeId").toText(), "sol") << "no \"sol-ai\" in the game data";
             EXPECT_EQ(data.get("aura").toText(), "aura-ConcentrationAura");
             // With no third word the battle is one of time, type 2, and its level comes from
             // "multiplayerLevel-time" in the config entry. The word "moves" gives type 1 and
             // "level-moves".
             EXPECT_EQ(data.get("battleType").toInt32(), 2);
             EXPECT_EQ(data.get("levelTypeId").toText(), "level-time");
             logSays("Battle: hero-ki vs sol")(f);
         }},
        {"a battle of moves", nullptr, "/battle sol ki moves",
         [](CommandsFixture& f) {
             auto config = f.requestData.back().get("gameConfig").native<GameConfig>();
             ASSERT_TRUE(config);
             EXPECT_EQ(config->gameData().get("battleType").toInt32(), 1);
             EXPECT_EQ(config->gameData().get("levelTypeId").toText(), "level-moves");
             // With the heroes swapped, "ki" is the opponent and resolves to its "-ai" entry.
             EXPECT_EQ(config->gameData().get("aiTypeId").toText(), "hero-ki-ai");
         }},
        {"one hero only", nullptr, "/battle ki", [](CommandsFixture& f) { EXPECT_TRUE(f.requests.empty()); }},
        {"a hero that does not exist", nullptr, "/battle ki zorro",
         [](CommandsFixture& f) {
             // Both heroes are resolved before anything is requested, so an unknown one shows up
             // as null in the log and the current scene stays.
             EXPECT_TRUE(f.requests.empty());
             logSays("Battle: hero-ki vs null")(f);
         }},
    });
}

TEST(CheatCommands, HeroProgressGrantsTheLostBattleExperience) {
    CommandsFixture f;
    auto hero = f.store.store->addResourceItemByDesc(f.store.store->getResourceDescriptionByTypeId("hero-ki-player"));
    ASSERT_TRUE(hero && hero->heroComponent());
    const int before = hero->heroComponent()->xp;
    f.run("/heroProgress hero-ki-player win");
    // The config entry gives 10 for a win and 3 for a loss. The loss value is granted although the
    // line says "win", so a hero at 0 ends at 3, not 10.
    EXPECT_EQ(hero->heroComponent()->xp, before + 3);
    f.run("/heroProgress hero-nobody");
    EXPECT_TRUE(f.console.log.anywhereContains("There is no item with typeId: hero-nobody"));
    f.run("/heroProgress sol");
    EXPECT_TRUE(f.console.log.anywhereContains("ResourceItem with typeId: sol has no Hero component."));
}

TEST(CheatCommands, SignInDataForTheNextLoginNeverReachesTheLog) {
    CommandsFixture f;
    f.run("/loginEmail dev@example.com s3cretPass");
    EXPECT_EQ(CommandsFixture::service("email").get("email").toText(), "dev@example.com");
    EXPECT_EQ(CommandsFixture::service("email").get("pass").toText(), "s3cretPass");
    // previousSession is a set of bits, 16 for email and 1 for guest. A login command replaces the
    // value: after the guest login it is 1, not 1 + 16 = 17.
    EXPECT_EQ(CommandsFixture::service("previousSession").toInt32(), 16);
    f.run("/loginGuest 581907");
    EXPECT_EQ(CommandsFixture::service("guest").get("pass").toText(), "581907");
    EXPECT_EQ(CommandsFixture::service("previousSession").toInt32(), 1);
    // The echo keeps the command's name but masks its arguments, which is why the next two checks
    // find neither password in the log.
    EXPECT_TRUE(ConsoleFixture::consoleHas("> /loginGuest ***"));
    EXPECT_FALSE(f.console.log.anywhereContains("s3cretPass"));
    EXPECT_FALSE(f.console.log.anywhereContains("581907"));

    // One service: its data and its bit only.
    AccountCache::instance().setServiceData("previousSession", Value(1 | 16));
    // Both bits were just set by hand, giving 17. Taking away the guest bit leaves 16, and the
    // email data must survive.
    f.run("/logout guest");
    EXPECT_TRUE(CommandsFixture::service("guest").isNullish());
    EXPECT_EQ(CommandsFixture::service("email").get("email").toText(), "dev@example.com");
    EXPECT_EQ(CommandsFixture::service("previousSession").toInt32(), 16);
    f.run("/logout nobody");
    EXPECT_THAT(ConsoleFixture::errorLines(), testing::Contains("No such service: 'nobody'."));
    // An unknown service name must not be taken for a missing one, which would log out of
    // everything.
    EXPECT_EQ(CommandsFixture::service("previousSession").toInt32(), 16);
    // Without a name both services lose their data and no bit remains.
    f.run("/logout");
    EXPECT_TRUE(CommandsFixture::service("email").isNullish());
    EXPECT_EQ(CommandsFixture::service("previousSession").toInt32(), 0);
}

TEST(CheatCommands, LoginAgainLogsOutAfterASecondOnTheMenuClock) {
    CommandsFixture f;
    f.run("/loginAgain");
    f.console.run(0.9);
    // The command must not log out at once: 0.9 seconds is too early, 1.1 is past the delay.
    EXPECT_TRUE(f.requests.empty());
    f.console.run(0.2);
    EXPECT_THAT(f.requests, ElementsAre("logoutCommand"));
}

TEST(CheatCommands, PlayerDataSoundsAndStrings) {
    // Some rows need a starting state to prove anything: unmuting runs after "/mute on", and
    // hiding after the panel is shown. The two pack rows show the order of checks, since an
    // undescribed pack stops at the lookup while the sword, which has a description, gets as far
    // as the exchange that answers with the not-built error.
    runCases({
        {"the player is deleted", nullptr, "/clearCache",
         [](CommandsFixture& f) {
             consoleSays("Delete player success")(f);
             EXPECT_TRUE(AccountCache::instance().getCookieData().isNullish());
         }},
        {"everything muted", nullptr, "/mute",
         [](CommandsFixture&) {
             for (auto group : {"sounds", "music", "vo"}) EXPECT_TRUE(SoundManager::instance().isMute(group)) << group;
         }},
        {"everything unmuted", [](CommandsFixture& f) { f.run("/mute on"); }, "/mute off",
         [](CommandsFixture&) {
             for (auto group : {"sounds", "music", "vo"}) EXPECT_FALSE(SoundManager::instance().isMute(group)) << group;
         }},
        {"a missing string", nullptr, "/showString NO-SUCH-KEY", logSays("string for key: 'NO-SUCH-KEY'  is: null")},
        {"an unknown popup shows nothing", nullptr, "/showPopup popup-nothing",
         [](CommandsFixture& f) { EXPECT_TRUE(f.console.log.anywhereContains("popup-nothing")); }},
        {"a popup without a type", nullptr, "/showPopup",
         errorSays("Name a popup type id, optionally followed by its data.")},
        {"no full screen", nullptr, "/fullScreen", errorSays("This window cannot go full screen.")},
        {"full screen", [](CommandsFixture& f) { f.console.fullScreenAnswer = true; }, "/fullScreen",
         [](CommandsFixture&) { EXPECT_TRUE(ConsoleFixture::errorLines().empty()); }},
        {"hide", [](CommandsFixture&) { ConsoleFixture::panel().setVisible(true); }, "/hide",
         [](CommandsFixture&) { EXPECT_FALSE(ConsoleFixture::panel().visible()); }},
        {"a pack without description", nullptr, "/buyAndExchangePack pack-none",
         logSays("There is no resource description with typeId: 'pack-none'.")},
        {"a pack with description", nullptr, "/buyAndExchangePack sword",
         errorSays(std::string(CheatCommands::NOT_BUILT) +
                   "the store's pack exchange (\"exchangeRandomPackCommand\") is not built yet.")},
        {"a wrong requestable flag", nullptr, "/setRequestable maybe",
         logSays("Incorrect param for /setRequestable: maybe. Must be true or false.")},
    });
}

TEST(CheatCommands, TestToastsWaitInTheQueueOutsideTheMenu) {
    CommandsFixture f;
    ToastManager::resetInstance();
    // Any status other than IN_MENU holds toasts back, so they stay in the queue where they can be
    // counted.
    ChallengeManager::status = "inBattle";
    f.run("/showToast Header Message 1");
    f.run("/showToast");
    // The bare command queues a toast too, so the two lines give 2.
    EXPECT_EQ(ToastManager::getInstance().queuedCount(), 2u);
    // The status is a static that CommandsFixture does not restore; left at "inBattle" it would
    // hold back toasts in later tests.
    ChallengeManager::status = std::string(ChallengeManager::IN_MENU);
    ToastManager::resetInstance();
}

TEST(CheatCommands, SoundsCheckPlaysEveryBattleSoundTwoSecondsApart) {
    CommandsFixture f;
    GameAssetManager::resetInstance();
    // Two silent sounds are enough to see one gap between plays. The group is registered as
    // "battleScene", the one the command goes through.
    auto group = CustomAssetManager::create();
    group->addSound("hit", engine::SoundData::silence(100));
    group->addSound("cry", engine::SoundData::silence(100));
    GameAssetManager::instance().setAssetManager("battleScene", group);
    f.run("/soundsCheck");
    EXPECT_TRUE(f.console.log.anywhereContains("start sounds download "));
    EXPECT_TRUE(f.console.log.anywhereContains("sounds ready"));
    // Collects the names played so far from the log; "sound: " is 7 characters long, so the name
    // starts at at + 7. The earlier "sounds ready" message does not match.
    auto played = [&f] {
        std::vector<std::string> names;
        for (const auto& line : f.console.log.output())
            if (auto at = line.find("sound: "); at != std::string::npos) names.push_back(line.substr(at + 7));
        return names;
    };
    f.console.frame();
    // The first sound plays on the first frame, with no wait. After 1.8 more seconds there is
    // still one, and after another 0.4, 2.2 in total, the second has played.
    EXPECT_EQ(played().size(), 1u);
    f.console.run(1.8);
    EXPECT_EQ(played().size(), 1u);
    f.console.run(0.4);
    const auto names = played();
    ASSERT_EQ(names.size(), 2u);
    // Only the difference is checked, so the test does not depend on which of the two comes first.
    EXPECT_NE(names[0], names[1]);
    GameAssetManager::resetInstance();
}

TEST(CheatCommands, SubsystemsNotBuiltAnswerSo) {
    for (const char* line : {"/changeStatus 12", "/facebookInvite"}) {
        SCOPED_TRACE(line);
        CommandsFixture f;
        f.run(line);
        const auto errors = ConsoleFixture::errorLines();
        ASSERT_EQ(errors.size(), 1u);
        // The error must begin with the shared NOT_BUILT text; what follows differs between the
        // commands and is left open.
        EXPECT_EQ(errors[0].rfind(std::string(CheatCommands::NOT_BUILT), 0), 0u) << errors[0];
    }
}

TEST(CheatCommands, TutorialCommandsChangeTheProgress) {
    CommandsFixture f;
    TutorialManager::resetInstance();
    // The reference is taken after the reset, so it belongs to the instance the commands will use.
    auto& tutorial = TutorialManager::instance();
    // Moves the progress off its first step, so erasing it later has something to undo.
    tutorial.shwitchToNextIndex();
    f.run("/skipTutorial");
    EXPECT_TRUE(tutorial.skipped());
    // A skipped tutorial has no current level at all, which is different from standing at the
    // first one.
    EXPECT_EQ(tutorial.getCurrentLevelId(), std::nullopt);
    // Set to true beforehand, so that the false read after /eraseTutorial is the command's doing
    // and not the default.
    AccountCache::instance().tutorialShown(true);
    f.run("/eraseTutorial");
    EXPECT_FALSE(tutorial.skipped());
    EXPECT_EQ(tutorial.getCurrentLevelId(), "level-tutorial-01");
    EXPECT_FALSE(AccountCache::instance().tutorialShown());
    EXPECT_TRUE(ConsoleFixture::errorLines().empty());
    TutorialManager::resetInstance();
}

TEST(CheatCommands, ServerRequestsGoOnTheWire) {
    CommandsFixture f;
    test::ServerLinkFixture link;
    ScriptedFrameServer master, chat;
    ASSERT_TRUE(link.manager().createServer("MS", "127.0.0.1", master.port()));
    ASSERT_TRUE(link.manager().createServer("CS", "127.0.0.1", chat.port()));
    // Both links must be up before the commands run. The servers are pumped along with the client,
    // because the connections only progress while both sides are served.
    ASSERT_TRUE(link.pumpUntil(
        [&] { return link.manager().getServer("MS")->connected() && link.manager().getServer("CS")->connected(); },
        {&master, &chat}));
    // The submitted log already holds the line that asked for it, which the last check of this
    // test relies on.
    ConsoleFixture::panel().submit("/submit");
    // Only the first word is taken as the name; "extra" is dropped.
    f.run("/changeusername MajorTom extra");
    f.run("/SimulateSeasonCheck");
    f.run("/dailyCheat");
    f.run("/setRequestable false");
    // The challenge manager of a signed-in game hears the console's challenge (no popups here).
    ChallengeManager::instance().setHooks({[](std::string_view, std::string_view, const Value&) { return nullptr; }, {}});
    // The manager starts listening here, so it must come before /challenge; it turns the console's
    // event into the WaitingAdd request.
    ChallengeManager::instance().init();
    f.run("/challenge 4242 time");
    ASSERT_TRUE(link.pumpUntil(
        [&] {
            // The wire names differ from what was typed: /SimulateSeasonCheck arrives as
            // SimulateSeasonEnd and /dailyCheat as CheatChallenge. SetRequestable goes to the chat
            // server, the others to the master. Waiting for all six also makes the dereferences
            // below valid.
            return master.first("SubmitLog") && master.first("ChangeUsername") && master.first("SimulateSeasonEnd") &&
                   master.first("CheatChallenge") && chat.first("SetRequestable") && master.first("WaitingAdd");
        },
        {&master, &chat}));
    ChallengeManager::resetInstance();
    // On the wire the uid is a number, and the word "time" has become type 2.
    EXPECT_EQ(engine::Json::stringify(master.first("WaitingAdd")->args), R"({"type":2,"uid":4242,"mode":1})");
    EXPECT_EQ(master.first("ChangeUsername")->args.get("name").toText(), "MajorTom");
    EXPECT_FALSE(chat.first("SetRequestable")->args.get("requestable").boolean());
    EXPECT_THAT(master.first("SubmitLog")->args.get("log").toText(), HasSubstr("/submit"));
}

}  // namespace
}  // namespace vortalis
