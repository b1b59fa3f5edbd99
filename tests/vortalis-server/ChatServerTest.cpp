/*
 * Runs a real ChatRole behind a Listener and talks to it through loopback clients, checking the
 * numeric "r" of each answer and the messages pushed to other clients. The fixture writes three
 * accounts straight into an SQLite file in a temporary folder, and a client must sign in before
 * its other calls are accepted. What one client does is then looked for on another client's
 * connection. Accounts, friendships and notify flags live in the database file, so a test can
 * rebuild the server on it and check what was kept.
 */
#include <gtest/gtest.h>

#include "ChatRole.h"
#include "Credentials.h"
#include "Listener.h"
#include "support/LoopbackClient.h"
#include "ServerLog.h"
#include "Storage.h"
#include "engine/core/Json.h"
#include "engine/crypto/Md5.h"
#include "tests/support/TempFolder.h"

namespace vortalis::server {
namespace {

using engine::Value;
using test::LoopbackClient;

class ChatServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink is set for the whole process and captures this fixture, so TearDown has to take
        // it away before logText is destroyed.
        ServerLog::setSink([this](LogLevel, std::string_view line) { logText += std::string(line) + "\n"; });
        databasePath = (folder.path() / "vortalis.sqlite").string();
        openServer();
        for (const char* name : {"ann", "bob", "cid"}) {
            // Accounts go in through the storage, not through a server call. The stored hash is
            // made from the MD5 hex digest of the name, because that digest is what signIn sends
            // as the password.
            NewAccount account{name, std::string(name) + "@example.org", "email", "", hashPasswordDigest(engine::Md5::hexDigest(name)), {}};
            const auto uid = storage->createAccount(account);
            ASSERT_TRUE(uid);
            uids[name] = *uid;
        }
    }
    void TearDown() override { ServerLog::setSink(nullptr); }

    // A fresh chat server on the same database, as after a restart.
    void openServer() {
        // The listener was built on the role and the role on the store, so they go in the reverse
        // order. Replacing the store first would leave the old role holding a reference to a
        // destroyed object.
        listener.reset();
        chat.reset();
        storage.reset();
        std::string error;
        storage = openSqliteStorage(databasePath, error);
        ASSERT_TRUE(storage) << error;
        chat = std::make_unique<ChatRole>(*storage);
        Listener::Options options;
        options.role = "CS";
        listener = std::make_unique<Listener>(io, options, *chat);
        ASSERT_TRUE(listener->listen(error)) << error;
    }

    // A signed-in chat client; the password of each test account is its name.
    std::unique_ptr<LoopbackClient> signIn(const std::string& name) {
        auto c = std::make_unique<LoopbackClient>(io, listener->port());
        // Each sign-in overwrites lastLogin, so a test must read the answer it wants before it
        // signs in the next client.
        lastLogin = c->call("Login", Value::object({{"email", name + "@example.org"}, {"password", engine::Md5::hexDigest(name)}}));
        // This has to be EXPECT: the fatal ASSERT macros return without a value and don't compile
        // in a function that returns a client.
        EXPECT_EQ(lastLogin.get("r").toNumber(), 0) << name;
        return c;
    }
    // Builds the arguments of SetUserState. The state travels as JSON text inside the arguments,
    // not as a nested object: state("inMenu") gives one field "state" whose string holds status
    // "inMenu", requestable true and rating 1200.
    static Value state(const std::string& status) {
        return Value::object({{"state", engine::Json::stringify(Value::object({{"status", status}, {"requestable", true}, {"rating", 1200}}))}});
    }
    // Whether a message with that function arrives within a short wait.
    static std::optional<engine::net::ServerMessage> heard(LoopbackClient& c, const std::string& function, double seconds = 0.3) {
        // Tests that expect a message pass 2 seconds to allow for a slow machine; those that
        // expect none keep the default of 0.3, which is long enough for a message on loopback to
        // show up.
        return c.nextOf(function, seconds);
    }

    // Members are destroyed from the last to the first, so the order matters: the listener goes
    // before the role, the role before the store, the sockets before the io_context, and the
    // database is closed before its folder is removed.
    TempFolder folder;
    std::string databasePath;
    std::string logText;
    asio::io_context io;
    std::unique_ptr<IStorage> storage;
    std::unique_ptr<ChatRole> chat;
    std::unique_ptr<Listener> listener;
    std::map<std::string, std::uint32_t> uids;
    Value lastLogin;
};

TEST_F(ChatServerTest, OnlyASignedInClientTalksAndItsPresenceReachesItsLobbyUntilItLeaves) {
    // One connection makes all four attempts, so a refusal must leave it usable. The codes differ
    // by reason: 4 for a call before signing in, 5 for a wrong password, 3 for an email without an
    // account.
    auto stranger = std::make_unique<LoopbackClient>(io, listener->port());
    EXPECT_EQ(stranger->call("SendLobbyChat", Value::object({{"message", "hi"}, {"lobby", 1}})).get("r").toNumber(), 4);
    EXPECT_EQ(stranger->call("Login", Value::object({{"email", "ann@example.org"}, {"password", engine::Md5::hexDigest("bob")}}))
                  .get("r").toNumber(), 5);
    // The plain password is refused like a wrong one, since only its digest matches the stored
    // hash.
    EXPECT_EQ(stranger->call("Login", Value::object({{"email", "ann@example.org"}, {"password", "ann"}})).get("r").toNumber(), 5);
    EXPECT_EQ(stranger->call("Login", Value::object({{"email", "nobody@example.org"}, {"password", engine::Md5::hexDigest("x")}}))
                  .get("r").toNumber(), 3);

    auto ann = signIn("ann");
    EXPECT_EQ(lastLogin.get("uid").toNumber(), uids["ann"]);
    EXPECT_EQ(lastLogin.get("username").toText(), "ann");
    // A client is placed in lobby 1 by signing in; it made no call to join.
    EXPECT_EQ(lastLogin.get("lobby").toNumber(), 1);
    EXPECT_TRUE(lastLogin.get("requestable").toBoolean());
    EXPECT_EQ(lastLogin.get("friends").size(), 0u);
    auto bob = signIn("bob");

    // Bob is already signed in here, so the change reaches him as a push. Had ann set her state
    // first, he would have had nothing to hear.
    EXPECT_EQ(ann->call("SetUserState", state("inMenu")).get("r").toNumber(), 0);
    const auto presence = heard(*bob, "UserStateI", 2);
    ASSERT_TRUE(presence);
    EXPECT_EQ(presence->args.get("uid").toNumber(), uids["ann"]);
    // The pushed "status" is again the JSON text that state() built, so it is parsed first, and
    // the "status" inside it is the one compared.
    EXPECT_EQ(engine::Json::parse(presence->args.get("status").toText()).value.get("status").toText(), "inMenu");
    // State text that doesn't parse as JSON is refused with 22.
    EXPECT_EQ(ann->call("SetUserState", Value::object({{"state", "not json"}})).get("r").toNumber(), 22);

    const Value users = bob->call("GetChatLobbyUserList", Value::object({{"lobby", 1}}));
    // The user list is an object keyed by the uid written as text, hence has() with to_string.
    ASSERT_TRUE(users.get("userlist").has(std::to_string(uids["ann"])));
    EXPECT_FALSE(users.get("userlist").has(std::to_string(uids["bob"]))) << "the player is not its own lobby mate";
    EXPECT_EQ(bob->call("GetChatLobbyUserList", Value::object({{"lobby", 2}})).get("r").toNumber(), 22);

    // A second sign-in of one account replaces the first.
    auto annAgain = signIn("ann");
    EXPECT_TRUE(ann->closedByServer(2));
    ann->disconnect();
    annAgain->disconnect();
    const auto gone = heard(*bob, "UserDisconnect", 2);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->args.get("uid").toNumber(), uids["ann"]);
    // The server notices closed connections in its own time, so the count is polled until bob is
    // the only one left. The check after it repeats the condition so that a failure prints the
    // actual count.
    bob->waitUntil([&] { return chat->online() == 1; }, 2);
    EXPECT_EQ(chat->online(), 1u);
}

TEST_F(ChatServerTest, AFriendshipNeedsTheOthersRequestAndSurvivesARestart) {
    auto ann = signIn("ann");
    // Asked while bob is away: he hears it when he comes.
    EXPECT_EQ(ann->call("RequestFriend", Value::object({{"uid", std::to_string(uids["bob"])}})).get("r").toNumber(), 0);
    // An unknown uid gives 3, while the caller's own uid is a bad argument and gives 22.
    EXPECT_EQ(ann->call("RequestFriend", Value::object({{"uid", "99999"}})).get("r").toNumber(), 3);
    EXPECT_EQ(ann->call("RequestFriend", Value::object({{"uid", std::to_string(uids["ann"])}})).get("r").toNumber(), 22);
    auto bob = signIn("bob");
    const auto request = heard(*bob, "RequestFriendI", 2);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->args.get("uid").toNumber(), uids["ann"]);
    EXPECT_EQ(request->args.get("username").toText(), "ann");

    // Cid approves a request nobody made: nothing happens, and nobody is told an error.
    auto cid = signIn("cid");
    // Uses send and not call, because an approval without a matching request gets no answer that
    // call could wait for.
    cid->send("ApproveFriend", Value::object({{"uid", uids["ann"]}}));
    EXPECT_FALSE(heard(*cid, "ApproveFriend"));
    EXPECT_FALSE(heard(*ann, "ApproveFriendI"));

    // Bob states his presence before he approves, so that there is a status for ann's
    // ApproveFriendI to carry.
    EXPECT_EQ(bob->call("SetUserState", state("inMenu")).get("r").toNumber(), 0);
    bob->send("ApproveFriend", Value::object({{"uid", uids["ann"]}}));
    // The two sides get different messages: the approver an ApproveFriend with the requester's
    // uid, the requester an ApproveFriendI with the approver's name.
    const auto answer = heard(*bob, "ApproveFriend", 2);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->args.get("uid").toNumber(), uids["ann"]);
    const auto approved = heard(*ann, "ApproveFriendI", 2);
    ASSERT_TRUE(approved);
    EXPECT_EQ(approved->args.get("username").toText(), "bob");
    EXPECT_TRUE(approved->args.has("status")) << "bob is online";

    const Value friends = ann->call("GetFriends", Value::object({{"uid", uids["ann"]}}));
    // GetFriends answers with an array, while the "friends" of a Login answer is an object keyed
    // by uid text, as read after the restart below.
    ASSERT_EQ(friends.get("friends").size(), 1u);
    EXPECT_EQ(friends.get("friends").at(0).get("uid").toNumber(), uids["bob"]);
    EXPECT_EQ(cid->call("GetFriends", Value::object({{"uid", uids["ann"]}})).get("r").toNumber(), 22) << "another's friends";
    EXPECT_EQ(ann->call("ToggleNotifyFriend", Value::object({{"uid", std::to_string(uids["bob"])}, {"notify", 1}})).get("r").toNumber(), 0);
    // The flag belongs to a friendship, so setting it for cid, who is no friend of ann's, is
    // refused.
    EXPECT_EQ(ann->call("ToggleNotifyFriend", Value::object({{"uid", std::to_string(uids["cid"])}, {"notify", 1}})).get("r").toNumber(), 22);

    // The clients are dropped before openServer tears down the listener they are connected to.
    ann.reset();
    bob.reset();
    cid.reset();
    openServer();
    auto annBack = signIn("ann");
    // Read from the Login answer of the new server, so the friendship and the notify flag set to 1
    // above can only have come from the database file.
    const Value kept = lastLogin.get("friends").get(std::to_string(uids["bob"]));
    EXPECT_EQ(kept.get("username").toText(), "bob");
    EXPECT_TRUE(kept.get("notify").toBoolean());
    EXPECT_FALSE(kept.has("status")) << "bob is not signed in";

    // Nothing is awaited for the removal itself. The GetFriends that follows on the same
    // connection is handled after it, so its empty list shows the effect.
    annBack->send("RemoveFriend", Value::object({{"uid", uids["bob"]}}));
    EXPECT_EQ(annBack->call("GetFriends", Value::object({{"uid", uids["ann"]}})).get("friends").size(), 0u);
}

TEST_F(ChatServerTest, FriendsAtAnOutsideServiceBecomeFriendsOnlyWhenBothSaySo) {
    // Ann and bob linked their social accounts; cid did not.
    ASSERT_TRUE(storage->linkService(uids["ann"], serviceKey("facebook", "fb-ann")));
    ASSERT_TRUE(storage->linkService(uids["bob"], serviceKey("facebook", "fb-bob")));
    EXPECT_FALSE(storage->linkService(uids["cid"], serviceKey("facebook", "fb-bob"))) << "one id, one account";
    auto ann = signIn("ann");
    auto cid = signIn("cid");
    // Returns only the result code. Whether a lookup made a friendship has to be read separately
    // with GetFriends, since a one-sided lookup also answers 0.
    const auto lookUp = [&](LoopbackClient& c, Value ids) {
        return c.call("LookupUsersExternal", Value::object({{"users", Value::object({{"facebook", ids}})}})).get("r").toNumber();
    };
    // One side's word is not enough: ann names bob, bob has not named ann yet.
    EXPECT_EQ(lookUp(*ann, Value::array({"fb-bob", "fb-nobody", 7})), 0);
    // The unknown id and the number 7 in the list don't fail the call, and ann's word alone leaves
    // her list empty.
    EXPECT_EQ(ann->call("GetFriends", Value::object({{"uid", uids["ann"]}})).get("friends").size(), 0u);
    // Cid names ann, but ann can name no id of cid's: no friendship.
    EXPECT_EQ(lookUp(*cid, Value::array({"fb-ann"})), 0);
    EXPECT_EQ(cid->call("GetFriends", Value::object({{"uid", uids["cid"]}})).get("friends").size(), 0u);

    // Bob signs in only now, so ann's earlier lookup must have been remembered while he was away.
    // His naming of fb-ann is the second half and completes the friendship at once.
    auto bob = signIn("bob");
    EXPECT_EQ(lookUp(*bob, Value::array({"fb-ann"})), 0);
    const Value friends = bob->call("GetFriends", Value::object({{"uid", uids["bob"]}}));
    ASSERT_EQ(friends.get("friends").size(), 1u);
    EXPECT_EQ(friends.get("friends").at(0).get("uid").toNumber(), uids["ann"]);
    // Ann hears the same message as for an approved request, although no RequestFriend was ever
    // sent.
    const auto told = heard(*ann, "ApproveFriendI", 2);
    ASSERT_TRUE(told) << "ann hears of her new friend";
    EXPECT_EQ(told->args.get("username").toText(), "bob");
    EXPECT_EQ(bob->call("LookupUsersExternal", Value::object()).get("r").toNumber(), 22);

    // The chat link only confirms what the master linked for this account.
    const auto link = [&](LoopbackClient& c, const char* id) {
        // The id must already be linked to the caller's own account in the store: ann's fb-ann is
        // confirmed with 0, bob's fb-bob is refused with 22. The email form below follows the same
        // rule.
        return c.call("LinkService", Value::object({{"service", "facebook"}, {"serviceid", id}, {"login", "x"}})).get("r").toNumber();
    };
    EXPECT_EQ(link(*ann, "fb-ann"), 0);
    EXPECT_EQ(link(*ann, "fb-bob"), 22);
    EXPECT_EQ(cid->call("LinkService", Value::object({{"email", "cid@example.org"}})).get("r").toNumber(), 0);
    EXPECT_EQ(cid->call("LinkService", Value::object({{"email", "ann@example.org"}})).get("r").toNumber(), 22);
}

TEST_F(ChatServerTest, LinesReachTheLobbyAndTheAddresseeButNeverWhoIgnoresTheSender) {
    auto ann = signIn("ann");
    auto bob = signIn("bob");
    EXPECT_EQ(ann->call("SendLobbyChat", Value::object({{"message", "hello lobby"}, {"lobby", 1}})).get("r").toNumber(), 0);
    // Taking the message from both queues here also matters later: any further SendLobbyChatI for
    // bob would then have to come from a refused line.
    for (LoopbackClient* c : {ann.get(), bob.get()}) {
        const auto line = heard(*c, "SendLobbyChatI", 2);
        ASSERT_TRUE(line) << "the sender hears its own line too";
        EXPECT_EQ(line->args.get("message").toText(), "hello lobby");
        EXPECT_EQ(line->args.get("uid").toNumber(), uids["ann"]);
    }
    struct Refused {
        const char* why;
        Value args;
    };
    // Each case breaks one rule and gets 22. With the line break, "one\nann: two" would show as
    // two lines, the second as if ann had spoken it.
    for (const Refused& r : {Refused{"empty", Value::object({{"message", ""}, {"lobby", 1}})},
                             Refused{"blank", Value::object({{"message", "   "}, {"lobby", 1}})},
                             Refused{"a line break", Value::object({{"message", "one\nann: two"}, {"lobby", 1}})},
                             Refused{"too long", Value::object({{"message", std::string(501, 'x')}, {"lobby", 1}})},
                             Refused{"another lobby", Value::object({{"message", "hi"}, {"lobby", 3}})},
                             Refused{"no text", Value::object({{"message", 5}, {"lobby", 1}})}}) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(ann->call("SendLobbyChat", r.args).get("r").toNumber(), 22);
    }
    EXPECT_FALSE(heard(*bob, "SendLobbyChatI"));

    EXPECT_EQ(bob->call("SendPrivateMessage", Value::object({{"uid", uids["ann"]}, {"message", "psst"}})).get("r").toNumber(), 0);
    const auto whisper = heard(*ann, "ChatPrivateI", 2);
    ASSERT_TRUE(whisper);
    EXPECT_EQ(whisper->args.get("uid").toNumber(), uids["bob"]);
    EXPECT_EQ(whisper->args.get("message").toText(), "psst");
    // Cid has an account but isn't signed in during this test, so the whisper gets 12 and isn't
    // kept for later.
    EXPECT_EQ(bob->call("SendPrivateMessage", Value::object({{"uid", uids["cid"]}, {"message", "away?"}})).get("r").toNumber(), 12);

    // Ann ignores bob: his lines, whispers and requests stop reaching her; he cannot tell.
    EXPECT_EQ(ann->call("SetIgnore", Value::object({{"uid", std::to_string(uids["bob"])}, {"ignore", true}})).get("r").toNumber(), 0);
    EXPECT_TRUE(ann->call("GetIgnores", Value::object({{"uid", std::to_string(uids["ann"])}})).get("ignores").has(std::to_string(uids["bob"])));
    // Bob gets the same 0 as before and still hears his own line, so nothing in the answers tells
    // him that he is ignored.
    EXPECT_EQ(bob->call("SendLobbyChat", Value::object({{"message", "anyone?"}, {"lobby", 1}})).get("r").toNumber(), 0);
    EXPECT_TRUE(heard(*bob, "SendLobbyChatI", 2));
    EXPECT_EQ(bob->call("SendPrivateMessage", Value::object({{"uid", uids["ann"]}, {"message", "hey"}})).get("r").toNumber(), 0);
    EXPECT_EQ(bob->call("RequestFriend", Value::object({{"uid", std::to_string(uids["ann"])}})).get("r").toNumber(), 0);
    // Bob's calls have all been answered by now, so three short waits are enough to show that
    // nothing was passed on to ann.
    EXPECT_FALSE(heard(*ann, "SendLobbyChatI"));
    EXPECT_FALSE(heard(*ann, "ChatPrivateI"));
    EXPECT_FALSE(heard(*ann, "RequestFriendI"));

    // The history: the client asks from 50 before the position; the ignored line is left out.
    const Value position = ann->call("GetChatLobbyPosition", Value::object({{"lobby", 1}}));
    // "hello lobby" took position 1 and "anyone?" position 2. The six refused lines and the
    // whispers took none.
    EXPECT_EQ(position.get("position").toNumber(), 2);
    // The start is 2 - 50 = -48; a start before the first line is accepted and simply begins with
    // the oldest.
    const Value history = ann->call("GetChatLobbyHistory", Value::object({{"start", position.get("position").toNumber() - 50}, {"lobby", 1}}));
    ASSERT_EQ(history.get("entries").size(), 1u);
    EXPECT_EQ(history.get("entries").at(0).get("message").toText(), "hello lobby");
    // The end still counts the line left out for ann, so a client that goes on from it doesn't ask
    // for that line again.
    EXPECT_EQ(history.get("end").toNumber(), 2);
    EXPECT_EQ(bob->call("GetChatLobbyHistory", Value::object({{"start", 1}, {"lobby", 1}})).get("entries").size(), 1u);
}

}  // namespace
}  // namespace vortalis::server
