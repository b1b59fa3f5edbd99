#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "config/AppConstants.h"
#include "config/AppSettings.h"
#include "console/CheatManager.h"
#include "controller/JugglerController.h"
#include "engine/app/App.h"
#include "engine/console/DebugConsole.h"
#include "engine/ui/console/ConsoleStyleSheet.h"
#include "engine/ui/console/DebugConsolePanel.h"
#include "engine/ui/input/TextInputHub.h"
#include "engine/ui/overlay/NativeOverlay.h"
#include "events/CustomEventDispatcher.h"
#include "support/LogCapture.h"

namespace vortalis::test {

// A headless app with the developers' console on its native layer, fed real SDL input events,
// with a run time the test sets. Everything the console touches starts fresh and is reset again
// at the end.
class ConsoleFixture {
public:
    explicit ConsoleFixture(int width = 1024, int height = 600) {
        resetAll();
        app = engine::App::createHeadless(width, height);
        EXPECT_TRUE(app != nullptr);
        JugglerController::instance().init();
        JugglerController::instance().attachMenu(*app->juggler());
        CheatManager::Surfaces surfaces;
        surfaces.stage = app->stage();
        surfaces.rootClock = app->juggler();
        surfaces.fullScreen = [this] { return fullScreenAnswer; };
        surfaces.runTimeMs = [this] { return nowMs; };
        manager().setSurfaces(surfaces);
    }
    ~ConsoleFixture() {
        resetAll();
        app.reset();
    }
    ConsoleFixture(const ConsoleFixture&) = delete;
    ConsoleFixture& operator=(const ConsoleFixture&) = delete;

    static CheatManager& manager() { return CheatManager::instance(); }
    static engine::DebugConsolePanel& panel() { return *engine::DebugConsolePanel::instance(); }
    static const std::shared_ptr<engine::NativeStage>& nativeStage() {
        return engine::NativeOverlay::instance().nativeStage();
    }

    void init(std::string password = "vexor") { manager().initWithMainClass(nativeStage(), std::move(password)); }
    // Set up and unlocked, with the log emptied, ready for commands.
    void initUnlocked() {
        init();
        panel().submit("vexor");
        log.clear();
    }

    void frame(double seconds = 1.0 / 60) { app->advanceFrame(seconds); }
    // Frames of a tenth of a second, for about that long.
    void run(double seconds) {
        const int frames = static_cast<int>(seconds * 10 + 0.5);
        for (int i = 0; i < frames; ++i) frame(0.1);
    }

    // A key press as SDL reports it, with the text it types (if any) in the same pump.
    void press(SDL_Keycode key, const char* typed = nullptr, Uint16 modifiers = KMOD_NONE) {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = key;
        down.key.keysym.mod = modifiers;
        app->handleEvent(down);
        if (typed) type(typed);
        SDL_Event up{};
        up.type = SDL_KEYUP;
        up.key.keysym.sym = key;
        up.key.keysym.mod = modifiers;
        app->handleEvent(up);
    }
    void type(const char* text) {
        SDL_Event typedText{};
        typedText.type = SDL_TEXTINPUT;
        SDL_strlcpy(typedText.text.text, text, sizeof(typedText.text.text));
        app->handleEvent(typedText);
    }
    // Types a line key by key and presses Enter.
    void typeLine(const std::string& line) {
        for (char c : line) {
            const char text[2] = {c, 0};
            type(text);
        }
        press(SDLK_RETURN);
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        app->handleEvent(event);
        frame();
    }

    // The console's lines as shown: HTML lines without their tags.
    static std::vector<std::string> lines() {
        std::vector<std::string> texts;
        for (const auto& line : engine::DebugConsole::instance().lines())
            texts.push_back(line.html ? engine::ConsoleHtmlLine::parse(line.text).text : line.text);
        return texts;
    }
    // The error lines (class "error") of the console's default channel.
    static std::vector<std::string> errorLines() {
        std::vector<std::string> texts;
        for (const auto& line : engine::DebugConsole::instance().lines()) {
            if (!line.html) continue;
            auto parsed = engine::ConsoleHtmlLine::parse(line.text);
            if (parsed.className == "error") texts.push_back(parsed.text);
        }
        return texts;
    }
    static bool consoleHas(std::string_view text) {
        for (const auto& line : lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    LogCapture log;
    std::unique_ptr<engine::App> app;
    double nowMs = 0;
    bool fullScreenAnswer = false;

private:
    static void resetAll() {
        CheatManager::resetForTests();
        engine::NativeOverlay::resetForTests();
        engine::TextInputHub::resetInstance();
        CustomEventDispatcher::resetInstance();
        JugglerController::resetInstance();
        AppSettings::reset();
        AppConstants::reset();
    }
};

}  // namespace vortalis::test
