/*
 * Serves the calls of chat connections: sign-in, presence, lobby and private lines, ignores and
 * friendships. signIn checks the account and makes its entry in _sessions; after that onMessage
 * accepts a call only from the connection that entry holds and passes it on. Friendships,
 * requests, ignores and lobby lines go through the storage, while the state, the lobby and the
 * connection live in the session and end with it. Messages to other users leave through push,
 * which reaches signed-in users only, and announce works out who hears of a change in presence.
 * onClosed announces the departure, then removes the session.
 */
#include "ChatRole.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "Credentials.h"
#include "ServerLog.h"
#include "SignInCheck.h"
#include "Storage.h"
#include "engine/core/Json.h"
#include "server/commands/ServerArgs.h"

namespace vortalis::server {

using engine::Value;
using engine::net::ServerMessage;

namespace {

// A missing key and a value that is no user id both give none. Callers may compare the result with
// a uid directly, since an empty optional equals no number.
std::optional<std::uint32_t> userIdOf(const Value& args, std::string_view key) {
    const Value* value = args.find(key);
    return value ? ServerArgs::userId(*value) : std::nullopt;
}

// The bound keeps the cast in range and lies below 2^53, so the double is exact. 2.5 differs from
// its floor and gives none; so does NaN, which differs even from itself, while infinity passes the
// floor test and fails the bound.
std::optional<std::int64_t> wholeNumberOf(const Value& args, std::string_view key) {
    const Value* value = args.find(key);
    if (!value || !value->isNumber()) return std::nullopt;
    const double n = value->number();
    if (std::floor(n) != n || std::fabs(n) > 1e15) return std::nullopt;
    return static_cast<std::int64_t>(n);
}

// A chat line a player may send: some visible text, within the cap, with no control characters
// (a line break or an escape sequence would let one line pose as several or as the client's own).
bool acceptableLine(const Value& args, std::size_t maxBytes, std::string& line) {
    const Value* value = args.find("message");
    if (!value || !value->isString()) return false;
    // Filled before the checks are done, so callers may use the line only when the result is true.
    line = value->string();
    if (line.empty() || line.size() > maxBytes) return false;
    bool visible = false;
    // Read as unsigned so that the bytes of UTF-8 letters, 0x80 and above, do not turn negative
    // where char is signed and fall under 0x20. Only the plain space counts as invisible: three
    // spaces are refused, a space and a letter pass.
    for (const unsigned char c : line) {
        if (c < 0x20 || c == 0x7F) return false;
        visible = visible || c != ' ';
    }
    return visible;
}

std::string uidText(std::uint32_t uid) { return std::to_string(uid); }

}  // namespace

ChatRole::ChatRole(IStorage& storage, Options options) : _storage(storage), _options(options) {}

void ChatRole::onMessage(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::string& f = message.function;
    if (f == "Login" || f == "LoginExternal") return signIn(connection, message);
    // A userId of 0 marks a connection that is not signed in. The session must also hold this very
    // connection, so one replaced by a newer sign-in cannot act for the account.
    const auto found = connection->userId ? _sessions.find(connection->userId) : _sessions.end();
    if (found == _sessions.end() || found->second.connection.lock() != connection) {
        connection->refuse(message, ResultCode::USER_INVALID, "not signed in to chat");
        return;
    }
    const std::uint32_t uid = found->first;
    // A reference into the map, valid until the session is erased; the methods called below change
    // the session through it.
    Session& self = found->second;
    if (f == "SetUserState") return setUserState(self, uid, connection, message);
    if (f == "JoinLobby") return joinLobby(self, uid, connection, message);
    if (f == "SendLobbyChat") return sendLobbyChat(self, uid, connection, message);
    if (f == "SendPrivateMessage") return sendPrivate(self, uid, connection, message);
    if (f == "RequestFriend") return requestFriend(self, uid, connection, message);
    if (f == "ApproveFriend") return approveFriend(self, uid, connection, message);
    if (f == "SetRequestable") {
        const Value* flag = message.args.find("requestable");
        if (!flag || !flag->isBoolean()) return connection->refuse(message, ResultCode::FAILED, "SetRequestable needs a flag");
        // Kept twice: requestFriend asks the session while the player is signed in, and the
        // storage when it is not.
        self.requestable = flag->boolean();
        _storage.setRequestable(uid, self.requestable);
        connection->reply(message);
        return announce(uid, false);
    }
    if (f == "GetFriends") {
        if (userIdOf(message.args, "uid") != uid) return connection->refuse(message, ResultCode::FAILED, "GetFriends of another user");
        // A list here, while the sign-in reply holds the same entries as an object keyed by uid.
        Value friends = Value::array();
        for (const FriendLink& link : _storage.friendsOf(uid)) friends.push(entryOf(link.uid, usernameOf(link.uid), link.notify));
        connection->reply(message, Value::object({{"friends", friends}}));
        return;
    }
    if (f == "GetIgnores") {
        if (userIdOf(message.args, "uid") != uid) return connection->refuse(message, ResultCode::FAILED, "GetIgnores of another user");
        Value ignored = Value::object();
        for (const std::uint32_t other : _storage.ignoresOf(uid)) ignored.set(uidText(other), true);
        connection->reply(message, Value::object({{"ignores", ignored}}));
        return;
    }
    if (f == "SetIgnore") {
        const auto other = userIdOf(message.args, "uid");
        const Value* flag = message.args.find("ignore");
        if (!other || *other == uid || !flag || !flag->isBoolean())
            return connection->refuse(message, ResultCode::FAILED, "SetIgnore needs another user and a flag");
        _storage.setIgnore(uid, *other, flag->boolean());
        connection->reply(message);
        return;
    }
    if (f == "RemoveFriend") {
        // Sent without a request id: nothing answers it.
        if (const auto other = userIdOf(message.args, "uid"); other && *other != uid) _storage.removeFriendship(uid, *other);
        return;
    }
    if (f == "ToggleNotifyFriend") {
        const auto other = userIdOf(message.args, "uid");
        const auto notify = wholeNumberOf(message.args, "notify");
        if (!other || !notify || !_storage.areFriends(uid, *other))
            return connection->refuse(message, ResultCode::FAILED, "ToggleNotifyFriend needs a friend and 0 or 1");
        // Any whole number other than 0 counts as on.
        _storage.setFriendNotify(uid, *other, *notify != 0);
        connection->reply(message);
        return;
    }
    if (f == "GetChatLobbyUserList") {
        // A call without a lobby number is refused too: an empty optional differs from any lobby.
        if (wholeNumberOf(message.args, "lobby") != self.lobby)
            return connection->refuse(message, ResultCode::FAILED, "a lobby user list of another lobby");
        Value users = Value::object();
        // Players who have set no state yet are listed as well; their entries just lack a status.
        for (const auto& [other, session] : _sessions)
            if (other != uid && session.lobby == self.lobby) users.set(uidText(other), entryOf(other, session.username));
        connection->reply(message, Value::object({{"userlist", users}}));
        return;
    }
    if (f == "GetChatLobbyPosition") {
        if (wholeNumberOf(message.args, "lobby") != self.lobby)
            return connection->refuse(message, ResultCode::FAILED, "the position of another lobby");
        connection->reply(message, Value::object({{"position", static_cast<double>(_storage.lobbyPosition(self.lobby))}}));
        return;
    }
    if (f == "GetChatLobbyHistory") {
        const auto start = wholeNumberOf(message.args, "start");
        if (!start || wholeNumberOf(message.args, "lobby") != self.lobby)
            return connection->refuse(message, ResultCode::FAILED, "GetChatLobbyHistory needs a start in the player's lobby");
        // A start before the first line (the client asks for the last 50 from its position) means
        // the lobby's beginning.
        const std::int64_t after = std::max<std::int64_t>(*start, 0);
        // With no lines to read, the end stays at the clamped start.
        std::int64_t end = after;
        Value entries = Value::array();
        const auto ignored = _storage.ignoresOf(uid);
        const std::set<std::uint32_t> muted(ignored.begin(), ignored.end());
        for (const LobbyLine& line : _storage.lobbyLines(self.lobby, after, _options.historyPage)) {
            // The end moves past muted lines too; otherwise a client reading on from it would get
            // a page full of them again and again. Lines at 41, 42 and 43, with the last two
            // muted, give one entry and an end of 43.
            end = line.position;
            if (muted.count(line.uid)) continue;
            entries.push(Value::object({{"uid", static_cast<double>(line.uid)}, {"username", line.username}, {"message", line.message}}));
        }
        connection->reply(message, Value::object({{"end", static_cast<double>(end)}, {"entries", entries}}));
        return;
    }
    if (f == "LinkService") return linkService(uid, connection, message);
    if (f == "LookupUsersExternal") return lookupUsersExternal(self, uid, connection, message);
    connection->refuse(message, ResultCode::FAILED, "unknown chat function " + f);
}

void ChatRole::signIn(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    // A second sign-in would overwrite userId, and onClosed would then miss the session of the
    // first account.
    if (connection->userId) return connection->refuse(message, ResultCode::FAILED, "already signed in to chat");
    const SignInCheck check = checkSignIn(_storage, message);
    if (!check.account) {
        // An empty failure text leaves nothing to log; the client gets the result code either way.
        if (!check.failure.empty()) ServerLog::warning(connection->describe() + " chat: " + check.failure);
        connection->reply(message, Value::object(), check.result);
        return;
    }
    const std::uint32_t uid = check.account->uid;
    // One chat session per account: the newer sign-in wins, the older connection goes.
    if (auto old = _sessions.find(uid); old != _sessions.end()) {
        const auto previous = old->second.connection.lock();
        _sessions.erase(old);
        if (previous) {
            // Clearing userId before the close makes onClosed find no session for the old
            // connection, so it neither announces a departure nor erases the session made below
            // under the same uid.
            previous->userId = 0;
            previous->close("signed in to chat again elsewhere");
        }
    }
    connection->userId = uid;
    Session& session = _sessions[uid];
    session.connection = connection;
    session.username = check.account->login;
    session.requestable = _storage.requestable(uid);
    Value friends = Value::object();
    for (const FriendLink& link : _storage.friendsOf(uid)) friends.set(uidText(link.uid), entryOf(link.uid, usernameOf(link.uid), link.notify));
    // Nothing is announced at sign-in, as the client has not sent a state yet; setUserState does
    // that once there is one.
    connection->reply(message, Value::object({{"uid", static_cast<double>(uid)},
                                              {"username", session.username},
                                              {"lobby", session.lobby},
                                              {"requestable", session.requestable},
                                              {"friends", friends}}));
    ServerLog::info(connection->describe() + " chat: account " + uidText(uid) + " signed in");
    // Requests made while the account was away reach it now.
    for (const std::uint32_t sender : _storage.pendingRequestsTo(uid))
        if (!ignores(uid, sender))
            connection->send("RequestFriendI", Value::object({{"uid", static_cast<double>(sender)}, {"username", usernameOf(sender)}, {"r", 0}}));
}

void ChatRole::setUserState(Session& self, std::uint32_t uid, const std::shared_ptr<Connection>& connection,
                            const ServerMessage& message) {
    const Value* text = message.args.find("state");
    // The size is tested before parsing, so a text above 1024 bytes is not parsed at all.
    const auto parsed = text && text->isString() && text->string().size() <= 1024 ? engine::Json::parse(text->string())
                                                                                  : engine::JsonParseResult{};
    if (!parsed.ok() || !parsed.value.isObject() || !parsed.value.get("status").isString())
        return connection->refuse(message, ResultCode::FAILED, "SetUserState needs a state object with a status");
    // The text is kept just as it was sent, since announce and entryOf pass it on as the status
    // string.
    self.state = text->string();
    // Changes the session alone; the next sign-in starts again from the stored flag, which
    // SetRequestable sets.
    if (const Value* flag = parsed.value.find("requestable"); flag && flag->isBoolean()) self.requestable = flag->boolean();
    connection->reply(message);
    announce(uid, false);
}

void ChatRole::joinLobby(Session& self, std::uint32_t uid, const std::shared_ptr<Connection>& connection,
                         const ServerMessage& message) {
    // Lobbies are numbered from 1, and a call that names none means lobby 1.
    std::int32_t lobby = 1;
    if (message.args.has("lobby")) {
        const auto wanted = wholeNumberOf(message.args, "lobby");
        if (!wanted || *wanted < 1 || *wanted > _options.lobbies)
            return connection->refuse(message, ResultCode::FAILED, "JoinLobby of a lobby that does not exist");
        lobby = static_cast<std::int32_t>(*wanted);
    }
    // Joining the lobby one is already in skips the announcements but still gets the reply and the
    // push.
    if (lobby != self.lobby) {
        // The departure must go out while the session still names the old lobby, as announce picks
        // its audience from it. On a move from 2 to 5, the players in 2 hear UserDisconnect, then
        // those in 5 hear UserStateI; signed-in friends hear both. A player without a state is not
        // shown to the new lobby until it sets one.
        announce(uid, true);
        self.lobby = lobby;
        if (!self.state.empty()) announce(uid, false);
    }
    connection->reply(message, Value::object({{"lobby", lobby}}));
    // The client learns its lobby from this push, not from the reply it does not read.
    connection->send("ChatLobbyJoinI", Value::object({{"lobby", lobby}, {"r", 0}}));
}

void ChatRole::sendLobbyChat(Session& self, std::uint32_t uid, const std::shared_ptr<Connection>& connection,
                             const ServerMessage& message) {
    std::string line;
    if (wholeNumberOf(message.args, "lobby") != self.lobby || !acceptableLine(message.args, _options.maxMessageBytes, line))
        return connection->refuse(message, ResultCode::FAILED, "a lobby line that is empty, too long, or not for the player's lobby");
    // Stored before anyone hears it, so a line the storage did not take, marked by a 0, reaches
    // nobody.
    if (_storage.appendLobbyLine(self.lobby, uid, self.username, line) == 0)
        return connection->reply(message, Value::object(), ResultCode::DB);
    connection->reply(message);
    const Value pushed = Value::object({{"uid", static_cast<double>(uid)}, {"username", self.username}, {"message", line}, {"r", 0}});
    // Everyone in the lobby hears it, the sender too (its own line comes back this way), except
    // those who ignore the sender.
    std::vector<std::uint32_t> listeners;
    // The numbers are gathered before anything is sent, so the sending loop does not walk
    // _sessions, and a session gone by then is skipped in push.
    for (const auto& [other, session] : _sessions)
        if (session.lobby == self.lobby) listeners.push_back(other);
    // Each listener but the sender costs one read of its ignore list: 30 players in the lobby make
    // 29 reads for one line.
    for (const std::uint32_t other : listeners)
        if (other == uid || !ignores(other, uid)) push(other, "SendLobbyChatI", pushed);
}

void ChatRole::sendPrivate(Session& self, std::uint32_t uid, const std::shared_ptr<Connection>& connection,
                           const ServerMessage& message) {
    const auto other = userIdOf(message.args, "uid");
    std::string line;
    if (!other || *other == uid || !acceptableLine(message.args, _options.maxMessageBytes, line))
        return connection->refuse(message, ResultCode::FAILED, "a private line to nobody, to oneself, empty or too long");
    const auto target = _sessions.find(*other);
    // Private lines are not kept for later: with the target not signed in, the line is lost and
    // the sender is told so.
    if (target == _sessions.end()) return connection->reply(message, Value::object(), ResultCode::USER_UNAVAILABLE);
    connection->reply(message);
    // An ignoring user is not told; the sender cannot tell it from a delivered line.
    if (!ignores(*other, uid))
        push(*other, "ChatPrivateI", Value::object({{"uid", static_cast<double>(uid)}, {"username", self.username}, {"message", line}, {"r", 0}}));
}

void ChatRole::requestFriend(Session& self, std::uint32_t uid, const std::shared_ptr<Connection>& connection,
                             const ServerMessage& message) {
    const auto other = userIdOf(message.args, "uid");
    if (!other || *other == uid) return connection->refuse(message, ResultCode::FAILED, "a friend request to nobody or to oneself");
    if (!_storage.accountByUid(*other)) return connection->reply(message, Value::object(), ResultCode::USER_NOTFOUND);
    // Friends already: answered as a success, with no new request and no push.
    if (_storage.areFriends(uid, *other)) return connection->reply(message);
    const auto target = _sessions.find(*other);
    // The session's flag goes first, since SetUserState may have changed it without touching the
    // storage.
    const bool requestable = target != _sessions.end() ? target->second.requestable : _storage.requestable(*other);
    if (!requestable) return connection->reply(message, Value::object(), ResultCode::USER_UNAVAILABLE);
    // The sender gets the same answer as for a request that went through, but nothing is stored or
    // pushed.
    if (ignores(*other, uid)) return connection->reply(message);
    // Stored so that a player who is away gets the request from signIn; the push below reaches
    // only one who is signed in now.
    _storage.addFriendRequest(uid, *other);
    connection->reply(message);
    push(*other, "RequestFriendI", Value::object({{"uid", static_cast<double>(uid)}, {"username", self.username}, {"r", 0}}));
}

void ChatRole::approveFriend(Session& self, std::uint32_t uid, const std::shared_ptr<Connection>& connection,
                             const ServerMessage& message) {
    // Sent without a request id; a stale or forged approval is only logged, since any answer
    // with a failure code would show the player a connection error.
    const auto other = userIdOf(message.args, "uid");
    // The arguments run from the asker to the asked: the other player must have asked this one, so
    // nobody can approve a request they made themselves.
    if (!other || *other == uid || !_storage.hasFriendRequest(*other, uid)) {
        ServerLog::warning(connection->describe() + " chat: an approval without a pending request");
        return;
    }
    // When the storage does not add the friendship, neither side is told of one.
    if (!_storage.addFriendship(uid, *other)) return;
    const std::string otherName = usernameOf(*other);
    // Each side is sent the other's entry, so the two messages are built apart.
    Value answer = entryOf(*other, otherName);
    answer.set("r", 0);
    connection->send("ApproveFriend", answer);
    Value told = entryOf(uid, self.username);
    told.set("r", 0);
    push(*other, "ApproveFriendI", told);
}

void ChatRole::linkService(std::uint32_t uid, const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    // The master made the link; the chat server only confirms that the account answers to it.
    const std::string service = textArgument(message.args, "service");
    const std::string serviceId = textArgument(message.args, "serviceid");
    const std::string email = textArgument(message.args, "email");
    std::optional<Account> owner;
    // The service key wins when both of its parts are given; the email is used only when one of
    // them is empty. A link with no owner and one owned by another account get the same refusal,
    // so the answer does not tell them apart.
    if (!service.empty() && !serviceId.empty()) owner = _storage.accountByServiceKey(serviceKey(service, serviceId));
    else if (!email.empty()) owner = _storage.accountByEmail(email);
    if (!owner || owner->uid != uid) return connection->refuse(message, ResultCode::FAILED, "LinkService names no link of this account");
    connection->reply(message);
}

void ChatRole::lookupUsersExternal(Session& self, std::uint32_t uid, const std::shared_ptr<Connection>& connection,
                                   const ServerMessage& message) {
    // A player's friends at an outside service become friends here only when both say so: the
    // outside services cannot be asked, so one side's word alone would befriend anyone whose
    // id it knows.
    constexpr std::size_t MOST_IDS = 1000;
    const Value* users = message.args.find("users");
    if (!users || !users->isObject()) return connection->refuse(message, ResultCode::FAILED, "LookupUsersExternal needs \"users\"");
    const std::vector<std::string> ownKeys = _storage.serviceKeysOf(uid);
    // One count for the three services together, skipped ids included: 700 facebook ids and 200
    // gamecenter ids leave room for 100 steam ids.
    std::size_t seen = 0;
    for (const char* service : {"facebook", "gamecenter", "steam"}) {
        const Value ids = users->get(service);
        for (std::size_t i = 0; i < ids.size() && seen < MOST_IDS; ++i, ++seen) {
            if (!ids.at(i).isString() || ids.at(i).string().empty() || ids.at(i).string().size() > 256) continue;
            const std::string key = serviceKey(service, ids.at(i).string());
            // Recorded even when no account holds the key yet, since the other side's later lookup
            // needs to find it. If A looks up B first, the claim is stored and no friendship
            // follows; when B then looks up A, A's claim on one of B's keys makes it mutual.
            _storage.claimExternalFriend(uid, key);
            const auto other = _storage.accountByServiceKey(key);
            if (!other || other->uid == uid || _storage.areFriends(uid, other->uid)) continue;
            // A claim on any of this player's keys will do: the other may know the player through
            // a different service than the one being looked up.
            const bool mutual = std::any_of(ownKeys.begin(), ownKeys.end(),
                                            [&](const std::string& own) { return _storage.claimsExternalFriend(other->uid, own); });
            if (!mutual || !_storage.addFriendship(uid, other->uid)) continue;
            ServerLog::info("accounts " + std::to_string(uid) + " and " + std::to_string(other->uid) + " are friends from " + service);
            Value told = entryOf(uid, self.username);
            told.set("r", 0);
            // Only the other player gets a push; the caller gets the bare reply at the end,
            // however many friendships were made.
            push(other->uid, "ApproveFriendI", told);
        }
    }
    connection->reply(message);
}

Value ChatRole::entryOf(std::uint32_t uid, const std::string& username, bool notify) const {
    Value entry = Value::object({{"uid", static_cast<double>(uid)}, {"username", username}, {"notify", notify}, {"services", Value::object()}});
    // Without a session, or with one that has no state yet, the entry has neither status nor
    // requestable. A signed-in friend therefore looks the same as one who is away until its first
    // SetUserState.
    if (const auto found = _sessions.find(uid); found != _sessions.end() && !found->second.state.empty()) {
        entry.set("status", found->second.state);
        entry.set("requestable", found->second.requestable);
    }
    return entry;
}

// The session's name saves a storage read; an account that cannot be found gives an empty name.
std::string ChatRole::usernameOf(std::uint32_t uid) {
    if (const auto found = _sessions.find(uid); found != _sessions.end()) return found->second.username;
    const auto account = _storage.accountByUid(uid);
    return account ? account->login : std::string();
}

// Asks whether uid has other on its list, not the reverse. The list is read from the storage on
// each call, so a SetIgnore takes effect from the next message on.
bool ChatRole::ignores(std::uint32_t uid, std::uint32_t other) {
    for (const std::uint32_t ignored : _storage.ignoresOf(uid))
        if (ignored == other) return true;
    return false;
}

void ChatRole::announce(std::uint32_t uid, bool left) {
    const auto self = _sessions.find(uid);
    // A set, so that a friend who is also in the same lobby hears it once. The lobby is read from
    // the session as it stands, so callers must announce a departure before they change the lobby
    // or erase the session. With no session, only signed-in friends are told.
    std::set<std::uint32_t> audience;
    for (const FriendLink& link : _storage.friendsOf(uid))
        if (_sessions.count(link.uid)) audience.insert(link.uid);
    if (self != _sessions.end())
        for (const auto& [other, session] : _sessions)
            if (other != uid && session.lobby == self->second.lobby) audience.insert(other);
    // A departure carries the uid alone; a change of state carries all that a listener needs to
    // show the player.
    Value args = left ? Value::object({{"uid", static_cast<double>(uid)}, {"r", 0}})
                      : Value::object({{"uid", static_cast<double>(uid)},
                                       {"username", self != _sessions.end() ? self->second.username : std::string()},
                                       {"status", self != _sessions.end() ? self->second.state : std::string()},
                                       {"requestable", self != _sessions.end() && self->second.requestable},
                                       {"r", 0}});
    for (const std::uint32_t other : audience) push(other, left ? "UserDisconnect" : "UserStateI", args);
}

void ChatRole::push(std::uint32_t uid, std::string_view function, const Value& args) {
    // A user who is not signed in, or whose connection is no longer open, misses the message;
    // nothing is queued here. Looking the session up on each push lets callers hold plain uids
    // instead of references that could go stale.
    const auto found = _sessions.find(uid);
    if (found == _sessions.end()) return;
    if (const auto connection = found->second.connection.lock(); connection && connection->isOpen()) connection->send(function, args);
}

void ChatRole::onClosed(const std::shared_ptr<Connection>& connection) {
    const auto found = connection->userId ? _sessions.find(connection->userId) : _sessions.end();
    // A connection that never signed in, or whose account has since signed in on another one, has
    // no session to end and must leave the newer one alone.
    if (found == _sessions.end() || found->second.connection.lock() != connection) return;
    // A copy, because the erase below destroys the key it was read from.
    const std::uint32_t uid = found->first;
    // The lobby mates and friends hear it while the session still names its lobby.
    announce(uid, true);
    _sessions.erase(uid);
}

}  // namespace vortalis::server
