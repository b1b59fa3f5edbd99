// The battle's spoken lines headless, from the baked files: the heroes' opening lines and the
// tutorial coach's voice-over each start a sound object holding a decoded line (not silence
// standing in for a missing file), at the volume the settings give their kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerSession.h"
#include "engine/core/Json.h"
#include "manager/TutorialManager.h"
#include "socialTemplate/resources/AccountCache.h"
#include "tests/support/MatchFlowFixture.h"
#include "tests/support/ScreenAssets.h"
#include "utils/sounds/ISoundAssetSource.h"

namespace vortalis::test {
namespace {

// The battle scene's sounds as the baked asset list names them, decoded from their files on
// first use, as the scene's optional preload would.
class BakedBattleSounds : public ISoundAssetSource {
public:
    BakedBattleSounds() {
        const std::string baked = bakedAssetFolder();
        const engine::Value list = engine::Json::parse(*readFile(baked + "asset_list_sd.json")).value;
        const engine::Value scenes = list.get("scenes");
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            if (scenes.at(i).get("sceneName").toText() != "battleScene") continue;
            for (const char* field : {"assets", "optional"}) {
                const engine::Value paths = scenes.at(i).get(field);
                for (std::size_t p = 0; p < paths.size(); ++p) {
                    const std::filesystem::path path = paths.at(p).toText();
                    if (path.extension() == ".wav") _files[path.stem().string()] = baked + "content/" + path.string();
                }
            }
        }
    }
    std::shared_ptr<engine::SoundData> getSound(std::string_view assetId, std::string_view group) const override {
        if (group != "battleScene") return nullptr;
        auto file = _files.find(std::string(assetId));
        return file == _files.end() ? nullptr : engine::Audio::openStream(file->second);
    }

private:
    std::map<std::string, std::string> _files;
};

class BattleSceneVoicesTest : public MatchFlowFixture {
protected:
    void SetUp() override {
        MatchFlowFixture::SetUp();
        // A silent output that still decodes, so a line keeps its true length.
        engine::Audio::setBackend(std::make_unique<engine::NullAudioBackend>(engine::SdlMixerSession::open("dummy")));
        SoundManager::instance().setAssetSource(std::make_shared<BakedBattleSounds>());
        // As the settings popup leaves them.
        AccountCache::instance().voTransform()->volume = 0.4;
        AccountCache::instance().soundsTransform()->volume = 0.9;
    }
    void TearDown() override {
        MatchFlowFixture::TearDown();
        AccountCache::resetInstance();
    }
    static std::vector<std::shared_ptr<SoundObject>> started(std::string_view group) {
        return SoundManager::instance().getSoundsByGroup(group);
    }
    static void expectSpokenLine(const SoundObject& sound) {
        SCOPED_TRACE(sound.soundName());
        ASSERT_TRUE(sound.actualSound());
        EXPECT_TRUE(sound.actualSound()->isComplete());
        EXPECT_GT(sound.actualSound()->durationMs(), 300);
        double loudest = 0;
        for (std::size_t i = 0; i < sound.actualSound()->frameCount() * engine::SoundData::CHANNELS; ++i)
            loudest = std::max(loudest, std::abs(sound.actualSound()->samples()[i] / 32768.0));
        EXPECT_GT(loudest, 0.3) << "a silent sample";
    }
};

TEST_F(BattleSceneVoicesTest, BothHeroesOpeningLinesPlayInTheVoiceGroupAtTheVoiceVolume) {
    auto host = enterBattle(practiceConfig("emily", "bot-ember"));
    ASSERT_TRUE(host);
    std::set<std::string> heard;
    ASSERT_TRUE(runUntil(
        [&] {
            for (const auto& sound : started("vo")) heard.insert(sound->soundName());
            return heard.size() >= 2;
        },
        20));
    EXPECT_EQ(heard, (std::set<std::string>{"emily-hello", "bot-ember-hello"}));
    for (const auto& sound : started("vo")) {
        expectSpokenLine(*sound);
        EXPECT_DOUBLE_EQ(sound->volume(), 0.4);
    }
}

TEST_F(BattleSceneVoicesTest, TheCoachsVoiceOverPlaysWithItsStep) {
    TutorialManager::resetInstance();
    runCommand(CommandConfig::TUTORIAL_COMMAND, engine::Value::object({{"tutorialLevelId", "level-tutorial-01"}}));
    ASSERT_TRUE(liveHost() && liveHost()->tutorial());
    std::shared_ptr<SoundObject> voiceOver;
    ASSERT_TRUE(runUntil(
        [&] {
            auto found = SoundManager::instance().getSoundsByName("tut-01-01");
            if (!found.empty()) voiceOver = found.front();
            return voiceOver != nullptr;
        },
        5));
    expectSpokenLine(*voiceOver);
    // The tutorial's voice-overs go through the battle's effects door, at the effects volume.
    EXPECT_DOUBLE_EQ(voiceOver->volume(), 0.9);
}

}  // namespace
}  // namespace vortalis::test
