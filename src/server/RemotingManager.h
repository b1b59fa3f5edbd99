#pragma once

#include <deque>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "server/IServerLinkPopups.h"
#include "server/ServerConnection.h"

namespace vortalis {

class AbstractCommand;
class ServerEvent;

// The single entry point of the server link: at most one connection per server role, the
// registry of commands waiting for replies (single-call commands by request id, long-lived ones
// by function name; one registry for all roles), the send queues of roles not yet connected,
// the queue of messages received while the app is paused, and the reconnect popup of a lost
// master or chat connection.
//
// Routing of a message: a command filed under "args"."id", else one filed under "f" (the
// message dropped with a warning when that command does not hear the connection it came on),
// else none. A command found gets the reply (a single-call one leaves the registry first); with
// none found, result 0 is raised on this manager as "on" + "f" (a ServerEvent), any other result
// is an error line and the connection-error box (with an OK button: a failure nothing waits for
// must never lock the app behind a box it cannot close).
//
// Also raised here: role + "close" when the peer closed that role's connection, and
// role + "ioError" (data {"text", "errorID"}) when its socket failed. A listener of the latter
// that clears the role has dealt with the failure: no error box follows, and the failure is
// logged at the info level, not as an error. Any other failure is an error line (and, but for
// the chat link, whose failure lets the game play on without chat, the error box).
//
// Sockets are non-blocking: poll() (the game loop's poller) drives every connection.
class RemotingManager : public engine::Singleton<RemotingManager>, public engine::EventDispatcher {
public:
    static constexpr std::string_view MASTER_SERVER = "MS";
    static constexpr std::string_view LOAD_BALLANCER = "LB";
    static constexpr std::string_view CHAT_SERVER = "CS";
    static constexpr std::string_view GAME_SERVER = "GS";
    static constexpr std::string_view CLOSE_SUFFIX = "close";
    static constexpr std::string_view IO_ERROR_SUFFIX = "ioError";

    static constexpr std::string_view CONNECTION_ERROR_HEADER = "CONNECTION-ERROR-POPUP-HEADER";
    static constexpr std::string_view CONNECTION_ERROR_MESSAGE = "CONNECTION-ERROR-POPUP-MESSAGE";
    static constexpr std::string_view DISCONNECTED_HEADER = "SERVER-DISCONNECTED-POPUP-HEADER";
    static constexpr std::string_view DISCONNECTED_MESSAGE = "SERVER-DISCONNECTED-POPUP-MESSAGE";

    explicit RemotingManager(Token);
    ~RemotingManager() override;

    // Drops the manager with its connections and registry; the next instance() makes a fresh
    // one (tests).
    static void resetInstance();

    void popups(std::shared_ptr<IServerLinkPopups> popups) { _popups = std::move(popups); }
    const std::shared_ptr<IServerLinkPopups>& popups() const noexcept { return _popups; }

    bool createServer(std::string_view role, const std::string& host, std::int32_t port, bool reconnect = false);
    // Null after logging an error when the role has none.
    std::shared_ptr<ServerConnection> getServer(std::string_view role = MASTER_SERVER) const;
    bool hasServer(std::string_view role) const;
    void clearServer(std::string_view role);
    void close();

    void addCommand(const std::shared_ptr<AbstractCommand>& command);
    void removeCommand(const AbstractCommand& command);
    // False when the command cannot go out: a single-call command, or no connection for its
    // role. A command to a role that is reconnecting waits in the role's queue and counts as sent.
    bool sendCommand(AbstractCommand& command);
    bool hasCommand(std::string_view key) const { return _commands.count(std::string(key)) > 0; }

    // A message from that connection of its role (empty: from no connection, as tests give it).
    void responseHandler(const engine::Value& message, std::string_view source = {},
                         std::weak_ptr<const void> connection = {});
    void pause();
    void resume();
    bool paused() const noexcept { return _paused; }
    std::size_t queuedResponseCount() const noexcept { return _responseQueue.size(); }
    bool reconnectPopupShown() const noexcept { return _reconnectPopupShown; }
    bool reconnectPopupPutOff() const noexcept { return _reconnectPopupPutOff; }

    void dispatchServerEvent(ServerEvent& event);

    // Drives every connection's socket; the game loop calls it each frame.
    void poll();

private:
    void route(const engine::Value& message, const std::string& source, const std::weak_ptr<const void>& connection);
    bool send(const std::shared_ptr<AbstractCommand>& command);
    void showConnectionError(const std::string& detail);
    void showReconnectPopup();
    void onConnect(const std::string& role);
    void onClose(const std::string& role);
    void onIoError(const std::string& role, const engine::Value& data);
    void onSecurityError(const std::string& role, const engine::Value& data);

    struct Link {
        std::shared_ptr<ServerConnection> connection;
        std::vector<engine::ListenerId> listeners;
        bool connectHandled = false;
    };
    std::map<std::string, Link, std::less<>> _connections;
    std::map<std::string, std::shared_ptr<AbstractCommand>, std::less<>> _commands;
    // A queued request is kept as it was when sent: a long-lived command's next send replaces
    // its args, and must not rewrite (or duplicate) a request still waiting.
    struct PendingSend {
        std::string function;
        engine::Value args;
        std::optional<std::string> id;
    };
    std::map<std::string, std::vector<PendingSend>, std::less<>> _sendQueues;
    struct Received {
        engine::Value message;
        std::string source;
        std::weak_ptr<const void> connection;
    };
    std::deque<Received> _responseQueue;
    bool _paused = false;
    bool _reconnectPopupShown = false;
    bool _reconnectPopupPutOff = false;
    std::shared_ptr<IServerLinkPopups> _popups;
};

// A readable dump of a message for the log, with every credential masked.
std::string dumpForLog(const engine::Value& value);

}  // namespace vortalis
