// The challenge manager with the game's own popups, from the game data, on their layers: an
// incoming challenge asked and accepted with the popup's own button, a request popup the
// manager takes down when the game server is assigned or when its duel cannot start, and a
// quick-fight match offered, answered and refused by the other player.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "manager/ChallengeManager.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "support/MenuScreenFixture.h"
#include "tests/support/ScriptedFrameServer.h"
#include "view/popup/BasePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/QueuePopupManager.h"

namespace vortalis::test {
namespace {

using engine::Value;

class ChallengeManagerPopups : public MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        RemotingManager::resetInstance();
        ChallengeManager::resetInstance();
        RemoteUserData::userId = "41";
        ASSERT_TRUE(RemotingManager::instance().createServer(RemotingManager::MASTER_SERVER, "127.0.0.1", master.port()));
        pump([&] { return master.clientCount() == 1; });
        ChallengeManager::instance().init();
    }
    void TearDown() override {
        ChallengeManager::resetInstance();
        RemotingManager::resetInstance();
        MenuScreenFixture::TearDown();
    }
    void pump(const std::function<bool()>& done) {
        pumpUntil(done, [] { RemotingManager::instance().poll(); }, {&master}, 5);
    }
    void push(std::string_view function, const char* args) {
        master.send(0, function, engine::Json::parse(args).value);
        for (int i = 0; i < 30; ++i) {
            master.pump();
            RemotingManager::instance().poll();
        }
        step(0.5);
    }
    std::shared_ptr<BasePopup> shownOnMiddleLayer() const {
        auto queue = PopUpManager::getLayerPopupManager("middlePopupLayer");
        return queue ? std::dynamic_pointer_cast<BasePopup>(queue->shownPopUp()) : nullptr;
    }
    static std::string typeOf(const std::shared_ptr<BasePopup>& popup) {
        return popup && popup->description() ? popup->description()->typeId() : std::string();
    }

    // The player challenges "bo": the popup then shown on the middle layer.
    std::shared_ptr<BasePopup> challengeShown() {
        CustomEventDispatcher::instance().dispatchEventWith(ChallengeManager::CHALLENGE_REQUEST, false,
                                                            engine::Json::parse(R"({"uid": 77, "username": "bo"})").value);
        step(0.5);
        return shownOnMiddleLayer();
    }
    // The text a popup's named field shows, or "" when it has none.
    static std::string textOf(const std::shared_ptr<BasePopup>& popup, std::string_view name) {
        auto field = std::dynamic_pointer_cast<engine::TextField>(BasePopup::findDescendant(popup->skin().get(), name));
        return field ? field->text() : std::string();
    }
    // Taps the popup's only button of that kind and lets its close run.
    void answer(const std::shared_ptr<BasePopup>& popup, bool ok) {
        const auto& buttons = ok ? popup->okButtons() : popup->cancelButtons();
        ASSERT_EQ(buttons.size(), 1u);
        tapOn(*buttons.front());
        step(1.0);
    }

    ScriptedFrameServer master;
};

TEST_F(ChallengeManagerPopups, TheAskedPlayerAcceptsWithThePopupsOwnButton) {
    push("WaitingAddI", R"({"uid": 90, "username": "cy", "type": 2, "mode": 1})");
    const auto asked = shownOnMiddleLayer();
    ASSERT_EQ(typeOf(asked), "popup-challengeRequested");
    ASSERT_FALSE(asked->okButtons().empty());
    tapOn(*asked->okButtons()[0]);
    step(1.0);
    pump([&] { return master.countOf("GameAccept") == 1; });
    EXPECT_EQ(engine::Json::stringify(master.first("GameAccept")->args), R"({"type":2,"uid":90,"mode":1})");
    EXPECT_EQ(master.countOf("WaitingRefuse"), 0u);
}

TEST_F(ChallengeManagerPopups, TheRequestPopupIsTakenDownWhenTheGameServerIsAssigned) {
    const auto request = challengeShown();
    ASSERT_EQ(typeOf(request), "popup-challengeRequest");
    push("GameJoin", R"({"ip": "127.0.0.1", "port": 5226, "type": 2, "mode": 1, "ticket": "00ff", "r": 0})");
    EXPECT_FALSE(PopUpManager::isPopUp(request.get()));
    EXPECT_EQ(shownOnMiddleLayer(), nullptr);
    pump([&] { return master.countOf("WaitingAdd") == 1; });
    EXPECT_EQ(master.countOf("WaitingRemove"), 0u) << "taken down, not cancelled";
}

// The challenged player accepted, and the master could not open the room: the request still
// up is taken down and the timeout popup says no duel could start; its OK leaves nothing up.
TEST_F(ChallengeManagerPopups, ARequestWhoseDuelCannotStartGivesWayToTheTimeoutPopup) {
    const auto request = challengeShown();
    ASSERT_EQ(typeOf(request), "popup-challengeRequest");
    push("MatchTimeout", R"({"queued": 0})");
    EXPECT_FALSE(PopUpManager::isPopUp(request.get()));
    const auto told = shownOnMiddleLayer();
    ASSERT_EQ(typeOf(told), "popup-quickfightTimeout");
    EXPECT_TRUE(ChallengeManager::instance().challengeInProgress().isNullish());
    answer(told, true);
    EXPECT_EQ(shownOnMiddleLayer(), nullptr);
    pump([&] { return master.countOf("WaitingAdd") == 1; });
    EXPECT_EQ(master.countOf("WaitingRemove"), 0u) << "the master ended it: nothing to withdraw";
}

// A match offered before its room: the offer names no one ("Opponent") and shows its battle
// type; accepted, the player waits under a popup without a button until the other answers;
// refused by the other, the wait gives way to the refusal, whose OK leaves the player queued.
// Refusing an offer tells the master so.
TEST_F(ChallengeManagerPopups, AnOfferedMatchIsAnsweredByItsButtonsAndARefusalIsTold) {
    push("MatchPending", R"({"type": 1})");
    const auto offer = shownOnMiddleLayer();
    ASSERT_EQ(typeOf(offer), "popup-quickfightPending");
    EXPECT_EQ(textOf(offer, "heroName"), "Opponent");
    EXPECT_NE(textOf(offer, "message"), "");
    ASSERT_EQ(offer->cancelButtons().size(), 1u);
    answer(offer, true);
    pump([&] { return master.countOf("MatchAccept") == 1; });
    EXPECT_FALSE(PopUpManager::isPopUp(offer.get()));
    EXPECT_EQ(shownOnMiddleLayer(), nullptr) << "the wait is on the default layer";
    push("MatchRefused", "{}");
    const auto refused = shownOnMiddleLayer();
    ASSERT_EQ(typeOf(refused), "popup-quickfightRefused");
    EXPECT_TRUE(ChallengeManager::inQickFightQueue());
    answer(refused, true);
    EXPECT_EQ(shownOnMiddleLayer(), nullptr);
    EXPECT_TRUE(ChallengeManager::inQickFightQueue()) << "the OK only acknowledges";

    push("MatchPending", R"({"type": 2})");
    const auto second = shownOnMiddleLayer();
    ASSERT_EQ(typeOf(second), "popup-quickfightPending");
    answer(second, false);
    pump([&] { return master.countOf("MatchRefuse") == 1; });
    EXPECT_FALSE(PopUpManager::isPopUp(second.get()));
    EXPECT_FALSE(ChallengeManager::instance().matchOffered());
}

}  // namespace
}  // namespace vortalis::test
