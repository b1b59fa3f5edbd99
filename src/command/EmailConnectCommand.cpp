/*
 * Collects an e-mail address and a password from a popup, sends them to the master server and
 * stores them once the link succeeds. execute, link and the two reply handlers form a chain of
 * callbacks, and _email and _pass carry the entered values from the request to its success. Each
 * callback captures this together with a weak pointer to _alive and tests that pointer first,
 * because the command may be gone before the popup or the server answers.
 */
#include "command/EmailConnectCommand.h"

#include "command/InitRemotingManagerCommand.h"
#include "config/CommandConfig.h"
#include "events/CustomEventDispatcher.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "server/ServerEvent.h"
#include "server/commands/LinkPlayerChatServicesCommand.h"
#include "server/commands/LinkPlayerMasterServicesCommand.h"
#include "socialTemplate/resources/AccountCache.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

void EmailConnectCommand::execute(const Value&) {
    Debug::log("Email Connect start. ", Debug::LOG_CHANNEL_LOGIN);
    auto popups = RemotingManager::instance().popups();
    std::weak_ptr<int> alive = _alive;
    const bool shown = popups && popups->showLinkWebPopup([this, alive](const Value& data) {
        if (alive.expired()) return;
        const auto email = DataUtils::safeValue(data, "email");
        const auto pass = DataUtils::safeValue(data, "pass");
        // Both fields must be text; an OK with one of them missing ends like a cancel.
        if (DataUtils::safeValue(data, "exitBy").toText() == "ok" && email.isString() && pass.isString())
            return link(email.string(), pass.string());
        result(false);
    });
    // Without a popup no callback will come, so the failure is reported from here.
    if (!shown) result(false);
}

void EmailConnectCommand::link(const std::string& email, const std::string& pass) {
    _email = email;
    _pass = pass;
    std::weak_ptr<int> alive = _alive;
    std::make_shared<LinkPlayerMasterServicesCommand>(std::nullopt, std::nullopt, std::nullopt, email, pass)
        ->execute(
            [this, alive](const Value& reply) {
                if (!alive.expired()) onLinked(reply);
            },
            [this, alive](const Value& failure) {
                if (!alive.expired()) onRefused(failure);
            });
}

void EmailConnectCommand::onLinked(const Value& reply) {
    Debug::log("Email Connect Success. " + dumpForLog(reply), Debug::LOG_CHANNEL_LOGIN);
    const bool reconnect = DataUtils::booleanValue(reply, "reconnect", false);
    RemoteUserData::service = std::string(InitRemotingManagerCommand::SERVICE_EMAIL);
    RemoteUserData::userPass = _pass;
    RemoteUserData::userEmail = _email;
    auto& cache = AccountCache::instance();
    cache.setServiceData(AccountCache::SERVICE_EMAIL, Value::object({{"pass", _pass}, {"email", _email}}));
    const Value saved = cache.getServiceData(AccountCache::SERVICE_PREVIOUS_SESSION);
    // A session that was never saved counts as 0. The OR below keeps the bits already set: if the
    // e-mail bit were 4, a saved 1 would become 5, and linking again would leave it at 5.
    const std::int32_t mask = saved.isNullish() ? 0 : saved.toInt32();
    cache.setServiceData(AccountCache::SERVICE_PREVIOUS_SESSION,
                         Value(mask | static_cast<std::int32_t>(InitRemotingManagerCommand::SBIT_EM)));
    // The account can now sign in by e-mail, so the stored guest entry is replaced with null.
    cache.setServiceData(AccountCache::SERVICE_GUEST, Value(nullptr));
    // The cache is filled before this branch, so the new credentials are already stored when the
    // logout starts. The re-login path returns before the chat request below.
    if (reconnect) {
        cache.linkChatAccounts(std::string(InitRemotingManagerCommand::SERVICE_EMAIL));
        CustomEventDispatcher::instance().executeCommand(CommandConfig::LOGOUT_COMMAND, Value::object());
        return;
    }
    std::make_shared<LinkPlayerChatServicesCommand>(std::nullopt, std::nullopt, std::nullopt, _email, _pass)->execute();
    result(true);
}

void EmailConnectCommand::onRefused(const Value& failure) {
    result(false);
    Debug::error("Email connect failed." + dumpForLog(failure), Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
    std::string key = "ERROR-DB";
    const std::int32_t code = DataUtils::intValue(failure, "r", 0);
    // No code, or a code of 0, keeps the database message. A code without a message key of its own
    // falls back to the wrong-username text.
    if (failure.has("r") && code != 0) key = ServerEvent::errorCodeToMessageKey(code).value_or("ERROR-MESSAGE-WRONG-USERNAME");
    if (auto popups = RemotingManager::instance().popups()) popups->showGenericPopup("ERROR-HEADER", key);
}

void EmailConnectCommand::result(bool linked) { dispatchEventWith(EMAIL_CONNECT_RESULT, false, Value(linked)); }

}  // namespace vortalis
