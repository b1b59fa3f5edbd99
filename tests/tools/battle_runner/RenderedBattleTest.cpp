// Battles of the game's content drawn with the pictures the build bakes: every picture the
// board and the skills ask for must be there, and a missing one must fail the run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "engine/render/PngFile.h"
#include "tests/support/PixelTesting.h"
#include "tests/support/RenderTesting.h"
#include "tests/support/TempFolder.h"

namespace {

struct ProgramRun {
    int code = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The runner as a program, on the game's content; its error output kept apart.
// `environment` stands before the command: variables for the runner alone.
ProgramRun runProgram(const TempFolder& folder, const std::string& arguments, const std::string& environment = {}) {
    const std::filesystem::path errors = folder.path() / "stderr.txt";
    const std::string command =
        environment + (environment.empty() ? "" : " ") + std::string(BATTLE_RUNNER_PATH) + " " + arguments + " 2> " + errors.string();
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, read);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = readFile(errors);
    return run;
}

// Each side charges and casts its three active spells, one a turn, then makes a move (one
// move a turn): every skill's visuals are built, drawn and looked up within six short turns.
// A spell that waits for a cell to be picked waits out the turn, its pointer on display.
std::string castEverySpell() {
    std::string script;
    for (int slot = 0; slot < 3; ++slot) {
        for (const char* mana : {"water", "earth", "fire", "air", "void"})
            script += "charge " + std::to_string(slot) + " " + mana + " 1000\n";
        script += "cast " + std::to_string(slot) + "\nswap\n";
    }
    return script;
}

TEST(RenderedBattle, EveryPictureTheBattleAsksForResolves) {
    TempFolder folder;
    writeFile(folder.path() / "casts.txt", castEverySpell());
    const std::string script = (folder.path() / "casts.txt").string();
    const ProgramRun run = runProgram(folder, "--render --quiet --seed 4 --hero1 knight --hero2 susurra --moves 1 --time 3"
                                              " --max-turns 6 --script1 " + script + " --script2 " + script);
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("frames drawn, 0 missing"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Texture is null."), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("Texture is null."), std::string::npos) << run.err;
}

TEST(RenderedBattle, PicturesOfTheBattleAreWritten) {
    TempFolder folder;
    const std::filesystem::path pictures = folder.path() / "pictures";
    const ProgramRun run =
        runProgram(folder, "--render-png " + pictures.string() + " --quiet --seed 4 --moves 1 --max-turns 2 --png-every 25");
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    // Also every 25th frame, named by its number, for comparing two builds frame for frame.
    const auto drawn = run.out.find(" frames drawn");
    ASSERT_NE(drawn, std::string::npos) << run.out;
    const long frames = std::stol(run.out.substr(run.out.rfind(' ', drawn - 1) + 1));
    ASSERT_GE(frames, 50) << run.out;
    int framePictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pictures))
        if (entry.path().filename().string().starts_with("battle-seed4-frame")) ++framePictures;
    EXPECT_EQ(framePictures, frames / 25);
    EXPECT_TRUE(std::filesystem::exists(pictures / "battle-seed4-frame000025.png"));
    EXPECT_TRUE(std::filesystem::exists(pictures / "battle-seed4-frame000050.png"));
    for (const char* moment : {"start", "end"}) {
        const std::filesystem::path picture = pictures / ("battle-seed4-" + std::string(moment) + ".png");
        ASSERT_TRUE(std::filesystem::exists(picture)) << picture << "\n" << run.out;
        // A PNG of the whole 1024 x 576 stage: the signature, then the header's size.
        const std::string bytes = readFile(picture);
        ASSERT_GT(bytes.size(), 24u);
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
        const auto be32 = [&bytes](std::size_t at) {
            return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                   (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
        };
        EXPECT_EQ(be32(16), 1024u);
        EXPECT_EQ(be32(20), 576u);
    }
    EXPECT_NE(run.out.find("render: picture " + (pictures / "battle-seed4-start.png").string()), std::string::npos)
        << run.out;
}

// A whole battle of the computer against itself on the battle screen, pictured at its start, its
// first swap, a turn's time running low and its result; the screen's pieces are where a player
// expects them. The stage is 1024 x 576: its centre x is 512, the spell buttons stand at 534.
TEST(RenderedBattle, TheBattleScreenIsPicturedAtItsMoments) {
    TempFolder folder;
    const std::filesystem::path pictures = folder.path() / "pictures";
    const ProgramRun run =
        runProgram(folder, "--render-png " + pictures.string() + " --quiet --seed 7 --time 5 --frame 0.1");
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("frames drawn, 0 missing"), std::string::npos) << run.out;
    const auto picture = [&pictures](const char* moment) {
        std::string error;
        engine::PixelBuffer loaded = engine::PngFile::load((pictures / ("battle-seed7-" + std::string(moment) + ".png")).string(), &error);
        EXPECT_EQ(error, "") << moment;
        return loaded;
    };
    using vortalis::test::pixelAt;
    const auto red = [](vortalis::test::Rgba p) { return p.r > 150 && p.g < 60 && p.b < 60; };

    const engine::PixelBuffer start = picture("start");
    ASSERT_EQ(start.width, 1024);
    // Both health bars full, each in its header's window, either side of the timer.
    EXPECT_TRUE(red(pixelAt(start, 512 - 150, 33))) << pixelAt(start, 362, 33);
    EXPECT_TRUE(red(pixelAt(start, 512 + 150, 33))) << pixelAt(start, 662, 33);
    // The left offensive spell's light body at its charge point, above its mana fill.
    const vortalis::test::Rgba body = pixelAt(start, 512 - 470, 534 - 16);
    EXPECT_GT(body.r + body.g + body.b, 3 * 150) << body;
    // The players' names in white on the headers.
    EXPECT_GT(vortalis::test::countNear(start, 512 - 311, 5, 512 - 95, 31, {255, 255, 255, 255}, 40), 20);
    EXPECT_GT(vortalis::test::countNear(start, 512 + 95, 5, 512 + 311, 31, {255, 255, 255, 255}, 40), 20);

    for (const char* moment : {"swap", "timer-low"}) EXPECT_GT(picture(moment).width, 0) << moment;

    // The result across the board's centre, in the winner's yellow or the loser's red.
    const engine::PixelBuffer end = picture("end");
    const int won = vortalis::test::countNear(end, 212, 270, 812, 370, {0xFF, 0xE0, 0x4F, 255}, 40);
    const int lost = vortalis::test::countNear(end, 212, 270, 812, 370, {0xFC, 0x3F, 0x3F, 255}, 40);
    EXPECT_GT(std::max(won, lost), 800) << won << " " << lost;
}

// Everything the runner says of a battle but its drawing.
std::string playOf(const std::string& out) {
    std::string play;
    std::size_t at = 0;
    while (at < out.size()) {
        std::size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        if (line.find("render: ") == std::string::npos) play += line + "\n";
        at = end + 1;
    }
    return play;
}

// A battle plays the same whether it is drawn (a player's device) or not (the server's replay
// of the match): every action of every turn, the health and the board after each, the winner.
// The drawn battle's start sequence, turn banners and turn timer pace the turns by their
// pictures, the undrawn one's by the clock alone; where the two disagreed by a frame, the first
// turn started at another step of the opening cascade, or the computer read another turn time.
TEST(RenderedBattle, ADrawnBattlePlaysAsTheUndrawnOne) {
    struct Case {
        const char* name;
        const char* arguments;
    };
    const Case cases[] = {
        {"an opening cascade still running at the turn start", "--seed 509 --hero1 emily --hero2 emily --first 1"},
        {"an opening amplifier", "--seed 514 --hero1 emily --hero2 emily --first 1"},
        {"a large seed", "--seed 1017266300 --hero1 emily --hero2 emily --first 1"},
        {"a timed duel whose computer reads the turn's time", "--seed 2005 --hero1 knight --hero2 knight --level level-multiplayer-time"},
        {"a timed duel of other heroes", "--seed 2019 --hero1 tarkin --hero2 emily --level level-multiplayer-time"},
        {"a PvP duel through the relay", "--pvp --seed 33 --hero1 sol --hero2 spark --level level-multiplayer-moves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string battle = std::string(c.arguments) + " --max-turns 6";
        TempFolder folder;
        const ProgramRun undrawn = runProgram(folder, battle);
        const ProgramRun drawn = runProgram(folder, battle + " --drawn");
        ASSERT_EQ(undrawn.code, 0) << undrawn.out << undrawn.err;
        ASSERT_EQ(drawn.code, 0) << drawn.out << drawn.err;
        EXPECT_EQ(playOf(drawn.out), undrawn.out);
        EXPECT_NE(drawn.out.find("frames drawn, 0 missing"), std::string::npos) << drawn.out;
    }
    // Drawn into pixels too, as on a screen: the frames' rasterising changes nothing either.
    TempFolder folder;
    const std::string battle = "--seed 509 --hero1 emily --hero2 emily --first 1 --max-turns 1";
    const std::string undrawn = runProgram(folder, battle).out;
    EXPECT_EQ(playOf(runProgram(folder, battle + " --render").out), undrawn);
    // And in a window's renderer, which redraws only what changed. In the sanitizer's build the
    // system's OpenGL libraries keep allocations the leak checker cannot attribute (they are
    // unloaded at exit); the runner's own lifetimes are leak-checked by the runs above.
    std::string leaksOff;
#if defined(__SANITIZE_ADDRESS__)
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    leaksOff = std::string("ASAN_OPTIONS='") + (asanOptions && *asanOptions ? std::string(asanOptions) + ":" : "") + "detect_leaks=0'";
#endif
    const ProgramRun windowed = runProgram(folder, battle + " --render-window", leaksOff);
    if (windowed.code != 0 && (windowed.out + windowed.err).find("no window renderer") != std::string::npos)
        GTEST_SKIP() << "no window renderer on this machine";
    ASSERT_EQ(windowed.code, 0) << windowed.out << windowed.err;
    EXPECT_EQ(playOf(windowed.out), undrawn);
}

// The board's atlas without the background picture, and a file that is not there.
const char* kAtlasAndAMissingFile = R"({"scenes": [{"sceneName": "battleScene",
    "assets": ["art/sd/battle0-sd.png", "art/sd/battle0-sd.xml", "art/sd/noSuchPicture.png"]}]})";

struct BrokenAssets {
    const char* name;
    // The asset list the run gets; empty: a path where there is none.
    const char* list;
    // Arguments the run gets besides the list.
    const char* arguments;
    // What the run must say.
    std::vector<const char*> says;
};

TEST(RenderedBattle, WhatIsMissingFailsTheRunAndIsNamed) {
    const BrokenAssets cases[] = {
        {"the group lacks the board's atlas",
         R"({"scenes": [{"sceneName": "battleScene", "assets": ["art/sd/battleScreenBackgroundDefault.png"]}]})", "",
         {"render: missing Texture is null. ", "render: missing no frames for the gem picture "}},
        {"a listed file is not there", kAtlasAndAMissingFile, "",
         {"render: missing assets: Cannot load art/sd/noSuchPicture.png",
          "render: missing Texture is null. battleScreenBackgroundDefault",
          "render: missing sounds: no sound \"GemSwap\" in the group \"battleScene\""}},
        {"each PvP device reports its own", kAtlasAndAMissingFile, "--pvp",
         {"render: missing host: assets: Cannot load art/sd/noSuchPicture.png",
          "render: missing guest: Texture is null. battleScreenBackgroundDefault"}},
        {"the list has no battle group", R"({"scenes": [{"sceneName": "common", "assets": []}]})", "",
         {"has no \"battleScene\" group"}},
        {"the list is no JSON", "{scenes", "", {"is no JSON"}},
        {"there is no list", "", "", {"cannot read the asset list"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::filesystem::path list = folder.path() / "asset_list.json";
        if (*c.list) writeFile(list, c.list);
        const ProgramRun run = runProgram(folder, "--render --quiet --seed 4 --moves 1 --max-turns 2 --asset-list " +
                                                      list.string() + " " + c.arguments);
        EXPECT_EQ(run.code, 1) << run.out << run.err;
        for (const char* says : c.says) EXPECT_NE(run.out.find(says), std::string::npos) << says << "\n" << run.out;
    }
}

}  // namespace
