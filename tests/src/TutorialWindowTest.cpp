// A new player's first run in a window, driven by real clicks (tests/src/tutorial_window.sh):
// the game opens on the short tutorial battle, whose coach's first lesson the player follows to
// its end, each step checked on its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "WindowBoard.h"
#include "WindowRun.h"
#include "engine/render/PngFile.h"
#include "support/PixelTesting.h"
#include "support/TempFolder.h"

namespace vortalis::test {
namespace {

int brightness(const Rgba& pixel) { return pixel.r + pixel.g + pixel.b; }
bool greenish(const Rgba& pixel) { return pixel.g > pixel.r + 40 && pixel.g > pixel.b + 30; }

// The middle brightness of a box, sampled every 4 pixels: the card's text and a blast still
// running on the board light only a part of it.
int medianBrightness(const engine::PixelBuffer& picture, int left, int top, int right, int bottom) {
    std::vector<int> samples;
    for (int y = top; y < bottom; y += 4)
        for (int x = left; x < right; x += 4) samples.push_back(brightness(pixelAt(picture, x, y)));
    if (samples.empty()) return 0;
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

TEST(GameProgramRun, AWindowsFirstRunFollowsTheTutorialsFirstLessonByClicks) {
    if (!windowToolsInstalled())
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/install-deps.sh installs them)";
    TempFolder scratch;
    const std::string out = scratch.path().string();
    BoardQuestions questions(out);
    const int status = runWindowScript("tutorial_window.sh", out, "tutorial-window", [&] { questions.answerWaiting(); });
    ASSERT_EQ(status, 0) << readFile(out + "/failure.txt") << "\n" << questions.describe() << "see "
                         << LocalFolders::buildRoot() << "/tutorial-window";

    std::map<std::string, engine::PixelBuffer> pictures;
    for (const char* name : {"login.png", "welcome.png", "skills.png", "hint.png", "spell.png", "damage.png", "clock.png", "played.png"}) {
        std::string error;
        pictures[name] = engine::PngFile::load(out + "/" + name, &error);
        ASSERT_EQ(pictures[name].width, 1280) << name << error;
        ASSERT_EQ(pictures[name].height, 720) << name;
    }
    const auto at = [&](const char* name, int x, int y) { return pixelAt(pictures[name], x, y); };
    // The board, as the window shows it: dimmed around a spotlight, plain once the lesson is over.
    const auto board = [&](const char* name) { return medianBrightness(pictures[name], 365, 105, 915, 665); };

    // The sign-in popup comes up while the loader still brings the fonts in: its buttons carry
    // their labels all the same (the guest button's white letters on its green), not only once
    // a hover redraws them.
    int letters = 0;
    for (int y = 488; y < 522; ++y)
        for (int x = 500; x < 780; ++x) letters += brightness(at("login.png", x, y)) > 600;
    EXPECT_GT(letters, 100) << "the guest button shows no label";
    // The welcome card: the game's violet logo at the top, the green OK at the bottom right
    // where the click went; the battle is held under it.
    EXPECT_TRUE(greenish(at("welcome.png", 1151, 662)));
    const Rgba logo = at("welcome.png", 500, 75);
    EXPECT_GT(logo.b, logo.r + 40) << "the logo's violet";
    // The skills card: its OK, the spells at the bottom left lit, the board dimmed.
    EXPECT_TRUE(greenish(at("skills.png", 1151, 662)));
    EXPECT_LT(board("skills.png"), 120);
    // The hinted move: a few lit gems the picture reads, on a board otherwise too dark to read.
    const Board hint = readBoard(pictures["hint.png"]);
    int lit = 0;
    for (const auto& row : hint)
        for (char cell : row) lit += cell != '?';
    EXPECT_GE(lit, 3) << boardText(hint);
    EXPECT_LE(lit, 6) << boardText(hint);
    // The charged offensive spell lit at the bottom left; its card has no OK (the cast takes it
    // away).
    EXPECT_GT(brightness(at("spell.png", 52, 668)), 500);
    EXPECT_LT(brightness(at("spell.png", 640, 400)), 120);
    EXPECT_FALSE(greenish(at("spell.png", 1151, 662)));
    // The hit: the foe's bar lit red, the player's own bar dimmed beside it.
    EXPECT_GT(at("damage.png", 830, 40).r, 200);
    EXPECT_LT(at("damage.png", 400, 40).r, 100);
    EXPECT_TRUE(greenish(at("damage.png", 1151, 662)));
    // The clock: the hourglass lit, the bars dimmed.
    EXPECT_GT(brightness(at("clock.png", 640, 10)), brightness(at("damage.png", 640, 10)) + 200);
    EXPECT_LT(at("clock.png", 830, 40).r, 100);
    // The lesson over: no card, the board plain again.
    EXPECT_FALSE(greenish(at("played.png", 1151, 662)));
    EXPECT_GT(board("played.png"), board("clock.png") + 60);

    // Every step of the first lesson was taken, in order.
    const std::string log = readFile(out + "/game.log");
    std::string steps;
    for (auto found = log.find("Tutorial step [ "); found != std::string::npos; found = log.find("Tutorial step [ ", found + 1))
        steps += log.substr(found + 16, log.find(" ]", found) - found - 16) + " ";
    EXPECT_EQ(steps, "GAME_INIT CONTINUE GAME_START CONTINUE SWAP_START SPELL_READY AFTER_CAST_SPELL DAMAGE CONTINUE CONTINUE ");
}

}  // namespace
}  // namespace vortalis::test
