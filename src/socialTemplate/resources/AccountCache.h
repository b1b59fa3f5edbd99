#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/Juggler.h"
#include "engine/core/Singleton.h"
#include "engine/core/Value.h"
#include "socialTemplate/resources/DevelopmentBuild.h"
#include "socialTemplate/resources/SoundTransform.h"

namespace engine {
class Event;
class EventDispatcher;
}  // namespace engine

namespace vortalis {

class IPlayerStateServerLink;

// What the program remembers of the player between runs, apart from what the servers hold:
// the player-state object (a copy in the local store "Vrt_Account", sent to the master server
// as "SetUserState"), the sign-in records of each login service, the first-run flags and the
// three live volume settings.
//
// Login secrets (the "pass" entry of a sign-in record) never reach the local store: they live
// in the credential store (engine::CredentialStorage), one entry per service, and are put back
// into the record when it is read. A record an earlier version wrote with its secret inline is
// moved at init. No secret is ever logged.
//
// The state goes to the server only after a login reply was applied in this session and while
// the cache is enabled: a flush while logging out, with the store emptied for the next login,
// must never overwrite the server's copy.
class AccountCache : public engine::Singleton<AccountCache> {
public:
    static constexpr std::string_view NEW_USER = "NEW_USER";
    static constexpr std::string_view ACCOUNT_DATA = "ACCUONT_DATA";
    static constexpr std::string_view LOGIN_DATA = "LOGIN_DATA_V2";
    static constexpr std::string_view TUTORIAL_SHOWN = "TUTORIAL_SHOWN";
    static constexpr std::string_view IS_GUEST = "IS_GUEST";

    static constexpr std::string_view SERVICE_PREVIOUS_SESSION = "previousSession";
    static constexpr std::string_view SERVICE_GUEST = "guest";
    static constexpr std::string_view SERVICE_EMAIL = "email";
    static constexpr std::string_view SERVICE_FACEBOOK = "facebook";
    static constexpr std::string_view SERVICE_GOOGLE = "google";
    static constexpr std::string_view SERVICE_GAMECENTER = "gamecenter";
    static constexpr std::string_view SERVICE_STEAM = "steam";
    // The entry of a sign-in record that is a secret.
    static constexpr std::string_view PASS = "pass";

    static constexpr double DEFAULT_VO_VOLUME = 0.75;
    static constexpr double CHECK_INTERVAL = 1;  // seconds

    // Runs a call once, a number of seconds from now, and gives what cancels it.
    using Cancel = std::function<void()>;
    using DelayedCallScheduler = std::function<Cancel(std::function<void()> call, double delaySeconds)>;
    // Delayed calls on a clock (at start-up, the display tree's root clock).
    static DelayedCallScheduler onClock(std::shared_ptr<engine::Juggler> clock) {
        return [clock = std::move(clock)](std::function<void()> call, double delaySeconds) -> Cancel {
            engine::DelayedCallHandle handle = clock->delayCall(std::move(call), delaySeconds);
            return [handle] {
                if (auto pending = handle.lock()) pending->cancel();
            };
        };
    }

    explicit AccountCache(Token);
    ~AccountCache();
    AccountCache(const AccountCache&) = delete;
    AccountCache& operator=(const AccountCache&) = delete;

    // Reads the local store once at start-up. The scheduler runs the once-a-second save check
    // while enabled (onClock of the display tree's root clock); without one no check runs.
    void init(engine::EventDispatcher* dispatcher, DelayedCallScheduler checkScheduler = {});

    // Where the state goes besides the local store, and where its parts come from.
    void serverLink(std::shared_ptr<IPlayerStateServerLink> link) { _serverLink = std::move(link); }
    void tutorialRecordSource(std::function<engine::Value()> source) { _tutorialSource = std::move(source); }
    void userInteractionRecordSource(std::function<engine::Value()> source) {
        _userInteractionSource = std::move(source);
    }

    const std::shared_ptr<SoundTransform>& soundsTransform() const noexcept { return _soundsTransform; }
    const std::shared_ptr<SoundTransform>& musicTransform() const noexcept { return _musicTransform; }
    const std::shared_ptr<SoundTransform>& voTransform() const noexcept { return _voTransform; }

    // None (null or undefined) clears the service, its secret included.
    void setServiceData(std::string_view serviceName, const engine::Value& record);
    // The record with its secret put back; null when never stored or cleared.
    engine::Value getServiceData(std::string_view serviceName) const;

    // Builds the state, stores it locally, and sends it to the master server when allowed.
    void forceFlushData();
    engine::Value dumpData() const;
    // The locally stored state as stored: null after deletePlayer, an empty object with no store.
    engine::Value getCookieData() const;
#if VORTALIS_DEVELOPMENT_BUILD
    // Developers' console: replaces the local state by a pasted one and stops saving.
    void forceSaveData(const engine::Value& state);
    // Developers' console: makes the next start a first run. The sign-in records stay.
    void deletePlayer();
#endif

    bool enabled() const noexcept { return _enabled; }
    // Cancels the pending check; switching on schedules the next one.
    void enabled(bool on);
    // The login-reply application calls this each time it has applied a reply: it allows
    // sending the state to the server and enables the cache.
    void onLoginReplyApplied();
    // Logout, before the store is emptied: nothing is sent to the server until the next reply.
    void onLogout();
    bool loginReplyApplied() const noexcept { return _loginReplyApplied; }

    // Mark the state as changed while enabled; whoever raises the events attaches them.
    void onResourceAmountChangedHandler(engine::Event& event);
    void onResourceComponentChangedHandler(engine::Event& event);
    bool dirty() const noexcept { return _dirty; }

    bool tutorialShown() const;
    void tutorialShown(bool shown);
    bool isNewUser() const noexcept { return _isNewUser; }

    const std::optional<std::string>& linkAccounts() const noexcept { return _linkAccounts; }
    void linkAccounts(std::optional<std::string> service) { _linkAccounts = std::move(service); }
    const std::optional<std::string>& linkChatAccounts() const noexcept { return _linkChatAccounts; }
    void linkChatAccounts(std::optional<std::string> service) { _linkChatAccounts = std::move(service); }
    std::int32_t backendVersion() const noexcept { return _backendVersion; }
    void backendVersion(std::int32_t version) noexcept { _backendVersion = version; }
    bool loggedOut() const noexcept { return _loggedOut; }
    void loggedOut(bool value) noexcept { _loggedOut = value; }

private:
    static std::string credentialKey(std::string_view serviceName);
    void migrateInlineSecrets();
    void storeServiceData();
    void scheduleCheck();
    void cancelCheck();
    void check();

    engine::EventDispatcher* _dispatcher = nullptr;
    DelayedCallScheduler _checkScheduler;
    Cancel _cancelPendingCheck;
    std::shared_ptr<IPlayerStateServerLink> _serverLink;
    std::function<engine::Value()> _tutorialSource;
    std::function<engine::Value()> _userInteractionSource;

    std::shared_ptr<SoundTransform> _soundsTransform;
    std::shared_ptr<SoundTransform> _musicTransform;
    std::shared_ptr<SoundTransform> _voTransform;

    engine::Value _serviceData = engine::Value::object();
    // Secrets of this run that the credential store could not keep.
    std::map<std::string, engine::Value, std::less<>> _unsavedSecrets;

    bool _isNewUser = false;
    bool _enabled = false;
    bool _dirty = false;
    bool _loginReplyApplied = false;
    std::optional<std::string> _linkAccounts;
    std::optional<std::string> _linkChatAccounts;
    std::int32_t _backendVersion = 0;
    bool _loggedOut = false;
    // Scheduled checks hold it weakly, so none runs on a cache that is gone.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace vortalis
