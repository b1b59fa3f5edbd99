// The real program in a window, walked by real mouse clicks and keys as a new player would:
// from the main menu to every menu screen and back (tests/src/window_walk.sh), each screen
// checked on its picture.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "WindowRun.h"
#include "engine/render/PngFile.h"
#include "support/PixelTesting.h"
#include "support/TempFolder.h"

namespace vortalis::test {
namespace {

int brightness(const Rgba& pixel) { return pixel.r + pixel.g + pixel.b; }
bool greenish(const Rgba& pixel) { return pixel.g > pixel.r + 40 && pixel.g > pixel.b + 30; }

// Distinct colours in a box, sampled every 4 pixels: a drawn picture has many, a flat panel few.
std::size_t coloursIn(const engine::PixelBuffer& picture, int left, int top, int right, int bottom) {
    std::set<std::uint32_t> colours;
    for (int y = top; y < bottom; y += 4)
        for (int x = left; x < right; x += 4) {
            const Rgba p = pixelAt(picture, x, y);
            colours.insert((std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b);
        }
    return colours.size();
}

TEST(GameProgramWalk, EveryMenuScreenIsReachedByRealInputAndLeftByBack) {
    if (!windowToolsInstalled())
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/install-deps.sh installs them)";
    TempFolder scratch;
    const std::string out = scratch.path().string();
    const int status = runWindowScript("window_walk.sh", out, "window-walk");
    ASSERT_EQ(status, 0) << readFile(out + "/failure.txt") << "see " << LocalFolders::buildRoot() << "/window-walk";

    std::map<std::string, engine::PixelBuffer> pictures;
    for (const char* name : {"daily.png", "chest.png", "menu.png", "leaderboards.png", "guide.png", "guideNext.png",
                             "quests.png", "play.png", "trialHeroes.png", "trialOpponents.png", "practice.png",
                             "menuAgain.png", "auraStep.png", "confirm.png", "celebration.png", "auraBought.png"}) {
        std::string error;
        pictures[name] = engine::PngFile::load(out + "/" + name, &error);
        ASSERT_EQ(pictures[name].width, 1280) << name << error;
        ASSERT_EQ(pictures[name].height, 720) << name;
    }
    const auto at = [&](const char* name, int x, int y) { return pixelAt(pictures[name], x, y); };

    // The day's reward popup of a new account's first sign-in, with its green OK.
    EXPECT_TRUE(greenish(at("daily.png", 1188, 672)));
    // The first day also slides up the daily chest over the left of the menu: the picture of
    // the chest's skin, on a dark panel where the menu's background shows a hero's red cloak.
    EXPECT_GT(coloursIn(pictures["chest.png"], 10, 120, 390, 340), 60u) << "no picture of the chest's skin";
    EXPECT_LT(brightness(at("chest.png", 300, 440)), 90);
    EXPECT_GT(brightness(at("menu.png", 300, 440)), brightness(at("chest.png", 300, 440)) + 100) << "the chest slid away";
    // The main menu: the green play button, the small daily panel's dark back, the player card's
    // framed experience bar (its gold rim) and the bronze rank badge under it.
    for (const char* menu : {"menu.png", "menuAgain.png"}) {
        SCOPED_TRACE(menu);
        EXPECT_TRUE(greenish(at(menu, 760, 230)));
        const Rgba rim = at(menu, 1070, 94), badge = at(menu, 885, 200);
        EXPECT_GT(rim.r, rim.b + 40) << "the experience bar's gold rim";
        EXPECT_GT(badge.r, 200) << "the bronze badge's numeral";
        EXPECT_GT(badge.r, badge.b + 50);
    }
    // A hero of the group shot stands behind it: its 85 % black lets a little of the robe through.
    EXPECT_LT(brightness(at("menu.png", 200, 545)), 60) << "the small daily panel";
    // The leaderboards: the selected tab's yellow underline, the player's bronze badge.
    const Rgba underline = at("leaderboards.png", 230, 146);
    EXPECT_GT(underline.r, 200);
    EXPECT_LT(underline.b, 60);
    EXPECT_GT(at("leaderboards.png", 1043, 250).r, 200);
    // The guide: its right arrow turned the page, so the page dots moved one on.
    EXPECT_GT(brightness(at("guide.png", 595, 657)), brightness(at("guide.png", 610, 657)) + 200);
    EXPECT_GT(brightness(at("guideNext.png", 610, 657)), brightness(at("guideNext.png", 595, 657)) + 200);
    EXPECT_GT(coloursIn(pictures["guideNext.png"], 330, 190, 420, 600), 40u) << "the second page's gems";
    // The quest log: its framed tiles with a badge each.
    EXPECT_GT(brightness(at("quests.png", 228, 390)), 600) << "the first tile's badge";
    // The play screen's three bottom tiles, the trial's heroes (the first one chosen, the ready
    // button green) and its opponents, then the practice screen's two tiles.
    EXPECT_GT(brightness(at("play.png", 640, 615)), 300) << "the trials tile";
    EXPECT_GT(coloursIn(pictures["trialHeroes.png"], 40, 120, 160, 270), 40u) << "the first hero's picture";
    EXPECT_TRUE(greenish(at("trialHeroes.png", 1140, 668)));
    EXPECT_GT(coloursIn(pictures["trialOpponents.png"], 40, 480, 450, 625), 40u) << "the trial's opponents";
    const Rgba timed = at("practice.png", 400, 300), moves = at("practice.png", 980, 300);
    EXPECT_GT(timed.b, timed.r + 80);
    EXPECT_GT(moves.r, moves.b + 80);

    // The aura step's gold upgrade button beside a blue Concentration; the purchase confirmation
    // with its green confirm button; the celebration's gold rays and its ready; back on the aura
    // step, the bought Ward (green) is the chosen aura. The server sold it once, for 150 of 200.
    const Rgba upgrade = at("auraStep.png", 887, 650), before = at("auraStep.png", 760, 187),
               after = at("auraBought.png", 760, 187);
    EXPECT_GT(upgrade.r, upgrade.b + 60);
    EXPECT_GT(before.b, before.g + 30) << "Concentration chosen before";
    EXPECT_TRUE(greenish(at("confirm.png", 1180, 670)));
    EXPECT_GT(coloursIn(pictures["confirm.png"], 330, 275, 475, 420), 20u) << "the aura to buy";
    std::size_t gold = 0, sampled = 0;
    for (int y = 0; y < 720; y += 8)
        for (int x = 0; x < 1280; x += 8, ++sampled) {
            const Rgba p = pixelAt(pictures["celebration.png"], x, y);
            gold += p.r > 90 && p.r > p.b + 40;
        }
    EXPECT_GT(gold * 5, sampled) << "the rays cover a good part of the celebration";
    EXPECT_TRUE(greenish(at("celebration.png", 1180, 670)));
    EXPECT_GT(after.g, after.b + 30) << "Ward chosen after";
    EXPECT_GT(after.g, after.r + 40);
    const std::string held = readFile(out + "/held.txt");
    EXPECT_NE(held.find("aura-WardAura 1\n"), std::string::npos) << held;
    EXPECT_NE(held.find("shards 50\n"), std::string::npos) << held;
    const std::string walkLog = readFile(out + "/game.log");
    std::size_t bought = 0;
    for (auto at = walkLog.find("MS: send: {\"f\":\"BuyItem\""); at != std::string::npos;
         at = walkLog.find("MS: send: {\"f\":\"BuyItem\"", at + 1))
        ++bought;
    EXPECT_EQ(bought, 1u) << "bought once";

    // Every screen came up and was left again: the main menu came up at the sign-in and again
    // after each of the four walks.
    const std::string log = readFile(out + "/game.log");
    std::size_t menus = 0;
    for (auto at = log.find("initScene: mainMenuScene"); at != std::string::npos;
         at = log.find("initScene: mainMenuScene", at + 1))
        ++menus;
    EXPECT_EQ(menus, 5u);
}

}  // namespace
}  // namespace vortalis::test
