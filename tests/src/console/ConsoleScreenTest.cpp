#include <cctype>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ConsoleTesting.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "engine/render/PngFile.h"
#include "minigames/MinigameManager.h"
#include "support/PixelTesting.h"
#include "support/RenderTesting.h"
#include "utils/Debug.h"

namespace vortalis {
namespace {

using test::ConsoleFixture;
using test::Rgba;

// Real keys: each character is a key press with the text it types, as SDL reports them.
void typeKeys(ConsoleFixture& console, const std::string& text) {
    for (char c : text) {
        const char typed[2] = {c, 0};
        console.press(static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(c))), typed);
    }
}

TEST(ConsoleScreen, OpenedTypedIntoAndClosedByKeys) {
    ConsoleFixture console;
    console.init();
    // The game's hot keys are letters; punctuation such as "/" still reaches the stage.
    int gameKeys = 0;
    console.app->stage()->addEventListener(engine::KeyboardEvent::KEY_DOWN, [&gameKeys](engine::KeyboardEvent& key) {
        gameKeys += key.keyCode() >= engine::KeyCode::A && key.keyCode() < engine::KeyCode::A + 26;
    });
    auto& panel = ConsoleFixture::panel();

    console.press(SDLK_BACKQUOTE, "`");
    console.frame();
    ASSERT_TRUE(panel.visible());
    EXPECT_EQ(panel.commandText(), "") << "the key that opened the console is not typed into it";

    const int keysBefore = gameKeys;
    typeKeys(console, "vexor");
    console.press(SDLK_RETURN);
    EXPECT_TRUE(panel.isUnlocked());
    typeKeys(console, "/match3slow on");
    EXPECT_EQ(panel.commandText(), "/match3slow on");
    console.press(SDLK_RETURN);
    EXPECT_TRUE(MinigameManager::SLOW_MODE);
    EXPECT_TRUE(ConsoleFixture::consoleHas("> /match3slow on"));
    EXPECT_EQ(gameKeys, keysBefore) << "typing into the console reached the game's keys";
    MinigameManager::SLOW_MODE = false;

    // Up recalls the last line; Backspace edits it.
    console.press(SDLK_UP);
    EXPECT_EQ(panel.commandText(), "/match3slow on");
    for (int i = 0; i < 3; ++i) console.press(SDLK_BACKSPACE);
    EXPECT_EQ(panel.commandText(), "/match3slow");

    console.press(SDLK_BACKQUOTE, "`");
    console.frame();
    EXPECT_FALSE(panel.visible());
    EXPECT_EQ(panel.commandText(), "/match3slow");
    // Closed, it takes no keys.
    typeKeys(console, "x");
    EXPECT_EQ(panel.commandText(), "/match3slow");

    // Opened again, Escape gives the keys back to the game while the panel stays.
    console.press(SDLK_BACKQUOTE, "`");
    console.frame();
    console.press(SDLK_ESCAPE);
    const int keysAfterEscape = gameKeys;
    typeKeys(console, "q");
    EXPECT_TRUE(panel.visible());
    EXPECT_EQ(panel.commandText(), "/match3slow");
    EXPECT_GT(gameKeys, keysAfterEscape);
}

TEST(ConsoleScreen, IsDrawnOverTheGameWithItsColouredLines) {
    ConsoleFixture console(1024, 1000);
    // Something of the game's under the console, so its translucency shows.
    console.app->stage()->addChild(engine::Quad::create(1024, 1000, 0x2060C0));
    console.init();
    auto& panel = ConsoleFixture::panel();
    console.press(SDLK_BACKQUOTE, "`");
    console.frame();
    panel.submit("vexor");
    Debug::log("Battle started: hero-ki vs sol");
    Debug::warning("The opponent is slow to answer");
    panel.submit("/getRes shards");
    typeKeys(console, "/help hid");
    console.frame();

    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "consoleScreens";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "console.png").string();
    std::string error;
    ASSERT_TRUE(console.app->saveScreenshot(path, &error)) << error;
    const engine::PixelBuffer picture = engine::PngFile::load(path, &error);
    ASSERT_EQ(picture.width, 1024) << error;

    // The panel covers the top 30 % over the full width: the game's blue is darkened there and
    // untouched below.
    const int panelBottom = static_cast<int>(1000 * 0.3);
    EXPECT_EQ(test::countNear(picture, 960, 10, 1020, 60, Rgba{0x06, 0x13, 0x26, 0xFF}, 12), 60 * 50);
    EXPECT_EQ(test::countNear(picture, 0, panelBottom + 5, 1024, 1000, Rgba{0x20, 0x60, 0xC0, 0xFF}, 2),
              1024 * (1000 - panelBottom - 5));
    // White text, the warning in yellow and the error in red, and the command line's text.
    EXPECT_GT(test::countNear(picture, 0, 0, 700, panelBottom, Rgba{0xFF, 0xFF, 0xFF, 0xFF}, 30), 200);
    EXPECT_GT(test::countNear(picture, 0, 0, 700, panelBottom, Rgba{0xFF, 0xDD, 0x00, 0xFF}, 40), 50);
    EXPECT_GT(test::countNear(picture, 0, 0, 700, panelBottom, Rgba{0xFF, 0x00, 0x00, 0xFF}, 40), 50);
    EXPECT_GT(test::countNear(picture, 0, panelBottom - 40, 400, panelBottom, Rgba{0xFF, 0xFF, 0xFF, 0xFF}, 30), 50);
}

}  // namespace
}  // namespace vortalis
