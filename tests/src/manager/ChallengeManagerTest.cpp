// The challenge manager against a scripted master server on loopback: what it sends, which
// popups it opens and takes down, and the preparation scene it opens when a game server is
// assigned. Popups are stand-ins that record their type and data and close when a test says.
#include "manager/ChallengeManager.h"

#include <gtest/gtest.h>

#include "BattleContent.h"
#include "config/CommandConfig.h"
#include "config/GameConfig.h"
#include "config/AppSettings.h"
#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"
#include "manager/NotificationManager.h"
#include "platform/PlatformServices.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "tests/support/RepositoryRoot.h"
#include "tests/support/ScriptedFrameServer.h"
#include "support/LogCapture.h"
#include "support/PlatformDoubles.h"
#include "utils/Debug.h"
#include "view/popup/BasePopup.h"

namespace vortalis::test {
namespace {

using engine::Value;

// Throws std::invalid_argument with the text and the parser's message, so a malformed literal in a
// test fails right there instead of going on as an empty value.
Value json(std::string_view text) {
    const auto parsed = engine::Json::parse(std::string(text));
    if (!parsed.ok()) throw std::invalid_argument(std::string(text) + ": " + parsed.error);
    return parsed.value;
}

// Gives each test a connected client, a scripted master and a newly installed manager. The tests
// share one pattern: drive the manager through the link or the event bus, then look at popups,
// events, requests and the messages the master received.
class ChallengeManagerTest : public testing::Test {
protected:
    // One popup the manager asked for. The dispatcher is the handle the manager gets back, so
    // takeDown finds the record by comparing it. takenDown is set both when the manager removes
    // the popup and when closePopup plays the user closing it.
    struct ShownPopup {
        std::string type;
        std::string layer;
        Value data;
        std::shared_ptr<engine::EventDispatcher> dispatcher;
        bool takenDown = false;
    };

    void SetUp() override {
        // The singletons are cleared before anything is wired, so no listener or link of an
        // earlier test hears this one. The manager comes after the content and the link, which it
        // works with.
        CustomEventDispatcher::resetInstance();
        RemotingManager::resetInstance();
        ChallengeManager::resetInstance();
        Debug::reset();
        Debug::setOutput([](std::string_view) {});
        RemoteUserData::reset();
        RemoteUserData::userId = "41";
        // The login comes back as "login" in the game data checked by the GameJoin test.
        RemoteUserData::userLogin = "anna";
        std::string error;
        content = runner::BattleContent::load(repositoryRoot() + "/content", error);
        ASSERT_TRUE(content) << error;
        content->install();
        ASSERT_TRUE(RemotingManager::instance().createServer(RemotingManager::MASTER_SERVER, "127.0.0.1", master.port()));
        // Returns once the master counts the client, so pushes sent by the tests have a connection
        // to arrive on.
        pump([&] { return master.clientCount() == 1; });
        installManager();
        // These listeners belong to the fixture and are added once here. installManager() leaves
        // the bus alone, so a test can call it again without recording events twice.
        auto& bus = CustomEventDispatcher::instance();
        for (const std::string_view type : {ChallengeManager::QUICK_FIGHT_CANCELED, ChallengeManager::CLEAR_CHAT_FOCUS,
                                            ChallengeManager::CLOSE_RESULT_BY_REMATCH})
            bus.addEventListener(type, [this, type](engine::Event&) { events.emplace_back(type); });
        // Keeps the data of each game manager request. The GameJoin test searches these for the
        // scene change.
        bus.addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER,
                             [this](engine::Event& event) { requests.push_back(event.data()); });
    }
    // The hooks and bus listeners capture this, while the singletons outlive the fixture. Without
    // the resets a later event could call into a destroyed test object.
    void TearDown() override {
        NotificationManager::resetInstance();
        PlatformServices::reset();
        AppSettings::reset();
        ChallengeManager::resetInstance();
        RemotingManager::resetInstance();
        CustomEventDispatcher::resetInstance();
        RemoteUserData::reset();
        Debug::reset();
    }

    static ChallengeManager& manager() { return ChallengeManager::instance(); }
    // A fresh manager whose popups are the recording stand-ins.
    void installManager() {
        // Dropping the former instance also drops any challenge it still had in progress. The
        // popups list is left as it is, so tests that reinstall clear it themselves. Hooks are set
        // before init(), so no popup can be asked for without them.
        ChallengeManager::resetInstance();
        ChallengeManager::Hooks hooks;
        // The data is cloned so the record shows what was passed at opening, whatever happens to
        // the value afterwards.
        hooks.showPopup = [this](std::string_view type, std::string_view layer, const Value& data) {
            popups.push_back({std::string(type), std::string(layer), data.clone(), std::make_shared<engine::EventDispatcher>()});
            return popups.back().dispatcher;
        };
        // Matches by pointer identity, as several popups of one type can be in the list. It only
        // marks the record and sends no CLOSE, so a popup removed by the manager is not mistaken
        // for one the user answered.
        hooks.takeDown = [this](const std::shared_ptr<engine::EventDispatcher>& popup) {
            for (auto& shown : popups)
                if (shown.dispatcher == popup) shown.takenDown = true;
        };
        manager().setHooks(hooks);
        manager().init();
    }

    // Drives both ends of the link until the condition holds. Use it for messages that must
    // arrive; settle() is for showing that nothing more comes.
    void pump(const std::function<bool()>& done) {
        pumpUntil(done, [] { RemotingManager::instance().poll(); }, {&master}, 5);
    }
    // What would arrive has arrived.
    void settle() {
        // A fixed number of rounds without a condition: both ends run in this thread, and a test
        // that expects silence has nothing to wait for.
        for (int i = 0; i < 30; ++i) {
            master.pump();
            RemotingManager::instance().poll();
        }
    }
    // A push of the master server, through the link.
    void push(std::string_view function, std::string_view argsJson) {
        // Settling before returning lets the caller check the effect of the push on the next line.
        master.send(0, function, json(argsJson));
        settle();
    }
    // Goes in through the event bus rather than a method of the manager, so it also shows whether
    // the manager is listening, which the test of clean() relies on.
    void challenge(std::string_view requestJson) {
        CustomEventDispatcher::instance().dispatchEventWith(ChallengeManager::CHALLENGE_REQUEST, false, json(requestJson));
        settle();
    }
    // Plays the user closing the oldest popup of this type that is still up. With an empty exitBy
    // the event data has no EXIT_BY key at all.
    void closePopup(std::string_view type, std::string_view exitBy) {
        for (auto& shown : popups) {
            if (shown.type != type || shown.takenDown) continue;
            Value exit = Value::object();
            if (!exitBy.empty()) exit.set(std::string(BasePopup::EXIT_BY), std::string(exitBy));
            // The close may open further popups: the list grows under the loop.
            shown.takenDown = true;
            // The pointer is copied because a popup opened by the close can reallocate the vector
            // and leave shown dangling. For the same reason the function returns after the
            // dispatch instead of continuing the loop.
            const auto dispatcher = shown.dispatcher;
            dispatcher->dispatchEventWith(BasePopup::CLOSE, false, exit);
            settle();
            return;
        }
        // FAIL ends only this helper: the test is marked failed but its next lines still run.
        FAIL() << "no open popup " << type;
    }
    // The popups still up, by type, in the order they opened.
    std::vector<std::string> openPopups() const {
        std::vector<std::string> open;
        for (const auto& shown : popups)
            if (!shown.takenDown) open.push_back(shown.type);
        return open;
    }
    // Searches from the back, so the newest of several popups of one type is found, whether up or
    // taken down. The pointer goes into popups and holds only until the list grows or is cleared;
    // it is null when the type was never shown.
    const ShownPopup* lastPopup(std::string_view type) const {
        for (auto it = popups.rbegin(); it != popups.rend(); ++it)
            if (it->type == type) return &*it;
        return nullptr;
    }
    // The functions the client sent after the sign-in, in order ("Pong" left out).
    std::vector<std::string> sent() const {
        std::vector<std::string> functions;
        for (const auto& message : master.allReceived())
            if (message.function != "Pong") functions.push_back(message.function);
        return functions;
    }
    // Each match overwrites the one before, which leaves the latest. The message is returned as a
    // copy, so later traffic cannot change it, and the result is empty when the function was never
    // received.
    std::optional<ScriptedFrameServer::Message> lastSent(std::string_view function) const {
        std::optional<ScriptedFrameServer::Message> found;
        for (const auto& message : master.allReceived())
            if (message.function == function) found = message;
        return found;
    }
    // Answers the last "WaitingAdd" with a failure code.
    void failWaitingAdd(int code) {
        // The reply must carry the id of the request it answers, so the request has to have
        // reached the master first. Callers therefore wait for "WaitingAdd" before calling this.
        const auto request = lastSent("WaitingAdd");
        ASSERT_TRUE(request && request->id);
        master.send(0, "WaitingAdd", Value::object({{"r", code}, {"id", *request->id}}));
        settle();
    }

    std::unique_ptr<runner::BattleContent> content;
    ScriptedFrameServer master;
    std::vector<ShownPopup> popups;
    std::vector<std::string> events;
    std::vector<Value> requests;
};

// waitingAdd holds the expected arguments on the wire. Both sides are compared as JSON text, so
// the order of the keys counts as well as their values.
struct SendCase {
    const char* name;
    const char* request;
    const char* waitingAdd;
};
// In the last row battleMode 0 wins over mode 2, so it is the presence of the key that decides and
// not a nonzero value. The text id "77" goes out as the number 77.
const SendCase kSendCases[] = {
    {"neither type nor mode: a timed casual battle", R"({"uid": 77, "username": "bo"})",
     R"({"type": 2, "uid": 77, "mode": 1})"},
    {"battleType before type", R"({"uid": 77, "username": "bo", "battleType": 1, "type": 2})",
     R"({"type": 1, "uid": 77, "mode": 1})"},
    {"battleMode before mode", R"({"uid": "77", "username": "bo", "type": 1, "battleMode": 0, "mode": 2})",
     R"({"type": 1, "uid": 77, "mode": 0})"},
};

TEST_F(ChallengeManagerTest, ASentChallengeShowsItsPopupLeavesQuickFightAndAsksTheServerByTheOtherPlayersId) {
    for (const auto& c : kSendCases) {
        SCOPED_TRACE(c.name);
        // The master's counts add up over the rows, so each row waits for a rise above its own
        // starting value rather than for a fixed number.
        const std::size_t before = master.countOf("WaitingAdd");
        const std::size_t opened = popups.size();
        events.clear();
        challenge(c.request);
        pump([&] { return master.countOf("WaitingAdd") > before; });
        const auto request = lastSent("WaitingAdd");
        ASSERT_TRUE(request);
        EXPECT_EQ(engine::Json::stringify(request->args), engine::Json::stringify(json(c.waitingAdd)));
        ASSERT_EQ(popups.size(), opened + 1);
        const auto& popup = popups.back();
        EXPECT_EQ(popup.type, ChallengeManager::POPUP_CHALLENGE_REQUEST);
        EXPECT_EQ(popup.layer, "middlePopupLayer");
        EXPECT_EQ(popup.data.get("userName").toText(), "bo");
        // The expected type comes from the wire arguments, so the first row, which names no type,
        // also checks that the popup shows the default 2.
        EXPECT_EQ(popup.data.get("type").toNumber(), json(c.waitingAdd).get("type").toNumber());
        EXPECT_EQ(events, std::vector<std::string>{"quickFightCanceled"});
        // Withdrawn by the player: the server hears it, and a later failure shows nothing.
        closePopup(ChallengeManager::POPUP_CHALLENGE_REQUEST, "cancel");
        // before counted "WaitingAdd", but it fits here too: each row sends one add and one
        // remove, so both counts start the rows at 0, 1 and 2.
        pump([&] { return master.countOf("WaitingRemove") > before; });
        EXPECT_TRUE(manager().challengeInProgress().isNullish());
        // Code 12 would open the blocked popup for a challenge still in progress. After the cancel
        // the late reply has to be ignored.
        failWaitingAdd(12);
        EXPECT_EQ(popups.size(), opened + 1) << "a failure after the cancel opens nothing";
    }
}

TEST_F(ChallengeManagerTest, AChallengeWithoutAUsableUserIdSendsNothing) {
    // Covers a missing id, text that is no number, a negative number and zero. challenge()
    // settles, so a message sent by mistake would have reached the master before the count is
    // read.
    for (const char* request : {R"({"username": "bo"})", R"({"uid": "bo"})", R"({"uid": -3})", R"({"uid": 0})"}) {
        SCOPED_TRACE(request);
        challenge(request);
    }
    EXPECT_EQ(master.countOf("WaitingAdd"), 0u);
    EXPECT_TRUE(popups.empty());
}

// code is the failure the master returns in "r", and popup the one that should explain it to the
// player.
struct FailureCase {
    const char* name;
    int code;
    const char* popup;  // "" for none
};
const FailureCase kFailureCases[] = {
    {"the player is unavailable", 12, "popup-challengeBlocked"},
    {"challenged too fast", 33, "popup-challengeTooFast"},
    {"offline, and notified", 35, "popup-challengeSent"},
    {"any other code", 22, ""},
};

TEST_F(ChallengeManagerTest, AFailedChallengeTakesItsRequestDownAndNamesWhy) {
    for (const auto& c : kFailureCases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty list makes index 0 the request popup and index 1 the one that
        // gives the reason.
        popups.clear();
        const std::size_t before = master.countOf("WaitingAdd");
        challenge(R"({"uid": 77, "username": "bo", "type": 1})");
        pump([&] { return master.countOf("WaitingAdd") > before; });
        failWaitingAdd(c.code);
        ASSERT_GE(popups.size(), 1u);
        EXPECT_TRUE(popups[0].takenDown) << "the request popup is taken down";
        if (*c.popup == 0) {
            // An unlisted code such as 22 still ends the challenge and removes the request popup,
            // but nothing opens in its place.
            EXPECT_EQ(popups.size(), 1u);
        } else {
            ASSERT_EQ(popups.size(), 2u);
            EXPECT_EQ(popups[1].type, c.popup);
            EXPECT_EQ(popups[1].data.get("userName").toText(), "bo");
            EXPECT_EQ(popups[1].data.get("uid").toNumber(), 77);
        }
        EXPECT_TRUE(manager().challengeInProgress().isNullish());
        // popups.clear() only forgets the records. Closing this popup through its dispatcher lets
        // the manager hear it go before the next row starts.
        if (c.code == 35) closePopup("popup-challengeSent", "ok");
    }
}

// The refusal and acceptance counts run on through the whole test: the refusals are di, ed, fo and
// gu in turn, the only acceptance is cy.
TEST_F(ChallengeManagerTest, AnIncomingChallengeIsAskedAndAnsweredOrRefusedWithoutAskingWhenItCannotBeShown) {
    // Accepted: the game is accepted with the challenger's type, id and mode.
    push("WaitingAddI", R"({"uid": 90, "username": "cy", "type": 1, "mode": 0})");
    ASSERT_EQ(openPopups(), std::vector<std::string>{"popup-challengeRequested"});
    EXPECT_EQ(lastPopup("popup-challengeRequested")->data.get("userName").toText(), "cy");
    EXPECT_EQ(events, std::vector<std::string>{"clearChatFocus"});
    // A second challenge while the first is asked is refused; the first stays.
    push("WaitingAddI", R"({"uid": 91, "username": "di", "type": 2, "mode": 1})");
    pump([&] { return master.countOf("WaitingRefuse") == 1; });
    // The id tells which challenge was refused: 91 is the newcomer, while 90 is still being asked.
    EXPECT_EQ(lastSent("WaitingRefuse")->args.get("uid").toNumber(), 91);
    EXPECT_EQ(openPopups(), std::vector<std::string>{"popup-challengeRequested"});
    closePopup("popup-challengeRequested", "ok");
    pump([&] { return master.countOf("GameAccept") == 1; });
    // Compared with a literal, so the order type, uid, mode is fixed here too.
    EXPECT_EQ(engine::Json::stringify(lastSent("GameAccept")->args), R"({"type":1,"uid":90,"mode":0})");

    // Declined: refused by id.
    push("WaitingAddI", R"({"uid": 92, "username": "ed", "type": 2, "mode": 1})");
    closePopup("popup-challengeRequested", "cancel");
    pump([&] { return master.countOf("WaitingRefuse") == 2; });
    EXPECT_EQ(lastSent("WaitingRefuse")->args.get("uid").toNumber(), 92);

    // Refused at once, with nothing shown.
    const std::size_t shown = popups.size();
    // push() settles before it returns, so the manager has handled the challenge under this status
    // and it can be put back on the next line. The same holds for allowDirectChallenge below.
    ChallengeManager::status = "inBattle";
    push("WaitingAddI", R"({"uid": 93, "username": "fo", "type": 2, "mode": 1})");
    ChallengeManager::status = "inMenu";
    ChallengeManager::allowDirectChallenge = false;
    push("WaitingAddI", R"({"uid": 94, "username": "gu", "type": 2, "mode": 1})");
    ChallengeManager::allowDirectChallenge = true;
    pump([&] { return master.countOf("WaitingRefuse") == 4; });
    // Neither of the last two challenges opened a popup, not even one that was taken down again,
    // since the list keeps those as well.
    EXPECT_EQ(popups.size(), shown);
    EXPECT_EQ(master.countOf("GameAccept"), 1u);
}

TEST_F(ChallengeManagerTest, AnIncomingChallengeThatPassesTheFirstCheckTakesDownTheNotifiedPopup) {
    // Brings the manager to the state after code 35, where the challenged player is offline and
    // the sender sees "popup-challengeSent". An assertion that fails in here leaves only the
    // lambda.
    auto notified = [&] {
        const std::size_t before = master.countOf("WaitingAdd");
        challenge(R"({"uid": 77, "username": "bo"})");
        pump([&] { return master.countOf("WaitingAdd") > before; });
        failWaitingAdd(35);
        ASSERT_EQ(openPopups(), std::vector<std::string>{"popup-challengeSent"});
    };
    notified();
    ChallengeManager::status = "inBattle";
    push("WaitingAddI", R"({"uid": 90, "username": "cy"})");
    EXPECT_EQ(openPopups(), std::vector<std::string>{"popup-challengeSent"}) << "refused by the first check: it stays";
    // Same push as before with only the status changed, so the status alone decides whether the
    // notified popup gives way to the new question.
    ChallengeManager::status = "inMenu";
    push("WaitingAddI", R"({"uid": 90, "username": "cy"})");
    EXPECT_EQ(openPopups(), std::vector<std::string>{"popup-challengeRequested"});
}

TEST_F(ChallengeManagerTest, ARefusalAWithdrawalOrThePartnerLeavingEndsTheChallengeWithItsPopup) {
    struct Case {
        const char* name;
        const char* function;
        const char* args;
        const char* popup;  // "" for none: the challenge goes on
    };
    // The challenge is always to player 77. "UserDisconnect" names a player, so 78 leaving changes
    // nothing, while "OpponentDisconnect" carries no id and ends the challenge as it is.
    const Case cases[] = {
        {"refused", "WaitingRefuseI", "{}", "popup-challengeDeclined"},
        {"withdrawn", "CancelChallengeI", "{}", "popup-challengeDeclined"},
        {"the partner signed off", "UserDisconnect", R"({"uid": 77})", "popup-opponentDisconnected"},
        {"someone else signed off", "UserDisconnect", R"({"uid": 78})", ""},
        {"the prospective opponent went offline", "OpponentDisconnect", "{}", "popup-opponentDisconnected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        popups.clear();
        // The row where someone else signs off leaves its challenge running. A new manager for
        // each row keeps that challenge from reaching the next one.
        installManager();
        const std::size_t removes = master.countOf("WaitingRemove");
        challenge(R"({"uid": 77, "username": "bo"})");
        push(c.function, c.args);
        if (*c.popup == 0) {
            EXPECT_EQ(openPopups(), std::vector<std::string>{"popup-challengeRequest"});
            EXPECT_FALSE(manager().challengeInProgress().isNullish());
            continue;
        }
        EXPECT_EQ(openPopups(), std::vector<std::string>{c.popup});
        EXPECT_EQ(lastPopup(c.popup)->data.get("userName").toText(), "bo");
        EXPECT_TRUE(manager().challengeInProgress().isNullish());
        // The client sends "WaitingRemove" even when the server was the one to report the end. The
        // timeout of an accepted duel, tested further down, is different and sends nothing.
        pump([&] { return master.countOf("WaitingRemove") > removes; });
    }
}

// Walks one manager through the quick fight states in sequence, so each stage starts from the
// queue and offer state the one before left behind.
TEST_F(ChallengeManagerTest, QuickFightOffersAreAnsweredAndTheirPopupsWithdrawn) {
    // Offered and accepted: the wait popup has no button.
    push("MatchPending", R"({"type": 2})");
    EXPECT_TRUE(manager().matchOffered());
    closePopup("popup-quickfightPending", "ok");
    pump([&] { return master.countOf("MatchAccept") == 1; });
    ASSERT_EQ(openPopups(), std::vector<std::string>{"popup-waitingForOpponent"});
    EXPECT_TRUE(lastPopup("popup-waitingForOpponent")->data.get("noButton").toBoolean());
    // This popup is asked for with an empty layer name, unlike the challenge request with its
    // "middlePopupLayer".
    EXPECT_EQ(lastPopup("popup-waitingForOpponent")->layer, "");
    // Leaving quick fight with neither queue nor offer sends nothing, yet takes the wait down.
    CustomEventDispatcher::instance().dispatchEventWith(ChallengeManager::QUICK_FIGHT_CANCEL);
    settle();
    EXPECT_TRUE(openPopups().empty());
    // Counts cannot be negative, so a sum of 0 proves that neither message was sent.
    EXPECT_EQ(master.countOf("WaitingRemove") + master.countOf("MatchRefuse"), 0u);

    // Timed out: back in the queue, or out of it.
    events.clear();
    push("MatchTimeout", R"({"queued": 1})");
    EXPECT_TRUE(ChallengeManager::inQickFightQueue());
    // Going back into the queue does not end the quick fight, so the cancel event comes only with
    // "queued" 0.
    EXPECT_TRUE(events.empty());
    push("MatchTimeout", R"({"queued": 0})");
    EXPECT_EQ(events, std::vector<std::string>{"quickFightCanceled"});

    // Refused by the other player: back in the queue; leaving now leaves the queue.
    push("MatchPending", R"({"type": 1})");
    push("MatchRefused", "{}");
    EXPECT_TRUE(ChallengeManager::inQickFightQueue());
    EXPECT_FALSE(manager().matchOffered());
    // The test never closed this popup, so the manager must have taken it down. It is the second
    // of its type, and lastPopup() picks the newer one.
    EXPECT_EQ(lastPopup("popup-quickfightPending")->takenDown, true);
    // What a cancel sends depends on the state: in the queue it is "WaitingRemove", which is why
    // the count goes from 0 to 1 here.
    CustomEventDispatcher::instance().dispatchEventWith(ChallengeManager::QUICK_FIGHT_CANCEL);
    pump([&] { return master.countOf("WaitingRemove") == 1; });
    EXPECT_FALSE(ChallengeManager::inQickFightQueue());

    // Offered and refused.
    events.clear();
    push("MatchPending", R"({"type": 1})");
    closePopup("popup-quickfightPending", "cancel");
    // Turning down an open offer sends "MatchRefuse" rather than "WaitingRemove", and the quick
    // fight ends with its event.
    pump([&] { return master.countOf("MatchRefuse") == 1; });
    EXPECT_EQ(events, std::vector<std::string>{"quickFightCanceled"});
}

// An accepted challenge whose room the master could not open: both players hear "MatchTimeout"
// with "queued" 0. The challenger's request, still up, is taken down under the timeout popup;
// the one who accepted (nothing left up) sees the popup; a challenge still being asked of the
// player is another one and stays.
TEST_F(ChallengeManagerTest, AChallengeWhoseDuelCannotStartEndsUnderTheTimeoutPopup) {
    struct Case {
        const char* name;
        // Brings the manager into the state in which the timeout finds it. openAfter lists the
        // popups that should be up afterwards, oldest first.
        std::function<void()> before;
        std::vector<std::string> openAfter;
        bool stillInProgress;
    };
    const Case cases[] = {
        {"the challenger, waiting on its request",
         [&] {
             challenge(R"({"uid": 77, "username": "bo"})");
             // A fixed count of 1 works because this is the only row that sends a "WaitingAdd";
             // the "GameAccept" below is alone in the same way.
             pump([&] { return master.countOf("WaitingAdd") == 1; });
         },
         {"popup-quickfightTimeout"},
         false},
        {"the one who accepted",
         [&] {
             push("WaitingAddI", R"({"uid": 90, "username": "cy", "type": 1, "mode": 0})");
             closePopup("popup-challengeRequested", "ok");
             pump([&] { return master.countOf("GameAccept") == 1; });
         },
         {"popup-quickfightTimeout"},
         false},
        {"a player asked by someone else meanwhile",
         [&] { push("WaitingAddI", R"({"uid": 91, "username": "di", "type": 1, "mode": 0})"); },
         {"popup-challengeRequested", "popup-quickfightTimeout"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        popups.clear();
        installManager();
        c.before();
        // Sending a challenge raises quickFightCanceled by itself. Clearing after the preparation
        // leaves just the one event that the timeout must cause.
        events.clear();
        const std::size_t sentBefore = sent().size();
        push("MatchTimeout", R"({"queued": 0})");
        EXPECT_EQ(openPopups(), c.openAfter);
        EXPECT_EQ(manager().challengeInProgress().isNullish(), !c.stillInProgress);
        EXPECT_EQ(events, std::vector<std::string>{"quickFightCanceled"});
        settle();
        // Compares all messages except "Pong", so a withdrawal, refusal or any other reply to the
        // timeout would show.
        EXPECT_EQ(sent().size(), sentBefore) << "nothing to withdraw: the master has ended it";
        if (c.stillInProgress) closePopup("popup-challengeRequested", "cancel");
    }
}

TEST_F(ChallengeManagerTest, AnAssignedGameServerOpensThePreparationSceneWithItsAddressAndSeatTicket) {
    challenge(R"({"uid": 77, "username": "bo", "type": 1})");
    // Drops what the challenge itself recorded, so the events and scene requests checked below
    // come from "GameJoin".
    requests.clear();
    events.clear();
    push("GameJoin", R"({"ip": "127.0.0.1", "port": 5226, "type": 1, "mode": 1, "ticket": "00ff", "r": 0})");
    EXPECT_TRUE(openPopups().empty()) << "the request popup is taken down";
    EXPECT_TRUE(manager().challengeInProgress().isNullish());
    EXPECT_EQ(events, std::vector<std::string>{"closeResultByRematch"});
    // Points into requests, so it is good only until that list is cleared for the second half of
    // the test.
    const Value* scene = nullptr;
    for (const auto& request : requests)
        if (request.get("sceneName").toText() == "preparationScene") scene = &request;
    ASSERT_NE(scene, nullptr);
    const auto config = GameConfig::fromValue(scene->get("gameConfig"));
    ASSERT_TRUE(config);
    const Value data = config->gameData();
    // Only ip, port and ticket go into serverConfig. The type and mode of the push arrive
    // separately as battleType and battleMode.
    EXPECT_EQ(engine::Json::stringify(data.get("serverConfig")), R"({"ip":"127.0.0.1","port":5226,"ticket":"00ff"})");
    EXPECT_EQ(data.get("gameType").toText(), "multiPlayer");
    EXPECT_EQ(data.get("login").toText(), "anna");
    EXPECT_EQ(data.get("battleType").toNumber(), 1);
    EXPECT_EQ(data.get("battleMode").toNumber(), 1);
    EXPECT_EQ(data.get("levelTypeId").toText(), ResourceManager::config()->multiplayerLevelTypeId_movesMode());
    EXPECT_TRUE(data.get("aiTypeId").isNull());

    // While the preparation screen waits for its own match the push is not the manager's.
    requests.clear();
    ChallengeManager::status = "inBattle";
    push("GameJoin", R"({"ip": "127.0.0.1", "port": 5226, "type": 2, "mode": 0, "ticket": "00ff", "r": 0})");
    // The push is ignored as a whole: no request of any kind reaches the game manager, not just no
    // scene.
    EXPECT_TRUE(requests.empty());
}

// The app opened from a challenge notification: the next main-menu visit hands it over, and the
// sender is challenged back on the wire, once.
TEST_F(ChallengeManagerTest, AChallengeANotificationCarriedIsSentBackOnceWhenItIsHandedOver) {
    struct Case {
        const char* name;
        const char* payload;
        const char* popupData;
        const char* waitingAdd;
    };
    // The first payload nests its data under "custom" and "a", the second has it at the top level.
    // The second also sends the id as text, which becomes the number 78, and has no name, so the
    // popup says "Opponent".
    const Case cases[] = {
        {"named, ranked moves", R"({"custom": {"a": {"sender": 77, "mode": 0, "type": 1, "senderName": "bo"}}})",
         R"({"userName": "bo", "uid": 77, "type": 1})", R"({"type": 1, "uid": 77, "mode": 0})"},
        {"unnamed", R"({"sender": "78", "mode": 1, "type": 2})", R"({"userName": "Opponent", "uid": 78, "type": 2})",
         R"({"type": 2, "uid": 78, "mode": 1})"},
    };
    AppSettings::setOverride(AppSettings::PUSH_APP_ID, "3f2c9a10-7d4e-4b8a-9c21-5e6f7a8b9c0d");
    AppSettings::setOverride(AppSettings::PUSH_SENDER_NUMBER, "123456789012");
    auto pushService = std::make_shared<PushServiceDouble>();
    PlatformServices::pushService(pushService);
    NotificationManager::resetInstance();
    installManager();  // the challenge manager listens before the notification manager starts
    // The push service double must be in place by now, because this call gives it the notification
    // handler that the test fires below.
    NotificationManager::instance().init();
    ASSERT_TRUE(pushService->handlers.notification);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        popups.clear();
        events.clear();
        const std::size_t before = master.countOf("WaitingAdd");
        LogCapture log;
        // Arrival alone only stores the challenge. It is sent when checkPending() hands it over,
        // which stands for the visit to the main menu.
        pushService->handlers.notification("resumed", c.payload, 1, "Challenge!");
        settle();
        EXPECT_TRUE(popups.empty()) << "nothing opens before the main menu asks";
        NotificationManager::instance().checkPending();
        pump([&] { return master.countOf("WaitingAdd") > before; });
        const auto request = lastSent("WaitingAdd");
        ASSERT_TRUE(request);
        EXPECT_EQ(engine::Json::stringify(request->args), engine::Json::stringify(json(c.waitingAdd)));
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].type, ChallengeManager::POPUP_CHALLENGE_REQUEST);
        EXPECT_EQ(popups[0].layer, "middlePopupLayer");
        // The popup gets the type but no mode, while the wire arguments above carry both.
        EXPECT_EQ(engine::Json::stringify(popups[0].data), engine::Json::stringify(json(c.popupData)));
        EXPECT_EQ(events, std::vector<std::string>{"quickFightCanceled"});
        EXPECT_TRUE(log.anywhereContains("Challenge by notification: "));
        // Handed over once: the next visit of the menu finds nothing.
        NotificationManager::instance().checkPending();
        settle();
        EXPECT_EQ(master.countOf("WaitingAdd"), before + 1);
        EXPECT_EQ(popups.size(), 1u);
        // Ends this challenge, so the next notification finds none in progress.
        closePopup(ChallengeManager::POPUP_CHALLENGE_REQUEST, "cancel");
    }
    // A manager cleaned at logout hears no notification any more.
    manager().clean();
    pushService->handlers.notification("resumed", R"({"sender": 79, "mode": 1, "type": 2})", 1, "Challenge!");
    NotificationManager::instance().checkPending();
    settle();
    // One challenge for each of the two rows and none for sender 79, although checkPending() was
    // called for it as well.
    EXPECT_EQ(master.countOf("WaitingAdd"), 2u);
}

// The first init() already ran in SetUp through installManager(), so the call below is the second
// on the same instance. If it added its listeners again, one push would be handled twice.
TEST_F(ChallengeManagerTest, CleanStopsHearingAndInitTwiceHearsOnce) {
    manager().init();
    push("WaitingAddI", R"({"uid": 90, "username": "cy"})");
    EXPECT_EQ(openPopups(), std::vector<std::string>{"popup-challengeRequested"}) << "one popup for one push";
    closePopup("popup-challengeRequested", "cancel");
    manager().clean();
    // After clean() both ways in are tried, a push from the server and a request on the event bus,
    // and neither may open a popup.
    push("WaitingAddI", R"({"uid": 91, "username": "di"})");
    challenge(R"({"uid": 77, "username": "bo"})");
    EXPECT_TRUE(openPopups().empty());
    EXPECT_EQ(master.countOf("WaitingAdd"), 0u);
}

}  // namespace
}  // namespace vortalis::test
