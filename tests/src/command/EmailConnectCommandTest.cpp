#include "command/EmailConnectCommand.h"

#include <gtest/gtest.h>

#include "LoginTesting.h"
#include "engine/crypto/Md5.h"

namespace vortalis {
namespace {

using engine::Value;

// A guest signed in on a scripted master that answers "LinkService" as the case says, and a
// chat server that takes whatever comes.
class EmailLinkFixture : public test::LoginFixture {
public:
    EmailLinkFixture() {
        EXPECT_TRUE(manager().createServer("MS", "127.0.0.1", master.port()));
        EXPECT_TRUE(manager().createServer("CS", "127.0.0.1", chat.port()));
        master.onMessage = [this](std::size_t client, const ScriptedFrameServer::Message& message) {
            Value reply = linkReply.clone();
            reply.set("id", *message.id);
            master.send(client, message.function, reply);
        };
        CustomEventDispatcher::instance().addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER, [this](engine::Event& event) {
            requests.push_back(event.data().get(CustomEventDispatcher::COMMAND_NAME).toText());
        });
        auto& cache = AccountCache::instance();
        cache.setServiceData("previousSession", 1 + 2);
        cache.setServiceData("guest", Value::object({{"pass", "guest-credential"}}));
        command->addEventListener(EmailConnectCommand::EMAIL_CONNECT_RESULT, [this](engine::Event& event) { results.push_back(event.data().toBoolean()); });
    }
    // Runs the command and closes its popup with the data.
    void linkWith(const Value& closeData) {
        command->execute();
        ASSERT_EQ(popups->linkPopups.size(), 1u);
        popups->linkPopups[0](closeData);
    }
    void settle() { ServerLinkFixture::settle({&master, &chat}, 0.2); }

    ScriptedFrameServer master, chat;
    Value linkReply = Value::object();
    std::shared_ptr<EmailConnectCommand> command = std::make_shared<EmailConnectCommand>();
    std::vector<bool> results;
    std::vector<std::string> requests;
};

const std::string PASSWORD = "Link-Me-Please-9";

TEST(EmailConnectCommand, ALinkKeepsTheCredentialsAndLinksTheChatServerToo) {
    EmailLinkFixture fixture;
    fixture.linkWith(Value::object({{"exitBy", "ok"}, {"email", "ann@example.org"}, {"pass", PASSWORD}}));
    ASSERT_TRUE(fixture.pumpUntil([&] { return !fixture.results.empty() && fixture.chat.countOf("LinkService") == 1; },
                                  {&fixture.master, &fixture.chat}));
    EXPECT_EQ(fixture.results, std::vector<bool>{true});
    const auto sent = fixture.master.first("LinkService");
    EXPECT_TRUE(sent->args.get("service").isNull());
    EXPECT_EQ(sent->args.get("password").toText(), engine::Md5::hexDigest(PASSWORD));
    EXPECT_EQ(fixture.chat.first("LinkService")->args.get("email").toText(), "ann@example.org");
    EXPECT_EQ(fixture.saved("email").get("pass").toText(), PASSWORD);
    EXPECT_EQ(fixture.saved("previousSession").toNumber(), 1 + 2 + 16);
    EXPECT_TRUE(fixture.saved("guest").isNull());
    EXPECT_EQ(RemoteUserData::service, std::optional<std::string>("email"));
    EXPECT_FALSE(fixture.log.anywhereContains(PASSWORD));
    EXPECT_FALSE(fixture.log.anywhereContains(engine::Md5::hexDigest(PASSWORD)));
}

TEST(EmailConnectCommand, AServerThatAsksForItLogsOutAndInAgainWithoutAResult) {
    EmailLinkFixture fixture;
    fixture.linkReply = Value::object({{"reconnect", true}});
    fixture.linkWith(Value::object({{"exitBy", "ok"}, {"email", "ann@example.org"}, {"pass", PASSWORD}}));
    ASSERT_TRUE(fixture.pumpUntil([&] { return !fixture.requests.empty(); }, {&fixture.master, &fixture.chat}));
    EXPECT_EQ(fixture.requests, std::vector<std::string>{"logoutCommand"});
    EXPECT_TRUE(fixture.results.empty());
    EXPECT_EQ(AccountCache::instance().linkChatAccounts(), std::optional<std::string>("email"));
    EXPECT_EQ(fixture.chat.countOf("LinkService"), 0u);
}

TEST(EmailConnectCommand, ARefusalOrACancelStoresNothing) {
    struct RefusalCase {
        const char* name;
        Value reply;         // undefined: the popup is cancelled
        const char* message; // the error box's key, "" for none
    };
    const RefusalCase cases[] = {
        {"cancelled", Value(), ""},
        {"a code with a key", Value::object({{"r", 17}}), "ERROR-MESSAGE-EMAIL-EXISTS"},
        {"a code without a key", Value::object({{"r", 99}}), "ERROR-MESSAGE-WRONG-USERNAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmailLinkFixture fixture;
        if (c.reply.isUndefined()) {
            fixture.linkWith(Value::object({{"exitBy", "cancel"}}));
        } else {
            fixture.linkReply = c.reply;
            fixture.linkWith(Value::object({{"exitBy", "ok"}, {"email", "ann@example.org"}, {"pass", PASSWORD}}));
            ASSERT_TRUE(fixture.pumpUntil([&] { return !fixture.results.empty(); }, {&fixture.master, &fixture.chat}));
        }
        fixture.settle();
        EXPECT_EQ(fixture.results, std::vector<bool>{false});
        EXPECT_EQ(fixture.popups->messageBoxes.empty() ? std::string() : fixture.popups->messageBoxes[0].first, c.message);
        EXPECT_TRUE(fixture.saved("email").isNull());
        EXPECT_EQ(fixture.saved("previousSession").toNumber(), 3);
        EXPECT_EQ(fixture.saved("guest").get("pass").toText(), "guest-credential");
        EXPECT_EQ(fixture.chat.countOf("LinkService"), 0u);
    }
}

}  // namespace
}  // namespace vortalis
