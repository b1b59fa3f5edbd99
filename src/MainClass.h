#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GameManager.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class App;
class DisplayObjectContainer;
struct UncaughtError;
}  // namespace engine

namespace vortalis {

// What a launch link ("vortalis:...?ref=...&refuid=...&f=y") told the program. The values stay
// from one link to the next unless a later link replaces them.
struct LaunchData {
    std::string userHash;  // this run's tag: 8 characters of 0-9 and A-F
    std::string ref;       // referral tag
    bool refSet = false;
    std::int32_t refuid = 0;  // referring user id
    // Whether the link asks to befriend the referrer. Only a record of the request: nothing
    // befriends anyone without the player's own confirmation.
    bool reffriend = false;
};

// The entry object. It reads the build configuration, sets the platform up, makes the game
// manager and opens local storage before the first start-up step runs; for the rest of the run
// it pauses and resumes the phone edition when it goes to the background and comes back, shows
// and hides the internet-lost message, removes the splash, and logs every uncaught error:
// "Occur uncaught error: " with the error and its text, then the events it unwound. Such an
// error ends only the piece of work that raised it (one input event, one poll, one tween or
// delayed call); the program goes on.
class MainClass : public engine::EventDispatcher, public std::enable_shared_from_this<MainClass> {
public:
    static constexpr std::string_view REMOVE_SPLASH_SCREEN = "removeSplashScreen";
    static constexpr std::string_view SHOW_INTERNET_LOST_POPUP = "showInternetLostPopup";
    static constexpr std::string_view HIDE_INTERNET_LOST_POPUP = "hideInternetLostPopup";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view STORAGE_NAME = "Vrt_Account";
    static constexpr std::string_view DEFAULT_REF = "corvel";
    static constexpr std::string_view INTERNET_LOST_TITLE = "Ooops!";
    static constexpr std::string_view INTERNET_LOST_TEXT =
        "Vortalis requires an internet connection. \nCheck your connection and try again!";

    // preloader: an outer loader shows its own splash.
    explicit MainClass(bool preloader = false, GameManager::Options options = {});
    ~MainClass() override;

    // The set-up on the app's stage, once. loaderUrl: the address the program was loaded from
    // (only its scheme is read).
    void addedToStage(engine::App& app, std::string_view loaderUrl = "file://");

    // A launch link (mobile: the first launch argument).
    void onInvoke(const std::vector<std::string>& arguments, std::string_view reason = "standard");
    // Reads the referral keys of a launch address into the launch data.
    static void readLaunchParameters(std::string_view address, LaunchData& data);
    static std::string makeRunTag();

    // The app went to the background or came back (phone edition only).
    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    // How an uncaught error is logged.
    static void logUncaughtError(const engine::UncaughtError& error);

    const std::shared_ptr<GameManager>& gameManager() const { return _gameManager; }
    static LaunchData& launchData();
    double loadTime() const { return _loadTime; }
    bool splashShown() const { return _splash != nullptr; }
    bool internetLostShown() const { return _internetLostShown; }

private:
    void buildSplash();
    void removeSplash();
    void showInternetLost(bool show);
    static void publishLaunchData();

    GameManager::Options _options;
    bool _preloader;
    engine::App* _app = nullptr;
    std::shared_ptr<GameManager> _gameManager;
    std::shared_ptr<engine::DisplayObjectContainer> _splash;
    std::shared_ptr<engine::DisplayObjectContainer> _internetLost;
    bool _internetLostShown = false;
    bool _addedToStage = false;
    bool _splashRemoved = false;
    bool _paused = false;
    double _startMs = 0;
    double _loadTime = 0;
    std::vector<engine::ListenerId> _busListeners;
    engine::ListenerId _activateListener = 0;
    engine::ListenerId _deactivateListener = 0;
};

}  // namespace vortalis
