/*
 * Sends event keys to the sound proxy and checks which sounds start and in what order, reading the
 * names back from the captured log. The fixture swaps the process-wide clock source, audio backend
 * and sound manager for its own and resets them in its destructor. Time passes only through wait,
 * which moves the clock, the juggler and the sound manager together, so cooldowns and delayed
 * lines can be checked to a fraction of a second. Where the choice of a hero's line matters, the
 * random draws are scripted, and the length of the script shows how many draws are expected.
 */
#include "minigames/SoundProxy.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "minigames/MinigameManager.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Match3BoardFixture.h"
#include "tests/support/ScriptedRandom.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis {
namespace {

// Every sound of the battle scene exists and lasts a second.
class BattleSounds : public ISoundAssetSource {
public:
    // The sound's name is ignored, so the proxy may ask for any; what counts is that it asks in
    // the scene's group.
    std::shared_ptr<engine::SoundData> getSound(std::string_view, std::string_view group) const override {
        return group == SoundProxy::SCENE_NAME ? engine::SoundData::silence(1000) : nullptr;
    }
};

// Two heroes with sound data, a board instance that only knows them, the proxy on a root clock
// of its own, and the names of the sounds played, in order.
class SoundProxyTest : public ::testing::Test {
protected:
    SoundProxyTest() {
        engine::Clock::setSource(time);
        engine::Audio::setBackend(std::make_unique<engine::NullAudioBackend>());
        SoundManager::saveMuteToCookies(false);
        // The reset comes before the asset source is set, since the source belongs to the new
        // instance.
        SoundManager::resetInstance();
        SoundManager::instance().setAssetSource(std::make_shared<BattleSounds>());
        players.init();
        minigame = std::make_shared<MinigameManager>(nullptr, &players, nullptr);
        // The heroes differ in what they can say: left has no takeDamage line, right has neither
        // dealDamage nor spellUse. A name in the log therefore tells who spoke. An entry may be
        // one name or a list.
        left = addPlayer("player-1", R"({"oppening": {"ki": "L-hello-ki", "any": "L-hello"},
            "spellUse": {"offensive": ["L-fire-1", "L-fire-2"], "defensive": "L-guard"},
            "end": {"victory": "L-won"}, "dealDamage": "L-take-that", "hpLow": "L-ouch"})");
        right = addPlayer("player-2", R"({"oppening": {"any": "R-hello"}, "takeDamage": "R-hurt",
            "end": {"victory": "R-won"}, "hpLow": "R-ouch"})");
        players.setFirstAndSecondPlayer(left, right);
        proxy = std::make_shared<SoundProxy>(minigame.get(), root);
    }
    // The proxy is cleaned while the players and the board instance it works with still exist; the
    // shared services go last.
    ~SoundProxyTest() override {
        proxy->clean();
        players.clean();
        minigame.reset();
        SoundManager::resetInstance();
        engine::Audio::setBackend(nullptr);
        engine::Clock::setSource(nullptr);
    }

    PlayerPtr addPlayer(std::string id, std::string_view sounds) {
        auto player = std::make_shared<Player>(std::move(id), "hero", 100, engine::Json::parse(sounds).value);
        players.addPlayer(player);
        return player;
    }
    // The sounds started since the last call.
    std::vector<std::string> played() {
        std::vector<std::string> names;
        for (const std::string& line : log.output())
            if (line.rfind("play: ", 0) == 0) names.push_back(line.substr(6));
        // Without this the next call would return the same names again.
        log.clear();
        return names;
    }
    // The clock source counts in milliseconds and the juggler in seconds. The sound manager comes
    // last, so that it sees the new time.
    void wait(double seconds) {
        time->advance(seconds * 1000);
        root->advanceTime(seconds);
        SoundManager::instance().advanceFrame();
    }

    // Members are built from the top down and destroyed in reverse. The log comes first and so
    // spans the life of all the others, and the players outlive the board instance that holds
    // their address.
    test::LogCapture log;
    std::shared_ptr<engine::ManualClockSource> time = std::make_shared<engine::ManualClockSource>();
    std::shared_ptr<engine::Juggler> root = std::make_shared<engine::Juggler>();
    PlayerManager players;
    std::shared_ptr<MinigameManager> minigame;
    PlayerPtr left;
    PlayerPtr right;
    std::shared_ptr<SoundProxy> proxy;
};

struct EffectCase {
    const char* name;
    std::string_view key;
    engine::Value data;
    std::vector<std::string> heard;
};

TEST_F(SoundProxyTest, EffectsByEventKey) {
    // The MATCH rows mark the ends of the range: 0 borrows the second sound, 1 and 7 have their
    // own, and 8 and -1 lie outside.
    const EffectCase cases[] = {
        {"first touch", SoundProxy::USER_INTERACTION, {}, {"GemTap"}},
        {"failed swap", SoundProxy::NO_MATCH, {}, {"GemSwapBad"}},
        {"chain start sounds like the second", SoundProxy::MATCH, 0, {"GemMatch2"}},
        {"chain 1", SoundProxy::MATCH, 1, {"GemMatch1"}},
        {"chain 7", SoundProxy::MATCH, 7, {"GemMatch7"}},
        {"chain 8 is silent", SoundProxy::MATCH, 8, {}},
        {"negative chain is silent", SoundProxy::MATCH, -1, {}},
        {"fire element", SoundProxy::ELEMENTAL_SOUND, "fire", {"FireAmplifierEffect"}},
        {"element without a sound", SoundProxy::ELEMENTAL_SOUND, "bomb", {}},
        {"row destroyed", SoundProxy::ROW_DESTROY, {}, {"AmplifierExplode"}},
        {"ability sound by name", SoundProxy::TRIGGER_SPELL, "zapTrigger", {"zapTrigger"}},
        {"ability without a sound", SoundProxy::CAST_SPELL, {}, {}},
        {"hit on the user", SoundProxy::PLAYER_HIT, {}, {"PlayerHit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        proxy->playSound(c.key, c.data);
        EXPECT_EQ(played(), c.heard);
    }
    proxy->playSound("SHIELD_ACTIVATED");
    EXPECT_TRUE(log.anywhereContains("No sound for: SHIELD_ACTIVATED"));
}

TEST_F(SoundProxyTest, OverTimeDamageDoesNotPlayOverItself) {
    proxy->playSound(SoundProxy::DOT);
    // No time has passed, so the first burn is still sounding and this request is dropped.
    // Explosions may overlap and are heard twice.
    proxy->playSound(SoundProxy::DOT);
    proxy->playSound(SoundProxy::AMPLIFIER_EXPLODE);
    proxy->playSound(SoundProxy::AMPLIFIER_EXPLODE);
    EXPECT_EQ(played(), (std::vector<std::string>{"Burn", "AmplifierExplode", "AmplifierExplode"}));
}

TEST_F(SoundProxyTest, AHeroKeepsQuietForThirtySecondsUnlessItWins) {
    // One pick per line asked for, said or dropped.
    ScriptedRandom draws({0.0, 0.0, 0.0, 0.0, 0.0});
    proxy->playSound(SoundProxy::SPELL_USE_SOUND, "defensive");
    wait(29);
    // 29 seconds after the guard line the hero is still in its cooldown, so this one is dropped.
    proxy->playSound(SoundProxy::SPELL_USE_SOUND, "offensive");
    EXPECT_EQ(played(), (std::vector<std::string>{"L-guard"}));
    // The victory line is forced and starts the cooldown again.
    proxy->playSound(SoundProxy::END, false);
    wait(2);
    EXPECT_EQ(played(), (std::vector<std::string>{"L-won"}));
    // This makes 31.5 s since END was asked for, and the hero is still silent: the cooldown runs
    // from the moment the victory line is spoken, which comes some time after the request. One
    // more second is enough.
    wait(29.5);
    proxy->playSound(SoundProxy::SPELL_USE_SOUND, "offensive");
    EXPECT_TRUE(played().empty());
    wait(1);
    proxy->playSound(SoundProxy::SPELL_USE_SOUND, "offensive");
    // A dropped line is not used up: the first offensive line was asked for twice in vain and is
    // still the first candidate.
    EXPECT_EQ(played(), (std::vector<std::string>{"L-fire-1"}));
}

TEST_F(SoundProxyTest, OpeningLinesOfBothHeroes) {
    ScriptedRandom draws({0.0, 0.0});
    // The left hero looks up the first name and the right hero the second.
    proxy->playSound(SoundProxy::OPPENING, "ki|emily");
    EXPECT_EQ(played(), (std::vector<std::string>{"L-hello-ki"}));
    // The answer is due between 2.4 and 2.6 seconds after the opening.
    wait(2.4);
    EXPECT_TRUE(played().empty());
    // Each hero has a cooldown of its own; the right hero has no line for "emily" but one for
    // any opponent.
    wait(0.2);
    EXPECT_EQ(played(), (std::vector<std::string>{"R-hello"}));
}

TEST_F(SoundProxyTest, LinesDoNotRepeatAndASingleLineIsSaidOnce) {
    ScriptedRandom draws({0.0, 0.0, 0.0, 0.0});
    for (int i = 0; i < 2; ++i) {
        proxy->playSound(SoundProxy::SPELL_USE_SOUND, "offensive");
        // 31 seconds outlast the cooldown, so a silence in this test can only come from the choice
        // of lines.
        wait(31);
        proxy->playSound(SoundProxy::SPELL_USE_SOUND, "defensive");
        wait(31);
    }
    // The fifth request but the fourth draw: the second defensive request had no candidate and
    // took none. L-fire-2 was said last, so L-fire-1 is free again.
    proxy->playSound(SoundProxy::SPELL_USE_SOUND, "offensive");
    // Every pick takes the first candidate, and the last line said leaves the candidates; the
    // single defensive line, once said, has none left.
    EXPECT_EQ(played(), (std::vector<std::string>{"L-fire-1", "L-guard", "L-fire-2", "L-fire-1"}));
}

TEST_F(SoundProxyTest, DamageLinesComeOneTimeInTen) {
    // A chance draw per hit, and a pick for each line.
    ScriptedRandom draws({0.5, 0.09, 0.0, 0.05, 0.0});
    // 0.5 fails the chance. The second hit draws 0.09, below a tenth, then 0.0 for the line; the
    // third passes with 0.05 and also picks with 0.0.
    proxy->playSound(SoundProxy::DEAL_DAMAGE);
    proxy->playSound(SoundProxy::DEAL_DAMAGE);
    proxy->playSound(SoundProxy::TAKE_DAMAGE);
    EXPECT_EQ(played(), (std::vector<std::string>{"EnemyHit", "EnemyHit", "L-take-that", "R-hurt"}));
}

TEST_F(SoundProxyTest, LowHealthSpeakerIsTheHeroConcerned) {
    ScriptedRandom draws({0.0, 0.0});
    proxy->playSound(SoundProxy::HP_BELOW, "player-2");
    proxy->playSound(SoundProxy::HP_BELOW, "player-1");
    EXPECT_EQ(played(), (std::vector<std::string>{"R-ouch", "L-ouch"}));
}

TEST_F(SoundProxyTest, AfterCleanEffectsPlayButNoLines) {
    proxy->playSound(SoundProxy::OPPENING, "ki|ki");
    // Throws away the left hero's opening line. The right hero's answer is still waiting when the
    // proxy is cleaned.
    played();
    proxy->clean();
    ScriptedRandom draws({0.0});
    proxy->playSound(SoundProxy::DEAL_DAMAGE);
    // Longer than the delay of an opening answer, so an answer that had survived the clean would
    // be heard.
    wait(3);
    EXPECT_EQ(played(), (std::vector<std::string>{"EnemyHit"}));
}

TEST(SoundProxyData, ParseSoundDataListsEveryName) {
    const auto names = SoundProxy::parseSoundData(engine::Json::parse(R"({
        "dealDamage": "a", "takeDamage": ["b", "c"],
        "spellUse": {"offensive": "d", "defensive": ["e", "f"], "deep": {"x": "ignored"}}})").value);
    // Names come in the order of the data, one level of nesting deep; an object below that is
    // passed over.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

}  // namespace
}  // namespace vortalis
