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
    // The game's hot keys are letters.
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

// While the command line has the keyboard, every key that types into it is the console's: none
// reaches the game's key listeners, punctuation and the keypad included. Keys that type nothing,
// the console's own toggle, and keys held with Control or Alt go on to the game.
TEST(ConsoleScreen, EveryKeyThatTypesIsHeldBackFromTheGame) {
    struct Case {
        SDL_Keycode key;
        Uint16 modifiers;
        const char* typed;
        bool reachesTheGame;
    };
    const Case cases[] = {
        {SDLK_q, KMOD_NONE, "q", false},
        {SDLK_q, KMOD_SHIFT, "Q", false},
        {SDLK_7, KMOD_NONE, "7", false},
        {SDLK_SPACE, KMOD_NONE, " ", false},
        {SDLK_SLASH, KMOD_NONE, "/", false},
        {SDLK_MINUS, KMOD_NONE, "-", false},
        {SDLK_PERIOD, KMOD_NONE, ".", false},
        {SDLK_COMMA, KMOD_NONE, ",", false},
        {SDLK_SEMICOLON, KMOD_SHIFT, ":", false},
        {SDLK_EQUALS, KMOD_NONE, "=", false},
        {SDLK_LEFTBRACKET, KMOD_NONE, "[", false},
        {SDLK_RIGHTBRACKET, KMOD_NONE, "]", false},
        {SDLK_BACKSLASH, KMOD_NONE, "\\", false},
        {SDLK_QUOTE, KMOD_SHIFT, "\"", false},
        {SDLK_1, KMOD_SHIFT, "!", false},
        {SDLK_KP_5, KMOD_NONE, "5", false},
        {SDLK_KP_PLUS, KMOD_NONE, "+", false},
        {SDLK_KP_PERIOD, KMOD_NONE, ".", false},
        {SDLK_TAB, KMOD_NONE, nullptr, true},
        {SDLK_F12, KMOD_NONE, nullptr, true},
        {SDLK_PAGEUP, KMOD_NONE, nullptr, true},
        {SDLK_s, KMOD_CTRL, nullptr, true},
    };
    ConsoleFixture console;
    console.init();
    auto& panel = ConsoleFixture::panel();
    std::vector<std::uint32_t> gameKeys;
    console.app->stage()->addEventListener(engine::KeyboardEvent::KEY_DOWN,
                                           [&gameKeys](engine::KeyboardEvent& key) { gameKeys.push_back(key.keyCode()); });
    console.press(SDLK_BACKQUOTE, "`");
    console.frame();
    ASSERT_TRUE(panel.visible());
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key) + std::string(c.modifiers & KMOD_SHIFT ? " with Shift" : ""));
        gameKeys.clear();
        const std::string before = panel.commandText();
        console.press(c.key, c.typed, c.modifiers);
        EXPECT_EQ(gameKeys.size(), c.reachesTheGame ? 1u : 0u);
        if (c.typed) {
            EXPECT_EQ(panel.commandText(), before + c.typed);
        }
    }
    // The toggle goes on to close the console, and with it the game has its keys back.
    gameKeys.clear();
    console.press(SDLK_BACKQUOTE, "`");
    console.frame();
    EXPECT_FALSE(panel.visible());
    console.press(SDLK_SLASH, "/");
    EXPECT_EQ(gameKeys.size(), 2u);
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

    // The panel covers the top over the full width, tall enough for eight large rows (more than
    // 30 % here): the game's blue is darkened there and untouched below.
    const int panelBottom = static_cast<int>(panel.height() * panel.scaleY());
    EXPECT_EQ(panelBottom, 2 * (8 * 23 + 27 + 4));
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
