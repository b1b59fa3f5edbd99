#include "BattleRunner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "BattleDevice.h"
#include "Relay.h"
#include "RunnerOptions.h"
#include "tests/support/RepositoryRoot.h"
#include "tests/support/TempFolder.h"
#include "engine/core/Json.h"
#include "utils/Debug.h"

namespace vortalis::runner {
namespace {

struct RunResult {
    int code = 0;
    std::string out;
    std::string err;
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream text(out);
        for (std::string line; std::getline(text, line);) result.push_back(line);
        return result;
    }
};

// The runner's own tests play the small fixture content unless they name a folder.
RunResult run(std::vector<std::string> arguments) {
    if (std::find(arguments.begin(), arguments.end(), "--content") == arguments.end())
        arguments.insert(arguments.end(), {"--content", BattleContent::fixtureDirectory()});
    const auto parsed = parseOptions(arguments);
    EXPECT_TRUE(parsed.options) << parsed.message;
    if (!parsed.options) return {};
    std::ostringstream out, err;
    BattleRunner runner(*parsed.options, out, err);
    RunResult result;
    result.code = runner.run();
    result.out = out.str();
    result.err = err.str();
    return result;
}

BattleOutcome battle(RunnerOptions options, std::int32_t seed,
                     const std::string& directory = BattleContent::fixtureDirectory()) {
    Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
    std::string error;
    auto content = BattleContent::load(directory, error);
    EXPECT_TRUE(content) << error;
    content->install();
    std::ostringstream out, err;
    options.turnLines = false;
    BattleRunner runner(options, out, err);
    return options.pvp ? runner.runPvp(*content, seed) : runner.runBattle(*content, seed);
}

// ---- The command line ---------------------------------------------------------------------

TEST(RunnerOptions, ReadsTheCommandLine) {
    const auto parsed = parseOptions({"--seed", "-7", "--hero1", "hero-mage", "--level", "level-duel-moves", "--moves",
                                      "2", "--time", "20", "--difficulty", "1", "--battles", "4", "--pvp", "--relay-delay",
                                      "0.5", "--relay-duplicates", "0.5", "--frame", "0.05", "--quiet", "--render-png",
                                      "frames", "--assets", "baked", "--asset-list", "baked/list.json", "--aura1", "aura-x",
                                      "--potions1", "potion-a,potion-b", "--potions2", "none", "--first", "2",
                                      "--png-every", "50", "--spells-ready"});
    ASSERT_TRUE(parsed.options) << parsed.message;
    const RunnerOptions& options = *parsed.options;
    EXPECT_EQ(options.seed, -7);
    EXPECT_EQ(options.hero1, "hero-mage");
    EXPECT_EQ(options.level, "level-duel-moves");
    EXPECT_EQ(options.moves, 2);
    EXPECT_EQ(options.time, 20);
    EXPECT_EQ(options.difficulty, 1);
    EXPECT_EQ(options.battles, 4);
    EXPECT_EQ(options.firstMover, 2);
    EXPECT_TRUE(options.pvp);
    EXPECT_EQ(options.relayMaxDelay, 0.5);
    EXPECT_EQ(options.frame, 0.05);
    EXPECT_FALSE(options.turnLines);
    // Pictures are written only of a rendered battle.
    EXPECT_TRUE(options.render);
    EXPECT_EQ(options.pictureDir, "frames");
    EXPECT_EQ(options.pictureEvery, 50);
    EXPECT_TRUE(options.spellsReady);
    EXPECT_FALSE(parseOptions({}).options->spellsReady);
    EXPECT_EQ(options.assetDir, "baked");
    EXPECT_EQ(options.assetList, "baked/list.json");
    EXPECT_EQ(options.aura1, "aura-x");
    EXPECT_FALSE(options.aura2) << "the hero's own aura";
    EXPECT_EQ(options.potions1, (std::vector<std::string>{"potion-a", "potion-b"}));
    EXPECT_EQ(options.potions2, std::vector<std::string>{}) << "no potion";
    EXPECT_FALSE(parseOptions({}).options->render);
    // Drawn without pixels: rendered, and rasterised only with "--render".
    EXPECT_TRUE(options.pixels);
    const auto drawn = parseOptions({"--drawn"});
    ASSERT_TRUE(drawn.options) << drawn.message;
    EXPECT_TRUE(drawn.options->render);
    EXPECT_FALSE(drawn.options->pixels);
    // In a window's renderer: rendered into pixels, there.
    const auto windowed = parseOptions({"--render-window"});
    ASSERT_TRUE(windowed.options) << windowed.message;
    EXPECT_TRUE(windowed.options->render && windowed.options->pixels && windowed.options->window);
    EXPECT_FALSE(parseOptions({"--render"}).options->window);
}

struct BadArguments {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};

TEST(RunnerOptions, RefusesWhatItCannotUse) {
    const BadArguments cases[] = {
        {"unknown option", {"--speed", "9"}, "unknown option --speed"},
        {"missing value", {"--seed"}, "needs a value"},
        {"seed that is no number", {"--seed", "abc"}, "\"abc\" is not usable"},
        {"fractional moves", {"--moves", "1.5"}, "not usable"},
        {"difficulty out of range", {"--difficulty", "4"}, "not usable"},
        {"no battles", {"--battles", "0"}, "not usable"},
        {"chance above one", {"--relay-duplicates", "2"}, "not usable"},
        {"no third player to move first", {"--first", "3"}, "not usable"},
        {"script file that is not there", {"--script1", "/nonexistent/script"}, "cannot read the script file"},
        {"pictures to no folder", {"--render-png", ""}, "not usable"},
        {"pictures of a battle drawn without pixels", {"--drawn", "--render-png", "frames"}, "--drawn makes no pictures"},
        {"a potion list with an empty name", {"--potions1", "potion-a,"}, "not usable"},
        {"no aura named", {"--aura2", ""}, "not usable"},
        {"pictures of every frame but no folder", {"--png-every", "10"}, "--png-every needs --render-png DIR"},
        {"pictures of every zeroth frame", {"--render-png", "frames", "--png-every", "0"}, "not usable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parseOptions(c.arguments);
        EXPECT_FALSE(parsed.options);
        EXPECT_NE(parsed.message.find(c.message), std::string::npos) << parsed.message;
    }
    EXPECT_TRUE(parseOptions({"--help"}).help);
}

// ---- Content ------------------------------------------------------------------------------

const char* kLevel = R"({"typeId": "level-x", "behavior_list": {"Level": {"levelXML": "%s",
    "defaultUnitsList": [{"type": "block-fire", "probability": 1}, {"type": "%s", "probability": 1}]}}})";
const char* kGem = R"({"typeId": "block-fire", "behavior_list": {"Block": {"blockMatchType": "fire"}}})";
const char* kHeroes = R"({"typeId": "hero-a", "behavior_list": {"Hero": {"health": 50}}},
                         {"typeId": "hero-b", "behavior_list": {"Hero": {"health": 50}}})";

std::string level(const char* file, const char* secondGem) {
    char text[512];
    std::snprintf(text, sizeof text, kLevel, file, secondGem);
    return text;
}

struct ContentCase {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<std::string> arguments;
    const char* message;
};

TEST(BattleContent, BadFilesGiveAClearErrorAndNoBattle) {
    const std::string good = std::string("[") + kGem + "," + kHeroes + "," + level("level_7x7", "block-fire") + "]";
    const ContentCase cases[] = {
        {"no descriptions", {}, {}, "descriptions.json: cannot be read"},
        {"descriptions that are no JSON", {{"descriptions.json", "[{\"typeId\": "}}, {}, "descriptions.json: "},
        {"descriptions that are no list", {{"descriptions.json", "{}"}}, {}, "the descriptions are not a list"},
        {"an entry without type id", {{"descriptions.json", "[{\"name\": 1}]"}}, {}, "entry 0 has no type id"},
        {"an unknown hero", {{"descriptions.json", good}}, {"--hero2", "hero-z"}, "no hero \"hero-z\" (heroes: hero-a, hero-b)"},
        {"one hero only", {{"descriptions.json", std::string("[") + kGem + "," + level("level_7x7", "block-fire") +
                                                     R"(, {"typeId": "hero-a", "behavior_list": {"Hero": {"health": 5}}}])"}},
         {}, "no hero 2"},
        {"a gem without behaviour", {{"descriptions.json", std::string("[") + kGem + "," + kHeroes + "," +
                                                               level("level_7x7", "block-ghost") + "]"}},
         {}, "names the gem \"block-ghost\", which has no Block behaviour"},
        {"a missing level file", {{"descriptions.json", std::string("[") + kGem + "," + kHeroes + "," +
                                                            level("level_none", "block-fire") + "]"}},
         {}, "names the level file \"level_none.xml\""},
        {"a broken level file", {{"descriptions.json", std::string("[") + kGem + "," + kHeroes + "," +
                                                           level("broken", "block-fire") + "]"},
                                 {"levels/broken.xml", "<map><nodes>"}},
         {}, "broken.xml"},
        {"an aura that is not there", {{"descriptions.json", good}}, {"--aura1", "aura-z"},
         "hero \"hero-a\" takes the aura \"aura-z\", which is no aura"},
        {"a potion that is not there", {{"descriptions.json", good}}, {"--potions2", "potion-z"},
         "hero \"hero-b\" takes the potion \"potion-z\", which is no potion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::filesystem::create_directories(folder.path() / "levels");
        for (const auto& [name, text] : c.files) std::ofstream(folder.path() / name) << text;
        std::vector<std::string> arguments = {"--content", folder.path().string(), "--quiet"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const RunResult result = run(arguments);
        EXPECT_EQ(result.code, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

// ---- Battles on one device ----------------------------------------------------------------

TEST(BattleRunner, AnAiBattleEndsWithAWinnerAndRepeatsForItsSeed) {
    const RunResult first = run({"--seed", "3"});
    ASSERT_EQ(first.code, 0) << first.err;
    const auto lines = first.lines();
    ASSERT_GE(lines.size(), 2u);
    const std::string& last = lines.back();
    EXPECT_EQ(last.rfind("winner player-", 0), 0u) << last;
    // One line per turn: "turn N: <player> <moves> | <health of both> | <checksum>".
    const int turns = std::stoi(last.substr(last.find(" turns ") + 7));
    EXPECT_EQ(static_cast<int>(lines.size()) - 1, turns);
    EXPECT_EQ(lines.front().rfind("turn 1: player-", 0), 0u);
    EXPECT_NE(lines.front().find(" | player-1 "), std::string::npos);
    // The final checksum is the one of the last turn's board.
    EXPECT_EQ(last.substr(last.size() - 32), lines[lines.size() - 2].substr(lines[lines.size() - 2].size() - 32));

    EXPECT_EQ(run({"--seed", "3"}).out, first.out);
    EXPECT_NE(run({"--seed", "4"}).out, first.out);
}

TEST(BattleRunner, BothSidesStartWithTheConfigurationsHealth) {
    // As in the game's duels: the configuration's health, not the heroes' own (100, 90, 80 in
    // the fixture). Without a configuration the heroes' own health stands.
    TempFolder folder;
    std::filesystem::copy(BattleContent::fixtureDirectory(), folder.path(), std::filesystem::copy_options::recursive);
    const auto descriptions = folder.path() / "descriptions.json";
    std::ifstream file(descriptions);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    text.insert(text.find('[') + 1, R"({"typeId": "config-game", "behavior_list": {"Config": {"pvpMaxHP": 1000}}},)");
    std::ofstream(descriptions) << text;
    for (const auto& [content, least] : {std::pair{folder.path().string(), 500}, {BattleContent::fixtureDirectory(), 0}}) {
        SCOPED_TRACE(content);
        const RunResult result = run({"--content", content, "--seed", "3", "--max-turns", "2"});
        ASSERT_EQ(result.code, 0) << result.err;
        const std::string line = result.lines().front();
        const std::string first = line.substr(line.find(" | "));
        const auto health = [&](const std::string& id) { return std::stod(first.substr(first.find(id + " ") + id.size() + 1)); };
        const double one = health("player-1"), two = health("player-2");
        if (least > 0) {
            EXPECT_GT(one, least) << first;
            EXPECT_GT(two, least) << first;
        } else {
            EXPECT_LE(std::max(one, two), 100) << first;
        }
    }
}

TEST(BattleRunner, ASummaryOfSeveralBattles) {
    const RunResult result = run({"--seed", "1", "--battles", "3", "--quiet", "--level", "level-duel-moves"});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto lines = result.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("seed 1: winner ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("seed 3: winner ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("battles 3:", 0), 0u);
    EXPECT_NE(lines[3].find("failed 0"), std::string::npos);
}

// A quiet battle keeps no turn lines and no board reports (no checksum at every settle): it must
// still play the battle the printed run plays, to the same end, turns and last board.
TEST(BattleRunner, AQuietBattleEndsAsThePrintedOne) {
    for (const char* level : {"level-duel-moves", "level-duel"}) {
        for (const char* seed : {"3", "8"}) {
            SCOPED_TRACE(std::string(level) + " seed " + seed);
            const RunResult printed = run({"--seed", seed, "--level", level});
            const RunResult quiet = run({"--seed", seed, "--level", level, "--quiet"});
            ASSERT_EQ(printed.code, 0) << printed.err;
            ASSERT_EQ(quiet.code, 0) << quiet.err;
            ASSERT_FALSE(printed.lines().empty());
            ASSERT_EQ(quiet.lines().size(), 1u) << quiet.out;
            EXPECT_EQ(quiet.lines().front(), printed.lines().back());
        }
    }
}

TEST(BattleRunner, OneSideScripted) {
    TempFolder folder;
    const auto script = folder.path() / "side1.script";
    std::ofstream(script) << "# the first matching swap, a charged cast, then the end\n"
                             "swap\ncharge 0 fire 6\ncast 0\nswap 0,0 9,9\nconcede\n";
    const RunResult result = run({"--seed", "5", "--script1", script.string()});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto lines = result.lines();
    EXPECT_EQ(lines.back().rfind("winner player-2 ", 0), 0u) << lines.back();
    bool cast = false, conceded = false;
    for (const auto& line : lines) {
        if (line.find(": player-1 ") == std::string::npos) continue;
        cast |= line.find("spell 0:skill-slash") != std::string::npos;
        conceded |= line.find(" concede |") != std::string::npos;
    }
    EXPECT_TRUE(cast);
    EXPECT_TRUE(conceded);
}

// Every spell ready (as the developers' console makes it): the first mover casts before any
// swap, with no mana gathered, and the battle stays the same battle for its seed.
TEST(BattleRunner, EverySpellReadyHasTheComputerCastBeforeAnySwap) {
    const RunResult plain = run({"--seed", "3", "--max-turns", "2"});
    const RunResult ready = run({"--seed", "3", "--max-turns", "2", "--spells-ready"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    ASSERT_EQ(ready.code, 0) << ready.err;
    ASSERT_FALSE(plain.lines().empty());
    ASSERT_FALSE(ready.lines().empty());
    const auto firstAction = [](const std::string& line) { return line.substr(line.find(": player-") + 11, 6); };
    EXPECT_EQ(firstAction(plain.lines().front()), "swap (") << plain.lines().front();
    EXPECT_EQ(firstAction(ready.lines().front()), "spell ") << ready.lines().front();
    EXPECT_EQ(run({"--seed", "3", "--max-turns", "2", "--spells-ready"}).out, ready.out);
    // The mode is the battle's own: a battle after it, in the same process, plays as before.
    EXPECT_EQ(run({"--seed", "3", "--max-turns", "2"}).out, plain.out);
}

TEST(BattleRunner, ABoardThatDoesNotSettleIsAHang) {
    RunnerOptions options;
    options.settleLimit = 0.05;
    const BattleOutcome outcome = battle(options, 1);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.problem.rfind("hang: the board did not settle", 0), 0u) << outcome.problem;
}

// Two battles in one process, stepped in turn, each on its own device: neither sees the other's
// bus, clocks or settings, so each ends exactly as it does alone.
TEST(BattleDevice, TwoBattlesSteppedInTurnInOneProcessEachEndAsAlone) {
    Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
    std::string error;
    auto content = BattleContent::load(BattleContent::defaultDirectory(), error);
    ASSERT_TRUE(content) << error;
    content->install();
    auto setupOf = [&](const std::string& level, std::int32_t seed) {
        BattleDevice::Setup setup;
        setup.content = content.get();
        setup.hero1 = *content->hero("emily", 0, error);
        setup.hero2 = *content->hero("mudruk", 1, error);
        setup.level = *content->level(level, error);
        setup.seed = seed;
        setup.cosmeticSeed = static_cast<std::uint32_t>(seed);
        setup.aiSeeds = {static_cast<std::uint32_t>(seed) + 1, static_cast<std::uint32_t>(seed) + 2};
        setup.options.turnLines = false;
        return setup;
    };
    const BattleDevice::Setup setups[] = {setupOf("level-multiplayer-time", 7), setupOf("level-multiplayer-moves", 40033)};
    auto ending = [](const BattleDevice& device) {
        const auto& result = device.result();
        return result.winner + " after " + std::to_string(result.turns) + " turns, board " + result.checksum;
    };
    std::string alone[2];
    for (int b = 0; b < 2; ++b) {
        auto device = BattleDevice::create(setups[b], error);
        ASSERT_TRUE(device) << error;
        device->start();
        for (int frame = 0; frame < 200000 && !device->finished(); ++frame) device->step();
        ASSERT_TRUE(device->finished() && !device->result().failed) << device->result().problem;
        alone[b] = ending(*device);
    }
    std::unique_ptr<BattleDevice> devices[2];
    for (int b = 0; b < 2; ++b) {
        devices[b] = BattleDevice::create(setups[b], error);
        ASSERT_TRUE(devices[b]) << error;
    }
    for (auto& device : devices) device->start();
    for (int frame = 0; frame < 200000 && !(devices[0]->finished() && devices[1]->finished()); ++frame)
        for (auto& device : devices) device->step();
    for (int b = 0; b < 2; ++b) EXPECT_EQ(ending(*devices[b]), alone[b]) << "battle " << b;
}

// The measure of a level's shuffled boards is made once for a content: a later battle on the
// level skips it and plays as the first one did. A level the measure refuses is refused again by
// every battle on it.
TEST(BattleContent, ALevelsShuffleMeasureIsMadeOnceAndARefusalStands) {
    TempFolder folder;
    std::filesystem::copy(BattleContent::fixtureDirectory(), folder.path(), std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(folder.path() / "levels");
    std::filesystem::copy_file(test::repositoryRoot() + "/tests/fixtures/levels/rare-moves-1.xml",
                               folder.path() / "levels" / "level_7x7.xml");
    struct Case {
        const char* name;
        std::string directory;
        bool plays;
    };
    for (const Case& c : {Case{"a level that plays", BattleContent::fixtureDirectory(), true},
                          Case{"a level whose shuffles never offer a move", folder.path().string(), false}}) {
        SCOPED_TRACE(c.name);
        Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
        std::string error;
        auto content = BattleContent::load(c.directory, error);
        ASSERT_TRUE(content) << error;
        content->install();
        std::ostringstream out, err;
        RunnerOptions options;
        options.turnLines = false;
        BattleRunner runner(options, out, err);
        EXPECT_FALSE(content->shuffleOddsPassed("level-duel"));
        const BattleOutcome first = runner.runBattle(*content, 5);
        EXPECT_EQ(content->shuffleOddsPassed("level-duel"), c.plays);
        const BattleOutcome second = runner.runBattle(*content, 5);
        if (c.plays) {
            EXPECT_TRUE(first.ok && second.ok) << first.problem << second.problem;
            EXPECT_EQ(second.winner, first.winner);
            EXPECT_EQ(second.turns, first.turns);
            EXPECT_EQ(second.checksum, first.checksum);
        } else {
            for (const BattleOutcome* outcome : {&first, &second})
                EXPECT_NE(outcome->problem.find("fills and shuffles"), std::string::npos) << outcome->problem;
            EXPECT_FALSE(content->shuffleOddsPassed("level-duel"));
        }
    }
}

// A level's file is read once for a content: every battle on the level shares its one parsed
// document (the server replays each match twice, many matches a process), and a battle built
// from the level's text alone plays as one built on the shared document.
TEST(BattleContent, ALevelIsReadOnceAndItsBattlesShareItsDocument) {
    TempFolder folder;
    std::filesystem::copy(BattleContent::fixtureDirectory(), folder.path(), std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(folder.path() / "levels");
    const std::filesystem::path levelFile = folder.path() / "levels" / "level_7x7.xml";
    std::filesystem::copy_file(test::repositoryRoot() + "/content/levels/level_7x7.xml", levelFile);
    Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
    std::string error;
    auto content = BattleContent::load(folder.path().string(), error);
    ASSERT_TRUE(content) << error;
    content->install();
    const auto first = content->level("level-duel", error);
    ASSERT_TRUE(first) << error;
    ASSERT_TRUE(first->document);
    ASSERT_EQ(std::filesystem::path(first->levelPath), levelFile);
    // Gone from the folder, it is still the content's.
    std::filesystem::remove(levelFile);
    const auto again = content->level("", error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->document, first->document);
    EXPECT_EQ(again->levelXml, first->levelXml);

    auto ending = [&](const BattleContent::Level& level) {
        BattleDevice::Setup setup;
        setup.content = content.get();
        setup.hero1 = *content->hero("", 0, error);
        setup.hero2 = *content->hero("", 1, error);
        setup.level = level;
        setup.seed = 5;
        setup.options.turnLines = false;
        auto device = BattleDevice::create(setup, error);
        if (!device) return "not built: " + error;
        device->start();
        for (int frame = 0; frame < 200000 && !device->finished(); ++frame) device->step();
        return device->result().winner + " after " + std::to_string(device->result().turns) + " turns, board " +
               device->result().checksum;
    };
    BattleContent::Level textOnly = *first;
    textOnly.document.reset();
    const std::string shared = ending(*first);
    EXPECT_EQ(shared.find("not built"), std::string::npos) << shared;
    EXPECT_EQ(ending(*again), shared);
    EXPECT_EQ(ending(textOnly), shared);
}

// A hang says what did not happen; the lines the battle logged before it say why.
TEST(BattleRunner, AHangCarriesTheBattlesOwnLogLines) {
    TempFolder folder;
    std::filesystem::copy(BattleContent::fixtureDirectory(), folder.path(), std::filesystem::copy_options::recursive);
    const auto file = folder.path() / "descriptions.json";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string descriptions = text.str();
    // A broken board cover is logged at the board set-up and skipped; the battle goes on.
    const std::string level = "\"levelXML\": \"level_7x7\",";
    for (auto at = descriptions.find(level); at != std::string::npos; at = descriptions.find(level, at + 1))
        descriptions.insert(at + level.size(), " \"coverData\": [[0, 0, 1]],");
    std::ofstream(file, std::ios::trunc) << descriptions;
    RunnerOptions options;
    options.settleLimit = 0.05;
    const BattleOutcome outcome = battle(options, 1, folder.path().string());
    EXPECT_EQ(outcome.problem.rfind("hang: the board did not settle", 0), 0u) << outcome.problem;
    EXPECT_NE(outcome.problem.find("the battle's last log lines: [") , std::string::npos) << outcome.problem;
    EXPECT_NE(outcome.problem.find("Board cover data broken, skipping. 0,0,1"), std::string::npos) << outcome.problem;
}

TEST(BattleRunner, TheTurnLimitEndsWithoutAWinner) {
    RunnerOptions options;
    options.maxTurns = 2;
    const BattleOutcome outcome = battle(options, 2);
    EXPECT_TRUE(outcome.ok);
    EXPECT_TRUE(outcome.turnLimit);
    EXPECT_EQ(outcome.winner, "none");
}

// ---- PvP ----------------------------------------------------------------------------------

TEST(BattleRunnerPvp, AScriptedMatchAgreesAtEverySettle) {
    RunnerOptions options;
    options.pvp = true;
    // No scripted charge: the peer works out every charge from the board and refuses one it
    // cannot (the casts are the AI's, below).
    options.script1 = "swap\npoint 120\nswap\ntimeup\nswap\nswap\ntimeup\nconcede\n";
    const BattleOutcome outcome = battle(options, 4);
    EXPECT_TRUE(outcome.ok) << outcome.problem;
    EXPECT_FALSE(outcome.mismatch) << *outcome.mismatch;
    EXPECT_TRUE(outcome.oppositeResults);
    EXPECT_GT(outcome.settlesCompared, 10);
    EXPECT_EQ(outcome.refusedRecords, 0);
    // The host conceded.
    EXPECT_EQ(outcome.winner, "player-2-battleId");
    EXPECT_GT(outcome.duplicatedRecords, 0);
}

TEST(BattleRunnerPvp, BothSidesPlayedByTheAiAgreeForManySeeds) {
    RunnerOptions options;
    options.pvp = true;
    for (std::int32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        const BattleOutcome outcome = battle(options, seed);
        EXPECT_TRUE(outcome.ok) << outcome.problem;
        EXPECT_FALSE(outcome.mismatch) << *outcome.mismatch;
        EXPECT_TRUE(outcome.oppositeResults);
        EXPECT_FALSE(outcome.turnLimit);
        EXPECT_EQ(outcome.refusedRecords, 0);
    }
}

TEST(BattleRunnerPvp, EffectsResumedAtATurnStartActInTheSameOrderOnBothDevices) {
    // Susurra's stagnant gems and a gem-destroying effect resume at the same turn start; each
    // device walked its own player's effects first, so only one of them healed.
    RunnerOptions options;
    options.pvp = true;
    options.hero1 = "susurra";
    options.hero2 = "tarkin";
    const BattleOutcome outcome = battle(options, 22, BattleContent::defaultDirectory());
    EXPECT_TRUE(outcome.ok) << outcome.problem;
    EXPECT_FALSE(outcome.mismatch) << *outcome.mismatch;
}

// What happens at a turn's edges travels in no record: each device runs the turn end and the
// turn start itself. An over-time tick that the device on turn dealt during its turn banner,
// before the turn start ended a limited effect, met that effect on one device only; a time-up
// record that carried the board after the turn-end effects was reported as a desync.
struct TurnBoundaryCase {
    const char* name;
    const char* hero1;
    const char* hero2;
    const char* level;
    std::int32_t seed;
    double relayHostile;
    double relayDelay;
};

class RecordsAcrossTheTurnBoundary : public ::testing::TestWithParam<TurnBoundaryCase> {};

TEST_P(RecordsAcrossTheTurnBoundary, BothDevicesAgree) {
    const TurnBoundaryCase& given = GetParam();
    RunnerOptions options;
    options.pvp = true;
    options.hero1 = given.hero1;
    options.hero2 = given.hero2;
    options.level = given.level;
    options.relayHostileChance = given.relayHostile;
    if (given.relayDelay > 0) options.relayMaxDelay = given.relayDelay;
    const BattleOutcome outcome = battle(options, given.seed, BattleContent::defaultDirectory());
    EXPECT_TRUE(outcome.ok) << outcome.problem;
    EXPECT_FALSE(outcome.mismatch) << *outcome.mismatch;
    EXPECT_TRUE(outcome.oppositeResults);
    // Only hostile records are refused: each of them, but those the battle ended before.
    EXPECT_EQ(outcome.refusedRecords, outcome.hostileRefused) << "no desync line either";
    EXPECT_EQ(outcome.hostileRefused + outcome.hostileUnapplied, outcome.hostileRecords);
}

INSTANTIATE_TEST_SUITE_P(
    Pvp, RecordsAcrossTheTurnBoundary,
    ::testing::Values(
        // Knight's damage reduction ended at its turn start; the fire tick met it on one device.
        TurnBoundaryCase{"knightsReductionEnds", "padrya", "knight", "level-multiplayer-moves", 61736397, 0.05, 2},
        // Mudruk's gathered damage is returned at its turn start: the host counted ticks of the
        // banner into it, so susurra ended below 0 there and above 0 on the guest.
        TurnBoundaryCase{"mudruksReturnOnTime", "mudruk", "susurra", "level-multiplayer-time", 40033, 0, 0},
        TurnBoundaryCase{"mudruksReturnOnMoves", "mudruk", "padrya", "level-multiplayer-moves", 1, 0, 0},
        // Padrya's lava burns gems at her turn's end: the time-up record carried the burnt
        // board, which its peer, checking before its own turn end, reported as a desync; and
        // the charges of the last cascade were counted against the burnt board.
        TurnBoundaryCase{"padryasLavaAtTheTurnEnd", "padrya", "emily", "level-multiplayer-moves", 70007, 0, 0},
        // Ki's control ticks on the knight as ki's turn ends; the knight's reflection returns a
        // share, and the hit charges ki's spells through her aura. Ki's device sent those charges
        // ahead of its time-up, which the host refused, as it works them out only at that record.
        TurnBoundaryCase{"kisAuraChargedAsHerTurnEnds", "knight", "ki", "level-multiplayer-moves", 71235881, 0, 0}),
    [](const ::testing::TestParamInfo<TurnBoundaryCase>& info) { return std::string(info.param.name); });

TEST(BattleRunnerPvp, AHangIsReportedAsAHangAndNeverAsResults) {
    RunnerOptions options;
    options.pvp = true;
    options.settleLimit = 0.05;
    const BattleOutcome outcome = battle(options, 2);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.problem.rfind("hang", 0), 0u) << outcome.problem;
    EXPECT_FALSE(outcome.endedOnBoth);
    EXPECT_FALSE(outcome.oppositeResults);

    const RunResult printed = run({"--pvp", "--seed", "2", "--quiet", "--settle-limit", "0.05"});
    EXPECT_EQ(printed.code, 1);
    EXPECT_NE(printed.out.find("hang"), std::string::npos) << printed.out;
    EXPECT_NE(printed.out.find("the battle did not end on both devices"), std::string::npos) << printed.out;
    EXPECT_EQ(printed.out.find("results opposite"), std::string::npos) << printed.out;
}

// The turns as the host's side prints them, without what only a PvP run has: the players'
// battle ids and the devices' own summary line.
std::string turnsOf(const RunResult& result) {
    std::string turns;
    for (std::string line : result.lines()) {
        if (line.find("devices:") != std::string::npos) continue;
        for (std::size_t at; (at = line.find("-battleId")) != std::string::npos;) line.erase(at, 9);
        turns += line + "\n";
    }
    return turns;
}

struct SameBattleCase {
    const char* name;
    const char* level;
    const char* hero1;
    const char* hero2;
    const char* seed;
    // Seconds per turn; none: the level's own.
    const char* time = nullptr;
    // The relay's longest delay: the two devices then begin each turn at other clock readings.
    const char* relayDelay = "0";
};

TEST(BattleRunnerPvp, TwoComputersPlayThePvpBattleAsTheSameBattleOnOneDevice) {
    // Each side decides from its own stream of draws, so the same seed gives the same battle on
    // one device (player 1 first) and over the relay: every move, cast, health and checksum.
    const SameBattleCase cases[] = {
        {"the guest's targeted spell picks its cell at once", "level-multiplayer-time", "ki", "sol", "333004"},
        {"the host's targeted spell picks its cell at once", "level-multiplayer-time", "sol", "ki", "333001"},
        {"a tick armed after the host's time-up stays unarmed", "level-multiplayer-time", "susurra", "knight", "333002"},
        {"a tick due at the host's time-up is dropped on the guest too", "level-multiplayer-time", "susurra", "emily", "333003"},
        {"a tick armed in the peer's turn lands in the next turn", "level-multiplayer-moves", "emily", "susurra", "333001"},
        {"moves battle with both", "level-multiplayer-moves", "sol", "susurra", "333002"},
        // Short turns, where over-time ticks meet the time-up and a dodging hero, and a cast's
        // own charges meet its later actions: each of these played otherwise on one device.
        {"five-second turns: ki and susurra", "level-multiplayer-time", "ki", "susurra", "333000", "5"},
        {"five-second turns: padrya and susurra", "level-multiplayer-time", "padrya", "susurra", "333000", "5"},
        {"five-second turns: sol and susurra", "level-multiplayer-time", "sol", "susurra", "333000", "5"},
        {"five-second turns: tarkin and padrya", "level-multiplayer-time", "tarkin", "padrya", "333000", "5"},
        // The guest's turn ran a frame longer than on one device, begun a relay's delay later,
        // and its computer drew once more in that frame.
        {"a turn's time runs out on its own frame on both devices", "level-multiplayer-time", "emily", "phasmus", "555001",
         nullptr, "1"},
        // The guest's computer read its five seconds left a hair on the other side of five than
        // one device did, and drank its added-time potion at another move.
        {"the time left that the computer reads is the same on both devices", "level-multiplayer-time", "emily", "spark",
         "889000", nullptr, "3"},
    };
    const std::string content = BattleContent::defaultDirectory();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> battle = {"--content", content, "--level", c.level, "--hero1", c.hero1,
                                                 "--hero2",   c.hero2,  "--seed",  c.seed};
        std::vector<std::string> local = battle, pvp = battle;
        if (c.time) {
            local.insert(local.end(), {"--time", c.time});
            pvp.insert(pvp.end(), {"--time", c.time});
        }
        local.insert(local.end(), {"--first", "1"});
        pvp.insert(pvp.end(), {"--pvp", "--relay-delay", c.relayDelay, "--relay-duplicates", "0"});
        const RunResult one = run(local), two = run(pvp);
        ASSERT_EQ(one.code, 0) << one.err;
        ASSERT_EQ(two.code, 0) << two.err;
        EXPECT_EQ(turnsOf(two), turnsOf(one));
    }
}

struct EffectCase {
    const char* name;
    const char* hero1;
    const char* hero2;
    // The scripted sides; an empty script leaves the side to the computer.
    const char* script1;
    const char* script2;
    // What the host's turn lines must show, so the effect really played.
    std::vector<const char*> casts;
};

// The game's content in a folder of its own with one text of its descriptions replaced: the
// first `from` after `after` (empty: from the start) becomes `to`. `missing` says what the
// content no longer has where `from` is not found.
std::string contentWithAChange(const TempFolder& folder, std::string_view after, const std::string& from,
                               const std::string& to, const char* missing) {
    std::ifstream in(BattleContent::defaultDirectory() + "/descriptions.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto start = after.empty() ? 0 : text.find(after);
    const auto at = start == std::string::npos ? start : text.find(from, start);
    EXPECT_NE(at, std::string::npos) << missing;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    std::filesystem::copy(BattleContent::defaultDirectory() + "/levels", folder.path() / "levels",
                          std::filesystem::copy_options::recursive);
    std::ofstream(folder.path() / "descriptions.json") << text;
    return folder.path().string();
}

// The content, with one limit changed to a limit of seconds: the content itself has none.
std::string contentWithATimeLimit(const TempFolder& folder) {
    // Emily's slowed gems on the foe's board last six seconds of the foe's own turns, counted
    // on the foe's device and relayed to the caster's as its time-limit records. The first such
    // limit is that of her control's entry for the timed duel.
    const std::string turns = R"("limits": {"limitType": "LIMIT_TURNS", "limitValue": 1, "target": "player"}, "effectStyle")";
    const std::string seconds = R"("limits": {"limitType": "LIMIT_TIME", "limitValue": 6, "target": "opponent"}, "effectStyle")";
    return contentWithAChange(folder, "", turns, seconds, "emily's control no longer has its one-turn limit in a timed duel");
}

TEST(BattleRunnerPvp, TheTwoDevicesAgreeOnEveryKindOfEffect) {
    // Each case casts its effect on one device while the relay delays, reorders and duplicates
    // the records; the boards at every settle, the players at every turn end and the results
    // must agree, and no record may be refused.
    const EffectCase cases[] = {
        {"absorbed damage, dealt back later", "phasmus", "ki",
         "charge 2 void 8\ncharge 2 water 7\ncast 2\nswap\ntimeup\ncharge 0 void 7\ncast 0\nswap\ntimeup\nconcede\n", "",
         {"spell 2:skill-phasmus-ultimate", "spell 0:skill-phasmus-offensive"}},
        {"damage gathered and returned", "mudruk", "knight", "charge 1 fire 13\ncast 1\nswap\ntimeup\nswap\ntimeup\nconcede\n", "",
         {"spell 1:skill-mudruk-control"}},
        {"mana drained, gems slowed on the foe's board", "emily", "tarkin",
         "charge 1 air 8\ncast 1\nswap\ntimeup\nswap\ntimeup\nconcede\n", "", {"spell 1:skill-emily-control"}},
        {"mana stolen", "phasmus", "sol", "charge 1 water 7\ncast 1\nswap\ntimeup\nconcede\n", "", {"spell 1:skill-phasmus-control"}},
        {"mana moved by the guest", "ki", "tarkin", "", "charge 1 earth 15\ncast 1\nswap\ntimeup\nconcede\n",
         {"spell 1:skill-tarkin-control"}},
        {"gem properties set", "sol", "knight", "charge 1 air 9\ncast 1\nswap\nswap\ntimeup\nconcede\n", "",
         {"spell 1:skill-sol-control"}},
        {"an effect dispelled by the guest", "emily", "knight", "charge 1 air 8\ncast 1\nswap\ntimeup\nswap\ntimeup\nconcede\n",
         "charge 1 fire 12\ncast 1\nswap\ntimeup\nswap\ntimeup\n", {"spell 1:skill-emily-control", "spell 1:skill-knight-control"}},
        {"turn time added", "spark", "mudruk", "cast 5\ncharge 1 fire 10\ncast 1\nswap\nswap\ntimeup\nconcede\n", "",
         {"spell 5:potion-time", "spell 1:skill-spark-control"}},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = {"--content", BattleContent::defaultDirectory(), "--pvp", "--level",
                                              "level-multiplayer-time", "--hero1", c.hero1, "--hero2", c.hero2, "--seed", "12"};
        for (const auto& [side, script] : {std::pair{"1", c.script1}, std::pair{"2", c.script2}}) {
            if (!*script) continue;
            const auto file = folder.path() / (std::string("side") + side + ".script");
            std::ofstream(file) << script;
            arguments.insert(arguments.end(), {std::string("--script") + side, file.string()});
        }
        const RunResult result = run(arguments);
        EXPECT_EQ(result.code, 0) << result.out << result.err;
        EXPECT_NE(result.out.find("settles agree, results opposite"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(" 0 refused"), std::string::npos) << result.out;
        for (const char* cast : c.casts) EXPECT_NE(result.out.find(cast), std::string::npos) << cast << "\n" << result.out;
    }

    SCOPED_TRACE("a limit of seconds, counted on the device on turn");
    TempFolder limited;
    const auto script = folder.path() / "emily.script";
    std::ofstream(script) << "charge 1 air 8\ncast 1\nswap\ntimeup\nswap\ntimeup\nswap\ntimeup\nconcede\n";
    const std::string limitedContent = contentWithATimeLimit(limited);
    const RunResult result = run({"--content", limitedContent, "--pvp", "--level", "level-multiplayer-time",
                                  "--hero1", "emily", "--hero2", "tarkin", "--seed", "12", "--script1", script.string()});
    EXPECT_EQ(result.code, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("settles agree, results opposite"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(" 0 refused"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("spell 1:skill-emily-control"), std::string::npos) << result.out;

    // Played by the computer on both sides, with turns shorter than the limit: its seconds run
    // out while the slowed board still falls, and the ability's end changes that cascade on
    // the device on turn unless the board has settled first, as the peer applies the record.
    SCOPED_TRACE("a limit of seconds longer than the turn, played by the computer");
    for (const char* first : {"emily", "tarkin"}) {
        const RunResult played = run({"--content", limitedContent, "--pvp", "--quiet", "--level",
                                      "level-multiplayer-time", "--time", "4", "--hero1", first, "--hero2",
                                      std::string(first) == "emily" ? "tarkin" : "emily", "--seed", "100", "--battles", "20"});
        EXPECT_EQ(played.code, 0) << played.out << played.err;
        EXPECT_NE(played.out.find("failed 0;"), std::string::npos) << played.out;
    }
}

// The content, with Emily's first spell also building a ready row: no hero of the content
// rearranges the board.
std::string contentWithARearrangingSpell(const TempFolder& folder) {
    const std::string drain =
        R"({"actionName": "DRAIN_BLOCKS_COLOR", "actionParams": {"width": 3, "height": 3, "drainOnRefill": "false"}})";
    const std::string rearranging =
        drain + R"(, {"actionName": "ACTION_REARRANGE_TO_MATCHES", "actionParams": {"value": 1}})";
    return contentWithAChange(folder, R"("typeId": "skill-emily-offensive")", drain, rearranging,
                              "emily's first spell no longer drains");
}

TEST(BattleRunnerPvp, ARowBuiltByASpellIsMatchedAlikeOnBothDevices) {
    // The built row is matched when the action lets the board go. It once was matched after the
    // turn's hold had gone: a timed turn that had run out passed to the other player first on
    // the caster's device, and the peer applied the caster's charge records before its own
    // match had earned them, so the two devices' mana parted at the first cast.
    TempFolder folder;
    const std::string content = contentWithARearrangingSpell(folder);
    int casts = 0;
    for (const char* level : {"level-multiplayer-time", "level-multiplayer-moves"}) {
        for (std::int32_t seed = 40030; seed <= 40035; ++seed) {
            SCOPED_TRACE(std::string(level) + " seed " + std::to_string(seed));
            RunnerOptions options;
            options.pvp = true;
            options.level = level;
            options.hero1 = "emily";
            options.hero2 = "sol";
            const BattleOutcome outcome = battle(options, seed, content);
            EXPECT_TRUE(outcome.ok) << outcome.problem;
            EXPECT_FALSE(outcome.mismatch) << *outcome.mismatch;
            EXPECT_TRUE(outcome.oppositeResults);
            EXPECT_EQ(outcome.refusedRecords, 0);
            for (const auto& record : outcome.sentRecords[0])
                casts += record.find("skillUseParameters") != std::string::npos &&
                         record.find("0:skill-emily-offensive") != std::string::npos;
        }
    }
    EXPECT_GT(casts, 0) << "no battle cast the rearranging spell";
}

// The content with a spell of the ending player charged as its turn ends, by each road there
// is: a turn-end condition, or a hit dealt at the turn change (an over-time tick) that charges
// its dealer. The ending device runs its turn's end before it sends its time-up record, its
// peer as it applies that record: a charge record made there reached the peer ahead of the
// time-up, before the peer had worked the charge out, and was refused. The knight hosts, ki is
// the guest.
struct TurnEndChargeCase {
    const char* name;
    // The passive that takes the charging outcome, put first in its outcome list.
    const char* passive;
    const char* outcome;
    // The guest's script; empty: the computer plays it.
    const char* script2;
};

TEST(BattleRunnerPvp, ChargesMadeAsATurnEndsAreMadeAlikeOnBothDevices) {
    const TurnEndChargeCase cases[] = {
        {"a passive charges its owner as its turn ends", "skill-knight-passive",
         R"({"condition": [{"conditionName": "CONDITION_TURN_END", "conditionParams": {"type": "ANY"}}],
             "actions": [{"actionName": "ACTION_CHARGE_SPELL_WITH_MANA", "actionParams": {"percentOfMax": 10}}]})",
         ""},
        // Ki's control deals its damage at each end of her turn.
        {"a tick at the turn change charges its dealer", "skill-ki-passive",
         R"({"condition": [{"conditionName": "CONDITION_DEAL_DAMAGE", "conditionParams": {"type": "ANY"}}],
             "actions": [{"actionName": "ACTION_CHARGE_SPELL_WITH_MANA", "actionParams": {"percentOfMax": 5}}]})",
         "charge 1 air 8\ncast 1\nswap\nswap\ntimeup\nswap\nswap\ntimeup\nswap\nswap\ntimeup\nconcede\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string content = contentWithAChange(folder, std::string(R"("typeId": ")") + c.passive + "\"",
                                                       R"("outcome": [)", std::string(R"("outcome": [)") + c.outcome + ", ",
                                                       "the passive has no outcome list");
        for (const char* level : {"level-multiplayer-moves", "level-multiplayer-time"}) {
            for (std::int32_t seed = 5; seed <= 7; ++seed) {
                SCOPED_TRACE(std::string(level) + " seed " + std::to_string(seed));
                RunnerOptions options;
                options.pvp = true;
                options.level = level;
                options.hero1 = "knight";
                options.hero2 = "ki";
                if (*c.script2) options.script2 = c.script2;
                const BattleOutcome outcome = battle(options, seed, content);
                EXPECT_TRUE(outcome.ok) << outcome.problem;
                EXPECT_FALSE(outcome.mismatch) << *outcome.mismatch;
                EXPECT_TRUE(outcome.oppositeResults);
                EXPECT_EQ(outcome.refusedRecords, 0);
            }
        }
    }
}

// A flood's copies that reach a device after its battle has ended are one record never
// judged, as the relay counts them: counted per copy, a clean battle read as a failed one.
TEST(BattleRunnerPvp, AFloodHeardAfterTheEndCountsOnce) {
    RunnerOptions options;
    options.pvp = true;
    options.hero1 = "sol";
    options.hero2 = "tarkin";
    options.level = "level-multiplayer-time";
    options.relayHostileChance = 0.1;
    options.relayMaxDelay = 3;
    options.frame = 0.05;
    const BattleOutcome outcome = battle(options, 83221610, BattleContent::defaultDirectory());
    EXPECT_TRUE(outcome.ok) << outcome.problem;
    EXPECT_TRUE(outcome.endedOnBoth);
    EXPECT_GT(outcome.hostileUnapplied, 0) << "the seed's flood arrives after the end";
    EXPECT_EQ(outcome.hostileRefused + outcome.hostileUnapplied, outcome.hostileRecords);
}

TEST(BattleRunnerPvp, HostileRecordsAreRefusedAndTheHonestBattleGoesOn) {
    RunnerOptions options;
    options.pvp = true;
    const BattleOutcome honest = battle(options, 2);
    options.relayHostileChance = 0.4;
    const BattleOutcome attacked = battle(options, 2);
    EXPECT_TRUE(attacked.ok) << attacked.problem;
    EXPECT_FALSE(attacked.mismatch);
    EXPECT_GT(attacked.hostileRecords, 5);
    // Every hostile record refused, but those the battle ended before.
    EXPECT_EQ(attacked.hostileRefused + attacked.hostileUnapplied, attacked.hostileRecords);
    EXPECT_EQ(attacked.refusedRecords, attacked.hostileRefused) << "no honest record refused";
    // The bad records change nothing of the battle.
    EXPECT_EQ(attacked.checksum, honest.checksum);
    EXPECT_EQ(attacked.winner, honest.winner);
    EXPECT_EQ(attacked.turns, honest.turns);
}

// The game's heroes on both PvP levels, the relay hostile after every other record.
TEST(BattleRunnerPvp, EveryHostileFormIsRefusedInTheGamesBattles) {
    for (const char* level : {"level-multiplayer-moves", "level-multiplayer-time"}) {
        SCOPED_TRACE(level);
        RunnerOptions options;
        options.pvp = true;
        options.level = level;
        options.hero1 = "padrya";
        options.hero2 = "spark";
        const BattleOutcome honest = battle(options, 3, BattleContent::defaultDirectory());
        options.relayHostileChance = 0.5;
        const BattleOutcome outcome = battle(options, 3, BattleContent::defaultDirectory());
        EXPECT_TRUE(outcome.ok) << outcome.problem;
        EXPECT_FALSE(outcome.mismatch) << *outcome.mismatch;
        EXPECT_GT(outcome.hostileRecords, 20);
        EXPECT_EQ(outcome.hostileRefused + outcome.hostileUnapplied, outcome.hostileRecords);
        EXPECT_EQ(outcome.refusedRecords, outcome.hostileRefused);
        // The honest records travel as they would without the hostile ones: the same battle.
        EXPECT_EQ(outcome.checksum, honest.checksum);
        EXPECT_EQ(outcome.turns, honest.turns);
        EXPECT_EQ(outcome.settlesCompared, honest.settlesCompared);
    }
}

// The relay, hostile after every record of a sender that swaps, charges, ticks and uses up
// its moves, sends every form it has.
TEST(Relay, AHostileRelaySendsEveryForm) {
    Relay relay(7, 0, 0, 1.0 / 30);
    relay.setHostile(1, {"player-1-battleId", "player-2-battleId"}, true);
    const std::string stream[] = {
        R"({"dataType": "moveCoordinates", "nodeA": 110, "nodeB": 111, "turnsLeft": 1, "checksum": "c"})",
        R"({"dataType": "skillChargeParameters", "type": "0:skill-a", "manaType": "fire", "manaValue": 2, "owner": "player-1-battleId"})",
        R"({"dataType": "damageOverTime", "overTimeId": "player-1-battleId:0", "dodgeRoll": 0.25, "timeIntoTurn": 1.5})",
        R"({"dataType": "moveCoordinates", "type": "timeUp", "turnsLeft": 0, "checksum": "c", "timeIntoTurn": 2.5})",
    };
    std::uint32_t order = 0;
    for (int round = 0; round < 60; ++round)
        for (const auto& record : stream) {
            engine::Value sent = engine::Json::parse(record).value;
            sent.set("order", order++);
            relay.send(0, round, engine::Json::stringify(sent));
        }
    std::vector<std::string> hostile;
    for (const auto& text : relay.due(1, 1000))
        if (text.find(Relay::HOSTILE_MARK) != std::string::npos) hostile.push_back(text);
    auto seen = [&](std::initializer_list<std::string_view> parts) {
        return std::any_of(hostile.begin(), hostile.end(), [&](const std::string& text) {
            return std::all_of(parts.begin(), parts.end(), [&](std::string_view part) { return text.find(part) != std::string::npos; });
        });
    };
    EXPECT_TRUE(seen({"\"nodeA\":99999"})) << "unknown cells";
    EXPECT_TRUE(seen({"\"nodeA\":100,", "\"nodeB\":126"})) << "cells that are not neighbours";
    EXPECT_TRUE(seen({"\"nodeA\":110", "\"nodeB\":111"})) << "a move too many";
    EXPECT_TRUE(seen({"skill-slash", "player-2-battleId"})) << "a charge of the receiver's spell";
    EXPECT_TRUE(seen({"0:skill-a", "1e+300"})) << "a charge that fills the sender's spell";
    EXPECT_TRUE(seen({"0:skill-a", "-50"})) << "a charge that drains";
    EXPECT_TRUE(seen({"skillUseParameters", "9:skill-none"})) << "a cast of an unknown spell";
    EXPECT_TRUE(seen({"\"dataType\":\"damageOverTime\",\"order\""})) << "a tick that names no effect";
    EXPECT_TRUE(seen({"player-1-battleId:0", "\"dodgeRoll\":0.75"})) << "a tick with a roll of the sender's choosing";
    EXPECT_TRUE(seen({"player-1-battleId:0", "\"dodgeRoll\":0.25", "\"timeIntoTurn\":1.5"})) << "a tick too many";
    EXPECT_TRUE(seen({"player-1-battleId:0", "\"timeIntoTurn\":-1"})) << "a tick before its turn";
    EXPECT_TRUE(seen({"player-1-battleId:0", "\"timeIntoTurn\":1000000"})) << "a tick beyond its turn";
    EXPECT_TRUE(seen({"player-1-battleId:0", "\"timeIntoTurn\":\"soon\""})) << "a tick at no time";
    EXPECT_TRUE(seen({"\"timeUp\"", "\"timeIntoTurn\":-1"})) << "a turn end before its turn";
    EXPECT_TRUE(seen({"\"timeUp\"", "\"timeIntoTurn\":1000000"})) << "a turn end beyond its turn";
    EXPECT_TRUE(seen({"sendTimeLimit", "1e+300"}));
    EXPECT_TRUE(seen({"sendTimeLimit", "86399"}));
    EXPECT_TRUE(seen({"pointedNode", "4294967295"}));
    EXPECT_TRUE(seen({"\"teleport\""})) << "an unknown data type";
    EXPECT_TRUE(seen({"\"endOfGame\""}));
    EXPECT_TRUE(seen({"\"emo\""}));
    EXPECT_TRUE(seen({"\"order\": -1"}));
    EXPECT_TRUE(seen({"\"order\": 2.5"}));
    EXPECT_TRUE(seen({"[\"not\""}));
    EXPECT_TRUE(seen({"\"nodeA\": "}) && !seen({"\"nodeA\": }"})) << "text that is no JSON";
    const auto floods = std::count_if(hostile.begin(), hostile.end(),
                                      [](const std::string& text) { return text.find("\"flood\"") != std::string::npos; });
    EXPECT_GE(floods, Relay::FLOOD_COPIES);
}

// ---- The program --------------------------------------------------------------------------

TEST(BattleRunnerProgram, ExitCodes) {
    const std::string program = BATTLE_RUNNER_PATH;
    EXPECT_EQ(std::system((program + " --help > /dev/null").c_str()), 0);
    EXPECT_EQ(WEXITSTATUS(std::system((program + " --speed 3 2> /dev/null").c_str())), 2);
    EXPECT_EQ(WEXITSTATUS(std::system((program + " --content /nonexistent 2> /dev/null").c_str())), 2);
    EXPECT_EQ(std::system((program + " --seed 2 --quiet > /dev/null").c_str()), 0);
    EXPECT_EQ(WEXITSTATUS(std::system((program + " --seed 2 --quiet --settle-limit 0.05 > /dev/null").c_str())), 1);
}

}  // namespace
}  // namespace vortalis::runner
