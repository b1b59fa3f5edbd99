#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/events/Event.h"

namespace vortalis {

// A server message no command waited for (a push, or the reply to a request sent without an
// id), raised on the remoting manager as "on" + its function name. `data` is the message's
// "args" as received; `result` its "r" (0 when missing); `source` the role of the connection it
// came on ("GS", "MS", ...), empty for one raised by hand; `connection` that very connection
// (none when raised by hand, or when it is gone), which tells one game server's words from
// those of the connection of that role before or after it.
class ServerEvent : public engine::Event {
public:
    static constexpr std::int32_t RESULT_SUCCESS = 0;
    static constexpr std::int32_t RESULT_ERROR_SERVERDOWN = 1;
    static constexpr std::int32_t RESULT_ERROR_DB = 2;
    static constexpr std::int32_t RESULT_ERROR_USER_NOTFOUND = 3;
    static constexpr std::int32_t RESULT_ERROR_USER_INVALID = 4;
    static constexpr std::int32_t RESULT_ERROR_WRONGPASSWORD = 5;
    static constexpr std::int32_t RESULT_ERROR_REGISTER_USEREXISTS = 6;
    static constexpr std::int32_t RESULT_ERROR_NOTENOUGH = 7;
    static constexpr std::int32_t RESULT_ERROR_ITEM_NOTFOUND = 8;
    static constexpr std::int32_t RESULT_ERROR_REFERRAL_CHECK_FAIL = 11;
    static constexpr std::int32_t RESULT_ERROR_USER_UNAVAILABLE = 12;
    static constexpr std::int32_t RESULT_TOO_EARLY = 16;
    static constexpr std::int32_t RESULT_ERROR_FAILED = 22;
    static constexpr std::int32_t RESULT_ERROR_INTERNAL = 24;
    static constexpr std::int32_t RESULT_CONSENT = 25;
    static constexpr std::int32_t RESULT_ERROR_FORGOT_LOGIN_WITH_FACEBOOK = 26;
    static constexpr std::int32_t RESULT_ERROR_FORGOT_LOGIN_WITH_TWITCH = 27;
    static constexpr std::int32_t RESULT_ERROR_PURCHASEMAXREACHED = 29;
    static constexpr std::int32_t RESULT_ERROR_CHALLENGE_TOO_FAST = 33;
    static constexpr std::int32_t RESULT_ERROR_CHALLENGE_SENT_NOTIFICATION = 35;

    // Pushes the program listens for.
    static constexpr std::string_view ON_CONNECT_MASTER = "onConnectMaster";
    static constexpr std::string_view ON_CONNECT_CHAT = "onConnectChat";
    static constexpr std::string_view ON_REDIRECT_TO = "onRedirectTo";
    static constexpr std::string_view ON_GAME_JOIN = "onGameJoin";
    static constexpr std::string_view ON_GAME_INIT = "onGameInit";
    static constexpr std::string_view ON_SEND_DATA = "onSendData";
    static constexpr std::string_view ON_GAME_START = "onGameStart";
    static constexpr std::string_view ON_OPPONENT_LEFT = "onOpponentLeft";
    static constexpr std::string_view ON_GAME_END = "onGameEnd";

    // From a whole message {"f", "args", ...}.
    explicit ServerEvent(const engine::Value& message, std::string source = {}, std::weak_ptr<const void> connection = {});

    std::unique_ptr<engine::Event> clone() const override { return std::make_unique<ServerEvent>(*this); }
    std::int32_t result() const noexcept { return _result; }
    const std::string& source() const noexcept { return _source; }
    // The source of an event raised on the remoting manager; empty for any other event.
    static std::string_view sourceOf(const engine::Event& event);
    std::shared_ptr<const void> connection() const { return _connection.lock(); }
    // The connection of an event raised on the remoting manager; none for any other event.
    static std::shared_ptr<const void> connectionOf(const engine::Event& event);

    // The result code of a message's args ("r" as an integer; 0 when missing).
    static std::int32_t resultOf(const engine::Value& args);
    // The localisation key of a result code's error text, or none.
    static std::optional<std::string> errorCodeToMessageKey(std::int32_t code);

private:
    std::int32_t _result = 0;
    std::string _source;
    std::weak_ptr<const void> _connection;
};

}  // namespace vortalis
