/*
 * Sets the program up once the app has a stage, then reacts to bus events, app activation and
 * launch links for the rest of the run. The constructor publishes a run tag before any link
 * arrives; addedToStage then makes the game manager, subscribes to the bus, opens the store and
 * starts tracking, in that order. The listeners hold weak pointers, so a shared_ptr must own the
 * object before addedToStage runs. Launch links are read into one shared LaunchData and copied
 * from there to RemoteUserData. The _paused flag pairs each pause with one resume.
 */
#include "MainClass.h"

#include <array>
#include <climits>
#include <cmath>
#include <string>

#include "config/AppConstants.h"
#include "config/CommandConfig.h"
#include "engine/app/App.h"
#include "tracking/Tracking.h"
#include "engine/core/Clock.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/UnseededRandom.h"
#include "engine/crypto/Base64.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/ui/overlay/NativeOverlay.h"
#include "events/CustomEventDispatcher.h"
#include "manager/CommandFactory.h"
#include "minigames/LayoutHelper.h"
#include "server/RemoteUserData.h"
#include "utils/Debug.h"
#include "utils/FlashCookies.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis {

namespace {

constexpr std::string_view RUN_TAG_CHARACTERS = "0123456789ABCDEF";
constexpr std::size_t RUN_TAG_LENGTH = 8;
// The stage width at which the splash picture is shown at scale 1.
constexpr double SPLASH_DESIGN_WIDTH = 1024;
// These are native stage units and do not grow with the stage width, unlike the picture.
constexpr double LOGO_X = 17, LOGO_Y = 18, LOGO_SCALE_16_9 = 0.72, BAR_HEIGHT = 13;
// The loader's own pictures, built into the program: the loader shows these very textures.
constexpr std::string_view SPLASH_PICTURE = "splash";
constexpr std::string_view SPLASH_LOGO = "preloaderLogo";
// Both pause and resume walk this list, so a group added here is also resumed.
constexpr std::array<std::string_view, 3> PAUSED_GROUPS = {"music", "sounds", "vo"};

void requestPresence(std::string_view status) {
    // The presence command belongs to the server link; without it there is nobody to tell.
    CustomEventDispatcher::instance().executePushStateCommand(-1, -1, status);
}

}  // namespace

// The launch data outlives this object: a second MainClass gets a new userHash but keeps the
// referral values already read.
MainClass::MainClass(bool preloader, GameManager::Options options)
    : _options(std::move(options)), _preloader(preloader) {
    launchData().userHash = makeRunTag();
    publishLaunchData();
    _startMs = engine::Clock::source().msSinceStart();
    // Holds the start reading until removeSplash replaces it with the elapsed whole seconds.
    _loadTime = _startMs;
}

MainClass::~MainClass() {
    auto& bus = CustomEventDispatcher::instance();
    for (auto id : _busListeners) bus.removeEventListener(id);
    if (_app) {
        if (_activateListener) _app->removeEventListener(_activateListener);
        if (_deactivateListener) _app->removeEventListener(_deactivateListener);
    }
    // The handler is global to the program, so it is cleared along with the object that installed
    // it.
    engine::ErrorBoundary::setHandler(nullptr);
}

LaunchData& MainClass::launchData() {
    // Created on first use and shared by the whole program.
    static LaunchData data;
    return data;
}

std::string MainClass::makeRunTag() {
    std::string tag;
    for (std::size_t i = 0; i < RUN_TAG_LENGTH; ++i) {
        auto index = static_cast<std::size_t>(std::floor(engine::UnseededRandom::next() * RUN_TAG_CHARACTERS.size()));
        // A draw of 0.5 gives index 8 and the character 8; 0.97 gives 15.52, floored to 15, an F.
        // The min keeps a draw that rounds up to 16 inside the string.
        tag += RUN_TAG_CHARACTERS[std::min(index, RUN_TAG_CHARACTERS.size() - 1)];
    }
    return tag;
}

void MainClass::addedToStage(engine::App& app, std::string_view loaderUrl) {
    if (_addedToStage) return;
    _addedToStage = true;
    _app = &app;
    // Errors nobody catches end only their own piece of work from here on.
    engine::ErrorBoundary::setHandler(&MainClass::logUncaughtError);

    AppConstants::setupConstants(loaderUrl);
    // Listeners capture this weak pointer instead of the object, so they neither keep it alive nor
    // touch it after its end.
    std::weak_ptr<MainClass> weak = weak_from_this();
    if (AppConstants::isMobile()) {
        _deactivateListener = app.addEventListener(engine::App::DEACTIVATE, [weak] {
            if (auto self = weak.lock()) self->pause();
        });
        _activateListener = app.addEventListener(engine::App::ACTIVATE, [weak] {
            if (auto self = weak.lock()) self->resume();
        });
    }

    // A duel is watched more than it is touched: the screen must not sleep while the game runs.
    app.setKeepAwake(true);
    // The options are copied, not moved: pause, resume and showInternetLost still call the
    // functions held in _options.
    _gameManager = std::make_shared<GameManager>(_options);
    _gameManager->initEventDispatcher();
    _gameManager->initDisplayTree(app);

    SoundManager::saveMuteToCookies(true);
    if (!_preloader) buildSplash();

    auto& bus = CustomEventDispatcher::instance();
    _busListeners.push_back(bus.addEventListener(REMOVE_SPLASH_SCREEN, [weak] {
        if (auto self = weak.lock()) self->removeSplash();
    }));
    _busListeners.push_back(bus.addEventListener(SHOW_INTERNET_LOST_POPUP, [weak] {
        if (auto self = weak.lock()) self->showInternetLost(true);
    }));
    _busListeners.push_back(bus.addEventListener(HIDE_INTERNET_LOST_POPUP, [weak] {
        if (auto self = weak.lock()) self->showInternetLost(false);
    }));

    try {
        FlashCookies::init(STORAGE_NAME);
    } catch (const FlashCookies::Error& error) {
        // The game runs on without a store: nothing it saves survives the run.
        Debug::error(std::string("Local storage could not be opened: ") + error.what(), Debug::LOG_LEVEL_CRITICAL,
                     Debug::LOG_DONT_THROW_ERROR);
    }
    // The first events go before the game's own server may be up: they wait, and go again as
    // the root clock runs.
    Tracking::init(AppConstants::bUseTestServer, app.juggler());
    Tracking::trackEvent(Tracking::GAME_STARTED);
    Tracking::trackEvent(Tracking::CLIENT_DEVICE, {"deviceType", Tracking::getDeviceType()},
                         {"ratio", Tracking::getDeviceRatio()});
}

void MainClass::buildSplash() {
    auto& assets = GameAssetManager::instance();
    // Without the splash picture nothing is built, not even the black backdrop, and splashShown
    // stays false.
    const auto splash = assets.builtInTexture(SPLASH_PICTURE);
    if (!splash) return;
    auto picture = engine::Image::create(splash);
    auto& overlay = engine::NativeOverlay::instance();
    const auto& nativeStage = overlay.nativeStage();
    const double width = nativeStage->stageWidth(), height = nativeStage->stageHeight();
    _splash = std::make_shared<engine::Sprite>();
    _splash->addChild(engine::Quad::create(width, height, 0x000000));
    // A stage 2048 wide gives scale 2. Width and height share this factor, so the picture keeps
    // its proportions and may leave black above and below.
    const double scale = width / SPLASH_DESIGN_WIDTH;
    picture->setScaleX(scale);
    picture->setScaleY(scale);
    // Centring comes after scaling because it needs the scaled size; floor puts the picture on
    // whole units.
    picture->setX(std::floor((width - picture->width()) / 2));
    picture->setY(std::floor((height - picture->height()) / 2));
    _splash->addChild(picture);
    if (const auto logoPicture = assets.builtInTexture(SPLASH_LOGO)) {
        auto logo = engine::Image::create(logoPicture);
        logo->setX(LOGO_X);
        logo->setY(LOGO_Y);
        // A 1280 by 720 stage has the ratio 1.778 and gets the smaller logo; 1024 by 768, at
        // 1.333, keeps the full size.
        if (LayoutHelper::nearlyEqual(width / height, 16.0 / 9.0, 0.01)) {
            logo->setScaleX(LOGO_SCALE_16_9);
            logo->setScaleY(LOGO_SCALE_16_9);
        }
        _splash->addChild(logo);
    }
    // Added last, so it lies over the bottom strip of the picture: on a stage 720 high it starts
    // at 707.
    auto bar = engine::Quad::create(width, BAR_HEIGHT, 0x000000);
    bar->setY(height - BAR_HEIGHT);
    _splash->addChild(bar);
    nativeStage->addChild(_splash);
}

void MainClass::removeSplash() {
    if (_splashRemoved) return;
    // Set before COMPLETE goes out, so a listener that asks for the removal again does not
    // dispatch it twice.
    _splashRemoved = true;
    // A start at 1200 ms and a removal at 8900 ms give 7. It is set before the dispatch so that
    // COMPLETE listeners can read it.
    _loadTime = std::floor((engine::Clock::source().msSinceStart() - _startMs) / 1000);
    dispatchEventWith(COMPLETE);
    // With an outer preloader there is no splash here, yet COMPLETE has still been sent.
    if (_splash) {
        _splash->removeFromParent();
        _splash.reset();
    }
}

void MainClass::showInternetLost(bool show) {
    // Repeated events for the same state end here, so a second loss does not open a second box.
    if (show == _internetLostShown) return;
    auto& services = _options.services;
    if (show) {
        if (services.showFailureBox) services.showFailureBox(INTERNET_LOST_TITLE, INTERNET_LOST_TEXT);
        Debug::warning(std::string(INTERNET_LOST_TITLE) + " " + std::string(INTERNET_LOST_TEXT));
    } else if (services.hideFailureBox) {
        services.hideFailureBox();
    }
    _internetLostShown = show;
}

void MainClass::onInvoke(const std::vector<std::string>& arguments, std::string_view reason) {
    const std::string first = arguments.empty() ? std::string() : arguments.front();
    if (_app) {
        // The call runs later, so it owns copies of both strings; the view in reason may be gone
        // by then. Before addedToStage there is no juggler and only this log line is skipped.
        _app->juggler()->delayCall(
            [first, reason = std::string(reason)] {
                Debug::log("INVOKE: " + (first.empty() ? std::string("no args") : first) + " | " + reason);
            },
            1);
    }
    readLaunchParameters(first, launchData());
    publishLaunchData();
}

void MainClass::publishLaunchData() {
    // The server link sends these with a new account's registration and the chat login.
    const LaunchData& data = launchData();
    RemoteUserData::userHash = data.userHash;
    // A ref that was never set leaves the value in RemoteUserData alone; the other fields are
    // always overwritten.
    if (data.refSet) RemoteUserData::ref = data.ref;
    RemoteUserData::refuid = data.refuid;
    RemoteUserData::reffriend = data.reffriend;
}

// Keys missing from a query keep their earlier values, and of a repeated key the last one wins.
// For example "?ref=YWJj&refuid=42&f=y" gives ref "abc", refuid 42 and reffriend true.
void MainClass::readLaunchParameters(std::string_view address, LaunchData& data) {
    const auto query = address.find('?');
    // An address without a query gets the default tag and refuid -1, while reffriend stays as it
    // was.
    if (query == std::string_view::npos) {
        data.ref = DEFAULT_REF;
        data.refSet = true;
        data.refuid = -1;
        return;
    }
    std::string_view rest = address.substr(query + 1);
    while (!rest.empty()) {
        const auto end = rest.find('&');
        const std::string_view piece = rest.substr(0, end);
        if (piece.starts_with("ref=")) {
            auto decoded = engine::Base64::decode(piece.substr(4));
            // A tag that is not Base64 is kept as it was sent rather than dropped.
            data.ref = decoded.ok() ? decoded.bytes : std::string(piece.substr(4));
            data.refSet = true;
        } else if (piece.starts_with("refuid=")) {
            try {
                std::size_t used = 0;
                const std::string number(piece.substr(7));
                const long long value = std::stoll(number, &used);
                // The whole text must be a number that fits 32 bits: "42x" stops after two of
                // three characters and gives 0, as does 3000000000.
                data.refuid = used == number.size() && value >= INT32_MIN && value <= INT32_MAX
                                  ? static_cast<std::int32_t>(value)
                                  : 0;
            } catch (const std::exception&) {
                data.refuid = 0;
            }
        } else if (piece.starts_with("f=")) {
            data.reffriend = piece.substr(2) == "y";
        }
        // Must come before remove_prefix: npos + 1 wraps to 0, nothing would be removed and the
        // loop would not end.
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    // The default tag applies only when neither a tag nor a referring user is known; a refuid of
    // 42 with an empty ref leaves the ref empty.
    if ((!data.refSet || data.ref.empty()) && data.refuid == 0) {
        data.ref = DEFAULT_REF;
        data.refSet = true;
    }
    if (data.refSet) Debug::log("user source: partner Twitch alpha " + data.ref + " (" + data.userHash + ")");
    if (data.refuid != 0) Debug::log("user source: partner Twitch alpha " + std::to_string(data.refuid) + " (" + data.userHash + ")");
}

void MainClass::pause() {
    if (_paused) return;
    _paused = true;
    Debug::log("DEACTIVATE");
    auto& bus = CustomEventDispatcher::instance();
    // The presence goes out before the bus is paused, since a paused bus holds events back. The
    // check skips it while the command is not registered.
    if (_gameManager && _gameManager->commandFactory()->isRegistered(CommandConfig::PUSH_STATE_COMMAND))
        requestPresence("suspended");
    for (auto group : PAUSED_GROUPS)
        SoundManager::instance().pauseSound(engine::Value::object({{"group", std::string(group)}}));
    bus.pause();
    // Both callbacks are optional; an empty function is skipped.
    if (_options.pauseServerLink) _options.pauseServerLink(true);
    if (_options.pausePopups) _options.pausePopups(true);
    if (_app) {
        _app->stop();
        // One frame in ten seconds, until resume sets 60 again.
        _app->setFrameRate(0.1);
        _app->setKeepAwake(false);
    }
}

void MainClass::resume() {
    // An activation without an earlier pause does nothing, so the app is not started a second
    // time.
    if (!_paused) return;
    _paused = false;
    Debug::log("ACTIVATE");
    auto& bus = CustomEventDispatcher::instance();
    // Events held back while paused come first, then the presence that says the player is back.
    bus.resume();
    if (_gameManager && _gameManager->commandFactory()->isRegistered(CommandConfig::PUSH_STATE_COMMAND))
        requestPresence("restore");
    if (_options.pauseServerLink) _options.pauseServerLink(false);
    if (_options.pausePopups) _options.pausePopups(false);
    for (auto group : PAUSED_GROUPS)
        SoundManager::instance().resumeSound(engine::Value::object({{"group", std::string(group)}}));
    if (_app) {
        // The normal rate is back before the frames start again.
        _app->setFrameRate(60);
        _app->start();
        _app->setKeepAwake(true);
    }
}

void MainClass::logUncaughtError(const engine::UncaughtError& error) {
    // The flag keeps the logging itself from throwing inside the error handler.
    Debug::error("Occur uncaught error: " + error.error + " / " + error.message, Debug::LOG_LEVEL_CRITICAL,
                 Debug::LOG_DONT_THROW_ERROR);
    std::string stack;
    // Each event name gets its own indented line, in the order the error carries them; with no
    // events only "Stack:" is logged.
    for (const auto& name : error.eventStack) stack += "\n    at " + name;
    Debug::error("Stack:" + stack, Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
}

}  // namespace vortalis
