#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Connection.h"
#include "engine/core/Value.h"

namespace vortalis::server {

class IStorage;

// The chat server: a client signs in with the proof its master sign-in took ("Login",
// "LoginExternal"), then keeps its presence ("SetUserState", "SetRequestable"), talks in its
// lobby ("JoinLobby", "SendLobbyChat", "GetChatLobbyPosition", "GetChatLobbyHistory",
// "GetChatLobbyUserList") and privately ("SendPrivateMessage"), and keeps its friends
// ("RequestFriend", "ApproveFriend", "RemoveFriend", "ToggleNotifyFriend", "GetFriends") and
// ignores ("SetIgnore", "GetIgnores"). The social graph and the lobby lines are stored; presence
// lives as long as the connection.
//
// Nothing is taken on a client's word: a call names only other users, never whom it comes from;
// a friendship needs the other side's pending request; an ignored user's lines, private messages
// and requests never reach the one who ignores them.
class ChatRole : public IConnectionHandler {
public:
    struct Options {
        // Lobbies 1..lobbies exist; a client without a choice joins lobby 1.
        std::int32_t lobbies = 4;
        // Longest chat line, in bytes of UTF-8; longer ones are refused.
        std::size_t maxMessageBytes = 500;
        // Most lobby lines one history reply carries.
        std::int64_t historyPage = 100;
    };

    ChatRole(IStorage& storage, Options options);
    explicit ChatRole(IStorage& storage) : ChatRole(storage, Options{}) {}

    void onMessage(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message) override;
    void onClosed(const std::shared_ptr<Connection>& connection) override;

    // Signed-in users, for tests and logs.
    std::size_t online() const { return _sessions.size(); }

private:
    struct Session {
        std::weak_ptr<Connection> connection;
        std::string username;
        std::int32_t lobby = 1;
        // The presence state as the client last sent it: JSON text of an object.
        std::string state;
        bool requestable = true;
    };

    void signIn(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void setUserState(Session& self, std::uint32_t uid, const std::shared_ptr<Connection>& connection,
                      const engine::net::ServerMessage& message);
    void joinLobby(Session& self, std::uint32_t uid, const std::shared_ptr<Connection>& connection,
                   const engine::net::ServerMessage& message);
    void sendLobbyChat(Session& self, std::uint32_t uid, const std::shared_ptr<Connection>& connection,
                       const engine::net::ServerMessage& message);
    void sendPrivate(Session& self, std::uint32_t uid, const std::shared_ptr<Connection>& connection,
                     const engine::net::ServerMessage& message);
    void requestFriend(Session& self, std::uint32_t uid, const std::shared_ptr<Connection>& connection,
                       const engine::net::ServerMessage& message);
    void linkService(std::uint32_t uid, const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void lookupUsersExternal(Session& self, std::uint32_t uid, const std::shared_ptr<Connection>& connection,
                             const engine::net::ServerMessage& message);
    void approveFriend(Session& self, std::uint32_t uid, const std::shared_ptr<Connection>& connection,
                       const engine::net::ServerMessage& message);

    // The friend entry of a user as others see it: with "status" and "requestable" only while
    // the user is signed in here.
    engine::Value entryOf(std::uint32_t uid, const std::string& username, bool notify = false) const;
    std::string usernameOf(std::uint32_t uid);
    bool ignores(std::uint32_t uid, std::uint32_t other);
    // Tells the user's online friends and lobby mates its presence ("UserStateI"), or that it left
    // ("UserDisconnect").
    void announce(std::uint32_t uid, bool left);
    void push(std::uint32_t uid, std::string_view function, const engine::Value& args);

    IStorage& _storage;
    Options _options;
    std::map<std::uint32_t, Session> _sessions;
};

}  // namespace vortalis::server
