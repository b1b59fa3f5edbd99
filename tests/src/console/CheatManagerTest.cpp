/*
 * Drives the developers' command console through a headless app and checks how it opens, sizes
 * itself, keeps secrets out of the log and decides who gets it. Tests build a ConsoleFixture,
 * whose constructor and destructor reset the shared singletons, settings and constants, so a value
 * the set-up reads must be assigned after the fixture exists and before the console starts. Set-up
 * runs through init(), through InitCheatManagerCommand, or through a bus request raised by
 * CheatConsoleAccess. Input then enters as SDL events or as lines submitted straight to the panel,
 * and results are read from the panel, the display lists and the captured log.
 */
#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ConsoleTesting.h"
#include "console/CheatCommands.h"
#include "console/InitCheatManagerCommand.h"
#include "command/InitRemotingManagerCommand.h"
#include "config/CommandConfig.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "engine/core/Json.h"
#include "engine/display/Stage.h"
#include "utils/Debug.h"

namespace vortalis {
namespace {

using test::ConsoleFixture;
using testing::HasSubstr;

TEST(CheatManager, SetUpStartsTheStyledPanelWithEveryCommandAndTheBuildLine) {
    ConsoleFixture console;
    // Both constants end up in the build line, so they are set before init() logs it; setting them
    // ahead of the fixture would be lost to its reset.
    AppConstants::platform = "standalone";
    AppConstants::enviroment = "local";
    console.init();
    auto& panel = ConsoleFixture::panel();
    EXPECT_TRUE(panel.isStarted());
    EXPECT_FALSE(panel.visible());
    EXPECT_TRUE(panel.commandLine());
    EXPECT_FALSE(panel.alwaysOnTop());
    EXPECT_EQ(engine::DebugConsole::instance().maxLines(), CheatManager::MAX_LINES);
    for (const auto& entry : CheatCommands::entries()) EXPECT_TRUE(panel.hasSlashCommand(entry.name)) << entry.name;
    EXPECT_TRUE(console.log.anywhereContains("Vrt build version: 6830 930 standalone local"));
    // Help shows the description, then the usage on a line of its own.
    panel.submit("vexor");
    panel.submit("/help setRes");
    EXPECT_TRUE(ConsoleFixture::consoleHas("CLIENT ONLY!\nusage: setRes typeId value"));
    panel.submit("/help hide");
    EXPECT_TRUE(ConsoleFixture::consoleHas("/hide: Hide console."));
    // A command without arguments gets no usage line, so nothing may follow its description.
    EXPECT_FALSE(ConsoleFixture::consoleHas("Hide console.\nusage"));
}

TEST(CheatManager, ASecondSetUpKeepsOnePanelOneKeyListenerAndOneTouchArea) {
    ConsoleFixture console;
    console.init();
    console.init();
    // The two counts look in different places: the panel is a child of the native stage, the touch
    // area a child of the game's stage.
    const auto& native = *ConsoleFixture::nativeStage();
    int panels = 0;
    for (int i = 0; i < native.numChildren(); ++i) panels += native.getChildAt(i)->name() == "debugConsole";
    EXPECT_EQ(panels, 1);
    int areas = 0;
    for (int i = 0; i < console.app->stage()->numChildren(); ++i)
        areas += console.app->stage()->getChildAt(i)->name() == CheatManager::TOUCH_AREA_NAME;
    EXPECT_EQ(areas, 1);
    console.press(SDLK_BACKQUOTE);
    EXPECT_TRUE(ConsoleFixture::panel().visible()) << "a doubled key listener would turn it over twice";
}

// The keys are pressed in order with a frame after each, and visibility is read once after the
// last. The panel starts hidden, so an even number of toggles must leave it hidden.
struct KeyCase {
    const char* name;
    std::vector<SDL_Keycode> keys;
    bool visibleAfter;
};

TEST(CheatManager, ToggleKeys) {
    const KeyCase cases[] = {
        {"back-quote shows", {SDLK_BACKQUOTE}, true},
        {"back-quote twice hides again", {SDLK_BACKQUOTE, SDLK_BACKQUOTE}, false},
        {"keypad 0 shows", {SDLK_KP_0}, true},
        {"the main-row 0 does nothing", {SDLK_0}, false},
        {"other keys do nothing", {SDLK_a, SDLK_ESCAPE}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleFixture console;
        console.init();
        for (auto key : c.keys) {
            console.press(key);
            console.frame();
        }
        EXPECT_EQ(ConsoleFixture::panel().visible(), c.visibleAfter);
    }
}

// The press lasts heldMs of the fixture's own clock, so no test really waits.
struct PressCase {
    const char* name;
    int x, y;
    double heldMs;
    bool turnsOver;
    // A button where the battle's settings button sits (32, 22, 44 across), its upper half under
    // the area: it keeps its click whatever the console does.
    bool overAButton = false;
};

TEST(CheatManager, LongPressOnTheTopLeftCorner) {
    // The limit is strict: 1000 ms does nothing, 1200 ms turns the console over. The area spans 50
    // x 25 from the corner, so x = 60 misses it to the right and y = 30 misses it below.
    const PressCase cases[] = {
        {"held 1.2 s on the area", 10, 10, 1200, true},
        {"held 0.8 s", 10, 10, 800, false},
        {"held exactly 1 s", 10, 10, 1000, false},
        {"held 1.2 s outside the 50 x 25 area", 60, 10, 1200, false},
        {"held 1.2 s below the area", 10, 30, 1200, false},
        {"a click on a button under the area", 30, 10, 100, false, true},
        {"held 1.2 s on a button under the area", 30, 10, 1200, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleFixture console;
        console.init();
        std::vector<engine::TouchPhase> heard;
        auto button = engine::Quad::create(44, 44, 0x808080);
        if (c.overAButton) {
            // At 44 x 44 the button covers x 10 to 54 and y 0 to 44, so the press at (30, 10) lies
            // on both it and the touch area. Index 0 puts it beneath the area, which would swallow
            // the touch if it took touches for itself.
            button->setPosition(10, 0);
            console.app->stage()->addChildAt(button, 0);
            button->addEventListener(engine::TouchEvent::TOUCH, [&](engine::TouchEvent& event) {
                if (const engine::Touch* touch = event.getTouch(*button)) heard.push_back(touch->phase);
            });
        }
        console.nowMs = 5000;
        console.mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
        console.nowMs += c.heldMs;
        console.mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
        // The panel is hidden after init(), so being visible here means it was turned over once.
        EXPECT_EQ(ConsoleFixture::panel().visible(), c.turnsOver);
        if (c.overAButton) {
            // The button must hear one whole click, even when the same press was long enough to
            // open the console.
            EXPECT_EQ(heard, (std::vector<engine::TouchPhase>{engine::TouchPhase::Began, engine::TouchPhase::Ended}));
        }
    }
}

TEST(CheatManager, TheTouchAreaStaysAboveTheGameAddedBeforeTheNextSetUp) {
    ConsoleFixture console;
    console.init();
    // This sprite lands on top of the touch area, so the second init() has to lift the area back
    // to the end of the child list.
    console.app->stage()->addChild(std::make_shared<engine::Sprite>());
    console.init();
    const auto& stage = *console.app->stage();
    EXPECT_EQ(stage.getChildAt(stage.numChildren() - 1).get(), ConsoleFixture::manager().touchArea().get());
}

// expectedWidth and expectedHeight hold after the window changes size, before "/resize" is typed.
struct SizeCase {
    const char* name;
    int width, height;
    double expectedWidth, expectedHeight;
    // After "/resize": the panel's height in its own units and the log rows it shows.
    double largeHeight;
    std::size_t largeRows;
};

TEST(CheatManager, SizeRuleOnResizeKeepsTheScale) {
    // 215 in the panel's own units, which is 430 pixels on screen at the doubled scale.
    const double eightRows = 8 * 23 + 27 + 4;
    // For "/resize" the 30 % is halved by the scale, raised to eightRows if smaller, and capped at
    // half the stage height. At 720 that is 216 / 2 = 108, raised to 215. At 2560 it is 768 / 2 =
    // 384, and (384 - 31) / 23 leaves 15 whole rows. At 150 the cap gives 75, room for one row.
    const SizeCase cases[] = {
        {"30 % of 600 is raised to 200", 1024, 600, 1024, 200, eightRows, 8},
        {"30 % of 1000 is kept", 1280, 1000, 1280, 300, eightRows, 8},
        {"a laptop window shows eight large rows, not three", 1280, 720, 1280, 216, eightRows, 8},
        {"a tall phone keeps its 30 %", 1440, 2560, 1440, 768, 2560 * 0.3 / 2, 15},
        {"a stage lower than 200 gives its whole height", 800, 150, 800, 150, 150 / 2.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleFixture console;
        console.init();
        auto& panel = ConsoleFixture::panel();
        // The set-up ends with the large, doubled panel over the full width, tall enough for
        // eight rows.
        EXPECT_EQ(panel.scaleX(), CheatManager::SCALE);
        EXPECT_DOUBLE_EQ(panel.width(), 1024 / 2.0);
        EXPECT_DOUBLE_EQ(panel.height(), eightRows);
        ASSERT_TRUE(console.app->resizeViewport(c.width, c.height));
        // A window resize puts the stage's width into the panel undivided while the scale stays;
        // only "/resize" halves it.
        EXPECT_DOUBLE_EQ(panel.width(), c.expectedWidth);
        EXPECT_DOUBLE_EQ(panel.height(), c.expectedHeight);
        EXPECT_EQ(panel.scaleX(), CheatManager::SCALE);
        EXPECT_EQ(panel.x(), 0);
        EXPECT_EQ(panel.y(), 0);
        panel.submit("vexor");
        panel.submit("/resize");
        EXPECT_DOUBLE_EQ(panel.width(), c.width / 2.0);
        EXPECT_DOUBLE_EQ(panel.height(), c.largeHeight);
        // Forty lines are more than the tallest case can show, so the row count is bounded by the
        // panel's height and not by the log.
        for (int i = 0; i < 40; ++i) Debug::log("line " + std::to_string(i));
        panel.refresh();
        EXPECT_EQ(panel.shownRows().size(), c.largeRows);
    }
}

TEST(CheatManager, ErrorsNoLongerRaiseOnceTheConsoleIsSetUp) {
    ConsoleFixture console;
    Debug::throwExceptionOnError(true);
    // Proves that errors do raise under this switch, so the silence after init() is the set-up's
    // doing. The same level and flags are used both times.
    EXPECT_ANY_THROW(Debug::error("before", Debug::LOG_LEVEL_CRITICAL, Debug::LOG_ALLOW_THROW_ERROR));
    console.init();
    EXPECT_NO_THROW(Debug::error("after", Debug::LOG_LEVEL_CRITICAL, Debug::LOG_ALLOW_THROW_ERROR));
    EXPECT_TRUE(console.log.anywhereContains("after"));
}

TEST(CheatManager, CommandsWaitForThePasswordAndNeitherIsEchoed) {
    ConsoleFixture console;
    console.init();
    auto& panel = ConsoleFixture::panel();
    // A near miss and a command are both tried while locked; neither may unlock the panel.
    panel.submit("vexr");
    panel.submit("/hide");
    EXPECT_FALSE(panel.isUnlocked());
    panel.submit("vexor");
    EXPECT_TRUE(panel.isUnlocked());
    EXPECT_FALSE(console.log.anywhereContains("vexr"));
    EXPECT_FALSE(console.log.anywhereContains("vexor"));
}

// Typed with real keys: the console's echo and answers reach the game's log as the logger's
// lines do, with the same redaction; the password, a secret argument and text that is no
// command never do.
TEST(CheatManager, WhatTheConsoleAnswersReachesTheGameLogRedacted) {
    ConsoleFixture console;
    console.init();
    console.press(SDLK_BACKQUOTE, "`");
    console.frame();
    ASSERT_TRUE(ConsoleFixture::panel().visible());
    // The order matters: the wrong password must come while the console is locked to draw the
    // refusal, and the commands need the right one before them.
    for (const char* line : {"vexr", "vexor", "/showString BUTTON-OK", "/loginGuest 581907", "hunter2", "/nosuch x",
                             "/setRes"})
        console.typeLine(line);
    const auto& out = console.log.output();
    const auto printed = [&out](std::string_view text) {
        return std::any_of(out.begin(), out.end(), [text](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    // The echo keeps a command's name but masks a secret argument, as in "/loginGuest ***", and
    // masks a line that is no command entirely. "/setRes" has nothing to hide, so it is echoed
    // whole before its complaint.
    for (const char* expected : {"The console is locked: type its password first.", "Console unlocked.",
                                 "> /showString BUTTON-OK", "string for key: 'BUTTON-OK'", "> /loginGuest ***",
                                 "> ***", "Unknown command '/nosuch'", "> /setRes", "Invalid arguments count."}) {
        EXPECT_TRUE(printed(expected)) << expected;
    }
    for (const char* secret : {"vexr", "vexor", "581907", "hunter2", "/nosuch x"}) EXPECT_FALSE(printed(secret)) << secret;
    // A line that reached the log by two routes would be counted twice.
    EXPECT_EQ(console.log.count("Console unlocked."), 1u) << "each line once";
}

// The command as the game manager runs it, with the password from the settings.
void requestConsole(ConsoleFixture& console) {
    InitCheatManagerCommand command;
    // The request carries only the two stages; the password is left for the command to find in the
    // settings.
    command.execute(engine::Value::object({{"mainClass", engine::Value::native(ConsoleFixture::nativeStage())},
                                           {"stage", engine::Value::native(console.app->stage())}}));
}

TEST(InitCheatManagerCommand, ThePasswordIsASettingAndAnEmptyOneKeepsTheConsoleClosed) {
    {
        // Each block has its own fixture, whose destructor drops the override before the next
        // block starts.
        ConsoleFixture console;
        AppSettings::setOverride(AppSettings::CONSOLE_PASSWORD, "tarn");
        requestConsole(console);
        auto& panel = ConsoleFixture::panel();
        panel.submit("vexor");
        EXPECT_FALSE(panel.isUnlocked());
        panel.submit("tarn");
        EXPECT_TRUE(panel.isUnlocked());
    }
    {
        ConsoleFixture console;
        AppSettings::setOverride(AppSettings::CONSOLE_PASSWORD, "");
        requestConsole(console);
        // A refused request must leave nothing half set up: no started panel and no touch area to
        // open it.
        EXPECT_FALSE(ConsoleFixture::panel().isStarted());
        EXPECT_FALSE(ConsoleFixture::manager().touchArea());
        EXPECT_TRUE(console.log.anywhereContains("consolePassword is empty"));
    }
    {
        ConsoleFixture console;
        // With no override in place, the command falls back to its default password.
        requestConsole(console);
        ConsoleFixture::panel().submit(InitCheatManagerCommand::DEFAULT_PASSWORD);
        EXPECT_TRUE(ConsoleFixture::panel().isUnlocked());
    }
}

struct AccessCase {
    const char* name;
    const char* environment;
    const char* loginReply;  // none: no login
    bool consoleAtStart;
    bool consoleAfterLogin;
};

TEST(CheatConsoleAccess, WhoGetsAConsole) {
    // Only a JSON true in isAdmin opens the console in production; the text "true" does not count,
    // nor does a missing flag. In dev and local it is there before a login, and a login must not
    // take it away.
    const AccessCase cases[] = {
        {"development environment, at start", "dev", nullptr, true, true},
        {"production: none before a login", "prod_na", nullptr, false, false},
        {"production: an administrator's login", "prod_eu", R"({"isAdmin": true})", false, true},
        {"production: a player's login", "prod_eu", R"({"isAdmin": false})", false, false},
        {"staging: a login without the flag", "staging", R"({"username": "x"})", false, false},
        {"production: a flag that is only text", "prod_na", R"({"isAdmin": "true"})", false, false},
        {"local environment, after a login too", "local", R"({})", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleFixture console;
        AppConstants::enviroment = c.environment;
        // The bus's "executeCommand" request, carried out as the game manager does.
        auto& bus = CustomEventDispatcher::instance();
        // Stands in for the game manager: it runs the console command when the request names it
        // and ignores other names. The checks right after onRootReady() rely on the bus delivering
        // at once.
        auto runner = bus.addEventListener("updateGameManager", [](engine::Event& event) {
            if (event.data().get("commandName").toText() != CommandConfig::INIT_CHEAT_MANAGER) return;
            InitCheatManagerCommand command;
            command.execute(event.data());
        });
        {
            // The inner scope ends the access object while the bus and the runner still exist.
            CheatConsoleAccess access(engine::Value::object(
                {{"mainClass", engine::Value::native(ConsoleFixture::nativeStage())},
                 {"stage", engine::Value::native(console.app->stage())}}));
            access.onRootReady();
            EXPECT_EQ(ConsoleFixture::panel().isStarted(), c.consoleAtStart);
            EXPECT_EQ(ConsoleFixture::manager().touchArea() != nullptr, c.consoleAtStart);
            // Without a reply no login is announced, so the second check repeats the state seen at
            // start.
            if (c.loginReply)
                bus.dispatchEventWith(InitRemotingManagerCommand::DATA_LOADED, false, engine::Json::parse(c.loginReply).value);
            EXPECT_EQ(ConsoleFixture::panel().isStarted(), c.consoleAfterLogin);
        }
        // Removed while the bus is still the one it was added to, as the fixture's destructor
        // resets the bus.
        bus.removeEventListener(runner);
    }
}

}  // namespace
}  // namespace vortalis
