#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class DebugConsolePanel;
class DisplayObjectContainer;
class Juggler;
class KeyboardEvent;
class NativeStage;
class Sprite;
class Stage;
class TouchEvent;
}  // namespace engine

namespace vortalis {

// The program's side of the developers' console (engine::DebugConsolePanel on the native
// layer): it starts the panel with the console password, styles and sizes it, lets a developer
// show and hide it without a keyboard, and registers the slash commands (CheatCommands).
//
// Showing and hiding: the key "`" (code 192) or keypad 0 (code 96) on the native stage turns
// the panel's visibility over; so does a touch held more than a second on the invisible 50 x 25
// area at the top left of the display tree's stage. The area only watches: it is not touchable,
// and hears the touches that reach the stage, so whatever lies under it (the battle's settings
// button) still gets its clicks. Once the panel shows, the keyboard goes to
// its command line from the next clock tick on, so the key that opened it is not typed into it.
//
// Sizes: rule A (stage resize, the native layer added) sets position (0, 0), the full native
// stage width and 30 % of its height, at least MIN_CONSOLE_HEIGHT pixels (or the whole stage
// when it is lower), keeping the display scale; rule B (`resizeConsole`, "/resize") sets the
// large style and scale SCALE, halving both sizes so that the scaled panel covers the same area,
// but tall enough for MIN_LARGE_ROWS log rows (never taller than the stage).
//
// Every `initWithMainClass` repeats the set-up; key, resize and added listeners stay single, the
// commands are registered again in place (same names), and the touch area is made once per
// display stage. Debug errors never raise from the first set-up on.
class CheatManager : public engine::Singleton<CheatManager> {
public:
    static constexpr double WIDTH_SCALE = 1;
    static constexpr double HEIGHT_SCALE = 0.3;
    static constexpr double MIN_CONSOLE_WIDTH = 0;
    static constexpr double MIN_CONSOLE_HEIGHT = 200;
    static constexpr double SCALE = 2;
    static constexpr std::size_t MIN_LARGE_ROWS = 8;
    static constexpr std::size_t MAX_LINES = 10000;
    static constexpr double TOUCH_AREA_WIDTH = 50;
    static constexpr double TOUCH_AREA_HEIGHT = 25;
    static constexpr double LONG_PRESS_MS = 1000;
    static constexpr std::uint32_t TOGGLE_KEY_NUMPAD_0 = 96;
    static constexpr std::uint32_t TOGGLE_KEY_BACKQUOTE = 192;
    static constexpr std::string_view STYLE_SHEET =
        " .command {color:#0055dd;font-style:italic} .error {color:#ff0000;font-style:bold} .warning "
        "{color:#ffdd00;font-style:bold} .playerA {color:#0099ff} .playerB {color:#ccff66}.multiplayer "
        "{color:#ff8000} .RM {color:#cc66ff} .Account {color:#ff8000} .AI {color:#8000ff}";
    static constexpr std::string_view TOUCH_AREA_NAME = "cheatTouchArea";

    // What the set-up works with besides the native layer.
    struct Surfaces {
        // The display tree's stage: the touch area goes on top of it.
        std::shared_ptr<engine::Stage> stage;
        // The display framework's root clock (delayed commands, the keyboard hand-over).
        std::shared_ptr<engine::Juggler> rootClock;
        // Puts the window into full screen; false where it cannot.
        std::function<bool()> fullScreen;
        // The run time in milliseconds (the long press); the engine clock when unset.
        std::function<double()> runTimeMs;
    };

    explicit CheatManager(Token) {}
    ~CheatManager();
    CheatManager(const CheatManager&) = delete;
    CheatManager& operator=(const CheatManager&) = delete;

    // Takes the console off the stages and forgets the instance (tests).
    static void resetForTests();

    void setSurfaces(Surfaces surfaces);
    const Surfaces& surfaces() const { return _surfaces; }

    // The whole set-up on the native layer `mainClass`, with the console password.
    void initWithMainClass(const std::shared_ptr<engine::NativeStage>& mainClass, std::string password);
    bool isInitialised() const { return _mainClass.lock() != nullptr; }

    using Handler = std::function<void(const std::optional<std::string>& argument)>;
    // A slash command whose help is the description, then "\nusage: " and the usage when given.
    // secret: its argument is a password or token and shows as "***" in the echo and the log.
    void registerCommand(std::string commandName, Handler callback, std::string_view description,
                         std::optional<std::string_view> usage = std::nullopt, bool secret = false);

    void resizeConsole();
    void hideConsole();
    void toggleConsole();
    bool consoleVisible() const;

    // A line and an error line on the console's default channel.
    void consoleLog(std::string_view text);
    void consoleError(std::string_view text);

    engine::DebugConsolePanel& panel() const;
    const std::shared_ptr<engine::Sprite>& touchArea() const { return _touchArea; }
    engine::EventDispatcher& bus() const;

private:
    void applySizeRuleA();
    void onAddedHandler(engine::Event& event);
    void addTouchArea();
    void onKeyDownHandler(engine::KeyboardEvent& event);
    void onTouchHandler(engine::TouchEvent& event);
    void giveKeyboardToConsole();
    double runTimeMs() const;

    std::weak_ptr<engine::NativeStage> _mainClass;
    Surfaces _surfaces;
    std::shared_ptr<engine::Sprite> _touchArea;
    std::weak_ptr<engine::Stage> _touchAreaStage;
    engine::ListenerId _stageTouchListener = 0;
    // The touch that began on the area, while it is held.
    std::optional<std::int64_t> _pressId;
    std::int32_t _pressStart = 0;
    engine::ListenerId _resizeListener = 0, _addedListener = 0, _addedToStageListener = 0, _keyListener = 0;
};

}  // namespace vortalis
