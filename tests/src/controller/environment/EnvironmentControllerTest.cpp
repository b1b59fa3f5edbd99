/*
 * Checks which background and music the environment controller settles on, with a manual clock, a
 * null audio backend and fake sound assets, so the tests neither play a sound nor wait in real
 * time. The fixture resets the shared SoundManager before and after each test, since the
 * controller's tracks are looked up there by name and would otherwise carry over. A test fixes the
 * random draw with drawNext before init chooses an entry; initMusic then starts that entry's
 * track, and stepMs moves the time in which fades run.
 */
#include "controller/environment/EnvironmentController.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/UnseededRandom.h"
#include "tests/src/utils/sounds/SoundTestFixture.h"
#include "utils/sounds/SoundManager.h"

using vortalis::EnvironmentController;
using vortalis::SoundManager;

namespace {

class EnvironmentControllerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Clock::setSource(clock);
        engine::Audio::setBackend(std::make_unique<engine::NullAudioBackend>());
        SoundManager::saveMuteToCookies(false);
        SoundManager::resetInstance();
        auto assets = std::make_shared<sound_test::FakeSoundAssets>();
        // Registers the music of each environment, so whichever entry init picks has a sound to
        // start.
        for (const auto& entry : EnvironmentController::environments())
            assets->add("battleScene", std::string(entry.music), 60000);
        SoundManager::instance().setAssetSource(assets);
    }
    void TearDown() override {
        engine::UnseededRandom::setSource({});
        SoundManager::resetInstance();
        engine::Clock::setSource(nullptr);
    }
    void drawNext(double value) {
        // The source gives the same value however often it is asked, so a test need not know how
        // many draws init makes.
        engine::UnseededRandom::setSource([value] { return value; });
    }
    void stepMs(double ms) {
        // Time moves in frames of 50: stepMs(1200) runs 24 of them, and a remainder is rounded up
        // to a whole frame.
        for (double done = 0; done < ms; done += 50) {
            clock->advance(50);
            SoundManager::instance().advanceFrame();
        }
    }

    std::shared_ptr<engine::ManualClockSource> clock = std::make_shared<engine::ManualClockSource>();
};

struct ChoiceCase {
    const char* name;
    std::optional<std::string> background;
    double draw;
    const char* expectedTexture;
};

TEST_F(EnvironmentControllerTest, ChoosesByTheLevelsBackgroundElseAtRandom) {
    // The named entries come with a draw of 0.99, which lies in the last quarter and would give
    // the desert, so a name that was ignored would show.
    const ChoiceCase cases[] = {
        {"a named entry", "temple", 0.99, "battleScreenBackgroundTemple"},
        {"the volcano", "volcano", 0.99, "battleScreenBackgroundVolcano"},
        {"no name draws the first quarter", std::nullopt, 0.1, "battleScreenBackgroundVolcano"},
        {"no name draws the last quarter", std::nullopt, 0.8, "battleScreenBackgroundDesert"},
        {"an unknown name draws", "swamp", 0.3, "battleScreenBackgroundDefault"},
        {"letter case counts", "Temple", 0.8, "battleScreenBackgroundDesert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drawNext(c.draw);
        EnvironmentController environment;
        EXPECT_EQ(environment.getBackgroundTexture(), "battleScreenBackgroundDefault");
        environment.init(c.background);
        EXPECT_EQ(environment.getBackgroundTexture(), c.expectedTexture);
    }
}

TEST_F(EnvironmentControllerTest, MusicLoopsInTheMusicGroupAndAStartFadesOutTheLastTrack) {
    EnvironmentController environment;
    environment.init(std::string("temple"));
    environment.initMusic();
    auto& sounds = SoundManager::instance();
    ASSERT_TRUE(sounds.isPlaying("VRT-music-palace"));
    const auto music = sounds.getSoundsByGroup(SoundManager::GROUP_MUSIC);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music.front()->soundName(), "VRT-music-palace");
    stepMs(1200);
    EXPECT_NEAR(music.front()->volume(), 1.0, 1e-6);

    // A second start on another entry: the first track fades out and the new one comes in.
    environment.init(std::string("desert"));
    environment.initMusic();
    EXPECT_TRUE(sounds.isPlaying("VRT-music-desert"));
    stepMs(1200);
    EXPECT_FALSE(sounds.isPlaying("VRT-music-palace"));
    EXPECT_TRUE(sounds.isPlaying("VRT-music-desert"));

    environment.stopMusic();
    stepMs(1200);
    EXPECT_FALSE(sounds.isPlaying("VRT-music-desert"));
}

}  // namespace
