/*
 * Turns one raw server message into an event and maps result codes to localisation keys. The
 * constructor takes the event's name from "f" and its data from "args", then resultOf reads the
 * code out of those same args. The two static readers let a listener that holds only the base
 * Event reach the role and the connection. Error text is a separate step, made by passing a code
 * to errorCodeToMessageKey.
 */
#include "server/ServerEvent.h"

#include <utility>

#include "utils/DataUtils.h"

namespace vortalis {

using engine::Value;

// A message with "f" "GameEnd" and args {"r": 7} becomes the event "onGameEnd" with result 7.
ServerEvent::ServerEvent(const Value& message, std::string source, std::weak_ptr<const void> connection)
    : engine::Event("on" + message.get("f").toText(), false, message.get("args")),
      _result(resultOf(message.get("args"))),
      _source(std::move(source)),
      _connection(std::move(connection)) {}

// The view points into the event's own string, so copy it to keep it longer than the event.
std::string_view ServerEvent::sourceOf(const engine::Event& event) {
    const auto* server = dynamic_cast<const ServerEvent*>(&event);
    return server ? std::string_view(server->source()) : std::string_view();
}

// Null also when the connection has been destroyed since; a non-null result keeps it alive while
// held.
std::shared_ptr<const void> ServerEvent::connectionOf(const engine::Event& event) {
    const auto* server = dynamic_cast<const ServerEvent*>(&event);
    return server ? server->connection() : nullptr;
}

std::int32_t ServerEvent::resultOf(const Value& args) { return DataUtils::intValue(args, "r", 0); }

// Codes without a case, among them 0, 12, 25, 33 and 35, give no key, so callers must handle an
// empty result.
std::optional<std::string> ServerEvent::errorCodeToMessageKey(std::int32_t code) {
    switch (code) {
        case RESULT_ERROR_SERVERDOWN: return "ERROR-SERVERDOWN";
        case RESULT_ERROR_DB: return "ERROR-DB";
        case RESULT_ERROR_USER_NOTFOUND: return "ERROR-MESSAGE-INVALID-USERNAME";
        case RESULT_ERROR_USER_INVALID: return "ERROR-MESSAGE-WRONG-USERNAME";
        case RESULT_ERROR_WRONGPASSWORD: return "ERROR-MESSAGE-WRONG-PASSWORD";
        case RESULT_ERROR_REGISTER_USEREXISTS: return "ERROR-MESSAGE-USER-EXISTS";
        case RESULT_ERROR_NOTENOUGH: return "ERROR-NOT-ENOUGH-RESOURCES";
        case RESULT_ERROR_ITEM_NOTFOUND: return "ERROR-ITEM-NOT-FOUND";
        case 9: return "ERROR-MESSAGE-USER-BANNED";
        case RESULT_ERROR_REFERRAL_CHECK_FAIL: return "ERROR-MESSAGE-REFERRAL-CHECK-FAIL";
        case RESULT_TOO_EARLY: return "ERROR-MESSAGE-RESULT-TOO-EARLY";
        case 17: return "ERROR-MESSAGE-EMAIL-EXISTS";
        case 18: return "ERROR-MESSAGE-INVALID-EMAIL";
        case RESULT_ERROR_FAILED: return "ERROR-MESSAGE-ERROR-FAILED";
        case RESULT_ERROR_INTERNAL: return "ERROR-MESSAGE-ERROR-INTERNAL";
        case RESULT_ERROR_FORGOT_LOGIN_WITH_FACEBOOK: return "ERROR-MESSAGE-LOGIN-WITH-FACEBOOK";
        case RESULT_ERROR_FORGOT_LOGIN_WITH_TWITCH: return "ERROR-MESSAGE-LOGIN-WITH-TWITCH";
        case RESULT_ERROR_PURCHASEMAXREACHED: return "ERROR-MESSAGE-PURCHASEMAXREACHED";
        default: return std::nullopt;
    }
}

}  // namespace vortalis
