// The real program in a window: every popup of the game data opened over the main menu and
// closed by real clicks and keys (tests/src/popup_window.sh), each checked on its picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "WindowRun.h"
#include "engine/core/Json.h"
#include "engine/render/PngFile.h"
#include "support/PixelTesting.h"
#include "support/RepositoryRoot.h"
#include "support/TempFolder.h"

namespace vortalis::test {
namespace {

// How a player gets rid of some popups, as the walk must have seen it: the answers in order,
// by type id. Escape closes what closes on the back event (no answer), presses a close cross, or
// acknowledges a popup whose one control is its OK; Enter presses only such a lone OK. A question
// whose cancel acts, or that asks for a choice, keeps both keys. A click outside closes only what
// closes on any touch.
struct Expected {
    const char* typeId;
    const char* seen;
};
const Expected kExpected[] = {
    // Signed in through, before the main menu: only its own buttons close it.
    {"popup-login", "escape-stays outside-stays typed guest-none"},
    {"popup-settings", "escape-none enter-stays outside-stays ok-ok"},
    {"popup-whipeOutGuest", "escape-stays enter-stays outside-stays cancel-cancel"},
    {"popup-confirmTransaction", "escape-stays enter-stays outside-stays cancel-cancel"},
    // Without a store on the desktop its way to buy shards is not offered: its OK alone is left.
    {"popup-notEnough", "escape-ok enter-ok outside-stays ok-ok"},
    // Enter goes to the address field that has the keyboard.
    {"popup-sendInviteEmail", "escape-cancel enter-stays outside-stays cross-cancel"},
    {"popup-linkWebPopup", "escape-cancel enter-stays outside-stays cross-cancel typed-ok"},
    {"popup-friendsScreenIntro", "escape-ok enter-ok outside-stays ok-ok"},
    {"popup-shardsRewardPopup", "escape-ok enter-ok ok-ok outside-ok"},
    {"popup-levelUp", "escape-ok enter-ok ok-ok outside-ok"},
    {"popup-dailyRewardShardsPopup", "escape-ok enter-ok ok-ok outside-ok"},
    // The popup table's other names for the quest, tutorial and duel result popups.
    {"popup-questInfo", "escape-ok enter-ok ok-ok outside-ok"},
    {"popup-tutorial", "escape-stays enter-stays outside-stays cancel-cancel"},
    {"popup-pvpResult", "escape-ok enter-ok outside-stays ok-ok"},
    // A match offered: Escape refuses it by its cross; only a click accepts.
    {"popup-quickfightPending", "escape-cancel enter-stays outside-stays cross-cancel"},
    {"popup-quickfightRefused", "escape-ok enter-ok outside-stays ok-ok"},
    // The master's word that a room's game server was lost: its one OK leads back.
    {"popup-noContest", "escape-ok enter-ok outside-stays ok-ok"},
    // Its only button waits for the network, which the desktop has.
    {"popup-internetConnection", "closes-itself"},
};

// Pixels (sampled every 4) that differ clearly from the main menu's picture.
double changedShare(const engine::PixelBuffer& picture, const engine::PixelBuffer& menu) {
    int changed = 0, sampled = 0;
    for (int y = 0; y < 720; y += 4)
        for (int x = 0; x < 1280; x += 4, ++sampled) {
            const Rgba a = pixelAt(picture, x, y), b = pixelAt(menu, x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40;
        }
    return static_cast<double>(changed) / sampled;
}

// Walks the part-th of every PARTS popups of the game data (five games share the walk, so that
// each stays short on a loaded machine) and checks what it saw.
constexpr int PARTS = 5;
void walkPart(int part) {
    if (!windowToolsInstalled())
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/install-deps.sh installs them)";
    TempFolder scratch;
    const std::string out = scratch.path().string();
    const std::string kept = "popup-window-" + std::to_string(part);
    ::setenv("POPUP_WALK_PART", (std::to_string(part) + "/" + std::to_string(PARTS)).c_str(), 1);
    const int status = runWindowScript("popup_window.sh", out, kept);
    ASSERT_EQ(status, 0) << readFile(out + "/failure.txt") << "see " << LocalFolders::buildRoot() << "/" << kept;

    std::map<std::string, std::string> seen;
    std::istringstream walk(readFile(out + "/walk.txt"));
    for (std::string line; std::getline(walk, line);) {
        const auto space = line.find(' ');
        seen[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    // Every popup of this part that the game data describes was walked.
    const auto data = engine::Json::parse(readFile(repositoryRoot() + "content/descriptions.json"));
    ASSERT_TRUE(data.ok());
    int index = 0;
    for (std::size_t i = 0; i < data.value.size(); ++i) {
        const std::string typeId = data.value.at(i).get("typeId").toText();
        if (!typeId.starts_with("popup-") || !data.value.at(i).get("behavior_list").has("Popup")) continue;
        if (index++ % PARTS == part - 1) {
            EXPECT_TRUE(seen.contains(typeId)) << typeId << " was not walked";
        }
    }
    EXPECT_TRUE(seen.contains("popup-login")) << "the login popup was not walked";
    for (const auto& c : kExpected) {
        if (!seen.contains(c.typeId)) continue;  // the other part's
        SCOPED_TRACE(c.typeId);
        EXPECT_EQ(seen[c.typeId], c.seen);
    }

    // Each picture shows a popup over the main menu: a good part of the screen changed.
    std::string error;
    const auto menu = engine::PngFile::load(out + "/menu.png", &error);
    ASSERT_EQ(menu.width, 1280) << error;
    for (const auto& [typeId, answers] : seen) {
        if (answers == "closes-itself") continue;
        SCOPED_TRACE(typeId);
        const auto picture = engine::PngFile::load(out + "/" + typeId + ".png", &error);
        ASSERT_EQ(picture.width, 1280) << error;
        EXPECT_GT(changedShare(picture, menu), 0.15) << "little of the popup shows";
    }
}

TEST(GameProgramWalk, EveryPopupClosesAsItShouldFirstPart) { walkPart(1); }
TEST(GameProgramWalk, EveryPopupClosesAsItShouldSecondPart) { walkPart(2); }
TEST(GameProgramWalk, EveryPopupClosesAsItShouldThirdPart) { walkPart(3); }
TEST(GameProgramWalk, EveryPopupClosesAsItShouldFourthPart) { walkPart(4); }
TEST(GameProgramWalk, EveryPopupClosesAsItShouldFifthPart) { walkPart(5); }

}  // namespace
}  // namespace vortalis::test
