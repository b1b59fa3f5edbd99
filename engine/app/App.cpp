#include "engine/app/App.h"

#include <algorithm>
#include <cmath>

#include "engine/app/DisplayWatch.h"
#include "engine/app/SdlKeyCodes.h"
#include "engine/core/Clock.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/SlicedWork.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/TextureUploader.h"
#include "engine/ui/controls/KeyboardScrolling.h"
#include "engine/net/Http.h"
#include "engine/text/FontRegistry.h"
#include "engine/ui/core/Control.h"
#include "engine/ui/core/ValidationQueue.h"
#include "engine/ui/input/TextInputHub.h"
#include "engine/ui/overlay/NativeOverlay.h"

namespace engine {

namespace {
void report(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
}  // namespace

std::unique_ptr<App> App::createWindowed(const AppOptions& options, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        report(error, std::string("Cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(1, options.windowWidth), std::max(1, options.windowHeight), flags);
    if (!window) {
        report(error, std::string("Cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    auto renderer = SdlRenderer::createForWindow(window, options.vsync, error);
    if (!renderer) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    DisplayWatch::watch(window);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    auto app = std::make_unique<App>(ConstructionToken{}, window, std::move(renderer), width, height, options.frameRate);
    app->_ownsVideo = true;
    return app;
}

std::unique_ptr<App> App::createHeadless(int viewportWidth, int viewportHeight, std::string* error) {
    auto renderer = SdlRenderer::createOffscreen(viewportWidth, viewportHeight, error);
    if (!renderer) return nullptr;
    return std::make_unique<App>(ConstructionToken{}, nullptr, std::move(renderer), viewportWidth, viewportHeight, 60);
}

App::App(ConstructionToken, SDL_Window* window, std::shared_ptr<SdlRenderer> renderer, int viewportWidth,
         int viewportHeight, double frameRate)
    : _window(window),
      _renderer(std::move(renderer)),
      _stage(Stage::create(viewportWidth, viewportHeight)),
      _touchProcessor(_stage),
      _frameRate(frameRate > 0 ? frameRate : 60) {
    NativeOverlay::instance().resize(viewportWidth, viewportHeight);
    // Pictures loaded while this app runs go to its renderer before their first draw.
    ITextureUploader::setCurrent(_renderer);
}

App::~App() {
    // Whatever is left to slice would wait for frames that no longer come.
    SlicedWork::instance().setDriven(false);
    // The stage and its textures may live on; only the graphics side goes with the app.
    _renderer.reset();
    // On a display whose connection broke there is no window left to take down: SDL would wait
    // for the server to say the window went, for ever.
    if (_window && DisplayWatch::lost()) return;
    if (_window) SDL_DestroyWindow(_window);
    if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void App::setFrameRate(double framesPerSecond) {
    if (framesPerSecond > 0) _frameRate = framesPerSecond;
}

App::PollerId App::addPoller(std::function<void()> poll) {
    const PollerId id = _nextPollerId++;
    _pollers.push_back({id, std::move(poll)});
    return id;
}

void App::removePoller(PollerId id) {
    // Only emptied here: a poller may remove itself or another while the frame runs them.
    for (auto& poller : _pollers) {
        if (poller.id == id) poller.poll = nullptr;
    }
}

void App::advanceFrame(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    ++_frameCount;
    // Only the long-frame report reads these: the phases' times never reach the game.
    double mark = Clock::source().msSinceStart();
    auto lap = [&mark](double& phase) {
        const double now = Clock::source().msSinceStart();
        phase = now - mark;
        mark = now;
    };
    _phases = {};
    // Each piece of a frame is one unit of work: an error that escapes one (with an error
    // handler installed) ends that piece only, and the frame goes on with the next.
    if (_window) pumpEvents();
    if (_started) ErrorBoundary::run("touch", [&] { _touchProcessor.advanceTime(seconds); });
    lap(_phases.inputMs);

    const auto loadingStart = std::chrono::steady_clock::now();
    // From the first frame's answers on, pictures and sounds that arrive are decoded (and the
    // pictures uploaded) a slice a frame.
    SlicedWork::instance().setDriven(true);
    ErrorBoundary::run("HTTP", [] { Http::client().poll(); });
    for (std::size_t i = 0; i < _pollers.size(); ++i) {
        if (_pollers[i].poll) {
            auto poll = _pollers[i].poll;  // a copy: the poller may remove itself
            ErrorBoundary::run("poller", poll);
        }
    }
    std::erase_if(_pollers, [](const Poller& p) { return !p.poll; });
    // Nothing left still makes one call of it, so a busy frame loop still moves it on.
    const auto left = std::max(std::chrono::microseconds(0),
                               LOADING_BUDGET - std::chrono::duration_cast<std::chrono::microseconds>(
                                                    std::chrono::steady_clock::now() - loadingStart));
    ErrorBoundary::run("sliced work", [left] { SlicedWork::instance().run(left); });
    lap(_phases.networkMs);

    if (hasEventListener(ENTER_FRAME)) {
        _enterFrameData.set("passedTime", seconds);
        ErrorBoundary::run("frame", [&] { dispatchEvent(_enterFrame); });
    }
    lap(_phases.enterFrameMs);
    if (!_started) return;
    ErrorBoundary::run("touch", [&] { NativeOverlay::instance().touchProcessor().advanceTime(seconds); });
    ErrorBoundary::run("clock", [&] { _juggler->advanceTime(seconds); });
    lap(_phases.clocksMs);
    // A label measured while its font was not yet registered (a popup built as the loader still
    // brings the fonts in) measured nothing and drew nothing, and no setter of its own tells it
    // to measure again: a font coming, going or replaced has every control on show measure anew.
    if (const auto fontRevision = FontRegistry::revision(); fontRevision != _fontRevision) {
        _fontRevision = fontRevision;
        ErrorBoundary::run("validation", [this] {
            Control::invalidateTree(*_stage, Control::INVALIDATION_FLAG_SIZE);
            Control::invalidateTree(*NativeOverlay::instance().drawingStage(), Control::INVALIDATION_FLAG_SIZE);
        });
    }
    // Controls invalidated by this frame's input and clocks redraw before the frame is drawn.
    ErrorBoundary::run("validation", [] { ValidationQueue::instance().process(); });
    lap(_phases.validationMs);
    if (_rendering) {
        draw();
        lap(_phases.drawMs);
        _renderer->present();
        lap(_phases.presentMs);
    }
}

void App::setLongFrameReport(std::function<void(const FramePhases&)> report, double thresholdMs) {
    _longFrameReport = std::move(report);
    _longFrameMs = thresholdMs;
}

void App::setFrameReport(std::function<void(const FrameReport&)> report, double everySeconds) {
    _frameReport = std::move(report);
    _frameReportSeconds = std::max(0.5, everySeconds);
}

void App::run() {
    if (!_window) return;
    _quitRequested = false;
    double last = Clock::source().msSinceStart();
    FrameReport span;
    double spanStart = last, workMs = 0, fillScreens = 0, drawCalls = 0;
    while (!_quitRequested) {
        // A display whose connection broke has no window left to show: the loop ends as for a
        // closed window.
        if (DisplayWatch::lost()) break;
        const double frameStart = Clock::source().msSinceStart();
        advanceFrame(std::min((frameStart - last) / 1000, MAX_FRAME_SECONDS));
        last = frameStart;
        const double budgetMs = 1000 / _frameRate;
        const double spentMs = Clock::source().msSinceStart() - frameStart;
        if (_longFrameReport && spentMs > _longFrameMs) {
            _phases.totalMs = spentMs;
            const auto report = _longFrameReport;  // a copy: the report may change the reporting
            report(_phases);
        }
        if (_frameReport) {
            ++span.frames;
            workMs += spentMs;
            const auto& cost = _renderer->lastFrameCost();
            const double screen = static_cast<double>(_renderer->outputWidth()) * _renderer->outputHeight();
            if (screen > 0) fillScreens += cost.pixelsFilled / screen;
            drawCalls += cost.drawCalls;
            span.longestWorkMs = std::max(span.longestWorkMs, spentMs);
            if (frameStart - spanStart >= _frameReportSeconds * 1000) {
                span.seconds = (frameStart - spanStart) / 1000;
                span.framesPerSecond = static_cast<double>(span.frames) / span.seconds;
                span.meanWorkMs = workMs / static_cast<double>(span.frames);
                span.meanFillScreens = fillScreens / static_cast<double>(span.frames);
                span.meanDrawCalls = drawCalls / static_cast<double>(span.frames);
                const auto report = _frameReport;  // a copy: the report may change the reporting
                report(span);
                span = {};
                spanStart = frameStart;
                workMs = fillScreens = drawCalls = 0;
            }
        }
        // Waits for input rather than sleeping, so a slow frame rate still answers at once.
        if (spentMs < budgetMs) SDL_WaitEventTimeout(nullptr, static_cast<int>(budgetMs - spentMs));
    }
}

bool App::displayLost() const { return _window && DisplayWatch::lost(); }

void App::draw() {
    // The native overlay (message boxes, the splash, the console) is drawn above everything, in
    // the same frame: a window showing only its changed regions must see the overlay's changes.
    _renderer->renderStage(*_stage, NativeOverlay::instance().drawingStage().get());
}

bool App::saveScreenshot(const std::string& path, std::string* error) {
    draw();
    return _renderer->saveScreenshot(path, error);
}

bool App::setFullScreen(bool fullScreen) {
    if (!_window) return false;
    return SDL_SetWindowFullscreen(_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool App::isFullScreen() const {
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void App::setKeepAwake(bool awake) {
    if (!_window) return;
    awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

bool App::resizeViewport(int widthPixels, int heightPixels, std::string* error) {
    if (_window) {
        SDL_SetWindowSize(_window, widthPixels, heightPixels);
        return true;
    }
    if (!_renderer->resizeOffscreen(widthPixels, heightPixels, error)) return false;
    _stage->resize(widthPixels, heightPixels);
    NativeOverlay::instance().resize(widthPixels, heightPixels);
    return true;
}

void App::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) ErrorBoundary::run("input", [&] { handleEvent(event); });
}

Point App::windowToStage(double x, double y) const { return _stage->viewportToStage(x, y); }

void App::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: _quitRequested = true; break;
        case SDL_WINDOWEVENT:
            if (!_window || event.window.windowID == SDL_GetWindowID(_window)) handleWindowEvent(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            _touchProcessor.cancelTouches();
            dispatchEventWith(DEACTIVATE);
            break;
        case SDL_APP_DIDENTERFOREGROUND: dispatchEventWith(ACTIVATE); break;
        case SDL_RENDER_DEVICE_RESET: _renderer->contextLost(); break;
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, handled as such
            const Point p = pointerTarget(_mouseOnOverlay).toStage(event.motion.x, event.motion.y);
            if (!_mouseOnOverlay) notePointer(p, false);
            pointerTarget(_mouseOnOverlay).processor.mouseMoved(p.x, p.y);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // A press on native content belongs to the overlay until it is released.
            if (event.type == SDL_MOUSEBUTTONDOWN)
                _mouseOnOverlay = NativeOverlay::instance().takesTouchAt(event.button.x, event.button.y);
            auto target = pointerTarget(_mouseOnOverlay);
            const Point p = target.toStage(event.button.x, event.button.y);
            const SDL_Keymod modifiers = SDL_GetModState();
            target.processor.setModifierKeys((modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0);
            if (!_mouseOnOverlay) notePointer(p, event.type == SDL_MOUSEBUTTONDOWN);
            if (event.type == SDL_MOUSEBUTTONDOWN) target.processor.mouseDown(p.x, p.y);
            else target.processor.mouseUp(p.x, p.y);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            int windowX = 0, windowY = 0;
#if SDL_VERSION_ATLEAST(2, 26, 0)
            windowX = event.wheel.mouseX;
            windowY = event.wheel.mouseY;
#else
            SDL_GetMouseState(&windowX, &windowY);
#endif
            const bool onOverlay = NativeOverlay::instance().takesTouchAt(windowX, windowY);
            auto target = pointerTarget(onOverlay);
            const Point p = target.toStage(windowX, windowY);
            if (!onOverlay) notePointer(p, false);
            const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            target.processor.mouseWheel(p.x, p.y, flip * event.wheel.preciseX, flip * event.wheel.preciseY);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handleFinger(event.tfinger); break;
        case SDL_KEYDOWN: handleKey(event.key, true); break;
        case SDL_KEYUP: handleKey(event.key, false); break;
        case SDL_TEXTINPUT: TextInputHub::instance().textInput(event.text.text); break;
        default: break;
    }
}

void App::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            _stage->resize(event.data1, event.data2);
            NativeOverlay::instance().resize(event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_LEAVE: _touchProcessor.mouseLeft(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _touchProcessor.cancelTouches();
            dispatchEventWith(DEACTIVATE);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: dispatchEventWith(ACTIVATE); break;
        case SDL_WINDOWEVENT_CLOSE: _quitRequested = true; break;
        default: break;
    }
}

void App::handleFinger(const SDL_TouchFingerEvent& event) {
    // Finger positions come from 0 to 1 across the window.
    const double windowX = event.x * _stage->viewportWidth();
    const double windowY = event.y * _stage->viewportHeight();
    auto known = _fingers.find(event.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        if (known == _fingers.end()) {
            const bool onOverlay = NativeOverlay::instance().takesTouchAt(windowX, windowY);
            known = _fingers.emplace(event.fingerId, Finger{_nextTouchId++, onOverlay}).first;
        }
        auto target = pointerTarget(known->second.onOverlay);
        const Point p = target.toStage(windowX, windowY);
        if (!known->second.onOverlay) KeyboardScrolling::pressedOn(_stage->hitTest(p));
        target.processor.enqueue(known->second.touchId, TouchPhase::Began, p.x, p.y);
        return;
    }
    if (known == _fingers.end()) return;  // its press came before the app was listening
    auto target = pointerTarget(known->second.onOverlay);
    const Point p = target.toStage(windowX, windowY);
    if (event.type == SDL_FINGERMOTION) {
        target.processor.enqueue(known->second.touchId, TouchPhase::Moved, p.x, p.y);
    } else {
        target.processor.enqueue(known->second.touchId, TouchPhase::Ended, p.x, p.y);
        _fingers.erase(known);
    }
}

App::PointerTarget App::pointerTarget(bool onOverlay) {
    if (onOverlay) {
        NativeOverlay& overlay = NativeOverlay::instance();
        return {overlay.touchProcessor(), overlay.drawingStage().get()};
    }
    return {_touchProcessor, _stage.get()};
}

void App::handleKey(const SDL_KeyboardEvent& event, bool down) {
    const std::uint32_t keyCode = keyCodeForSdlKey(event.keysym.sym);
    if (keyCode == 0) return;
    const Uint16 modifiers = event.keysym.mod;
    KeyboardEvent keyEvent(down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, keyCode,
                           charCodeForSdlKey(event.keysym.sym, modifiers), (modifiers & KMOD_SHIFT) != 0,
                           (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0);
    // A focused text input takes its editing keys first, and their releases, so typing never
    // reaches hot keys.
    if (down ? TextInputHub::instance().keyDown(keyEvent) : TextInputHub::instance().keyUp(keyEvent)) return;
    NativeOverlay::instance().dispatchKey(keyEvent);
    _stage->dispatchEvent(keyEvent);
    // What no screen took may move a list (KeyboardScrolling).
    if (down && !keyEvent.isDefaultPrevented())
        KeyboardScrolling::keyDown(keyEvent, _hasPointer ? _stage->hitTest(_pointer) : nullptr);
}

void App::notePointer(const Point& stagePoint, bool pressed) {
    _pointer = stagePoint;
    _hasPointer = true;
    if (pressed) KeyboardScrolling::pressedOn(_stage->hitTest(stagePoint));
}

}  // namespace engine
