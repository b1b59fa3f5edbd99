/*
 * Signs the player in through a chain of connections: master load balancer, master server with a
 * login or registration, chat load balancer, chat server, then the queued callbacks. Each stage is
 * started by the reply or event of the one before it. Platform and two bit masks, the sign-ins of
 * the last session and those found now, choose the login. A refused first login leads to a
 * registration, a guest account or an error box, while trouble with chat ends the run without
 * chat. Answers that belong to an overtaken run are dropped by comparing run numbers.
 */
#include "command/InitRemotingManagerCommand.h"

#include <algorithm>

#include "config/AppConstants.h"
#include "config/ControllerConfig.h"
#include "config/LocalPorts.h"
#include "events/CustomEventDispatcher.h"
#include "manager/ChallengeManager.h"
#include "platform/PlatformServices.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "server/ServerEvent.h"
#include "server/Steamworks.h"
#include "server/commands/ForgotPasswordCommand.h"
#include "server/commands/ServerArgs.h"
#include "server/commands/LinkPlayerChatServicesCommand.h"
#include "server/commands/LinkPlayerMasterServicesCommand.h"
#include "server/commands/LoginExternalCommand.h"
#include "server/commands/LoginPlayerCommand.h"
#include "server/commands/RegisterPlayerCommand.h"
#include "server/commands/RegisterPlayerExternal.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "view/popup/LoginPopup.h"

namespace vortalis {

using engine::Value;

namespace {

void logRemote(std::string_view text) { Debug::log(text, Debug::LOG_CHANNEL_REMOTING); }
void logLogin(std::string_view text) { Debug::log(text, Debug::LOG_CHANNEL_LOGIN); }
// Logs without throwing: the callers go on after this line and deal with the failure themselves,
// by returning, falling back to a guest or showing a box.
void logError(std::string_view text) { Debug::error(text, Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR); }

RemotingManager& remoting() { return RemotingManager::instance(); }
CustomEventDispatcher& bus() { return CustomEventDispatcher::instance(); }

}  // namespace

// Both hooks are set on LoginPopup itself and capture nothing of this command, so they do not
// depend on its lifetime.
InitRemotingManagerCommand::InitRemotingManagerCommand() {
    // The login popup's password reset and error texts go through the server link.
    LoginPopup::setPasswordReset([](const std::string& email, std::function<void()> success, std::function<void(int)> failure) {
        std::make_shared<ForgotPasswordCommand>(email)->execute(
            [success](const Value&) {
                if (success) success();
            },
            [failure](const Value& args) {
                // A failure without "r" is reported as code 0.
                if (failure) failure(DataUtils::intValue(args, "r", 0));
            });
    });
    LoginPopup::setErrorMessageKey([](int code) { return ServerEvent::errorCodeToMessageKey(code).value_or(""); });
}

// The listeners it leaves on the manager hold it weakly and do nothing once it is gone: the
// manager may already be gone itself when the program ends.
InitRemotingManagerCommand::~InitRemotingManagerCommand() = default;

// Missing and null both become nullopt, so callers need one test. An empty string stays a value:
// {"pass": null} gives nullopt but {"pass": ""} gives "", which is why the address and email
// checks test for empty as well.
std::optional<std::string> InitRemotingManagerCommand::text(const Value& object, std::string_view key) {
    const Value* value = object.find(key);
    if (!value || value->isNullish()) return std::nullopt;
    return value->toText();
}

// Whatever is not an object, such as a service that was never saved, becomes an undefined value,
// so callers need only isUndefined() before they read fields.
Value InitRemotingManagerCommand::serviceRecord(std::string_view service) {
    const Value record = AccountCache::instance().getServiceData(service);
    return record.isObject() ? record : Value();
}

std::optional<std::string> InitRemotingManagerCommand::referralTag() {
    // The entry object names the default tag when the launch gives no referral; a start that
    // set neither still registers with it rather than stopping short of any account.
    if (!RemoteUserData::ref && RemoteUserData::refuid == 0) return std::string(DEFAULT_REFERRAL);
    // May still be empty when only refuid is set. callRegisterExternal accepts that, since it asks
    // for one of the two.
    return RemoteUserData::ref;
}

bool InitRemotingManagerCommand::webOrStandalone() const {
    return AppConstants::platform == AppConstants::PLATFORM_WEB || AppConstants::platform == AppConstants::PLATFORM_STANDALONE;
}

// Starts a run with a number of its own. Answers still under way for an earlier run carry the old
// number and are ignored. The callback list is not emptied here, so the callbacks of an overtaken
// run are called by the run that does finish.
void InitRemotingManagerCommand::execute(const Value& data) {
    ++_run;
    _authMethodsToCheck = 14;
    const Value saved = AccountCache::instance().getServiceData(AccountCache::SERVICE_PREVIOUS_SESSION);
    // Without a saved session the mask is 0: webLogin then asks the player, and the mobile table
    // sees "00000" as its left half.
    _previousAuth = saved.isNullish() ? 0 : saved.toInt32();
    // The guest bit is set from the start, so the right half of a mobile decision key ends in 1
    // whatever the services answer.
    _currentAuth = static_cast<std::int32_t>(SBIT_GT);
    _guestAttempts = 0;
    // A reconnect before any login has succeeded has no credentials to repeat: it is a full
    // sign-in, announcing its reply like the first.
    _reconnect = DataUtils::booleanValue(data, "reconnect", false) && _isLoggedIn;
    const Value callback = DataUtils::safeValue(data, "callback");
    if (callback.isFunction()) _callbacks.emplace_back(callback, DataUtils::safeValue(data, "callbackParam"));
    logRemote("Init Remoting Manager.");
    connectMasterLoadBalancer();
}

// Releases the factory alone. The login state, the local server and the addresses stay, because a
// later reconnect builds on them.
void InitRemotingManagerCommand::clean() { _factory.reset(); }

// Both balancers share the connection name LOAD_BALLANCER and the event ON_REDIRECT_TO, so the
// handlers of one stage must be gone before those of the next are added. Otherwise a chat redirect
// would also reach onMasterRedirect and overwrite the master address.
void InitRemotingManagerCommand::stopBalancerListeners() {
    for (auto id : _balancerListeners) remoting().removeEventListener(id);
    _balancerListeners.clear();
}

// ---- 1. master load balancer -----------------------------------------------------------------

void InitRemotingManagerCommand::connectMasterLoadBalancer() {
    // This method runs again for each knock and redirect. Without this line every retry would add
    // another set of listeners and one event would be handled several times.
    stopBalancerListeners();
    const std::uint64_t run = _run;
    std::weak_ptr<int> alive = _alive;
    // The order of the two tests matters: _run is a member and may be read only once alive shows
    // that the command still exists. The second test drops events meant for an earlier run.
    auto guard = [this, run, alive] { return !alive.expired() && run == _run; };
    _balancerListeners.push_back(remoting().addEventListener(ServerEvent::ON_CONNECT_MASTER, [this, guard](engine::Event& e) {
        if (guard()) onConnectMaster(e.data());
    }));
    _balancerListeners.push_back(remoting().addEventListener(ServerEvent::ON_REDIRECT_TO, [this, guard](engine::Event& e) {
        if (guard()) onMasterRedirect(e.data());
    }));
    _balancerListeners.push_back(remoting().addEventListener(
        std::string(RemotingManager::LOAD_BALLANCER) + std::string(RemotingManager::IO_ERROR_SUFFIX), [this, guard] {
            if (guard()) onMasterBalancerError();
        }));
    // The connection is opened last, with the listeners already in place, so that even an
    // immediate answer or refusal finds its handler.
    remoting().createServer(RemotingManager::LOAD_BALLANCER, AppConstants::masterServerLoadBalancer_IP,
                            AppConstants::masterServerLoadBalancer_Port, _reconnect);
}

// A refusal in the local environment has three outcomes. A server is started if none was tried
// yet, or if the last one answered and has since stopped. The knock is repeated while the server
// runs and its deadline has not passed. Otherwise an error is logged and the knocking ends.
void InitRemotingManagerCommand::onMasterBalancerError() {
    // Nothing answers on the balancer's port. In the local environment the game brings its
    // own server and knocks again until it answers. A server of ours that answered and has gone
    // since (it crashed, or was killed mid-match) is brought back at the reconnect's knock: once
    // for each that answered, so that a program that dies as it starts is not started forever.
    // Each refusal this handles clears the balancer's connection, so the server link logs it as
    // dealt with; one left standing (another environment, a server that never came up) is the
    // server link's error line and box.
    if (AppConstants::enviroment != AppConstants::ENVIRONMENT_LOCAL) return;
    if (_localServerTried) {
        const bool running = _localServer && _localServer->running();
        if (!running && _localServerAnswered) {
            logRemote("The local server has gone: it is started again.");
        } else {
            if (!running || std::chrono::steady_clock::now() > _localServerDeadline) {
                logError(running ? "The local server did not answer in time." : "The local server stopped before it answered.");
                return;
            }
            // The refused connection is cleared before another of the same name is made. If the
            // new knock is refused too, its error listener leads back here, so the loop runs from
            // event to event and does not block.
            remoting().clearServer(RemotingManager::LOAD_BALLANCER);
            connectMasterLoadBalancer();
            return;
        }
    } else {
        logRemote("Nothing answers on the master load balancer's port " + std::to_string(AppConstants::masterServerLoadBalancer_Port) +
                  ": the game starts its own server and knocks again until it answers.");
    }
    _localServerTried = true;
    // This reset limits the restarts: the new process has to reach onConnectMaster before its end
    // can lead to another start.
    _localServerAnswered = false;
    _localServer = std::make_shared<LocalServerProcess>();
    LocalServerProcess::Options options = _localServerOptions;
    // The ports the server names to the game follow the settings, so that games side by side
    // (tests) each have a server of their own.
    const LocalPorts ports = LocalPorts::fromSettings();
    // A port given in the options wins; the others are filled from the settings.
    if (!options.masterPort) options.masterPort = ports.master;
    if (!options.chatPort) options.chatPort = ports.chat;
    if (!options.gamePort) options.gamePort = ports.game;
    if (!options.analyticsPort) options.analyticsPort = ports.analytics;
    if (!options.filePort) options.filePort = ports.files;
    // The waiting time is taken out of the options and becomes the deadline below, while start()
    // is handed zero. The waiting itself is done by the repeated knocks.
    const double startSeconds = options.startSeconds;
    options.startSeconds = 0;
    std::string error;
    if (!_localServer->start(options, AppConstants::masterServerLoadBalancer_Port, AppConstants::chatServerLoadBalancer_Port,
                             error)) {
        logError("The local server could not be started: " + error);
        return;
    }
    // Counted from the moment the start succeeded. With startSeconds at 10, a refusal after 9
    // seconds knocks again and one after 11 seconds gives up.
    _localServerDeadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                   std::chrono::duration<double>(startSeconds));
    remoting().clearServer(RemotingManager::LOAD_BALLANCER);
    connectMasterLoadBalancer();
}

void InitRemotingManagerCommand::onMasterRedirect(const Value& args) {
    logRemote("Redirect MasterServer load balancer");
    // The old connection and its listeners go before the address changes. The new address is kept
    // in AppConstants, so later knocks and reconnects go straight to the balancer named here.
    remoting().clearServer(RemotingManager::LOAD_BALLANCER);
    stopBalancerListeners();
    AppConstants::masterServerLoadBalancer_IP = text(args, "ip").value_or("");
    AppConstants::masterServerLoadBalancer_Port = DataUtils::intValue(args, "port", -1);
    connectMasterLoadBalancer();
}

void InitRemotingManagerCommand::onConnectMaster(const Value& args) {
    // Set only when the process started by this command is running. It lets onMasterBalancerError
    // start the server again should it stop later on.
    if (_localServer && _localServer->running()) _localServerAnswered = true;
    remoting().clearServer(RemotingManager::LOAD_BALLANCER);
    stopBalancerListeners();
    _masterServerIP = text(args, "ip");
    _masterServerPort = DataUtils::intValue(args, "port", -1);
    // A missing port reads as -1. The run stops here without finishRun, so its callbacks stay
    // queued for a later run.
    if (_masterServerPort == -1 || !_masterServerIP || _masterServerIP->empty()) {
        logError("MasterServer port and IP have to be set.");
        return;
    }
    // Address and port are held in members because onMasterLoginSuccess opens this connection a
    // second time after it has linked a service.
    remoting().createServer(RemotingManager::MASTER_SERVER, *_masterServerIP, _masterServerPort);
    if (!_reconnect) {
        bus().dispatchEventWith(NEXT_STEP);
        startSignIn();
        return;
    }
    // A reconnect skips the choice by platform and repeats the login that worked, with the values
    // kept in RemoteUserData. loginExternal tells which of the two kinds it was.
    if (RemoteUserData::loginExternal) {
        callLoginExternal(RemoteUserData::service.value_or(""), RemoteUserData::serviceId, RemoteUserData::userEmail);
    } else {
        callLogin(RemoteUserData::userEmail, RemoteUserData::userPass);
    }
}

// Chooses the way in by platform. The web, standalone and mobile branches may first have to wait
// for the player or for a service, whereas the store branch can call the server at once.
void InitRemotingManagerCommand::startSignIn() {
    const std::string& platform = AppConstants::platform;
    if (webOrStandalone()) return webLogin();
    if (platform == AppConstants::PLATFORM_STEAM) {
        auto& store = Steamworks::instance().api();
        if (!store.ready()) {
            // Without the store's client: a new guest on each such start.
            return callRegisterExternal("unknownGuest", std::string(SERVICE_GUEST), "unknownGuest", std::nullopt,
                                        std::string(DEFAULT_REFERRAL), -1);
        }
        RemoteUserData::service = std::string(SERVICE_STEAM);
        RemoteUserData::serviceId = store.userId();
        RemoteUserData::userLogin = store.personaName();
        // The record is saved before the login because a refusal needs it: the failure handler in
        // callLoginExternal reads "login" from it to register the account. It holds no "email", so
        // that registration uses the placeholder address.
        AccountCache::instance().setServiceData(SERVICE_STEAM,
                                                Value::object({{"serviceId", store.userId()}, {"login", store.personaName()}}));
        return callLoginExternal(std::string(SERVICE_STEAM), store.userId(), std::nullopt);
    }
    if (platform == AppConstants::PLATFORM_MOBILE || platform == AppConstants::PLATFORM_TABLET) return mobileLogin();
    logError("No sign-in for the platform " + platform);
}

// ---- mobile sign-in ----------------------------------------------------------------------------

namespace {

enum class LoginCall { LoginExternal, Login, RegisterGuest };

// One outcome of the mobile sign-in with the mask pairs that lead to it. The views point at string
// literals, which live as long as the program, so the static table may hold them. An empty link
// means that nothing is linked after the login.
struct DecisionRow {
    std::vector<std::string_view> keys;
    std::string_view line;
    std::optional<std::string_view> link;
    LoginCall call;
    std::string_view service;  // for LoginExternal
};

// A key is the last session's mask, a colon and the present one. The bits from left to right stand
// for email, Google Play, Game Center, Facebook and guest. "00001:00101" is a former guest for
// whom Game Center now answers: log in as the guest and link Game Center. A new key must not
// repeat one from another row, as the search in solveMobileLogin would then take the later row.
const std::vector<DecisionRow>& decisionTable() {
    static const std::vector<DecisionRow> rows = {
        {{"00011:00111", "00010:00111", "10011:10111", "10010:10111"}, "Login as a FB and link to GC", "gamecenter", LoginCall::LoginExternal, "facebook"},
        {{"00011:01011", "00010:01011", "10011:11011", "10010:11011"}, "Login as a FB and link to GP", "google", LoginCall::LoginExternal, "facebook"},
        {{"10001:10101", "10000:10101"}, "Login as a EM and link to GC", "gamecenter", LoginCall::Login, ""},
        {{"10001:11001", "10000:11001"}, "Login as a EM and link to GP", "google", LoginCall::Login, ""},
        {{"00011:00011", "00110:00011", "01010:00011", "00010:00011", "00111:00111", "01011:01011", "10011:10011", "10110:10011",
          "11010:10011", "10010:10011", "10111:10111", "11011:11011"},
         "Login FB.", std::nullopt, LoginCall::LoginExternal, "facebook"},
        {{"00001:00101"}, "Login as a guest and link to GC", "gamecenter", LoginCall::LoginExternal, "guest"},
        {{"00001:01001"}, "Login as a guest and link to GP", "google", LoginCall::LoginExternal, "guest"},
        {{"00100:00101", "00110:00101", "00101:00101", "00110:00111", "00111:00101", "10100:10101", "10110:10101", "10101:10101",
          "10110:10111", "10111:10101"},
         "Login GC.", std::nullopt, LoginCall::LoginExternal, "gamecenter"},
        {{"01000:01001", "01010:01001", "01001:01001", "01010:01011", "01011:01001", "11000:11001", "11010:11001", "11001:11001",
          "11010:11011", "11011:11001"},
         "Login GP.", std::nullopt, LoginCall::LoginExternal, "google"},
        {{"00010:00101", "00000:00101"}, "Register GC.", std::nullopt, LoginCall::LoginExternal, "gamecenter"},
        {{"00010:01001", "00000:01001"}, "Register GP.", std::nullopt, LoginCall::LoginExternal, "google"},
        {{"00001:00001"}, "Login as a guest.", std::nullopt, LoginCall::LoginExternal, "guest"},
        {{"10000:10001", "10001:10001", "10001:10011"}, "Login as EM.", std::nullopt, LoginCall::Login, ""},
    };
    return rows;
}

// "Red Fox" gives "Red". Without a space find() returns npos and substr() keeps the whole text.
std::string firstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

}  // namespace

// Writes the low five bits of each mask, highest first, to match the table's keys. Previous 3 and
// current 7 give "00011:00111", the first key of the table. Higher bits are left out.
std::string InitRemotingManagerCommand::decisionKey(std::int32_t previous, std::int32_t current) {
    const auto half = [](std::int32_t mask) {
        std::string bits;
        for (int bit = 4; bit >= 0; --bit) bits += (mask >> bit) & 1 ? '1' : '0';
        return bits;
    };
    return half(previous) + ":" + half(current);
}

// Asks the services one after another, and each may answer at once or later. _authMethodsToCheck
// holds the bits still waiting for an answer: 14 is 01110, Game Center's answer leaves 10, Google
// Play's leaves 2 and Facebook's leaves 0, which starts the decision. A service that is not
// available counts as answered, or the sum would never reach 0.
void InitRemotingManagerCommand::mobileLogin() {
    _identity = PlatformServices::identity();
    _authMethodsToCheck = 14;
    const std::uint64_t run = _run;
    std::weak_ptr<int> alive = _alive;
    // Besides a dead command and an old run this also turns away answers that arrive after the
    // decision, when the mask is -1.
    auto live = [this, run, alive] { return !alive.expired() && run == _run && _authMethodsToCheck > 0; };
    auto& cache = AccountCache::instance();
    // A profile without an email is saved with a null one. The field then exists, so a later
    // registration from this record sends no email instead of the placeholder.
    auto saveRecord = [&cache](std::string_view service, const IIdentityServices::Profile& profile, const std::string& login) {
        cache.setServiceData(service, Value::object({{"serviceId", profile.id},
                                                     {"login", login},
                                                     {"email", profile.email ? Value(*profile.email) : Value(nullptr)}}));
    };

    logLogin("GC init");
    if (_identity && _identity->gameCenterAvailable()) {
        _identity->gameCenterLogin([this, live, saveRecord](const std::optional<IIdentityServices::Profile>& profile) {
            if (!live()) return;
            if (profile) {
                logLogin("GC success, login: " + profile->alias);
                RemoteUserData::gameCenterId = profile->id;
                saveRecord(SERVICE_GAME_CENTER, *profile, profile->alias);
                _currentAuth |= SBIT_GC;
            } else {
                logLogin("GC fail");
            }
            // Reported after success and failure alike: the decision waits for answers, and only
            // _currentAuth says which of them were good.
            onIdentityAnswered(SBIT_GC);
        });
    } else {
        onIdentityAnswered(SBIT_GC);
    }
    // The service may have answered inside the call above, and that answer may have ended this
    // round or begun another run. Going on would then ask the next service on behalf of a finished
    // round.
    if (_run != run || _authMethodsToCheck <= 0) return;

    logLogin("GP init");
    if (_identity && _identity->googlePlayAvailable()) {
        _identity->googlePlayLogin([this, live, saveRecord](const std::optional<IIdentityServices::Profile>& profile) {
            if (!live()) return;
            // Unlike Game Center's, this profile needs an id that is not empty; without one the
            // answer counts as a failure.
            if (profile && !profile->id.empty()) {
                const std::string login = firstWord(profile->alias);
                logLogin("GP success, login: " + login);
                RemoteUserData::googlePlayId = profile->id;
                saveRecord(SERVICE_GOOGLE_PLAY, *profile, login);
                _currentAuth |= SBIT_GP;
            } else {
                logLogin("GP fail");
            }
            onIdentityAnswered(SBIT_GP);
        });
    } else {
        onIdentityAnswered(SBIT_GP);
    }
    if (_run != run || _authMethodsToCheck <= 0) return;

    // Facebook is asked only if the last session had its bit. In the other cases the last line of
    // the method reports it as answered, so that no login window appears unasked.
    if (_identity && _identity->socialNetworkSupported() && (_previousAuth & SBIT_FB)) {
        logLogin("FB init");
        // Already signed in: the bit is enough, and the record saved earlier is used as it stands.
        if (_identity->socialNetworkSignedIn()) {
            _currentAuth |= SBIT_FB;
            onIdentityAnswered(SBIT_FB);
            return;
        }
        _identity->socialNetworkLogin([this, live, saveRecord](const std::optional<IIdentityServices::Profile>& profile) {
            if (!live()) return;
            if (profile && _identity->socialNetworkSignedIn()) {
                CustomEventDispatcher::instance().executeCleanControllerCommand(ControllerConfig::PRELOADER_CONTROLLER);
                _currentAuth |= SBIT_FB;
                const std::string login = firstWord(profile->alias);
                saveRecord(SERVICE_FACEBOOK, *profile, login);
                logLogin("FB success, login: " + login);
            } else {
                logLogin("FB fail");
            }
            onIdentityAnswered(SBIT_FB);
        });
        return;
    }
    onIdentityAnswered(SBIT_FB);
}

void InitRemotingManagerCommand::missingServiceData() {
    // The saved mask names a sign-in whose record is gone: a guest account rather than a
    // sign-in that never goes on.
    logError("Can't find service data.");
    loginFailback();
}

void InitRemotingManagerCommand::onIdentityAnswered(std::int32_t bit) {
    // Once the decision is made the mask is -1, and a late answer must not take bits out of that
    // marker.
    if (_authMethodsToCheck <= 0) return;
    _authMethodsToCheck &= ~bit;
    if (_authMethodsToCheck == 0) solveMobileLogin();
}

void InitRemotingManagerCommand::solveMobileLogin() {
    // Marks the round as decided before any login starts, so neither live() nor onIdentityAnswered
    // lets a further answer through.
    _authMethodsToCheck = -1;
    // There is no service to ask for email: a saved record is enough to count it as present.
    if (!serviceRecord(SERVICE_EMAIL).isUndefined()) _currentAuth |= SBIT_EM;
    const std::string key = decisionKey(_previousAuth, _currentAuth);
    logLogin("solveLogin prev:current " + key);
    const DecisionRow* row = nullptr;
    // The search does not stop at the first hit, but the keys in the table are all different, so
    // at most one row matches.
    for (const auto& candidate : decisionTable())
        if (std::find(candidate.keys.begin(), candidate.keys.end(), key) != candidate.keys.end()) row = &candidate;
    if (!row) {
        logLogin("Register as a guest. ");
        return callRegisterExternal("unknownGuest", std::string(SERVICE_GUEST), "unknownGuest", std::nullopt, referralTag(),
                                    RemoteUserData::refuid);
    }
    logLogin(row->line);
    // The link is only noted here. onMasterLoginSuccess carries it out, because the account has to
    // be logged in before a service can be added to it.
    if (row->link) AccountCache::instance().linkAccounts(std::string(*row->link));
    if (row->call == LoginCall::Login) {
        const Value record = serviceRecord(SERVICE_EMAIL);
        if (record.isUndefined()) return missingServiceData();
        return callLogin(text(record, "email"), text(record, "pass"));
    }
    const Value record = serviceRecord(row->service);
    if (record.isUndefined()) return missingServiceData();
    // A guest has no id from outside. The credential saved as "pass" after an earlier login takes
    // the place of the service id.
    if (row->service == SERVICE_GUEST) return callLoginExternal(std::string(SERVICE_GUEST), text(record, "pass"), std::nullopt);
    callLoginExternal(std::string(row->service), text(record, "serviceId"), text(record, "email"));
}

// ---- web and standalone sign-in ---------------------------------------------------------------

void InitRemotingManagerCommand::webLogin() {
    _authMethodsToCheck = 19;
    // With no earlier session there is nothing to repeat, so the player chooses in the popup.
    if (_previousAuth == 0) return showPopup();
    // Bits of the last session are carried over. A mask of 17 (10001) brings back email and guest
    // and leads to the email login; a mask of 3 (00011) leaves only the guest bit and ends in
    // loginFailback.
    if (_previousAuth & SBIT_EM) _currentAuth |= SBIT_EM;
    if (_previousAuth & SBIT_GT) _currentAuth |= SBIT_GT;
    if (_previousAuth & SBIT_FB) {
        // The hosting page's sign-in bridge exists only in a browser.
        logLogin("FB init");
        logLogin("FB web fail");
    }
    solveWebLogin();
}

// Email is tested before Facebook, so it wins when both bits are set. With neither of them the
// player becomes a guest. A bit whose record is missing also ends with the guest, through
// missingServiceData.
void InitRemotingManagerCommand::solveWebLogin() {
    if (_currentAuth & SBIT_EM) {
        logLogin("Login as EM.");
        const Value record = serviceRecord(SERVICE_EMAIL);
        if (record.isUndefined()) return missingServiceData();
        return callLogin(text(record, "email"), text(record, "pass"));
    }
    if (_currentAuth & SBIT_FB) {
        logLogin("Login as FB.");
        const Value record = serviceRecord(SERVICE_FACEBOOK);
        if (record.isUndefined()) return missingServiceData();
        return callLoginExternal(std::string(SERVICE_FACEBOOK), text(record, "serviceId"), text(record, "email"));
    }
    loginFailback();
}

void InitRemotingManagerCommand::showPopup() {
    const std::uint64_t run = _run;
    std::weak_ptr<int> alive = _alive;
    auto popups = remoting().popups();
    // The player may take any time to choose, so the answer is checked against the run: if a
    // reconnect or restart came in between, it is dropped.
    const bool shown = popups && popups->showLoginPopup([this, run, alive](const Value& data) {
        if (!alive.expired() && run == _run) onLoginPopupClosed(data);
    });
    if (!shown) {
        // A game without a login popup (headless, or before the popups are installed) plays as
        // a guest rather than waiting for a choice nobody can make.
        logLogin("No login popup: signing in as a guest.");
        loginFailback();
    }
}

void InitRemotingManagerCommand::onLoginPopupClosed(const Value& data) {
    const auto username = text(data, "username");
    const auto pass = text(data, "pass");
    const auto email = text(data, "email");
    const auto service = text(data, "service");
    // A choice by the player opens a new round of guest attempts.
    _guestAttempts = 0;
    // An empty optional is unequal to any string, so a result without a service passes both tests
    // and goes on as an email login or registration.
    if (service == std::string(SERVICE_GUEST)) return loginFailback();
    if (service == std::string(SERVICE_FACEBOOK)) {
        // No hosting page to sign in with: the bridge's failure.
        return errorHandler(Value::object());
    }
    _currentAuth |= SBIT_EM;
    AccountCache::instance().setServiceData(AccountCache::SERVICE_EMAIL,
                                            Value::object({{"pass", pass ? Value(*pass) : Value(nullptr)},
                                                           {"email", email ? Value(*email) : Value(nullptr)}}));
    // The user name alone separates the two: the popup result of a registration has one, that of a
    // login does not.
    if (username) return callRegister(username, pass, email, referralTag(), RemoteUserData::refuid);
    callLogin(email, pass);
}

// ---- 2. login calls ---------------------------------------------------------------------------

void InitRemotingManagerCommand::callLogin(const std::optional<std::string>& email, const std::optional<std::string>& password) {
    // An empty password is let through to the server, an absent one is not.
    if (!email || email->empty() || !password) {
        logError("Login and Password must be set.");
        bus().dispatchEventWith(FORCE_REMOVE_POPUP);
        return;
    }
    // Kept beyond this call, because the chat login and a later reconnect send the same email and
    // password again.
    RemoteUserData::service = std::string(SERVICE_EMAIL);
    RemoteUserData::userEmail = email;
    RemoteUserData::userPass = password;
    const std::uint64_t run = _run;
    std::weak_ptr<int> alive = _alive;
    std::make_shared<LoginPlayerCommand>(*email, *password)
        ->execute(
            [this, run, alive](const Value& reply) {
                if (!alive.expired() && run == _run) onMasterLoginSuccess(reply);
            },
            [this, run, alive](const Value& failure) {
                if (alive.expired() || run != _run) return;
                // The order decides who hears of the refusal. A reconnect goes back to the retry
                // popup, a first sign-in on the mobile platform goes on as a guest, and elsewhere
                // the player gets the error box.
                if (_reconnect) return onMasterLoginRefused(failure, "Login");
                if (AppConstants::platform == AppConstants::PLATFORM_MOBILE) return loginFailback();
                errorHandler(failure);
            });
}

// Logs in with an account of an outside service or a guest credential. On a first sign-in a
// refusal turns into a registration with the same service and id, so a new player needs no
// separate path.
void InitRemotingManagerCommand::callLoginExternal(const std::string& service, const std::optional<std::string>& serviceId,
                                                   const std::optional<std::string>& email) {
    RemoteUserData::service = service;
    RemoteUserData::serviceId = serviceId;
    RemoteUserData::userEmail = email;
    const std::uint64_t run = _run;
    std::weak_ptr<int> alive = _alive;
    std::make_shared<LoginExternalCommand>(service, serviceId.value_or(""), email)
        ->execute(
            [this, run, alive](const Value& reply) {
                if (alive.expired() || run != _run) return;
                // onConnectChat and the reconnect read this flag to choose the external login over
                // the one with email and password.
                RemoteUserData::loginExternal = true;
                onMasterLoginSuccess(reply);
            },
            [this, run, alive](const Value& failure) {
                if (alive.expired() || run != _run) return;
                // A refused re-login must not quietly become a new account.
                if (_reconnect) return onMasterLoginRefused(failure, "LoginExternal");
                logLogin("externalLoginErrorHandler. ");
                const std::string service = RemoteUserData::service.value_or("");
                const Value record = serviceRecord(service);
                // The registration needs a name, so a missing record or field is filled in. A
                // record {"serviceId", "login"} gives its own login and the placeholder email; no
                // record at all gives "unknownLogin" and the placeholder.
                if (record.isUndefined() || !record.has("login")) {
                    RemoteUserData::userLogin = "unknownLogin";
                } else {
                    RemoteUserData::userLogin = text(record, "login");
                }
                if (record.isUndefined() || !record.has("email")) {
                    RemoteUserData::userEmail = std::string(PLACEHOLDER_EMAIL);
                } else {
                    RemoteUserData::userEmail = text(record, "email");
                }
                callRegisterExternal(RemoteUserData::userLogin, service, RemoteUserData::serviceId, RemoteUserData::userEmail,
                                     referralTag(), RemoteUserData::refuid);
            });
}

void InitRemotingManagerCommand::callRegisterExternal(const std::optional<std::string>& login,
                                                      const std::optional<std::string>& service,
                                                      const std::optional<std::string>& serviceId,
                                                      const std::optional<std::string>& email,
                                                      const std::optional<std::string>& ref, std::int32_t refuid) {
    // A service id signs the account in (a guest's is its credential): never in the log.
    logLogin("callRegisterExternal: '" + service.value_or("null") + "'");
    // One of ref and refuid is enough. The email may be absent, as it is for guests.
    if (!login || !service || !serviceId || (!ref && refuid == 0)) {
        logError("Login, service, serviceId and ref must be set.");
        return;
    }
    // Remembered until the login succeeds, where it makes the "newPlayer" event go out once.
    _register = true;
    RemoteUserData::service = service;
    RemoteUserData::serviceId = serviceId;
    const std::uint64_t run = _run;
    std::weak_ptr<int> alive = _alive;
    std::make_shared<RegisterPlayerExternal>(login, *service, serviceId, email, ref, refuid)
        ->execute(
            [this, run, alive](const Value& reply) {
                if (alive.expired() || run != _run) return;
                RemoteUserData::loginExternal = true;
                onMasterLoginSuccess(reply);
            },
            [this, run, alive](const Value&) {
                // A refused registration tries the guest path again. If that is refused as well
                // the two methods call each other in turn, and the counter in loginFailback is
                // what ends the circle.
                if (!alive.expired() && run == _run) loginFailback();
            });
}

void InitRemotingManagerCommand::callRegister(const std::optional<std::string>& login, const std::optional<std::string>& password,
                                              const std::optional<std::string>& email, const std::optional<std::string>& ref,
                                              std::int32_t refuid) {
    if (!login || !password || !email || !ref) {
        logError("Login, Password, Email and ref must be set.");
        return;
    }
    RemoteUserData::service = std::string(SERVICE_EMAIL);
    RemoteUserData::userEmail = email;
    RemoteUserData::userPass = password;
    RemoteUserData::userLogin = login;
    _register = true;
    const std::uint64_t run = _run;
    std::weak_ptr<int> alive = _alive;
    std::make_shared<RegisterPlayerCommand>(*login, *password, *email, ref, refuid)
        ->execute(
            [this, run, alive](const Value& reply) {
                if (!alive.expired() && run == _run) onMasterLoginSuccess(reply);
            },
            [this, run, alive](const Value& failure) {
                // A refused email registration is shown to the player, who typed the data and can
                // correct it, and does not turn into a guest account.
                if (!alive.expired() && run == _run) errorHandler(failure);
            });
}

// Signs in as a guest: with the saved credential if there is one, otherwise by registering a new
// guest. Each call counts as an attempt. With a limit of 2, the third call in a row would show the
// error box. A successful login, a choice in the popup or a new run sets the count back to 0.
void InitRemotingManagerCommand::loginFailback() {
    // Whatever was found before, the session now being built is a guest's, and this mask is what
    // gets saved if it succeeds.
    _currentAuth = static_cast<std::int32_t>(SBIT_GT);
    if (++_guestAttempts > GUEST_ATTEMPTS) {
        // The server keeps refusing guests: tell the player instead of asking forever.
        _guestAttempts = 0;
        return errorHandler(Value::object());
    }
    const Value record = serviceRecord(SERVICE_GUEST);
    const auto pass = record.isUndefined() ? std::nullopt : text(record, "pass");
    if (pass) {
        logLogin("Login Failback as a guest.");
        return callLoginExternal(std::string(SERVICE_GUEST), pass, std::nullopt);
    }
    logLogin("Register Failback as a guest. ");
    callRegisterExternal("unknownGuest", std::string(SERVICE_GUEST), "unknownGuest", std::nullopt, referralTag(),
                         RemoteUserData::refuid);
}

void InitRemotingManagerCommand::onMasterLoginRefused(const Value& failure, const char* what) {
    logError(std::string("Re-login refused (") + what + "): the reconnect is not done.");
    CustomEventDispatcher::instance().executeCleanControllerCommand(ControllerConfig::PRELOADER_CONTROLLER);
    // A reply without "r" is looked up as code 0, and a code with no message of its own gets the
    // default registration text below.
    const auto key = ServerEvent::errorCodeToMessageKey(DataUtils::intValue(failure, "r", 0));
    auto popups = remoting().popups();
    if (!popups) return;
    std::weak_ptr<int> alive = _alive;
    // The handler touches no member, only the RemotingManager instance, so the test of alive is
    // enough and no run number is compared.
    popups->showMessageBox("ERROR-HEADER", key.value_or("ERROR-DEFAULT-REGISTRATION-MESSAGE"), [alive] {
        // Back to the retry: the player may try again, and nothing says the link is back.
        if (alive.expired()) return;
        if (auto again = RemotingManager::instance().popups())
            again->showReconnectPopup(std::string(RemotingManager::DISCONNECTED_HEADER),
                                      std::string(RemotingManager::DISCONNECTED_MESSAGE));
    });
}

void InitRemotingManagerCommand::errorHandler(const Value& failure) {
    logError("Init Remoting Manager failed. " + dumpForLog(failure));
    CustomEventDispatcher::instance().executeCleanControllerCommand(ControllerConfig::PRELOADER_CONTROLLER);
    std::string key = "ERROR-DB";
    // A failure without "r", such as the empty object that loginFailback passes, keeps "ERROR-DB".
    // With "r" the code picks the message, and an unknown code gets the default registration text.
    if (failure.has("r")) key = ServerEvent::errorCodeToMessageKey(DataUtils::intValue(failure, "r", 0)).value_or("ERROR-DEFAULT-REGISTRATION-MESSAGE");
    auto popups = remoting().popups();
    if (!popups) return;
    const std::uint64_t run = _run;
    std::weak_ptr<int> alive = _alive;
    // Closing the box leads back to the login popup, unless another run has begun in the meantime.
    popups->showMessageBox("ERROR-HEADER", key, [this, run, alive] {
        if (!alive.expired() && run == _run) showPopup();
    });
}

// ---- 3. master login success ------------------------------------------------------------------

void InitRemotingManagerCommand::onMasterLoginSuccess(const Value& reply) {
    // With a link pending this method runs twice. The first login is used to attach the service;
    // then the master connection is opened anew and the player logs in through that service. The
    // second success finds no pending link and goes on to chat.
    logLogin("Login success.");
    _guestAttempts = 0;
    auto& cache = AccountCache::instance();
    if (const auto link = cache.linkAccounts()) {
        const Value record = serviceRecord(*link);
        RemoteUserData::service = *link;
        RemoteUserData::serviceId = record.isUndefined() ? std::nullopt : text(record, "serviceId");
        RemoteUserData::userLogin = record.isUndefined() ? std::nullopt : text(record, "login");
        RemoteUserData::userEmail = record.isUndefined() ? std::nullopt : text(record, "email");
        // The chat server is told of the link separately. The note stays in the cache until
        // onChatLoginSuccess picks it up.
        cache.linkChatAccounts(*link);
        if (!RemoteUserData::serviceId) {
            logError("Can't link services, service and serviceId must be set.");
            return;
        }
        const std::uint64_t run = _run;
        std::weak_ptr<int> alive = _alive;
        std::make_shared<LinkPlayerMasterServicesCommand>(*link, RemoteUserData::serviceId, RemoteUserData::userLogin,
                                                          RemoteUserData::userEmail)
            ->execute(
                [this, run, alive](const Value&) {
                    if (alive.expired() || run != _run) return;
                    logLogin("Link Player Services Success.");
                    // Cleared before the new login. If the note stayed, the next success would
                    // link again and the sign-in would go round without end.
                    AccountCache::instance().linkAccounts(std::nullopt);
                    remoting().clearServer(RemotingManager::MASTER_SERVER);
                    remoting().createServer(RemotingManager::MASTER_SERVER, _masterServerIP.value_or(""), _masterServerPort);
                    callLoginExternal(RemoteUserData::service.value_or(""), RemoteUserData::serviceId, RemoteUserData::userEmail);
                },
                [this, run, alive](const Value& failure) {
                    if (!alive.expired() && run == _run) errorHandler(failure);
                });
        return;
    }
    _isLoggedIn = true;
    // A reply without "uid" leaves the user id as the text "-1".
    const Value uid = DataUtils::safeValue(reply, "uid", -1);
    RemoteUserData::userId = uid.toText();
    if (auto* store = ResourceManager::instance()) store->userId(*RemoteUserData::userId);
    RemoteUserData::userLogin = DataUtils::safeValue(reply, "username", "unknownName").toTextOrNull();
    // A reconnect leaves out this block: the saved session stays as it is, and neither the
    // tracking events nor DATA_LOADED go out a second time.
    if (!_reconnect) {
        // The server hands a guest its credential in "serviceid". It is saved as "pass", where
        // loginFailback and solveMobileLogin look for it on the next start, and kept in
        // RemoteUserData for the chat login and the reconnect.
        if (RemoteUserData::service == std::string(SERVICE_GUEST) && reply.has("serviceid")) {
            const auto credential = text(reply, "serviceid");
            RemoteUserData::serviceId = credential;
            RemoteUserData::userPass = credential;
            cache.setServiceData(AccountCache::SERVICE_GUEST,
                                 Value::object({{"pass", credential ? Value(*credential) : Value(nullptr)}}));
        } else if (RemoteUserData::service != std::string(SERVICE_GUEST)) {
            // An account of another service is no longer a guest. A Facebook login with Game
            // Center present turns 7 (00111) into 6 (00110), and that becomes the left half of the
            // key on the next mobile start.
            _currentAuth &= ~static_cast<std::int32_t>(SBIT_GT);
        }
        cache.setServiceData(AccountCache::SERVICE_PREVIOUS_SESSION, Value(_currentAuth));
        if (_register) ServerArgs::track("newPlayer");
        _register = false;
        ServerArgs::track("login");
        bus().dispatchEventWith(DATA_LOADED, false, reply);
        const Value services = DataUtils::safeValue(reply, "services", Value::object());
        if (const auto facebook = text(services, "facebook")) RemoteUserData::fbId = facebook;
    }
    connectChatLoadBalancer();
}

// ---- 5. chat ----------------------------------------------------------------------------------

void InitRemotingManagerCommand::connectChatLoadBalancer() {
    // The chat balancer reuses the master balancer's connection name and redirect event, so any
    // handlers left from that stage must go first.
    stopBalancerListeners();
    const std::uint64_t run = _run;
    std::weak_ptr<int> alive = _alive;
    auto guard = [this, run, alive] { return !alive.expired() && run == _run; };
    _balancerListeners.push_back(remoting().addEventListener(ServerEvent::ON_CONNECT_CHAT, [this, guard](engine::Event& e) {
        if (guard()) onConnectChat(e.data());
    }));
    _balancerListeners.push_back(remoting().addEventListener(ServerEvent::ON_REDIRECT_TO, [this, guard](engine::Event& e) {
        if (guard()) onChatRedirect(e.data());
    }));
    // Without a chat balancer the game still plays: the run ends without chat.
    _balancerListeners.push_back(remoting().addEventListener(
        std::string(RemotingManager::LOAD_BALLANCER) + std::string(RemotingManager::IO_ERROR_SUFFIX), [this, guard] {
            if (!guard()) return;
            Debug::warning("The chat load balancer does not answer: playing without chat.");
            remoting().clearServer(RemotingManager::LOAD_BALLANCER);
            // After this the run is over, and a further error on the balancer's connection must
            // not finish it a second time.
            stopBalancerListeners();
            finishRun();
        }));
    remoting().createServer(RemotingManager::LOAD_BALLANCER, AppConstants::chatServerLoadBalancer_IP,
                            AppConstants::chatServerLoadBalancer_Port);
}

void InitRemotingManagerCommand::onChatRedirect(const Value& args) {
    logRemote("Redirect ChatServer load balancer");
    // Same order as for the master redirect: connection and listeners go first, then the address
    // changes, then the connection is made anew.
    remoting().clearServer(RemotingManager::LOAD_BALLANCER);
    stopBalancerListeners();
    AppConstants::chatServerLoadBalancer_IP = text(args, "ip").value_or("");
    AppConstants::chatServerLoadBalancer_Port = DataUtils::intValue(args, "port", -1);
    connectChatLoadBalancer();
}

void InitRemotingManagerCommand::onConnectChat(const Value& args) {
    remoting().clearServer(RemotingManager::LOAD_BALLANCER);
    // The balancer's work is done. Its listeners make room in the same list for the chat server's
    // error listener, which a later stopBalancerListeners then removes.
    stopBalancerListeners();
    const auto ip = text(args, "ip");
    const std::int32_t port = DataUtils::intValue(args, "port", -1);
    // No usable address is not an error for the player: the run finishes and its callbacks are
    // called, only without chat.
    if (port == -1 || !ip || ip->empty()) {
        Debug::warning("The chat load balancer named no chat server: playing without chat.");
        return finishRun();
    }
    const std::uint64_t run = _run;
    std::weak_ptr<int> alive = _alive;
    auto guard = [this, run, alive] { return !alive.expired() && run == _run; };
    _balancerListeners.push_back(remoting().addEventListener(
        std::string(RemotingManager::CHAT_SERVER) + std::string(RemotingManager::IO_ERROR_SUFFIX), [this, guard] {
            if (!guard()) return;
            Debug::warning("The chat server does not answer: playing without chat.");
            // The listener goes before the connection is cleared and the run is finished, so a
            // repeated error cannot call finishRun again.
            stopBalancerListeners();
            remoting().clearServer(RemotingManager::CHAT_SERVER);
            finishRun();
        }));
    remoting().createServer(RemotingManager::CHAT_SERVER, *ip, port);
    // Both handlers run after this method has returned. They hold the guard by value, so a
    // destroyed command or a newer run makes them do nothing.
    auto onSuccess = [this, guard](const Value& reply) {
        if (guard()) onChatLoginSuccess(reply);
    };
    auto onFail = [this, guard](const Value&) {
        if (!guard()) return;
        Debug::warning("The chat server refused the login: playing without chat.");
        stopBalancerListeners();
        finishRun();
    };
    // Chat logs in the same way as the master server did, with the values that login left in
    // RemoteUserData.
    if (RemoteUserData::loginExternal) {
        std::make_shared<LoginExternalCommand>(RemoteUserData::service.value_or(""), RemoteUserData::serviceId.value_or(""),
                                               std::nullopt, RemotingManager::CHAT_SERVER)
            ->execute(onSuccess, onFail);
    } else {
        std::make_shared<LoginPlayerCommand>(RemoteUserData::userEmail.value_or(""), RemoteUserData::userPass.value_or(""),
                                             RemotingManager::CHAT_SERVER)
            ->execute(onSuccess, onFail);
    }
}

void InitRemotingManagerCommand::onChatLoginSuccess(const Value& reply) {
    // From here on a lost chat connection is no longer part of the sign-in. With the listener
    // still in place it would be taken for a failed start and finish the run again.
    stopBalancerListeners();
    RemoteUserData::lobbyId = DataUtils::intValue(reply, "lobby", 0);
    RemoteUserData::reputation = DataUtils::safeValue(reply, "rep", "").toTextOrNull();
    // A reconnect keeps the value the game already has; on a first sign-in a reply without the
    // field counts as true.
    if (!_reconnect) RemoteUserData::requestable = DataUtils::booleanValue(reply, "requestable", true);
    bus().executePushStateCommand(-1, -1, ChallengeManager::status);
    auto& cache = AccountCache::instance();
    if (const auto link = cache.linkChatAccounts()) {
        const Value record = serviceRecord(*link);
        // Taken out of the cache before the link is tried, so it is tried once and a failure does
        // not come back with the next chat login.
        cache.linkChatAccounts(std::nullopt);
        const auto serviceId = record.isUndefined() ? std::nullopt : text(record, "serviceId");
        const auto email = record.isUndefined() ? std::nullopt : text(record, "email");
        const auto pass = record.isUndefined() ? std::nullopt : text(record, "pass");
        // An email record has no service id but an email and a password, while an outside service
        // has an id. Either form is enough for the link.
        if (serviceId || (email && pass)) {
            std::make_shared<LinkPlayerChatServicesCommand>(*link, serviceId,
                                                            record.isUndefined() ? std::nullopt : text(record, "login"), email, pass)
                ->execute();
        } else {
            logError("Can't link chat services, service and serviceId or email and pass must be set.");
        }
    }
    // The link's answer is not waited for: linked or not, the player is in and the run ends.
    finishRun();
}

void InitRemotingManagerCommand::finishRun() {
    // The list is moved out before the calls, so a callback that starts another run adds to an
    // empty list and not to the one being walked. The clear() is needed because a moved-from
    // vector is not guaranteed to be empty.
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (const auto& [callback, parameter] : callbacks) callback.call({parameter});
    clean();
}

}  // namespace vortalis
