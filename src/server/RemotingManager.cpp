/*
 * Moves requests out to the servers and brings replies back to whoever waits for them. poll()
 * drives the connections, whose callback enters responseHandler(); a message is queued while
 * paused, else routed to a waiting command or raised as an event. Outgoing commands pass through
 * send(), which writes to a connected link or queues the request for onConnect(). Listeners and
 * commands may clear, pause or create links while they run, so roles are looked up again after a
 * dispatch where they are still needed. Nothing here takes a lock, so calls belong on one thread.
 */
#include "server/RemotingManager.h"

#include <stdexcept>

#include "engine/core/Json.h"
#include "engine/net/FrameCodec.h"
#include "events/CustomEventDispatcher.h"
#include "server/ServerEvent.h"
#include "server/commands/AbstractCommand.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

namespace {

constexpr std::string_view BUS_PAUSE = "pause";

void logRemote(std::string_view text) { Debug::log(text, Debug::LOG_CHANNEL_REMOTING, Debug::LOG_LEVEL_NORMAL); }
void logError(std::string_view text) { Debug::error(text, Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR); }

}  // namespace

// Masking comes before the conversion to text, so log a message through here rather than by
// stringifying it directly.
std::string dumpForLog(const Value& value) { return engine::Json::stringify(engine::net::maskedForLog(value)); }

void RemotingManager::resetInstance() {
    auto& manager = storage();
    if (!manager) return;
    // Commands clean themselves against instance(): empty the registry before the manager goes.
    auto gone = std::move(manager);
    gone->_commands.clear();
    gone->_sendQueues.clear();
    for (auto& [role, link] : gone->_connections) link.connection->clean();
    gone->_connections.clear();
}

RemotingManager::RemotingManager(Token) {
    if (storage()) throw std::logic_error("Singleton.");
}

RemotingManager::~RemotingManager() = default;

bool RemotingManager::createServer(std::string_view role, const std::string& host, std::int32_t port, bool reconnect) {
    auto found = _connections.find(role);
    if (found == _connections.end()) {
        const std::string name(role);
        Link link;
        link.connection = std::make_shared<ServerConnection>(name);
        // Weak, because the callback is stored in the connection itself: a shared pointer would
        // make the connection own itself and never be freed. Passed along with each message, it
        // also tells route() which connection the message came on.
        std::weak_ptr<const void> from = link.connection;
        link.connection->serverResponseCallback(
            [this, name, from](const Value& message) { responseHandler(message, name, from); });
        auto* connection = link.connection.get();
        link.listeners.push_back(connection->addEventListener(ServerConnection::CONNECT, [this, name] { onConnect(name); }));
        link.listeners.push_back(connection->addEventListener(
            ServerConnection::IO_ERROR, [this, name](engine::Event& event) { onIoError(name, event.data()); }));
        link.listeners.push_back(connection->addEventListener(
            ServerConnection::SECURITY_ERROR, [this, name](engine::Event& event) { onSecurityError(name, event.data()); }));
        link.listeners.push_back(connection->addEventListener(ServerConnection::CLOSE, [this, name] { onClose(name); }));
        auto keep = link.connection;
        // Filed before connect(), since the event handlers find their link by role and return
        // early when it is missing. `link` is moved from here, so `keep` carries the connection
        // on.
        _connections.emplace(name, std::move(link));
        keep->connect(host, port);
        return true;
    }
    // The same connection object is used again, so its callback and listeners stay and are not
    // added twice.
    if (reconnect) {
        logRemote("Reconnecting...");
        auto keep = found->second.connection;
        keep->connect(host, port);
        return true;
    }
    logError("Only one instance of server with type: '" + std::string(role) + "' is possible");
    return false;
}

std::shared_ptr<ServerConnection> RemotingManager::getServer(std::string_view role) const {
    auto found = _connections.find(role);
    if (found == _connections.end()) {
        logError("Server with type: '" + std::string(role) + "' does not exist");
        return nullptr;
    }
    return found->second.connection;
}

bool RemotingManager::hasServer(std::string_view role) const { return _connections.count(role) > 0; }

void RemotingManager::clearServer(std::string_view role) {
    auto found = _connections.find(role);
    if (found == _connections.end()) return;
    // The connection may be delivering the very message whose handling clears it: poll() holds
    // its own reference until the receiving loop has returned.
    Link link = std::move(found->second);
    _connections.erase(found);
    for (auto id : link.listeners) link.connection->removeEventListener(id);
    link.connection->clean();
    // Requests still waiting go with the cleared link; a later connection of this role does not
    // send them.
    _sendQueues.erase(std::string(role));
}

void RemotingManager::close() {
    std::vector<std::string> roles;
    for (const auto& [role, link] : _connections) roles.push_back(role);
    for (const auto& role : roles) clearServer(role);
    // Cleaning a command may touch the registry: work on a copy.
    auto commands = _commands;
    for (auto& [key, command] : commands) removeCommand(*command);
    _commands.clear();
}

// A single-call command is filed under its id before it is sent, so that the reply can find it;
// one without an id is sent but not filed. A long-lived command is only filed here, under its
// response function, and goes out through sendCommand(). If that name is taken, the first command
// stays.
void RemotingManager::addCommand(const std::shared_ptr<AbstractCommand>& command) {
    if (command->isSingleCall()) {
        if (command->id()) _commands[*command->id()] = command;
        send(command);
        return;
    }
    const std::string& name = command->responseFunc();
    if (_commands.count(name)) {
        logError("Only one instacne of command with func: '" + name + "' is possible.");
        return;
    }
    _commands[name] = command;
}

void RemotingManager::removeCommand(const AbstractCommand& command) {
    logRemote("removeCommand: " + command.toString());
    if (!command.isSingleCall()) {
        if (!command.responseFunc().empty()) _commands.erase(command.responseFunc());
        return;
    }
    if (command.id()) {
        auto found = _commands.find(*command.id());
        // A later command may have been filed under the same id, so the entry goes only if it
        // still holds this very object.
        if (found != _commands.end() && found->second.get() == &command) _commands.erase(found);
    }
}

bool RemotingManager::sendCommand(AbstractCommand& command) {
    if (command.isSingleCall()) {
        logError("Only singleton commands can be send directly.");
        return false;
    }
    return send(command.shared_from_this());
}

bool RemotingManager::send(const std::shared_ptr<AbstractCommand>& command) {
    logRemote("Try to Send Command: " + command->func());
    auto connection = getServer(command->serverType());
    if (!connection) {
        logRemote("No Server connection " + command->serverType());
        return false;
    }
    if (connection->connected()) {
        connection->send(command->func(), command->args(), command->id());
        return true;
    }
    _sendQueues[command->serverType()].push_back({command->func(), command->args(), command->id()});
    return true;
}

void RemotingManager::onConnect(const std::string& role) {
    auto found = _connections.find(role);
    if (found == _connections.end() || found->second.connectHandled) return;
    found->second.connectHandled = true;
    _reconnectPopupShown = false;
    logRemote("Server Connected: " + role);
    // The queue leaves the map first and then goes out in the order it was filled. connected() is
    // asked each time because the link may go down between two sends.
    auto queued = std::move(_sendQueues[role]);
    _sendQueues.erase(role);
    auto connection = found->second.connection;
    for (const auto& pending : queued) {
        if (!connection->connected()) break;
        connection->send(pending.function, pending.args, pending.id);
    }
}

// A closed game or load balancer link only raises its event. Losing another link, such as master
// or chat, ends the session: the pause event goes out, one reconnect popup is shown or put off,
// and the master, chat and load balancer links are cleared, while a game link is left alone.
void RemotingManager::onClose(const std::string& role) {
    auto found = _connections.find(role);
    if (found == _connections.end()) return;
    logRemote("Server Disconnected: " + found->second.connection->toString());
    dispatchEventWith(role + std::string(CLOSE_SUFFIX));
    if (role == GAME_SERVER || role == LOAD_BALLANCER) return;
    // Looked up again, because a listener of the event just raised may have cleared the role and
    // so invalidated the iterator.
    found = _connections.find(role);
    if (found != _connections.end()) {
        // Only the first loss of this link counts: no further error or close from it.
        auto& link = found->second;
        for (auto id : link.listeners) link.connection->removeEventListener(id);
        link.listeners.clear();
    }
    if (!_reconnectPopupShown) {
        logRemote("Connection closed.");
        CustomEventDispatcher::instance().dispatchEventWith(BUS_PAUSE);
        // Read after the pause event, so a listener that pauses this manager there already makes
        // the popup wait for resume().
        if (_paused) {
            _reconnectPopupPutOff = true;
        } else {
            showReconnectPopup();
        }
    }
    clearServer(MASTER_SERVER);
    clearServer(CHAT_SERVER);
    clearServer(LOAD_BALLANCER);
}

void RemotingManager::onIoError(const std::string& role, const Value& data) {
    auto found = _connections.find(role);
    if (found == _connections.end()) return;
    // Holding the connection keeps its address in use, so the comparison after the dispatch cannot
    // mistake a new connection for this one. The log text is also built beforehand, while the link
    // surely exists.
    const auto connection = found->second.connection;
    const std::string detail = connection->toString() + " IOError: " + data.get("errorID").toText();
    const std::string line = "Connection error " + detail + " " + data.get("text").toText();
    dispatchEventWith(role + std::string(IO_ERROR_SUFFIX), false, data);
    auto still = _connections.find(role);
    if (still == _connections.end() || still->second.connection != connection) {
        // A listener cleared the role: it knew what to do (the sign-in knocking again while the
        // game's own server starts), so this is no error to anyone reading the log.
        Debug::log(line + " (dealt with)", Debug::LOG_CHANNEL_REMOTING, Debug::LOG_LEVEL_INFO);
        return;
    }
    logError(line);
    if (role == CHAT_SERVER) return;
    showConnectionError(detail);
}

void RemotingManager::onSecurityError(const std::string& role, const Value& data) {
    auto found = _connections.find(role);
    if (found == _connections.end()) return;
    showConnectionError(found->second.connection->toString() + " SecurityError: " + data.get("errorID").toText());
}

void RemotingManager::responseHandler(const Value& message, std::string_view source, std::weak_ptr<const void> connection) {
    const std::string function = message.get("f").toText();
    Debug::log("Receive: " + dumpForLog(message),
               function == "LoginExternal" ? Debug::LOG_CHANNEL_LOGIN_RESPONSE : Debug::LOG_CHANNEL_REMOTING,
               Debug::LOG_LEVEL_NORMAL);
    if (_paused) {
        // The weak reference is queued too: by the time of resume() the connection may be gone,
        // and hears() is then given null.
        _responseQueue.push_back({message, std::string(source), std::move(connection)});
        return;
    }
    route(message, std::string(source), connection);
}

// With "f" as "BuyItem" and an id of "7", the command filed under "7" is taken; if there is none,
// a long-lived one filed under "BuyItem" is tried; if that is missing too, result 0 becomes an
// event and any other result an error box.
void RemotingManager::route(const Value& message, const std::string& source, const std::weak_ptr<const void>& connection) {
    const Value* args = message.find("args");
    if (!args) {
        logError("Invalid server response format: '" + dumpForLog(message));
        return;
    }
    const std::int32_t result = ServerEvent::resultOf(*args);
    std::shared_ptr<AbstractCommand> command;
    if (const Value* id = args->find("id"); id && id->isString()) {
        auto found = _commands.find(id->string());
        if (found != _commands.end()) command = found->second;
    }
    if (!command) {
        auto found = _commands.find(message.get("f").toText());
        // Ids and function names are keys of one map, so a function name that equals a request id
        // must not reach a single-call command.
        if (found != _commands.end() && !found->second->isSingleCall()) command = found->second;
        if (command && !command->hears(connection.lock())) {
            Debug::warning("\"" + command->func() + "\" from a \"" + source +
                           "\" connection its command does not hear is dropped");
            return;
        }
    }
    const auto key = ServerEvent::errorCodeToMessageKey(result);
    if (!command) {
        if (result != 0) {
            logError("Response error: " + std::to_string(result) + " : " + key.value_or("null"));
            // A failure nobody waits for still needs a text the player can read.
            showConnectionError(key.value_or("Error code " + std::to_string(result)));
            return;
        }
        ServerEvent event(message, source, connection);
        dispatchServerEvent(event);
        return;
    }
    // Removed before it is notified, so a repeated reply with this id no longer finds it. The
    // local `command` pointer keeps the object alive until the handler returns.
    if (command->isSingleCall()) removeCommand(*command);
    if (result != 0) {
        logError("Response error: " + std::to_string(result) + " : " + key.value_or("null"));
        command->notifyFail(message);
    } else {
        command->notifySuccess(message);
    }
}

void RemotingManager::showConnectionError(const std::string& detail) {
    // While the reconnect popup is up or put off, errors that follow the lost link add no second
    // box. _reconnectPopupShown stays set until a later onConnect() clears it.
    if (_reconnectPopupShown || _reconnectPopupPutOff) return;
    if (_popups) {
        _popups->showConnectionError(std::string(CONNECTION_ERROR_HEADER), std::string(CONNECTION_ERROR_MESSAGE), detail);
    }
}

void RemotingManager::showReconnectPopup() {
    logRemote("Reconnect popup.");
    _reconnectPopupShown = true;
    if (_popups) _popups->showReconnectPopup(std::string(DISCONNECTED_HEADER), std::string(DISCONNECTED_MESSAGE));
}

void RemotingManager::pause() { _paused = true; }

// Messages are released in arrival order until the queue is empty or a handler pauses again. With
// A, B and C queued and B pausing, C stays for the next resume(), and so does a popup that was put
// off.
void RemotingManager::resume() {
    _paused = false;
    while (!_responseQueue.empty() && !_paused) {
        Received received = std::move(_responseQueue.front());
        // Taken off before routing, so a handler that calls resume() itself does not handle the
        // same message twice.
        _responseQueue.pop_front();
        logRemote("RM: release from queue  data: " + dumpForLog(received.message));
        route(received.message, received.source, received.connection);
    }
    if (_reconnectPopupPutOff && !_paused) {
        _reconnectPopupPutOff = false;
        showReconnectPopup();
    }
}

void RemotingManager::dispatchServerEvent(ServerEvent& event) {
    logRemote("RM: Dispatch: " + dumpForLog(event.data()));
    dispatchEvent(event);
}

void RemotingManager::poll() {
    // A message handler may clear or create connections: poll a snapshot, each kept alive
    // until its own poll has returned.
    std::vector<std::shared_ptr<ServerConnection>> connections;
    connections.reserve(_connections.size());
    for (const auto& [role, link] : _connections) connections.push_back(link.connection);
    // A connection cleared earlier in this pass has lost its socket, so its poll() does nothing.
    for (const auto& connection : connections) connection->poll();
}

}  // namespace vortalis
