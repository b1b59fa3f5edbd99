#include "console/CheatManager.h"

#include <algorithm>

#include "config/AppConstants.h"
#include "config/ApplicationVersion.h"
#include "console/CheatCommands.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Clock.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/ui/console/DebugConsolePanel.h"
#include "engine/ui/input/TextInputHub.h"
#include "engine/ui/overlay/NativeOverlay.h"
#include "events/CustomEventDispatcher.h"
#include "utils/Debug.h"

namespace vortalis {

void CheatManager::resetForTests() {
    storage().reset();
    engine::DebugConsolePanel::resetForTests();
}

CheatManager::~CheatManager() {
    if (auto stage = _mainClass.lock()) {
        stage->removeEventListener(_resizeListener);
        stage->removeEventListener(_addedListener);
        stage->removeEventListener(_addedToStageListener);
        stage->removeEventListener(_keyListener);
    }
    if (auto stage = _touchAreaStage.lock()) stage->removeEventListener(_stageTouchListener);
    if (_touchArea) _touchArea->removeFromParent(true);
}

void CheatManager::setSurfaces(Surfaces surfaces) { _surfaces = std::move(surfaces); }

engine::DebugConsolePanel& CheatManager::panel() const { return *engine::DebugConsolePanel::instance(); }

engine::EventDispatcher& CheatManager::bus() const { return CustomEventDispatcher::instance(); }

double CheatManager::runTimeMs() const {
    return _surfaces.runTimeMs ? _surfaces.runTimeMs() : engine::Clock::source().msSinceStart();
}

void CheatManager::initWithMainClass(const std::shared_ptr<engine::NativeStage>& mainClass, std::string password) {
    if (!mainClass) {
        Debug::error("The developers' console needs the native layer; it is not set up.", Debug::LOG_LEVEL_CRITICAL,
                     Debug::LOG_DONT_THROW_ERROR);
        return;
    }
    // A console session must never be ended by a developer's mistake reported as an error.
    Debug::throwExceptionOnError(false);

    if (auto previous = _mainClass.lock(); previous && previous != mainClass) {
        previous->removeEventListener(_resizeListener);
        previous->removeEventListener(_addedListener);
        previous->removeEventListener(_addedToStageListener);
        previous->removeEventListener(_keyListener);
    }
    _mainClass = mainClass;
    _resizeListener = mainClass->addEventListener(engine::Event::RESIZE, this, &CheatManager::applySizeRuleA);
    _addedListener = mainClass->addEventListener(engine::Event::ADDED, this, &CheatManager::onAddedHandler);
    _addedToStageListener =
        mainClass->addEventListener(engine::Event::ADDED_TO_STAGE, this, &CheatManager::onAddedHandler);

    auto& console = panel();
    // What the console answers reaches the game's log as well, as the logger's own lines do
    // (the panel hands over its echo already redacted, and never a typed password).
    console.setLineSink([](std::string_view line) {
        if (Debug::logToConsole()) Debug::writeToDebugOutput(line);
    });
    console.start(mainClass, std::move(password));
    applySizeRuleA();
    Debug::log("Vrt build version: " + std::string(ApplicationVersion::revision) + " " +
               std::string(ApplicationVersion::buildID) + " " + AppConstants::platform + " " +
               AppConstants::enviroment);

    addTouchArea();
    console.setCommandLine(true);
    console.setAlwaysOnTop(false);
    console.setMaxLines(MAX_LINES);
    _keyListener = mainClass->addEventListener(engine::KeyboardEvent::KEY_DOWN, this, &CheatManager::onKeyDownHandler);
    // The toggle keys still reach onKeyDownHandler while the command line has the keyboard, so
    // the key that opened the console closes it.
    console.setPassThroughKeys({TOGGLE_KEY_BACKQUOTE, TOGGLE_KEY_NUMPAD_0});
    console.setStyleSheet(STYLE_SHEET);
    console.setLargeStyle(true);
    CheatCommands::registerAll(*this);
    resizeConsole();
}

void CheatManager::registerCommand(std::string commandName, Handler callback, std::string_view description,
                                   std::optional<std::string_view> usage, bool secret) {
    std::string help(description);
    if (usage) help += "\nusage: " + std::string(*usage);
    panel().addSlashCommand(std::move(commandName), std::move(callback), std::move(help),
                            secret ? engine::DebugConsolePanel::ArgumentEcho::Redacted
                                   : engine::DebugConsolePanel::ArgumentEcho::Shown);
}

void CheatManager::applySizeRuleA() {
    auto stage = _mainClass.lock();
    if (!stage) return;
    auto& console = panel();
    const double stageWidth = stage->stageWidth(), stageHeight = stage->stageHeight();
    double width = stageWidth * WIDTH_SCALE;
    double height = stageHeight * HEIGHT_SCALE;
    if (width < MIN_CONSOLE_WIDTH) width = stageWidth < MIN_CONSOLE_WIDTH ? stageWidth : MIN_CONSOLE_WIDTH;
    if (height < MIN_CONSOLE_HEIGHT) height = stageHeight < MIN_CONSOLE_HEIGHT ? stageHeight : MIN_CONSOLE_HEIGHT;
    console.setPosition(0, 0);
    console.setSize(width, height);
}

void CheatManager::onAddedHandler(engine::Event& event) {
    // "added" bubbles up from everything put on the native layer, the panel's own rows among
    // them; only the layer itself being added calls for a new size.
    if (event.target() == _mainClass.lock().get()) applySizeRuleA();
}

void CheatManager::resizeConsole() {
    auto stage = _mainClass.lock();
    if (!stage) return;
    auto& console = panel();
    console.setPosition(0, 0);
    console.setLargeStyle(true);
    console.setScale(SCALE, SCALE);
    // A share of a window of laptop height, halved for the scale, leaves room for two or three
    // rows: the large console keeps at least MIN_LARGE_ROWS of them, as far as the stage reaches.
    const double stageHeight = stage->stageHeight() / SCALE;
    const double height = std::min(stageHeight, std::max(stageHeight * HEIGHT_SCALE, console.heightForRows(MIN_LARGE_ROWS)));
    console.setSize(stage->stageWidth() * WIDTH_SCALE / SCALE, height);
}

void CheatManager::hideConsole() { panel().setVisible(false); }

bool CheatManager::consoleVisible() const { return panel().visible(); }

void CheatManager::toggleConsole() {
    auto& console = panel();
    console.setVisible(!console.visible());
    if (console.visible()) giveKeyboardToConsole();
}

void CheatManager::giveKeyboardToConsole() {
    auto& console = panel();
    auto receiver = engine::DebugConsolePanel::instance();
    // The key that opened the panel also arrives as typed text, in the same input pump; the
    // hand-over waits for the clock so that text is not typed into the command line.
    auto handOver = [weakPanel = std::weak_ptr<engine::DebugConsolePanel>(receiver)] {
        auto target = weakPanel.lock();
        if (!target || !target->visible() || !target->view()) return;
        engine::TextInputHub::instance().setFocus(target, target->view()->getBounds(nullptr));
        target->focusTaken();
    };
    if (_surfaces.rootClock) _surfaces.rootClock->delayCall(handOver, 0);
    else if (console.visible()) handOver();
}

void CheatManager::consoleLog(std::string_view text) { panel().log(text); }

void CheatManager::consoleError(std::string_view text) { panel().error(text); }

void CheatManager::addTouchArea() {
    auto stage = _surfaces.stage;
    if (!stage) return;
    if (_touchArea && _touchAreaStage.lock() == stage) {
        // Kept above whatever the stage gained since.
        stage->addChild(_touchArea);
        return;
    }
    if (_touchArea) _touchArea->removeFromParent(true);
    if (auto previous = _touchAreaStage.lock()) previous->removeEventListener(_stageTouchListener);
    _touchArea = std::make_shared<engine::Sprite>();
    _touchArea->setName(std::string(TOUCH_AREA_NAME));
    auto area = engine::Quad::create(TOUCH_AREA_WIDTH, TOUCH_AREA_HEIGHT, 0x000000);
    area->setAlpha(0);
    _touchArea->addChild(area);
    _touchArea->setPosition(0, 0);
    // Taking the touches itself, the area would take the clicks of what lies under it; every
    // touch reaches the stage whatever it hit, so the stage is where the area listens.
    _touchArea->setTouchable(false);
    _stageTouchListener = stage->addEventListener(engine::TouchEvent::TOUCH, this, &CheatManager::onTouchHandler);
    stage->addChild(_touchArea);
    _touchAreaStage = stage;
    _pressId.reset();
}

void CheatManager::onKeyDownHandler(engine::KeyboardEvent& event) {
    if (event.keyCode() == TOGGLE_KEY_NUMPAD_0 || event.keyCode() == TOGGLE_KEY_BACKQUOTE) toggleConsole();
}

void CheatManager::onTouchHandler(engine::TouchEvent& event) {
    auto stage = _touchAreaStage.lock();
    if (!_touchArea || !stage || !_touchArea->parent()) return;
    const engine::Rectangle area = _touchArea->getBounds(stage.get());
    for (const engine::Touch& touch : event.touches()) {
        if (touch.phase == engine::TouchPhase::Began && !_pressId) {
            const engine::Point at = stage->globalToLocal({touch.globalX, touch.globalY});
            if (!area.contains(at.x, at.y)) continue;
            _pressId = touch.id;
            _pressStart = static_cast<std::int32_t>(runTimeMs());
        } else if (touch.phase == engine::TouchPhase::Ended && _pressId == touch.id) {
            _pressId.reset();
            if (runTimeMs() - _pressStart > LONG_PRESS_MS) toggleConsole();
        }
    }
}

}  // namespace vortalis
