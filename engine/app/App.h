#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/animation/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchProcessor.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

struct AppOptions {
    std::string title = "Vortalis";
    int windowWidth = 1280;   // window size in screen coordinates
    int windowHeight = 720;
    bool resizable = true;
    bool vsync = true;
    double frameRate = 60;
};

// The window and the frame loop, on the program's one thread.
//
// A frame, in this order: the window's input is pumped (mouse as the touch MOUSE_ID, fingers
// as further touches, keys as "keyDown"/"keyUp" KeyboardEvents on the stage, window size
// changes as a stage resize, which raises the stage's "resize"); the touch processor delivers
// the frame's touches; the HTTP client is polled, then every poller added here (sockets);
// "enterFrame" goes to the app's listeners with the data {"passedTime": seconds} (one event
// and data object, reused every frame: copy what must outlive the listener); the root
// clock advances by the frame's time; the stage is drawn and shown.
//
// Time: a windowed app measures frames with the engine clock source (engine::Clock), which
// tests replace; a single frame counts at most MAX_FRAME_SECONDS, so a stall (a debugger, a
// suspended laptop) does not fast-forward every animation at once. A headless app has no
// window and no clock of its own: the caller passes each frame's time to advanceFrame.
//
// Stopped (stop()): frames still pump the window's events (touches wait in the queue), poll the
// network and raise "enterFrame", but deliver no touches, advance no clock and draw nothing, as
// the display tree of a paused app does.
//
// Errors: each piece of a frame (one window event, the touches, the HTTP poll, each poller, the
// "enterFrame" delivery, the clocks, validation) runs through ErrorBoundary, so with an error
// handler installed an exception ends only the piece that raised it.
//
// Closing: run() returns when the window is closed (or the program asked to quit), and also when
// the window's display connection breaks (DisplayWatch), with nothing of the window left to draw.
//
// The app raises "activate" and "deactivate" when its window gains and loses the input focus,
// and when a phone system brings it to the foreground or sends it to the background.
class App : public EventDispatcher {
    struct ConstructionToken {};

public:
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view DEACTIVATE = "deactivate";
    static constexpr double MAX_FRAME_SECONDS = 1.0;
    // What a frame gives to loading: the HTTP client's answers, the pollers, and then the work
    // done a slice at a time (decoding pictures and sounds, uploading the pictures to the
    // renderer) in whatever of it they left.
    static constexpr std::chrono::microseconds LOADING_BUDGET{10'000};

    // A window on SDL's video driver (SDL_VIDEODRIVER chooses; "dummy" needs no display).
    // Null, and the reason in `error`, when there is no video or no renderer.
    static std::unique_ptr<App> createWindowed(const AppOptions& options = {}, std::string* error = nullptr);
    // No window and no video driver: the stage is drawn by SDL's software renderer into a
    // surface of the viewport's size in pixels.
    static std::unique_ptr<App> createHeadless(int viewportWidth, int viewportHeight, std::string* error = nullptr);

    App(ConstructionToken, SDL_Window* window, std::shared_ptr<SdlRenderer> renderer, int viewportWidth,
        int viewportHeight, double frameRate);
    ~App() override;

    const std::shared_ptr<Stage>& stage() const { return _stage; }
    // The root clock, advanced once a frame; the game's named clocks hang off it.
    const std::shared_ptr<Juggler>& juggler() const { return _juggler; }
    TouchProcessor& touchProcessor() { return _touchProcessor; }
    const std::shared_ptr<SdlRenderer>& renderer() const { return _renderer; }
    SDL_Window* window() const { return _window; }
    bool isHeadless() const { return _window == nullptr; }

    // One frame of `seconds` (negative counts as 0).
    void advanceFrame(double seconds);
    // Windowed: runs frames at the frame rate until the window is closed or requestQuit() is
    // called. A headless app returns at once: its caller drives the frames.
    void run();
    void requestQuit() { _quitRequested = true; }
    // Whether run() ended because the window's display connection broke (DisplayWatch).
    bool displayLost() const;
    bool quitRequested() const { return _quitRequested; }

    // Handles one SDL event as the frame's input pump does (tests feed input this way).
    void handleEvent(const SDL_Event& event);

    void start() { _started = true; }
    void stop() { _started = false; }
    bool isStarted() const { return _started; }
    // Frames per second run() aims at (the paused mobile app lowers it to 0.1); kept above 0.
    void setFrameRate(double framesPerSecond);
    double frameRate() const { return _frameRate; }
    // Whether frames draw the stage (on by default). A headless app without it only draws for
    // screenshots.
    void setRendering(bool enabled) { _rendering = enabled; }
    bool rendering() const { return _rendering; }

    // Windowed: the window fills its display (true) or goes back to its own size; false when
    // there is no window or the video driver refuses.
    bool setFullScreen(bool fullScreen);
    bool isFullScreen() const;
    // Whether the display may sleep or start its screen saver while the app runs.
    void setKeepAwake(bool awake);

    // Headless: a new viewport size in pixels (the output is remade and the stage resized).
    bool resizeViewport(int widthPixels, int heightPixels, std::string* error = nullptr);

    // Draws the stage as it stands now and writes it to a PNG file (nothing is presented).
    bool saveScreenshot(const std::string& path, std::string* error = nullptr);

    // Called every frame after the HTTP client, in the order added.
    using PollerId = std::uint64_t;
    PollerId addPoller(std::function<void()> poll);
    void removePoller(PollerId id);

    std::uint64_t frameCount() const { return _frameCount; }

    // What run() measured over a span of real time: the frames it ran, their rate, and the time
    // their work took (input, clocks, drawing and presenting; the rest of each frame's budget is
    // spent waiting), on average and at its longest.
    struct FrameReport {
        std::uint64_t frames = 0;
        double seconds = 0;
        double framesPerSecond = 0;
        double meanWorkMs = 0;
        double longestWorkMs = 0;
        // What the frames cost the rasteriser on average (the renderer's frame cost): pixels
        // filled in screens of the output, and draw calls.
        double meanFillScreens = 0;
        double meanDrawCalls = 0;
    };
    // Windowed: run() hands a report to `report` after every `everySeconds` of real time (at
    // least 0.5); an empty function stops the reports.
    void setFrameReport(std::function<void(const FrameReport&)> report, double everySeconds = 5);

    // Where one frame's work went, in milliseconds of real time: input (window events and
    // touches), the network (HTTP and the pollers), the enter-frame listeners, the clocks, the
    // controls' validation, drawing, and presenting.
    struct FramePhases {
        double totalMs = 0;
        double inputMs = 0;
        double networkMs = 0;
        double enterFrameMs = 0;
        double clocksMs = 0;
        double validationMs = 0;
        double drawMs = 0;
        double presentMs = 0;
    };
    // Windowed: run() hands `report` the phases of every frame whose work took longer than
    // `thresholdMs`, as it ends; an empty function stops them.
    void setLongFrameReport(std::function<void(const FramePhases&)> report, double thresholdMs = 50);

private:
    void pumpEvents();
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event, bool down);
    void handleFinger(const SDL_TouchFingerEvent& event);
    Point windowToStage(double x, double y) const;
    void draw();

    SDL_Window* _window;
    std::shared_ptr<SdlRenderer> _renderer;
    std::shared_ptr<Stage> _stage;
    std::shared_ptr<Juggler> _juggler = std::make_shared<Juggler>();
    // The font registry's revision the controls last measured their texts with.
    std::uint64_t _fontRevision = 0;
    TouchProcessor _touchProcessor;
    // Where a pointer's touches go: the main stage, or the native overlay when the press began
    // on its content (the whole touch then stays there).
    struct PointerTarget {
        TouchProcessor& processor;
        Stage* stage;
        Point toStage(double windowX, double windowY) const { return stage->viewportToStage(windowX, windowY); }
    };
    PointerTarget pointerTarget(bool onOverlay);
    struct Finger {
        std::int64_t touchId;
        bool onOverlay;
    };
    std::unordered_map<SDL_FingerID, Finger> _fingers;
    bool _mouseOnOverlay = false;
    // The mouse's last place on the stage (the keyboard scrolls what lies under it).
    void notePointer(const Point& stagePoint, bool pressed);
    Point _pointer;
    bool _hasPointer = false;
    std::int64_t _nextTouchId = TouchProcessor::MOUSE_ID + 1;
    struct Poller {
        PollerId id;
        std::function<void()> poll;
    };
    std::vector<Poller> _pollers;
    PollerId _nextPollerId = 1;
    double _frameRate;
    std::uint64_t _frameCount = 0;
    std::function<void(const FrameReport&)> _frameReport;
    double _frameReportSeconds = 5;
    std::function<void(const FramePhases&)> _longFrameReport;
    double _longFrameMs = 50;
    FramePhases _phases;
    Value _enterFrameData = Value::object({{"passedTime", 0.0}});
    Event _enterFrame{std::string(ENTER_FRAME), false, _enterFrameData};
    bool _started = true;
    bool _rendering = true;
    bool _quitRequested = false;
    bool _ownsVideo = false;
};

}  // namespace engine
