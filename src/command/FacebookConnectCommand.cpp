/*
 * Links the account to the social network through a chain of callbacks: sign-in hands over a
 * profile, the profile is sent to the master server, and an accepted reply is stored before
 * rewards are shown. Nearly all ways out pass through finish or fail, which release the static
 * s_busy flag that keeps a second attempt from starting. Callbacks hold a raw pointer to the
 * command together with a weak copy of _alive, and do nothing once the command is gone. onLinked
 * must fill RemoteUserData before finish runs, because finish reads the chat link's arguments from
 * there.
 */
#include "command/FacebookConnectCommand.h"

#include "command/InitRemotingManagerCommand.h"
#include "config/AppConstants.h"
#include "config/CommandConfig.h"
#include "config/LayerNames.h"
#include "events/CustomEventDispatcher.h"
#include "manager/RewardIntake.h"
#include "platform/PlatformServices.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "server/commands/LinkPlayerChatServicesCommand.h"
#include "server/commands/LinkPlayerMasterServicesCommand.h"
#include "socialTemplate/resources/AccountCache.h"
#include "tracking/Tracking.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "view/popup/BasePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

namespace vortalis {

using engine::Value;

namespace {
constexpr std::string_view CHANNEL = "FB";
}  // namespace

// A call made while an attempt is under way returns silently, with no result event. The flag is
// static, so this holds across all command objects.
void FacebookConnectCommand::execute(const Value&) {
    if (s_busy) return;
    s_busy = true;
    Debug::log("Facebook Connect start. ", CHANNEL);
    const auto services = PlatformServices::identity();
    // The order of the tests matters: services is checked for null before it is asked about
    // support.
    if (AppConstants::platform != AppConstants::PLATFORM_MOBILE || !services || !services->socialNetworkSupported()) {
        // No hosting page on a desktop, and no social-network sign-in on this phone.
        Debug::warning("Facebook Connect: no social-network sign-in on this edition");
        return fail();
    }
    std::weak_ptr<int> alive = _alive;
    // The sign-in may answer after this command was destroyed. The weak token expires with _alive,
    // so the callback then leaves the dangling this untouched.
    services->socialNetworkLogin([this, alive](const std::optional<IIdentityServices::Profile>& profile) {
        if (!alive.expired()) onProfile(profile);
    });
}

// A missing profile, missing services or a session that is not signed in all count as failure. The
// login passed on is cut at the first space: "Ann Lee" gives "Ann", while "Ann" has no space, so
// find returns npos and the whole name is kept.
void FacebookConnectCommand::onProfile(const std::optional<IIdentityServices::Profile>& profile) {
    const auto services = PlatformServices::identity();
    if (!profile || !services || !services->socialNetworkSignedIn()) return fail();
    // The social id signs the account in, so it is never logged.
    Debug::log("Facebook Connect success. ", CHANNEL);
    // With no known id, or an empty one, there is nothing to compare and any profile goes on to
    // the link. A known "111" against a profile "222" stops here, before the master server is
    // asked.
    if (RemoteUserData::fbId && !RemoteUserData::fbId->empty() && *RemoteUserData::fbId != profile->id) {
        // Another social account than the one this account knows: say so and sign it out.
        if (auto popups = RemotingManager::instance().popups())
            popups->showMessageBox("FB-IDS-DONT-MATCH-HEADER", "FB-IDS-DONT-MATCH-MESSAGE", {});
        services->socialNetworkLogout();
        // Released, so that the player can try again with the right social account.
        s_busy = false;
        return;
    }
    // The login is the first word of the profile's name.
    link(*profile, profile->alias.substr(0, profile->alias.find(' ')), "unknown");
}

// The profile, login and gender are captured by value, since the references belong to the caller's
// frame and may be gone when the reply comes. A refusal stores nothing and ends in fail.
void FacebookConnectCommand::link(const IIdentityServices::Profile& profile, const std::string& login, const std::string& gender) {
    std::weak_ptr<int> alive = _alive;
    std::make_shared<LinkPlayerMasterServicesCommand>(std::string(InitRemotingManagerCommand::SERVICE_FACEBOOK), profile.id, login,
                                                      profile.email, std::nullopt)
        ->execute(
            [this, alive, profile, login, gender](const Value& reply) {
                if (!alive.expired()) onLinked(reply, profile, login, gender);
            },
            [this, alive](const Value&) {
                if (!alive.expired()) fail();
            });
}

void FacebookConnectCommand::onLinked(const Value& reply, const IIdentityServices::Profile& profile, const std::string& login,
                                      const std::string& gender) {
    auto& cache = AccountCache::instance();
    const Value saved = cache.getServiceData(AccountCache::SERVICE_PREVIOUS_SESSION);
    // Nothing saved counts as 0, so a first link leaves just SBIT_FB in the mask. The bit is added
    // with OR, which keeps the other bits and changes nothing when it was already set.
    const std::int32_t mask = saved.isNullish() ? 0 : saved.toInt32();
    cache.setServiceData(AccountCache::SERVICE_PREVIOUS_SESSION,
                         Value(mask | static_cast<std::int32_t>(InitRemotingManagerCommand::SBIT_FB)));
    cache.setServiceData(AccountCache::SERVICE_GUEST, Value(nullptr));
    cache.setServiceData(AccountCache::SERVICE_FACEBOOK, Value::object({{"serviceId", profile.id},
                                                                        {"login", login},
                                                                        {"email", profile.email ? Value(*profile.email) : Value(nullptr)},
                                                                        {"gender", gender}}));
    cache.linkChatAccounts(std::string(InitRemotingManagerCommand::SERVICE_FACEBOOK));
    RemoteUserData::service = std::string(InitRemotingManagerCommand::SERVICE_FACEBOOK);
    RemoteUserData::serviceId = profile.id;
    // A profile without an email leaves the known userEmail as it was, although the cached entry
    // above records null.
    if (profile.email) RemoteUserData::userEmail = *profile.email;
    RemoteUserData::fbId = profile.id;
    // mask still holds the value from before SBIT_FB was added. The equality lets the new login
    // replace userLogin only if SBIT_GT was the sole bit saved; with any further bit the old login
    // stays.
    if (mask == static_cast<std::int32_t>(InitRemotingManagerCommand::SBIT_GT)) RemoteUserData::userLogin = login;
    Tracking::trackEvent("fbconnect");
    // Kept in a member because finish may run much later, when the reward popup closes. A reply
    // without "reconnect" counts as false.
    _reconnect = DataUtils::booleanValue(reply, "reconnect", false);

    const Value rewards = DataUtils::safeValue(reply, "rewards");
    if (!rewards.isArray()) return finish();
    // Paid and reported as one list; the popup shows what was paid.
    const Value paid = RewardIntake::addRewards(rewards, "fbConnect");
    auto popup = PopupFactory::createPopupByTypeId(REWARD_POPUP, Value::object({{"reward", paid}, {"from", "facebookConnect"}}));
    // Without a popup there will be no close event, so finish must be called here or the attempt
    // would stay busy.
    if (!popup) return finish();
    std::weak_ptr<int> alive = _alive;
    // The attempt remains busy while the popup is open; closing it is what leads to finish.
    popup->addEventListener(BasePopup::CLOSE, [this, alive](engine::Event&) {
        if (!alive.expired()) finish();
    });
    PopUpManager::addPopUp(popup, LayerNames::DEFAULT_POPUP_LAYER, true);
}

// The flag is released first, so that a listener reacting to the events below can already start
// another attempt. With _reconnect set, the logout replaces both the chat link and the success
// events.
void FacebookConnectCommand::finish() {
    s_busy = false;
    if (_reconnect) {
        CustomEventDispatcher::instance().executeCommand(CommandConfig::LOGOUT_COMMAND, Value::object());
        return;
    }
    // Started without callbacks, so the success announced below does not depend on how the chat
    // link turns out.
    std::make_shared<LinkPlayerChatServicesCommand>(RemoteUserData::service, RemoteUserData::serviceId, RemoteUserData::userLogin,
                                                    std::nullopt, std::nullopt)
        ->execute();
    dispatchEventWith(FACEBOOK_CONNECT_RESULT, false, Value(true));
    CustomEventDispatcher::instance().dispatchEventWith(CONNECTED);
}

// Releasing the flag before the event lets a listener retry from inside its handler; in the other
// order its execute would return at once.
void FacebookConnectCommand::fail() {
    s_busy = false;
    dispatchEventWith(FACEBOOK_CONNECT_RESULT, false, Value(false));
}

// The static flag outlives the object, so an attempt cut short here would otherwise block every
// later one.
void FacebookConnectCommand::clean() {
    s_busy = false;
    BaseCommand::clean();
}

}  // namespace vortalis
