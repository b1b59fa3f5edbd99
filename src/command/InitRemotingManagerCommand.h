#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "events/ICommand.h"
#include "platform/IIdentityServices.h"
#include "server/LocalServerProcess.h"

namespace vortalis {

// "initRemotingManagerCommand": the whole sign-in of the server link. The master load balancer
// names a master server (or redirects to another balancer); the player signs in there by the
// means of the edition (web and standalone: the saved e-mail account, else the login popup,
// else a guest account; the desktop store without its client: a new guest); the signed-in user
// is recorded and the master login reply announced on the bus as "DATA_LOADED"; then the chat
// balancer, the chat server and its login, and the callbacks.
//
// Data: "reconnect" (sign in again with the credentials of the last login, announcing nothing),
// "callback" (a function, called with "callbackParam" when the run is done).
//
// Beyond the bare sequence:
//  - a run that stops at a failure keeps its callback: a later run that finishes calls every
//    callback still waiting, so a start-up is not left behind by a retry;
//  - a re-login the server refuses is never followed by a new account or reported done: the
//    player sees the error box, then the reconnect popup again;
//  - a saved mask whose sign-in record is gone signs in as a guest instead of stopping;
//  - the guest fallback gives up after a few refusals in a row and shows the error box;
//  - the chat server is optional: when its connection fails, the run finishes without chat;
//  - in the "local" environment, when nothing answers on the master balancer's port, the game
//    starts its own server program once (LocalServerProcess) and connects again on every
//    frame until the program answers (for at most its start time), never blocking the loop;
//    the refusals meanwhile are no error (no error line, no box), the one left when the
//    program has not answered in that time, or has stopped, is.
// No password, guest credential or service id is ever logged (the lines that would name an
// id name the login only).
class InitRemotingManagerCommand : public ICommand {
public:
    static constexpr std::string_view SERVICE_GUEST = "guest";
    static constexpr std::string_view SERVICE_FACEBOOK = "facebook";
    static constexpr std::string_view SERVICE_GAME_CENTER = "gamecenter";
    static constexpr std::string_view SERVICE_GOOGLE_PLAY = "google";
    static constexpr std::string_view SERVICE_STEAM = "steam";
    static constexpr std::string_view SERVICE_EMAIL = "email";

    static constexpr std::uint32_t SBIT_EM = 16;
    static constexpr std::uint32_t SBIT_GP = 8;
    static constexpr std::uint32_t SBIT_GC = 4;
    static constexpr std::uint32_t SBIT_FB = 2;
    static constexpr std::uint32_t SBIT_GT = 1;

    static constexpr std::string_view DATA_LOADED = "DATA_LOADED";
    static constexpr std::string_view NEXT_STEP = "NEXT_STEP";
    static constexpr std::string_view FORCE_REMOVE_POPUP = "forceRemovePopup";
    // The e-mail an external registration sends when the service gives none.
    static constexpr std::string_view PLACEHOLDER_EMAIL = "unknown@vortalis.invalid";
    static constexpr std::string_view DEFAULT_REFERRAL = "corvel";
    // Refusals of the guest fallback in a row before the error box.
    static constexpr int GUEST_ATTEMPTS = 3;

    InitRemotingManagerCommand();
    ~InitRemotingManagerCommand() override;

    void initControllerFactory(std::shared_ptr<ControllerFactory> factory) override { _factory = std::move(factory); }
    void execute(const engine::Value& data = engine::Value()) override;
    void clean() override;

    // Where the local server program is and which ports it takes (tests run it on free ports).
    void localServerOptions(LocalServerProcess::Options options) { _localServerOptions = std::move(options); }
    const std::shared_ptr<LocalServerProcess>& localServer() const noexcept { return _localServer; }

    bool isLoggedIn() const noexcept { return _isLoggedIn; }

    // "00011:00111": the previous and the current mask's lowest five bits, EM GP GC FB GT.
    static std::string decisionKey(std::int32_t previous, std::int32_t current);

    // Login calls shared by every sign-in.
    void callLogin(const std::optional<std::string>& email, const std::optional<std::string>& password);
    void callLoginExternal(const std::string& service, const std::optional<std::string>& serviceId,
                           const std::optional<std::string>& email);
    void callRegisterExternal(const std::optional<std::string>& login, const std::optional<std::string>& service,
                              const std::optional<std::string>& serviceId, const std::optional<std::string>& email,
                              const std::optional<std::string>& ref, std::int32_t refuid);
    void callRegister(const std::optional<std::string>& login, const std::optional<std::string>& password,
                      const std::optional<std::string>& email, const std::optional<std::string>& ref,
                      std::int32_t refuid);
    void loginFailback();
    void errorHandler(const engine::Value& failure);
    void showPopup();

private:
    void connectMasterLoadBalancer();
    void onConnectMaster(const engine::Value& args);
    void onMasterRedirect(const engine::Value& args);
    void onMasterBalancerError();
    void stopBalancerListeners();
    void startSignIn();
    void webLogin();
    void mobileLogin();
    void onIdentityAnswered(std::int32_t bit);
    void solveMobileLogin();
    void missingServiceData();
    void solveWebLogin();
    void onLoginPopupClosed(const engine::Value& data);
    void onMasterLoginSuccess(const engine::Value& reply);
    void onMasterLoginRefused(const engine::Value& failure, const char* what);
    void connectChatLoadBalancer();
    void onConnectChat(const engine::Value& args);
    void onChatRedirect(const engine::Value& args);
    void onChatLoginSuccess(const engine::Value& reply);
    void finishRun();
    bool webOrStandalone() const;
    static engine::Value serviceRecord(std::string_view service);
    static std::optional<std::string> referralTag();
    static std::optional<std::string> text(const engine::Value& object, std::string_view key);

    std::shared_ptr<ControllerFactory> _factory;
    // The phone's identity services (PlatformServices), taken at the start of the mobile sign-in;
    // none: every service unavailable.
    std::shared_ptr<IIdentityServices> _identity;
    std::int32_t _authMethodsToCheck = 0;
    std::int32_t _previousAuth = 0;
    std::int32_t _currentAuth = 1;
    // Callbacks of runs that have not finished yet, with their parameter.
    std::vector<std::pair<engine::Value, engine::Value>> _callbacks;
    bool _reconnect = false;
    bool _register = false;
    bool _isLoggedIn = false;
    int _guestAttempts = 0;
    std::optional<std::string> _masterServerIP;
    std::int32_t _masterServerPort = -1;
    std::vector<engine::ListenerId> _balancerListeners;
    // Bumped by each run, so a late answer of an earlier run is ignored.
    std::uint64_t _run = 0;

    LocalServerProcess::Options _localServerOptions;
    std::shared_ptr<LocalServerProcess> _localServer;
    bool _localServerTried = false;
    // The local server of ours answered on the balancer's port since it was started.
    bool _localServerAnswered = false;
    // Until then a refused balancer connect is tried again (the local server is starting).
    std::chrono::steady_clock::time_point _localServerDeadline;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace vortalis
