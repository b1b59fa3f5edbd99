#include "GameProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "WindowBoard.h"
#include "WindowRun.h"
#include "config/AppConstants.h"
#include "config/AppSettings.h"
#include "config/LocalFolders.h"
#include "engine/core/Json.h"
#include "engine/render/PngFile.h"
#include "support/LoopbackPorts.h"
#include "support/PixelTesting.h"
#include "support/RepositoryRoot.h"
#include "support/TempFolder.h"

namespace vortalis::test {
namespace {

namespace fs = std::filesystem;

std::string withoutQuery(const std::string& path) { return path.substr(0, path.find('?')); }

// The "local" environment names only files that a fresh build has: the repository's data files,
// both asset lists and every file they list.
TEST(GameProgramLocalFiles, EveryFileTheLocalEnvironmentNamesExists) {
    AppSettings::reset();
    AppConstants::reset();
    AppConstants::setupConstants("file://");
    EXPECT_TRUE(fs::exists(withoutQuery(AppConstants::descriptionFilePath))) << AppConstants::descriptionFilePath;
    EXPECT_TRUE(fs::exists(withoutQuery(AppConstants::stringsFilePath))) << AppConstants::stringsFilePath;
    for (const char* listName : {"asset_list_sd.json", "asset_list_hd.json"}) {
        SCOPED_TRACE(listName);
        const fs::path list = AppConstants::assetListPath + listName;
        ASSERT_TRUE(fs::exists(list));
        const auto parsed = engine::Json::parse(readFile(list));
        ASSERT_TRUE(parsed.ok());
        const engine::Value scenes = parsed.value.get("scenes");
        ASSERT_GT(scenes.size(), 0u);
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            for (const char* kind : {"assets", "optional", "lazy", "raw"}) {
                const engine::Value paths = scenes.at(i).get(kind);
                for (std::size_t j = 0; j < paths.size(); ++j) {
                    const std::string path = paths.at(j).isString() ? paths.at(j).toText() : paths.at(j).get("path").toText();
                    EXPECT_TRUE(fs::exists(AppConstants::assetPath + path)) << path;
                }
            }
        }
    }
}

// The real program's first start on a machine where nothing listens on its ports, as
// "bash scripts/run.sh" starts it on a fresh clone: the balancer refuses until the game's own
// server is up, and that is no error; the log reads clean up to the sign-in's reply. Headless,
// as the desktop store's edition without its client, which signs in as a new guest by itself.
TEST(GameProgramStart, AFirstStartBringsItsOwnServerWithNoErrorLineBeforeTheSignIn) {
    TempFolder scratch;
    const fs::path out = scratch.path();
    fs::create_directories(out / "home");
    fs::create_directories(out / "data" / "vortalis");
    // The tutorial counts as started, so the start ends on the main menu.
    std::ofstream(out / "data" / "vortalis" / "Vrt_Account.json") << R"({"TUTORIAL_SHOWN":true})";
    const std::string arguments = LocalGamePorts::pick().gameArguments();
    const std::string command = "HOME=" + (out / "home").string() + " XDG_DATA_HOME=" + (out / "data").string() +
                                " SDL_AUDIODRIVER=dummy " + gameExecutable() +
                                " --headless --platform steam --exit-on-scene mainMenuScene --exit-after-seconds 90" +
                                arguments + " >" + (out / "game.log").string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = readFile(out / "game.log");
    ASSERT_EQ(status, 0) << log;
    const auto started = log.find("Started the local server");
    const auto signedIn = log.find(R"(Receive: {"f":"RegisterExternal","args":{"uid":)");
    ASSERT_NE(started, std::string::npos) << "the game found a server on its ports, so nothing here was tried:\n" << log;
    ASSERT_NE(signedIn, std::string::npos) << log;
    EXPECT_LT(log.find("LB: socket error Connection refused"), started) << "the first knock found nothing";
    const std::string beforeSignIn = log.substr(0, signedIn);
    for (std::istringstream lines(beforeSignIn); !lines.eof();) {
        std::string line;
        std::getline(lines, line);
        EXPECT_FALSE(line.starts_with("ERROR")) << line;
    }
    // The server the game started listens on the ports the game gave it, its file server's
    // among them: none of its parts is left out for a port another program holds.
    EXPECT_EQ(log.find("it is left out"), std::string::npos) << log;
}

int brightness(const Rgba& pixel) { return pixel.r + pixel.g + pixel.b; }

// The real program, as "bash scripts/run.sh" starts it, in a window on a virtual X display:
// driven by real input events (the player takes the guest account in the login popup of a first
// run) through the menus into a practice duel, which it plays: a spell by its key, a swap read
// from the board's picture, the end, the result screen and back to the main menu; closed
// cleanly by the system's request to quit.
TEST(GameProgramRun, AWindowShowsTheLoaderThenTheMainMenu) {
    if (!windowToolsInstalled())
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/install-deps.sh installs them)";
    TempFolder scratch;
    const std::string out = scratch.path().string();
    // The script runs beside this thread, which answers its question about the board.
    BoardQuestions questions(out);
    const int status = runWindowScript("window_test.sh", out, "window-test", [&] { questions.answerWaiting(); });
    ASSERT_EQ(status, 0) << readFile(out + "/failure.txt") << "\n" << questions.describe() << "see "
                         << LocalFolders::buildRoot() << "/window-test";
    std::string error;
    std::map<std::string, engine::PixelBuffer> pictures;
    for (const char* name : {"loader.png", "login.png", "menu.png", "preparation.png", "practice-aura.png", "battle.png",
                             "console.png", "spell.png", "board.png", "swapped.png", "settingsByKey.png", "settings.png", "concede.png",
                             "result.png", "exits.png", "menuAgain.png"}) {
        pictures[name] = engine::PngFile::load(out + "/" + name, &error);
        ASSERT_EQ(pictures[name].width, 1280) << name << error;
        ASSERT_EQ(pictures[name].height, 720) << name;
    }
    // The loader's bar runs along the bottom edge, part of the way: lit on the left, dark on the
    // right of its end.
    const auto& loader = pictures["loader.png"];
    EXPECT_GT(brightness(pixelAt(loader, 40, 713)), brightness(pixelAt(loader, 1270, 713)) + 30);
    // The login popup's green guest button at the middle, where the click went.
    const Rgba guest = pixelAt(pictures["login.png"], 560, 505);
    EXPECT_GT(guest.g, guest.r + 40);
    EXPECT_GT(guest.g, guest.b + 40);
    // The main menu: the green "Play" button at the top of the column, blue buttons below it,
    // and the loader gone from the bottom edge.
    const auto& menu = pictures["menu.png"];
    const Rgba play = pixelAt(menu, 760, 230), quests = pixelAt(menu, 760, 305);
    EXPECT_GT(play.g, play.r + 40);
    EXPECT_GT(play.g, play.b + 20);
    EXPECT_GT(quests.b, quests.r + 60);
    const Rgba bottom = pixelAt(menu, 40, 713);
    EXPECT_LT(std::abs(bottom.b - pixelAt(menu, 1270, 713).b), 40);
    // The preparation screen: the green ready button at the bottom right, and the chosen hero
    // standing large in the middle.
    const auto& preparation = pictures["preparation.png"];
    const Rgba ready = pixelAt(preparation, 1140, 668);
    EXPECT_GT(ready.g, ready.r + 40);
    EXPECT_GT(ready.g, ready.b + 40);
    std::set<std::uint32_t> chosenHero;
    for (int y = 200; y < 560; y += 4)
        for (int x = 520; x < 680; x += 4) {
            const Rgba p = pixelAt(preparation, x, y);
            chosenHero.insert((std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b);
        }
    EXPECT_GT(chosenHero.size(), 60u) << "no hero drawn on the preparation screen";
    // The practice goes through the preparation screen too: its aura step, ready still green.
    const Rgba practiceReady = pixelAt(pictures["practice-aura.png"], 1140, 668);
    EXPECT_GT(practiceReady.g, practiceReady.r + 40);
    EXPECT_GT(practiceReady.g, practiceReady.b + 40);
    // The battle: the board's cells hold gems of many colours, the player's health bar is full
    // and red in its header, and the player's hero stands left of the board.
    const auto& battle = pictures["battle.png"];
    std::set<std::uint32_t> colours;
    for (int y = 120; y < 660; y += 5)
        for (int x = 370; x < 910; x += 5) {
            const Rgba p = pixelAt(battle, x, y);
            colours.insert((std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b);
        }
    EXPECT_GT(colours.size(), 200u);
    const Rgba health = pixelAt(battle, 450, 40);
    EXPECT_GT(health.r, 180);
    EXPECT_LT(health.g, 60);
    std::set<std::uint32_t> heroColours;
    for (int y = 380; y < 640; y += 4)
        for (int x = 80; x < 180; x += 4) {
            const Rgba p = pixelAt(battle, x, y);
            heroColours.insert((std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b);
        }
    EXPECT_GT(heroColours.size(), 60u) << "no hero drawn left of the board";

    // The console over the battle: its dark panel across the top, eight rows tall, with the
    // board showing below it.
    const auto& console = pictures["console.png"];
    const Rgba panel = pixelAt(console, 1200, 200), gem = pixelAt(console, 880, 625);
    EXPECT_LT(brightness(panel), 120);
    EXPECT_GT(brightness(gem), brightness(panel) + 100);
    // The spell took health from the opponent: its hit is followed by the health it left.
    const std::string gameLog = readFile(out + "/game.log");
    const auto hit = gameLog.rfind("enemy:[player-2");
    ASSERT_NE(hit, std::string::npos);
    const auto damage = gameLog.find("damage by: ", hit);
    ASSERT_NE(damage, std::string::npos) << "the spell's hit did no damage";
    double taken = 0, left = 0, most = 0;
    ASSERT_EQ(std::sscanf(gameLog.c_str() + damage, "damage by: %lf current: %lf/%lf", &taken, &left, &most), 3);
    EXPECT_GT(taken, 0);
    EXPECT_LT(left, most);
    // The swap took: the board read after it is another.
    EXPECT_TRUE(questions.moved);
    // The concession by clicks: the settings popup with its red concede button at the bottom
    // left, then its question, whose green OK sits at the bottom right over a dimmed battle,
    // then the battle lost by concession.
    const Rgba concede = pixelAt(pictures["settings.png"], 60, 673);
    EXPECT_GT(concede.r, concede.g + 60);
    // Escape had opened the same popup before: its red concede button in the same place.
    const Rgba concedeByKey = pixelAt(pictures["settingsByKey.png"], 60, 673);
    EXPECT_GT(concedeByKey.r, concedeByKey.g + 60);
    const Rgba confirm = pixelAt(pictures["concede.png"], 1188, 672);
    EXPECT_GT(confirm.g, confirm.r + 40);
    // Both lie over a battle gone dark: on the board's lower part, where neither has a control,
    // the gems are only dimly seen (with the popup's own backdrop alone they are lit some three
    // times as much).
    const auto boardLight = [](const engine::PixelBuffer& picture) {
        double sum = 0;
        int samples = 0;
        for (int y = 480; y < 620; y += 4)
            for (int x = 370; x < 910; x += 4, ++samples) sum += brightness(pixelAt(picture, x, y));
        return sum / samples;
    };
    for (const char* popup : {"settings.png", "concede.png"}) {
        SCOPED_TRACE(popup);
        EXPECT_LT(boardLight(pictures[popup]), 35);
    }
    EXPECT_NE(gameLog.find("BattleResult: won:false concede:true"), std::string::npos) << "not lost by concession";
    // The defeat's result with its green OK button, then the three ways on (the lowest is the
    // main menu), then the main menu again.
    const Rgba ok = pixelAt(pictures["result.png"], 1188, 672), mainMenu = pixelAt(pictures["exits.png"], 880, 660);
    EXPECT_GT(ok.g, ok.r + 40);
    EXPECT_GT(mainMenu.g, mainMenu.r + 30);
    const Rgba playAgain = pixelAt(pictures["menuAgain.png"], 760, 230);
    EXPECT_GT(playAgain.g, playAgain.r + 40);
    EXPECT_GT(playAgain.g, playAgain.b + 20);
    // The frame rate the window kept during the run (--log-frame-rate), for the record.
    std::istringstream log(gameLog);
    for (std::string line; std::getline(log, line);)
        if (line.starts_with("frame rate:")) std::cout << "  " << line << "\n";
}

// The real program in a window that changes shape under a battle (tests/src/window_resize.sh):
// made 16:10 while the first gems drop, 4:3, 16:10 again while a swap's gems fall, and back to
// 16:9, the battle fills each new height as its layout places it (the board's gems where its
// cells are, the spell buttons on the bottom edge), and the result popup's OK stands, and is
// clicked, where the 4:3 layout puts it.
TEST(GameProgramRun, AWindowThatChangesShapeUnderABattleReLaysItAndItsResult) {
    if (!windowToolsInstalled())
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/install-deps.sh installs them)";
    TempFolder scratch;
    const std::string out = scratch.path().string();
    BoardQuestions questions(scratch.path());
    const int status = runWindowScript("window_resize.sh", out, "window-resize", [&] { questions.answerWaiting(); });
    ASSERT_EQ(status, 0) << readFile(out + "/failure.txt") << "see " << LocalFolders::buildRoot() << "/window-resize";
    std::string error;
    // Each picture at its shape: the stage is 1024 wide, drawn at the window's width over 1024,
    // and as high as the window's shape makes it.
    struct Shape {
        const char* picture;
        int width;
        double stageHeight;
    };
    const Shape shapes[] = {
        {"battleNarrow.png", 960, 768},      // 4:3
        {"dropTall.png", 1152, 640},         // 16:10, made so while the first gems fell
        {"cascadeTall.png", 1152, 640},      // 16:10, made so while a swap's gems fell
        {"battleWideAgain.png", 1280, 576},  // back at 16:9
        {"strikeLanded.png", 960, 768},      // 4:3, made so while a spell's strike flew
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.picture);
        const auto battle = engine::PngFile::load(out + "/" + shape.picture, &error);
        ASSERT_EQ(battle.width, shape.width) << error;
        ASSERT_EQ(battle.height, 720);
        const double scale = shape.width / 1024.0;
        const auto at = [&](double stageX, double stageY) {
            return pixelAt(battle, static_cast<int>(stageX * scale), static_cast<int>(stageY * scale));
        };
        // The board follows the middle: its first cell's middle is at (320, 116) of the 16:9
        // stage and half the extra height lower on a taller one, cells 64 apart. Read there, the
        // cells hold gems: none was left where the shape before had them.
        const double firstCellY = 116 + (shape.stageHeight - 576) / 2;
        const Board board = readBoard(battle, {static_cast<int>(std::lround(320 * scale)),
                                               static_cast<int>(std::lround(firstCellY * scale)),
                                               static_cast<int>(std::lround(64 * scale))});
        int known = 0;
        for (const auto& row : board) known += static_cast<int>(std::count_if(row.begin(), row.end(), [](char c) { return c != '?'; }));
        EXPECT_GT(known, BOARD_SIZE * BOARD_SIZE / 2) << boardText(board);
        // The spell buttons follow the bottom edge: the outermost ones' white faces 42 above it.
        for (const double x : {42.0, 982.0}) {
            SCOPED_TRACE(x);
            int face = 0;
            for (double y = shape.stageHeight - 60; y < shape.stageHeight - 24; y += 2)
                for (double dx = -16; dx <= 16; dx += 2) face = std::max(face, brightness(at(x + dx, y)));
            EXPECT_GT(face, 600) << "no spell button at the bottom";
        }
    }
    // The result's OK, green, where the script clicked it.
    const auto result = engine::PngFile::load(out + "/resultNarrow.png", &error);
    ASSERT_EQ(result.width, 960) << error;
    const Rgba ok = pixelAt(result, 863, 684);
    EXPECT_GT(ok.g, ok.r + 40);
}

// A point the game logs, "(x, y)" in stage units, after the text that heads it.
std::optional<std::pair<double, double>> loggedPoint(const std::string& log, const std::string& heading) {
    const auto at = log.find(heading);
    if (at == std::string::npos) return std::nullopt;
    double x = 0, y = 0;
    if (std::sscanf(log.c_str() + at + heading.size(), " (%lf, %lf)", &x, &y) != 2) return std::nullopt;
    return std::make_pair(x, y);
}

double distance(const std::pair<double, double>& a, const std::pair<double, double>& b) {
    return std::hypot(a.first - b.first, a.second - b.second);
}

// A hero's strike in the air when the window changes shape, and how far the 4:3 layout moves
// what it flies at from where the 16:9 one had it.
struct StrikeCase {
    const char* name;
    const char* hero;
    // The action whose strike is held; empty: the first to set off.
    const char* action;
    // How the player casts: the spell's key, or a click on its button (window pixels at 16:9).
    const char* cast;
    double targetMoves;
};
const StrikeCase kStrikeCases[] = {
    // Tarkin's ultimate: a void bolt at Emily's body, which goes down with the heroes.
    {"voidBolt", "tarkin", "", "key r", 116},
    // Ki's offensive: knives gathered about him thrown at her body, the first held in the air.
    {"knives", "ki", "ACTION_DAMAGE_KNIFE_STRIKE", "key q", 116},
    // Spark's offensive, its button clicked: a bomb tossed from his hand to the screen's middle.
    {"bomb", "spark", "ACTION_PROJECTILE_TOSS", "click 52 667", 96},
    // The same spell's lightning, from beside his bar to her bar, which stays at the top.
    {"electric", "spark", "ACTION_DAMAGE_ELECTRIC_STRIKE", "key q", 0},
};

void PrintTo(const StrikeCase& c, std::ostream* out) { *out << c.name; }

class GameProgramStrikeRun : public testing::TestWithParam<StrikeCase> {};

// The real program in a window (tests/src/window_strike.sh): the hero's spell, cast by real
// input, is held halfway while the window is made 4:3, then let go: it lands on its target
// where the 4:3 layout put it, not where it stood when the strike left.
TEST_P(GameProgramStrikeRun, AWindowThatChangesShapeUnderAStrikeInTheAirHasItLandOnItsTargetsNewPlace) {
    const StrikeCase& c = GetParam();
    if (!windowToolsInstalled())
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/install-deps.sh installs them)";
    TempFolder scratch;
    const std::string out = scratch.path().string();
    const std::string kept = std::string("window-strike-") + c.name;
    const std::string environment = std::string("strikeHero=") + c.hero + " strikeAction=" + c.action +
                                    " strikeCast='" + c.cast + "'";
    const int status = runWindowScript("window_strike.sh", out, kept, {}, environment);
    ASSERT_EQ(status, 0) << readFile(out + "/failure.txt") << "see " << LocalFolders::buildRoot() << "/" << kept;
    const std::string log = readFile(out + "/game.log");
    const auto held = loggedPoint(log, "Strike held in flight at");
    const auto aimed = loggedPoint(log, ", aimed at");
    const auto landed = loggedPoint(log, "Strike held in flight landed at");
    const auto target = loggedPoint(log, ", its target at");
    ASSERT_TRUE(held && aimed && landed && target) << log;
    // The shape moved the target as far as the layout says: a strike that kept its first
    // course would land that far from it.
    EXPECT_NEAR(distance(*aimed, *target), c.targetMoves, 12) << "the change of shape did not move the target so";
    EXPECT_LT(distance(*landed, *target), 12) << "landed at " << landed->first << ", " << landed->second
                                              << "; the target stands at " << target->first << ", " << target->second;
    std::string error;
    for (const auto& [picture, width] : {std::pair{"strikeHeldWide.png", 1280}, {"strikeHeldNarrow.png", 960},
                                         {"strikeLanded.png", 960}}) {
        const auto shot = engine::PngFile::load(out + "/" + picture, &error);
        EXPECT_EQ(shot.width, width) << picture << error;
    }
}

INSTANTIATE_TEST_SUITE_P(, GameProgramStrikeRun, testing::ValuesIn(kStrikeCases),
                         [](const testing::TestParamInfo<StrikeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vortalis::test
