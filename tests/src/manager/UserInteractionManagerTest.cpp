// One-shot triggers: each fires once per player on its occurrence, opens its popup, is saved in
// the player state at once, and its record "userInteraction" comes back at the next sign-in.
#include <gtest/gtest.h>

#include <stdexcept>

#include "config/AppConstants.h"
#include "engine/storage/LocalStorage.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "manager/UserInteractionManager.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/events/InterfaceEvent.h"
#include "support/ProgressionFixture.h"
#include "utils/FlashCookies.h"

namespace vortalis::test {
namespace {

// Adds local storage and the player cache to the progression fixture, so a test can compare the
// popups opened, the manager's own flags and the record saved for the player.
class UserInteractionManagerTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        engine::LocalStorage::setProvider(std::make_shared<engine::MemoryLocalStorage>());
        FlashCookies::init("Vrt_Account");
        AccountCache::instance().init(&cacheBus);
        // Dropped after the cache is ready, so that the instance a test asks for is built over
        // this test's empty storage.
        UserInteractionManager::resetInstance();
    }
    void TearDown() override {
        UserInteractionManager::resetInstance();
        AccountCache::resetInstance();
        FlashCookies::reset();
        engine::LocalStorage::setProvider(nullptr);
        // The base goes last, since the manager and the cache set up on top of it must be gone
        // first.
        ProgressionFixture::TearDown();
    }
    // The record the player cache last saved locally.
    static std::string saved() {
        return engine::Json::stringify(AccountCache::instance().getCookieData().get(UserInteractionManager::PLAYER_STATE_KEY));
    }
    static void sceneShown(const char* scene) {
        // Scenes are announced on the shared dispatcher with their name as the event data. The
        // manager hears this only between init and clean.
        CustomEventDispatcher::instance().dispatchEventWith(UserInteractionManager::SCENE_INIT, false, engine::Value(scene));
    }

    engine::EventDispatcher cacheBus;
};

struct TriggerCase {
    const char* name;
    std::string_view platform;
    // Run twice in a row for each case, so it must be repeatable.
    std::function<void()> occur;
    std::vector<std::string> popups;
    // The complete record afterwards. "{}" means that a trigger which did not fire leaves no
    // entry, not even a false one.
    const char* flags;
};

TEST_F(UserInteractionManagerTest, EachTriggerFiresOnceOnItsOccurrenceAndIsSavedAtOnce) {
    const TriggerCase cases[] = {
        {"the friends screen's first visit", AppConstants::PLATFORM_STANDALONE, [] { sceneShown("friendsScene"); },
         {"popup-friendsScreenIntro"}, R"({"friendsShown":true})"},
        {"another scene fires nothing", AppConstants::PLATFORM_STANDALONE, [] { sceneShown("mainMenuScene"); }, {}, "{}"},
        {"the social connect offer", AppConstants::PLATFORM_STANDALONE,
         [] { UserInteractionManager::instance().manualTrigger(UserInteractionManager::FACEBOOK_CONNECT); },
         {"popup-facebookConnect"}, R"({"facebookConnect":true})"},
        {"no social connect offer on the desktop store", AppConstants::PLATFORM_STEAM,
         [] { UserInteractionManager::instance().manualTrigger(UserInteractionManager::FACEBOOK_CONNECT); }, {}, "{}"},
        {"an occurrence no trigger waits for", AppConstants::PLATFORM_STANDALONE,
         [] { UserInteractionManager::instance().manualTrigger("tutorialComplete"); }, {}, "{}"},
        {"a reward of shards", AppConstants::PLATFORM_STANDALONE,
         [] {
             // The reward ids travel as one text joined with "|". Even with shards among them,
             // this event opens no popup and sets no flag.
             InterfaceEvent rewards(InterfaceEvent::REWARDS_ADDED, false, "shards|potion-health");
             CustomEventDispatcher::instance().dispatchEvent(rewards);
         },
         {}, "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserInteractionManager::resetInstance();
        // The platform is set before the manager is created and started, because the same social
        // connect request must open a popup on one platform and nothing on the other.
        AppConstants::platform = std::string(c.platform);
        auto& triggers = UserInteractionManager::instance();
        triggers.init();
        c.occur();
        // The second occurrence comes before any popup was closed, so the trigger has to count as
        // fired at once and not when its popup ends.
        c.occur();
        EXPECT_EQ(drainDefaultLayer(), c.popups) << "once, however often it occurs";
        EXPECT_EQ(engine::Json::stringify(triggers.serialize()), c.flags);
        // Checked only where something fired: the player cache is shared by all cases, so after a
        // silent one it may still hold an earlier case's record.
        if (!c.popups.empty()) { EXPECT_EQ(saved(), c.flags) << "saved when it fired"; }
    }
}

TEST_F(UserInteractionManagerTest, TheRecordComesBackAtTheNextSignInAndGoesAtLogout) {
    auto& triggers = UserInteractionManager::instance();
    triggers.init();
    sceneShown("friendsScene");
    // Taken before clean, which forgets the flags; this copy plays the part of the record stored
    // for the player.
    const auto record = triggers.serialize();
    EXPECT_EQ(engine::Json::stringify(AccountCache::instance().dumpData().get("userInteraction")), R"({"friendsShown":true})")
        << "the player cache writes it with every state";
    // The first popup is removed here, so the empty checks below speak only about the later scene
    // events.
    drainDefaultLayer();

    triggers.clean();
    EXPECT_TRUE(triggers.getData("friendsShown").isUndefined()) << "forgotten at logout";
    sceneShown("friendsScene");
    EXPECT_TRUE(drainDefaultLayer().empty()) << "nothing heard after logout";

    // The record goes through text and back, as a stored one would, so a flag that does not
    // survive JSON fails here.
    triggers.deserialize(engine::Json::parse(engine::Json::stringify(record)).value);
    triggers.deserialize(engine::Value());
    // The flags are restored before listening starts again. The other way round, a scene shown in
    // between could fire a trigger that was already used.
    triggers.init();
    EXPECT_TRUE(triggers.getData("friendsShown").toBoolean()) << "a state without the record leaves the restored one";
    sceneShown("friendsScene");
    EXPECT_TRUE(drainDefaultLayer().empty()) << "a fired trigger never fires again for that player";

    // The instance behind "triggers" is still alive, so a second construction must throw.
    EXPECT_THROW(UserInteractionManager(), std::logic_error);
}

}  // namespace
}  // namespace vortalis::test
