// The tutorial progress: the next numbered level, the skip flag and the hint lists still to
// show; every change is saved in the player state at once, and the record comes back unchanged.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Json.h"
#include "engine/storage/LocalStorage.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "manager/TutorialManager.h"
#include "socialTemplate/resources/AccountCache.h"
#include "utils/FlashCookies.h"
#include "view/popup/MerchantFacePopup.h"

namespace vortalis::test {
namespace {

using engine::Value;

// Each test gets a fresh tutorial over an empty in-memory store, so no saved progress passes from
// one test to the next.
class TutorialManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The storage provider is set first, because the cookies and the player cache set up after
        // it must work over memory and not over a real store.
        engine::LocalStorage::setProvider(std::make_shared<engine::MemoryLocalStorage>());
        FlashCookies::init("Vrt_Account");
        AccountCache::instance().init(&cacheBus);
        // The manager is dropped last here, so the first tutorial() call in a test builds it with
        // the cache already initialised.
        TutorialManager::resetInstance();
    }
    // The teardown runs against the setup order: the manager goes before the cache it saves into,
    // and the storage provider goes last.
    void TearDown() override {
        TutorialManager::resetInstance();
        AccountCache::resetInstance();
        FlashCookies::reset();
        engine::LocalStorage::setProvider(nullptr);
    }
    // The record the player cache last stored locally.
    static std::string saved() {
        // The record is read back from the cache and not from the manager, so a change that was
        // made but not saved shows up as a difference.
        return engine::Json::stringify(AccountCache::instance().getCookieData().get(TutorialManager::PLAYER_STATE_KEY));
    }
    static TutorialManager& tutorial() { return TutorialManager::instance(); }

    // The cache receives a pointer to this bus. As a member it outlives TearDown, where the cache
    // is reset.
    engine::EventDispatcher cacheBus;
};

// The seven hints of a new player in their stored order. They are compared as text, so a changed
// order fails like a missing name.
constexpr const char* ALL_HINTS =
    R"(["powerBlockCreated","powerBlockMatch","amplifierSwap","powerBlockSwap","amplifiersSwap","bombCreated","amplifierCreated"])";

TEST_F(TutorialManagerTest, LevelsRunFromOneToSixAndThenNone) {
    EXPECT_EQ(tutorial().getCurrentLevelId(), "level-tutorial-01");
    for (int level = 2; level <= 6; ++level) {
        tutorial().shwitchToNextIndex();
        EXPECT_EQ(tutorial().getCurrentLevelId(), "level-tutorial-0" + std::to_string(level));
    }
    // Five switches led from level 1 to level 6; this sixth one leaves the list, which gives index
    // -1 and no level id.
    tutorial().shwitchToNextIndex();
    EXPECT_EQ(tutorial().getCurrentLevelId(), std::nullopt);
    EXPECT_EQ(tutorial().currentLevelIndex(), -1);
    // Switching again must stay at -1. Counting on from there would give 0 and then 1, and a
    // finished tutorial would start over.
    tutorial().shwitchToNextIndex();
    EXPECT_EQ(tutorial().currentLevelIndex(), -1);
    tutorial().revindTutorialLevels();
    EXPECT_EQ(tutorial().getCurrentLevelId(), "level-tutorial-01");
}

TEST_F(TutorialManagerTest, EveryChangeIsSavedAtOnce) {
    tutorial().shwitchToNextIndex();
    // The whole text is compared, key order and the spelling "situationalStesp" included, because
    // these keys are the stored format that a later load has to find.
    EXPECT_EQ(saved(), std::string(R"({"steps":[],"skip":false,"currentLevelIndex":2,"situationalStesp":)") + ALL_HINTS +
                           R"(,"playedShortTutorial":false})");
    // The list holds the hints still to show, so marking one removes its name from the record.
    tutorial().markSituationalStep("bombCreated");
    EXPECT_EQ(saved().find("bombCreated"), std::string::npos);
    tutorial().markSituationalStep("not a hint");  // nothing removed, still saved
    tutorial().skipTutorial();
    EXPECT_NE(saved().find(R"("skip":true)"), std::string::npos);
}

TEST_F(TutorialManagerTest, SkipHidesLevelsAndHintsButNotThePreRegisterHints) {
    tutorial().skipTutorial();
    EXPECT_EQ(tutorial().getCurrentLevelId(), std::nullopt);
    EXPECT_TRUE(tutorial().getSituationalStepIds(std::string("steps-01")).empty());
    EXPECT_TRUE(tutorial().getSituationalStepIds(std::nullopt).empty());
    // The list for "steps-100" does not depend on the skip flag: all six of its entries are still
    // returned.
    EXPECT_EQ(tutorial().getSituationalStepIds(std::string("steps-100")).size(), 6u);
    // Rewinding leaves the skip; erasing clears it and the first-run flag.
    tutorial().revindTutorialLevels();
    EXPECT_TRUE(tutorial().skipped());
    // The first-run flag is raised by hand so that the erase below has something to clear.
    AccountCache::instance().tutorialShown(true);
    tutorial().clearTriggeredSteps();
    EXPECT_FALSE(tutorial().skipped());
    EXPECT_FALSE(AccountCache::instance().tutorialShown());
    EXPECT_EQ(tutorial().getCurrentLevelId(), "level-tutorial-01");
}

TEST_F(TutorialManagerTest, HintListsPerMainList) {
    tutorial().markSituationalStep("powerBlockCreated");
    // This list is empty although nothing was skipped: which hints apply depends on the main list
    // that is asked for.
    EXPECT_TRUE(tutorial().getSituationalStepIds(std::string("steps-07")).empty());
    const auto remaining = tutorial().getSituationalStepIds(std::string("steps-03"));
    // Seven hints less the marked one leave six, and the order is kept, so the second name moves
    // to the front.
    ASSERT_EQ(remaining.size(), 6u);
    EXPECT_EQ(remaining.front(), "powerBlockMatch");
    EXPECT_EQ(tutorial().getSituationalStepIds(std::string("steps-100")).front(), "preRegisterSpellCharged");
}

struct RecordCase {
    const char* name;
    const char* record;
    // Only the beginning of the serialized record has to match this text, and an empty text stands
    // for the full default record.
    const char* expected;  // the record serialize gives afterwards
};

TEST_F(TutorialManagerTest, RestoresTheRecordWithDefaultsForWhatIsMissing) {
    const std::string defaults = std::string(R"({"steps":[],"skip":false,"currentLevelIndex":1,"situationalStesp":)") +
                                 ALL_HINTS + R"(,"playedShortTutorial":false})";
    const RecordCase cases[] = {
        {"a full record round-trips",
         R"({"steps":["a"],"skip":true,"currentLevelIndex":4,"situationalStesp":["bombCreated"],"playedShortTutorial":true})",
         R"({"steps":["a"],"skip":true,"currentLevelIndex":4,"situationalStesp":["bombCreated"],"playedShortTutorial":true})"},
        {"done stays done", R"({"currentLevelIndex":-1})",
         R"({"steps":[],"skip":false,"currentLevelIndex":-1,"situationalStesp":)"},
        {"an empty object takes every default", "{}", ""},
        {"an index past the levels is refused", R"({"currentLevelIndex":9})", ""},
        {"wrong kinds are refused", R"({"skip":"yes","steps":3,"situationalStesp":"x","currentLevelIndex":"2"})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new instance for each case, because values restored by the case before would otherwise
        // pass for defaults.
        TutorialManager::resetInstance();
        tutorial().deserialize(engine::Json::parse(c.record).value);
        const std::string got = engine::Json::stringify(tutorial().serialize());
        const std::string expected = *c.expected ? c.expected : defaults;
        // The cut to the expected length lets "done stays done" end at the hint key. Index 9 and
        // the text "2" both come back as the default index 1.
        EXPECT_EQ(got.substr(0, expected.size()), expected);
    }
    // No record changes nothing.
    TutorialManager::resetInstance();
    // The index is moved to 2 first; at the default 1, a wrongful reset by the empty records could
    // not be seen.
    tutorial().shwitchToNextIndex();
    tutorial().deserialize(Value());
    tutorial().deserialize(Value(nullptr));
    EXPECT_EQ(tutorial().currentLevelIndex(), 2);
}

TEST_F(TutorialManagerTest, IsSingleAndFeedsThePlayerStateAndTheMerchant) {
    // This call creates the single instance; with one alive, a direct construction must throw.
    tutorial();
    EXPECT_THROW(TutorialManager(), std::logic_error);
    EXPECT_TRUE(AccountCache::instance().dumpData().get("tutorial").isObject());
    // Level 07 counts as a tutorial level although the numbered run ends at 06, so this check must
    // not be replaced by the range of currentLevelIndex.
    EXPECT_TRUE(TutorialManager::isTutorialLevel("level-tutorial-07"));
    EXPECT_TRUE(TutorialManager::isTutorialLevel("level-tutorial-06"));
    EXPECT_FALSE(TutorialManager::isTutorialLevel("level-practice"));
    EXPECT_FALSE(TutorialManager::isTutorialLevel("level-tutorial-08"));
}

}  // namespace
}  // namespace vortalis::test
