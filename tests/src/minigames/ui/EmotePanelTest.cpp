/*
 * Drives the emote panel from both sides: key presses and taps for the user's own emotes, and
 * payloads handed to remoteEmotion for the peer's. Most tests go through EmoteScene, which puts
 * the panel on a stage, steps the clocks by hand and records what the panel sends and which voice
 * lines it asks for. An emote passes a cooldown of about five seconds, then picks a variation that
 * selects both the message and the sound. Against the computer nothing is sent, and an answer may
 * follow instead. The clock source, the jugglers and the sound manager are global, so they are set
 * up before the panel's init and put back after its clean.
 */
#include "minigames/ui/EmotePanel.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Clock.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/Stage.h"
#include "engine/events/Event.h"
#include "socialTemplate/localization/Text.h"
#include "engine/display/Mesh.h"
#include "engine/display/TouchProcessor.h"
#include "engine/ui/core/ValidationQueue.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/CharacterAnimationDouble.h"
#include "tests/support/DescriptionTesting.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ParticleTesting.h"
#include "utils/sounds/ISoundAssetSource.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis::test {
namespace {

// "joke" has two lines so that a draw has something to choose between, and "thanks" has empty
// lists to reach the warnings. "greeting" is left out altogether, yet its key still sends it.
constexpr std::string_view OWN = R"({
  "joke": {"messages": ["EMOTE-JOKE-1", "EMOTE-JOKE-2"], "sounds": ["hero-joke-1", "hero-joke-2"]},
  "wellPlay": {"messages": ["EMOTE-WELLPLAY"], "sounds": ["hero-wellplay"]},
  "thanks": {"messages": [], "sounds": []}
})";
// "laugh" has three messages but a single sound, so a variation can find its text and still lack a
// voice. The keys differ from the user's own, which shows whose lines a bubble took.
constexpr std::string_view OPPONENT = R"({
  "thanks": {"messages": ["FOE-THANKS"], "sounds": ["foe-thanks"]},
  "laugh": {"messages": ["FOE-LAUGH-1", "FOE-LAUGH-2", "FOE-LAUGH-3"], "sounds": ["foe-laugh"]}
})";

// Notes each sound id it is asked for and returns no data, so tests can check which voice was
// chosen without any audio.
class VoiceRecorder : public ISoundAssetSource {
public:
    std::shared_ptr<engine::SoundData> getSound(std::string_view id, std::string_view) const override {
        asked.emplace_back(id);
        return nullptr;
    }
    // Mutable because getSound is const in the interface and still has to record.
    mutable std::vector<std::string> asked;
};

// A panel on a stage with a runtime clock that tests step by hand (the cooldown's clock) and the
// battle's clocks (the bubbles', the wheel's, the buttons' re-enabling).
class EmoteScene {
public:
    explicit EmoteScene(bool singlePlayer) {
        engine::Clock::setSource(time);
        // One minute is well past a cooldown counted from zero; the start-up test lowers it on
        // purpose.
        time->setMsSinceStart(60000);
        JugglerController::resetInstance();
        JugglerController::instance().init();
        SoundManager::resetInstance();
        SoundManager::instance().setAssetSource(voices);
        stage->addChild(panel);
        panel->init(nullptr, json(OWN), json(OPPONENT), singlePlayer);
        // The listener captures this scene, and the destructor cleans the panel while the recorded
        // list still exists.
        panel->addEventListener(EmotePanel::SEND_EMOTION, [this](engine::Event& event) { sent.push_back(event.data()); });
    }
    ~EmoteScene() {
        // The panel is cleaned first, while the jugglers and the sound manager it was set up with
        // are still in place. One test has already cleaned it by then, so clean has to bear a
        // second call.
        panel->clean();
        SoundManager::resetInstance();
        JugglerController::resetInstance();
        engine::Clock::setSource(nullptr);
    }
    void key(char digit) {
        // The character's own code serves as the key code, so '2' goes in as 50. The event is
        // dispatched on the stage, not on the panel.
        engine::KeyboardEvent press(engine::KeyboardEvent::KEY_DOWN, static_cast<std::uint32_t>(digit));
        stage->dispatchEvent(press);
    }
    // Runtime and battle clocks together, in frames.
    void advance(double seconds, bool battlePaused = false) {
        // Time passes in whole frames, so a length between two frames is rounded up: 0.41 s takes
        // 25 frames. The small tolerance keeps summed rounding errors from adding one frame too
        // many.
        for (double done = 0; done + 1e-9 < seconds; done += 1.0 / 60) {
            time->advance(1000.0 / 60);
            JugglerController::instance().menu()->advanceTime(1.0 / 60);
            // A paused battle holds back only the gameplay juggler; the runtime clock and the menu
            // juggler keep going.
            if (!battlePaused) JugglerController::instance().gameplay()->advanceTime(1.0 / 60);
        }
    }
    std::vector<std::string> sentTypes() const {
        std::vector<std::string> types;
        for (const auto& payload : sent) types.push_back(payload.get("type").toText());
        return types;
    }

    std::shared_ptr<engine::ManualClockSource> time = std::make_shared<engine::ManualClockSource>();
    std::shared_ptr<VoiceRecorder> voices = std::make_shared<VoiceRecorder>();
    std::shared_ptr<engine::Stage> stage = engine::Stage::create(1024, 576);
    std::shared_ptr<EmotePanel> panel = EmotePanel::create();
    std::vector<engine::Value> sent;
};

TEST(EmotePanel, OwnEmotesKeepTheirCooldown) {
    EmoteScene scene(false);
    SteadyRandom steady(0.6);
    scene.key('2');
    scene.advance(2);
    scene.key('2');
    EXPECT_EQ(scene.sentTypes(), std::vector<std::string>{"joke"}) << "the second press within 5 s does nothing";
    ASSERT_EQ(scene.sent.size(), 1u);
    // 0.6 times 2 is 1.2, cut down to 1, the index of the second line. The same index picks the
    // text and the voice checked next.
    EXPECT_EQ(scene.sent[0].get("variation").toNumber(), 1) << "0.6 of two messages";
    EXPECT_EQ(scene.panel->bubbleText(true), Text::byKey("EMOTE-JOKE-2"));
    // One entry only: the press refused by the cooldown asked for no voice either.
    EXPECT_EQ(scene.voices->asked, std::vector<std::string>{"hero-joke-2"});

    // The wheel opened 2 s after the emote shows its buttons disabled until the cooldown is
    // over, also while the battle is paused.
    scene.panel->toggleWheel();
    EXPECT_TRUE(scene.panel->wheelVisible());
    EXPECT_FALSE(scene.panel->buttonsEnabled());
    // 2 s and 2.9 s make 4.9 s since the emote, just short of five; the next step brings it to 5.1
    // s. Gameplay time stands still throughout, so the buttons cannot depend on it to be enabled
    // again.
    scene.advance(2.9, true);
    EXPECT_FALSE(scene.panel->buttonsEnabled());
    scene.advance(0.2, true);
    EXPECT_TRUE(scene.panel->buttonsEnabled());
    scene.panel->toggleWheel();
    scene.advance(0.5);
    EXPECT_FALSE(scene.panel->wheelVisible()) << "hidden once its last button has faded";

    scene.key('7');
    scene.key('9');  // no emotion of its own
    EXPECT_EQ(scene.sentTypes(), (std::vector<std::string>{"joke", "wellPlay"}));
}

TEST(EmotePanel, TheFirstEmoteNeedsNoCooldownEvenRightAfterStartUp) {
    EmoteScene scene(false);
    // One second after start-up is less than the cooldown. If "no emote yet" were stored as an
    // emote at time zero, the buttons would stay disabled for four more seconds.
    scene.time->setMsSinceStart(1000);
    scene.panel->toggleWheel();
    EXPECT_TRUE(scene.panel->buttonsEnabled()) << "no emote yet, nothing to wait for";
    scene.panel->toggleWheel();
    scene.key('1');
    EXPECT_EQ(scene.sentTypes(), std::vector<std::string>{"greeting"});
}

TEST(EmotePanel, MissingLinesSpendTheCooldownAndWarn) {
    EmoteScene scene(false);
    LogCapture log;
    scene.key('5');  // "thanks": no messages, no sounds
    ASSERT_EQ(scene.sent.size(), 1u);
    // With no messages to choose from the variation is 0, whatever the random draw gives, and the
    // emote is still sent.
    EXPECT_EQ(scene.sent[0].get("variation").toNumber(), 0);
    EXPECT_TRUE(log.anywhereContains("Can't find  message  for emotion: thanks variation: 0 opponent: false"));
    EXPECT_TRUE(log.anywhereContains("Can't find  sound  for emotion: thanks variation: 0 opponent: false"));
    EXPECT_FALSE(scene.panel->bubble(true)->visible());
    scene.key('2');
    EXPECT_EQ(scene.sent.size(), 1u) << "spent all the same";
}

TEST(EmotePanel, ThePeersEmotesAreCheckedAndRateLimited) {
    EmoteScene scene(false);
    LogCapture log;
    struct Hostile {
        const char* name;
        const char* payload;
    };
    const Hostile refused[] = {
        {"not an object", R"("laugh")"},
        {"no type", R"({"variation": 0})"},
        {"an unknown emotion", R"({"type": "insult", "variation": 0})"},
        {"a fractional variation", R"({"type": "laugh", "variation": 0.5})"},
        {"a text variation", R"({"type": "laugh", "variation": "1"})"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        scene.panel->remoteEmotion(json(c.payload));
        EXPECT_FALSE(scene.panel->bubble(false)->visible());
    }
    EXPECT_TRUE(scene.voices->asked.empty());

    // A flood: the first shows, the rest within the cooldown are dropped, with one warning.
    for (int i = 0; i < 50; ++i) scene.panel->remoteEmotion(json(R"({"type": "laugh", "variation": 1})"));
    // It shows although the refused payloads came at the same clock reading, so a refused payload
    // does not start the cooldown.
    EXPECT_TRUE(scene.panel->bubble(false)->visible());
    EXPECT_EQ(scene.panel->bubbleText(false), Text::byKey("FOE-LAUGH-2"));
    EXPECT_EQ(scene.voices->asked.size(), 0u) << "laugh has one sound: variation 1 has none";
    EXPECT_EQ(log.count("Emotes from the opponent come faster than one per cooldown"), 1u);
    scene.advance(5.1);
    scene.panel->remoteEmotion(json(R"({"type": "thanks"})"));
    EXPECT_EQ(scene.panel->bubbleText(false), Text::byKey("FOE-THANKS")) << "a missing variation counts as 0";
    EXPECT_EQ(scene.voices->asked, std::vector<std::string>{"foe-thanks"});

    // A variation beyond the lists shows nothing and warns.
    scene.advance(5.1);
    scene.panel->remoteEmotion(json(R"({"type": "laugh", "variation": 7})"));
    // 7 is a whole number and passes the checks that refused the payloads above; only the lookup
    // in the three messages fails.
    EXPECT_TRUE(log.anywhereContains("Can't find  message  for emotion: laugh variation: 7 opponent: true"));
    EXPECT_TRUE(scene.sent.empty()) << "the peer's emotes are never sent back";
}

TEST(EmotePanel, TheComputerSometimesAnswersAfterAFewSeconds) {
    struct AnswerCase {
        const char* name;
        double draw;
        char key;
        const char* answer;  // nullptr: no answer
    };
    const AnswerCase cases[] = {
        {"a draw under 33 in 100 answers: well played gets thanks", 0.2, '7', "FOE-THANKS"},
        {"a draw of 33 in 100 or more does not", 0.5, '7', nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so neither the cooldown nor a pending answer carries over.
        EmoteScene scene(true);
        SteadyRandom steady(c.draw);
        scene.key(c.key);
        EXPECT_TRUE(scene.sent.empty()) << "nothing goes out against the computer";
        // The fixed draw sets the delay as well as the chance: 0.2 counts as 20 in 100, below 33,
        // and puts the answer at 3.2 s. The bubble is checked shortly before and after that, at
        // 3.15 s and 3.25 s.
        scene.advance(3 + c.draw - 0.05);
        EXPECT_FALSE(scene.panel->bubble(false)->visible());
        scene.advance(0.1);
        EXPECT_EQ(scene.panel->bubble(false)->visible(), c.answer != nullptr);
        if (c.answer) {
            EXPECT_EQ(scene.panel->bubbleText(false), Text::byKey(c.answer));
        }
    }
}

TEST(EmotePanel, BubblesGrowHoldAndShrinkAway) {
    EmoteScene scene(false);
    scene.key('2');
    const auto& bubble = scene.panel->bubble(true);
    ASSERT_TRUE(bubble->visible());
    scene.advance(0.45);
    EXPECT_NEAR(bubble->scaleX(), 1, 1e-9);
    scene.advance(3);
    EXPECT_TRUE(bubble->visible());
    // The bubble was still up at 3.45 s and is gone by 3.85 s. It is hidden at a tenth of its
    // size, not at zero.
    scene.advance(0.4);
    EXPECT_FALSE(bubble->visible());
    EXPECT_NEAR(bubble->scaleX(), 0.1, 1e-9);
}

// The wheel opens on a tap of one's own hero, at its head (never further left than 130 or
// higher than 160), and closes on a touch elsewhere in its container.
TEST(EmotePanel, TheWheelOpensAtTheHeadAndClosesOnATouchElsewhere) {
    BattleFixture battle;
    auto runtime = std::make_shared<engine::ManualClockSource>();
    runtime->setMsSinceStart(60000);
    engine::Clock::setSource(runtime);
    auto hero = CharacterAnimationDouble::create({100, 400});
    hero->setHeadBone("head");
    // The bone is relative to the hero: 100 + 80 puts the head at x 180, right of the limit of
    // 130, and 400 - 300 puts it at y 100, which is raised to 160.
    hero->setBone("head", {80, -300});
    battle.a->setView(std::make_shared<PlayerViewDouble>(hero));
    auto stage = engine::Stage::create(1024, 576);
    auto top = engine::DisplayObjectContainer::create();
    // Fills the stage behind the panel, so that a tap beside the wheel hits something in the
    // shared container.
    auto elsewhere = engine::Quad::create(1024, 576, 0);
    top->addChild(elsewhere);
    stage->addChild(top);
    auto panel = EmotePanel::create();
    top->addChild(panel);
    panel->init(battle.a, json(OWN), json(OPPONENT), false);
    engine::TouchProcessor touches(stage);
    auto tap = [&](double x, double y) {
        for (auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
            // Pending layout is settled before the touch, so that it meets current positions and
            // sizes, and again afterwards for whatever the touch changed. Each phase gets its own
            // processor step.
            engine::ValidationQueue::instance().process();
            touches.enqueue(1, phase, x, y);
            touches.advanceTime(1.0 / 60);
            engine::ValidationQueue::instance().process();
            battle.advance(1.0 / 60);
        }
    };
    tap(150, 300);  // on the show button, over the left-hand hero
    ASSERT_TRUE(panel->wheelVisible());
    battle.advance(0.3);
    EXPECT_TRUE(panel->buttonsEnabled()) << "no emote yet: the cooldown is long over";
    // The wheel is taken as the panel's last child. The pointer is only borrowed, so it must not
    // be used after the panel is cleaned.
    const engine::DisplayObject* wheel = panel->getChildAt(panel->numChildren() - 1).get();
    EXPECT_EQ(wheel->x(), 180);
    EXPECT_EQ(wheel->y(), 160) << "never higher than 160";

    tap(700, 300);  // elsewhere in the container
    battle.advance(0.3);
    EXPECT_FALSE(panel->wheelVisible());
    // The same tap once more shows that a touch elsewhere only closes the wheel and does not
    // toggle it.
    tap(700, 300);
    EXPECT_FALSE(panel->wheelVisible()) << "a closed wheel stays closed";
    panel->clean();
    engine::Clock::setSource(nullptr);
}

TEST(EmotePanel, NothingRunsAfterClean) {
    EmoteScene scene(true);
    SteadyRandom steady(0.1);
    // A draw of 0.1 lies within the range in which the computer answers; the five seconds after
    // clean would cover such a delay.
    scene.key('1');
    scene.panel->clean();
    scene.advance(5);
    scene.key('2');
    EXPECT_TRUE(scene.sent.empty());
    // Cleaning takes the panel off the stage and empties it, so a caller does not have to remove
    // it separately.
    EXPECT_EQ(scene.panel->parent(), nullptr);
    EXPECT_EQ(scene.panel->numChildren(), 0);
}

}  // namespace
}  // namespace vortalis::test
