/*
 * Links an e-mail account to a signed-in guest and checks what is sent, saved and logged on
 * success, reconnect, refusal and cancel. The command opens a popup, the popup's close data starts
 * a "LinkService" call to the master, and the master's reply decides what follows: saved
 * credentials and a second link on the chat server, a logout, or an error popup. The first tests
 * close a recorded popup by hand, the last one types and taps in the game's own. Replies arrive
 * only while both servers are pumped, so each check on an outcome comes after a wait.
 */
#include "command/EmailConnectCommand.h"

#include <gtest/gtest.h>

#include "LoginTesting.h"
#include "engine/crypto/Md5.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Label.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/overlay/NativeOverlay.h"
#include "support/PopupSceneFixture.h"
#include "view/popup/LinkWebPopup.h"
#include "view/popup/QueuePopupManager.h"
#include "view/popup/ServerLinkPopups.h"

namespace vortalis {
namespace {

using engine::Value;

// A guest signed in on a scripted master that answers "LinkService" as the case says, and a
// chat server that takes whatever comes.
class EmailLinkFixture : public test::LoginFixture {
public:
    EmailLinkFixture() {
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(manager().createServer("MS", "127.0.0.1", master.port()));
        EXPECT_TRUE(manager().createServer("CS", "127.0.0.1", chat.port()));
        // The reply needs the request's id to be matched with it. It is set on a clone, so
        // linkReply stays the case's plain template for further requests.
        master.onMessage = [this](std::size_t client, const ScriptedFrameServer::Message& message) {
            Value reply = linkReply.clone();
            reply.set("id", *message.id);
            master.send(client, message.function, reply);
        };
        // Records the commands that are asked for by name; this is how the reconnect test sees the
        // logout.
        CustomEventDispatcher::instance().addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER, [this](engine::Event& event) {
            requests.push_back(event.data().get(CustomEventDispatcher::COMMAND_NAME).toText());
        });
        auto& cache = AccountCache::instance();
        // A sum of flags, 3 at the start. A successful link adds 16 and gives 19, while a refusal
        // or a cancel must leave 3.
        cache.setServiceData("previousSession", 1 + 2);
        // Present so that the tests can see it dropped by a link and kept by a failure.
        cache.setServiceData("guest", Value::object({{"pass", "guest-credential"}}));
        // A list and not a flag, so that a result sent twice would show.
        command->addEventListener(EmailConnectCommand::EMAIL_CONNECT_RESULT, [this](engine::Event& event) { results.push_back(event.data().toBoolean()); });
    }
    // Runs the command and closes its popup with the data.
    void linkWith(const Value& closeData) {
        // The popup must be open as soon as execute() returns. A failed assertion leaves only this
        // helper, and the calling test goes on.
        command->execute();
        ASSERT_EQ(popups->linkPopups.size(), 1u);
        popups->linkPopups[0](closeData);
    }
    // Pumps both servers for a set span, so that a message that should not be sent has time to
    // arrive before its absence is checked.
    void settle() { ServerLinkFixture::settle({&master, &chat}, 0.2); }

    ScriptedFrameServer master, chat;
    // An empty object is an acceptance: it has neither an error code "r" nor "reconnect".
    Value linkReply = Value::object();
    std::shared_ptr<EmailConnectCommand> command = std::make_shared<EmailConnectCommand>();
    std::vector<bool> results;
    std::vector<std::string> requests;
};

const std::string PASSWORD = "Link-Me-Please-9";

TEST(EmailConnectCommand, ALinkKeepsTheCredentialsAndLinksTheChatServerToo) {
    EmailLinkFixture fixture;
    fixture.linkWith(Value::object({{"exitBy", "ok"}, {"email", "ann@example.org"}, {"pass", PASSWORD}}));
    // Waits for both, because the command's result and the chat server's link arrive separately.
    ASSERT_TRUE(fixture.pumpUntil([&] { return !fixture.results.empty() && fixture.chat.countOf("LinkService") == 1; },
                                  {&fixture.master, &fixture.chat}));
    EXPECT_EQ(fixture.results, std::vector<bool>{true});
    const auto sent = fixture.master.first("LinkService");
    EXPECT_TRUE(sent->args.get("service").isNull());
    // The master gets the MD5 of the password, while the cache entry checked below keeps the text
    // as typed.
    EXPECT_EQ(sent->args.get("password").toText(), engine::Md5::hexDigest(PASSWORD));
    EXPECT_EQ(fixture.chat.first("LinkService")->args.get("email").toText(), "ann@example.org");
    EXPECT_EQ(fixture.saved("email").get("pass").toText(), PASSWORD);
    // 3 from the fixture plus 16 for the e-mail link, so the earlier flags survive.
    EXPECT_EQ(fixture.saved("previousSession").toNumber(), 1 + 2 + 16);
    EXPECT_TRUE(fixture.saved("guest").isNull());
    EXPECT_EQ(RemoteUserData::service, std::optional<std::string>("email"));
    // Both forms are searched for, since the digest is what goes through the send log.
    EXPECT_FALSE(fixture.log.anywhereContains(PASSWORD));
    EXPECT_FALSE(fixture.log.anywhereContains(engine::Md5::hexDigest(PASSWORD)));
    // Both links are in the send log, the address only as its first letter and domain.
    EXPECT_EQ(fixture.log.count("send: {\"f\":\"LinkService\""), 2u);
    EXPECT_FALSE(fixture.log.anywhereContains("ann@example.org"));
    EXPECT_TRUE(fixture.log.anywhereContains("\"email\":\"a***@example.org\""));
}

TEST(EmailConnectCommand, AServerThatAsksForItLogsOutAndInAgainWithoutAResult) {
    EmailLinkFixture fixture;
    fixture.linkReply = Value::object({{"reconnect", true}});
    fixture.linkWith(Value::object({{"exitBy", "ok"}, {"email", "ann@example.org"}, {"pass", PASSWORD}}));
    // Waits on the requested commands, as this path gives no result to wait for.
    ASSERT_TRUE(fixture.pumpUntil([&] { return !fixture.requests.empty(); }, {&fixture.master, &fixture.chat}));
    EXPECT_EQ(fixture.requests, std::vector<std::string>{"logoutCommand"});
    EXPECT_TRUE(fixture.results.empty());
    // The service is noted in the cache for the chat link, which has not been sent at this point.
    EXPECT_EQ(AccountCache::instance().linkChatAccounts(), std::optional<std::string>("email"));
    EXPECT_EQ(fixture.chat.countOf("LinkService"), 0u);
}

TEST(EmailConnectCommand, ARefusalOrACancelStoresNothing) {
    struct RefusalCase {
        const char* name;
        Value reply;         // undefined: the popup is cancelled
        const char* message; // the error popup's message key, "" for none
    };
    // Code 17 has a message of its own; 99 has none and falls back to the general one.
    const RefusalCase cases[] = {
        {"cancelled", Value(), ""},
        {"a code with a key", Value::object({{"r", 17}}), "ERROR-MESSAGE-EMAIL-EXISTS"},
        {"a code without a key", Value::object({{"r", 99}}), "ERROR-MESSAGE-WRONG-USERNAME"},
    };
    // A new fixture for each case puts the guest entry and the 3 in previousSession back in place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmailLinkFixture fixture;
        // Undefined can stand for a cancel because an accepting reply is an empty object, which is
        // defined.
        if (c.reply.isUndefined()) {
            fixture.linkWith(Value::object({{"exitBy", "cancel"}}));
        } else {
            fixture.linkReply = c.reply;
            fixture.linkWith(Value::object({{"exitBy", "ok"}, {"email", "ann@example.org"}, {"pass", PASSWORD}}));
            ASSERT_TRUE(fixture.pumpUntil([&] { return !fixture.results.empty(); }, {&fixture.master, &fixture.chat}));
        }
        fixture.settle();
        // A cancel also reports false, exactly once, so whoever waits for the command gets an
        // answer.
        EXPECT_EQ(fixture.results, std::vector<bool>{false});
        const auto& shown = fixture.popups->genericPopups;
        // A cancel shows no popup, so the first entry may be read only when there is one.
        EXPECT_EQ(shown.empty() ? std::string() : shown[0].second, c.message);
        if (!shown.empty()) { EXPECT_EQ(shown[0].first, "ERROR-HEADER"); }
        EXPECT_TRUE(fixture.popups->messageBoxes.empty());
        EXPECT_TRUE(fixture.saved("email").isNull());
        EXPECT_EQ(fixture.saved("previousSession").toNumber(), 3);
        EXPECT_EQ(fixture.saved("guest").get("pass").toText(), "guest-credential");
        EXPECT_EQ(fixture.chat.countOf("LinkService"), 0u);
    }
}

// The same link with the game's own popups: the link popup of the game data, shown over the
// popup scene and answered with real keys and taps.
class EmailLinkWithGamePopups : public test::GameDataPopupFixture {
protected:
    // The game's popups are installed last, so that the command opens these and not the recorded
    // ones the tests above close by hand.
    void SetUp() override {
        link = std::make_unique<EmailLinkFixture>();
        test::GameDataPopupFixture::SetUp();
        RemotingManager::instance().popups(std::make_shared<ServerLinkPopups>());
    }
    // The link goes while the popup scene still stands, and the overlay's shared state is cleared
    // for the next test.
    void TearDown() override {
        link.reset();
        engine::NativeOverlay::resetForTests();
        test::GameDataPopupFixture::TearDown();
    }
    // Runs a frame first, so that a popup just asked for is on its layer. Null means that no popup
    // is shown or that it is of another type.
    std::shared_ptr<LinkWebPopup> shownPopup() {
        frame();
        return std::dynamic_pointer_cast<LinkWebPopup>(
            PopUpManager::getLayerPopupManager(PopUpManager::DEFAULT_POPUP_LAYER)->shownPopUp());
    }
    std::unique_ptr<EmailLinkFixture> link;
};

TEST_F(EmailLinkWithGamePopups, WhatThePlayerTypesIsLinkedAndACloseLinksNothing) {
    struct Case {
        const char* name;
        bool typedAndSent;  // else closed by the cross after typing
        Value reply;        // the master's answer to the link
        bool linked;
        const char* errorMessage;  // the key of the error popup's message, "" for none
    };
    // The link that succeeds last: what the others must not store is not there yet.
    const Case cases[] = {
        {"closed by the cross", false, Value::object(), false, ""},
        {"refused by the master", true, Value::object({{"r", 17}}), false, "ERROR-MESSAGE-EMAIL-EXISTS"},
        {"typed and sent", true, Value::object(), true, ""},
    };
    // All cases share one link fixture, so the results are cleared and messages are counted as a
    // difference.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link->results.clear();
        link->linkReply = c.reply;
        // The master keeps the messages of earlier cases; the later check looks only at what this
        // case adds.
        const auto sentBefore = link->master.countOf("LinkService");
        link->command->execute();
        auto popup = shownPopup();
        ASSERT_TRUE(popup) << "the command shows the game data's link popup";
        // The address field has the focus without a tap. The first ENTER moves on to the password,
        // the second sends the form.
        type("ann@example.org");
        key(engine::KeyCode::ENTER);
        type(PASSWORD);
        if (c.typedAndSent) {
            key(engine::KeyCode::ENTER);
        } else {
            // Both fields are filled by now, so the cross has to discard complete data: no link
            // may reach the master.
            ASSERT_FALSE(popup->cancelButtons().empty());
            tapOn(*popup->cancelButtons().front());
        }
        // The popup closes on the key or tap itself, before the master's answer has been pumped.
        EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));
        ASSERT_TRUE(link->pumpUntil([&] { return !link->results.empty(); }, {&link->master, &link->chat}));
        EXPECT_EQ(link->results, std::vector<bool>{c.linked});
        EXPECT_EQ(link->master.countOf("LinkService") - sentBefore, c.typedAndSent ? 1u : 0u);
        if (c.linked) {
            // This reaches back to the refused case, which typed the same address and password.
            const auto sent = link->master.first("LinkService");
            EXPECT_EQ(sent->args.get("email").toText(), "ann@example.org");
            EXPECT_EQ(sent->args.get("password").toText(), engine::Md5::hexDigest(PASSWORD));
            EXPECT_EQ(link->saved("email").get("email").toText(), "ann@example.org");
        } else {
            EXPECT_TRUE(link->saved("email").isNull());
        }
        // A refusal is told in the game's own message popup, which the player closes.
        frame();
        auto error = std::dynamic_pointer_cast<BasePopup>(
            PopUpManager::getLayerPopupManager(PopUpManager::DEFAULT_POPUP_LAYER)->shownPopUp());
        // The first character is 0 for "", so a popup must be there exactly when the case names a
        // message.
        EXPECT_EQ(error != nullptr, *c.errorMessage != 0);
        if (error) {
            ASSERT_FALSE(error->messageLabels().empty());
            // The label holds the translated text, so the key is resolved before comparing.
            EXPECT_EQ(error->messageLabels().front()->text(), Text::byKey(c.errorMessage));
            EXPECT_EQ(error->headerField()->text(), Text::byKey("ERROR-HEADER"));
            ASSERT_FALSE(error->okButtons().empty());
            // Closing it also frees the layer, where the next case expects to find the link popup.
            tapOn(*error->okButtons().front());
            EXPECT_FALSE(PopUpManager::isPopUp(error.get()));
        }
        // The log spans all cases so far, so a closed or refused attempt is covered as well as the
        // accepted one.
        EXPECT_FALSE(link->log.anywhereContains(PASSWORD));
        EXPECT_FALSE(link->log.anywhereContains("ann@example.org"));
    }
}

}  // namespace
}  // namespace vortalis
