// The HUD's centre texts on a stepped gameplay clock: when the start sequence and the banners
// raise their events and play their sounds, and when the settings button can be pressed.
#include <gtest/gtest.h>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/ui/controls/Button.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/headless/HeadlessHud.h"
#include "minigames/players/Player.h"
#include "minigames/ui/EmotePanel.h"
#include "minigames/ui/Hud.h"
#include "tests/support/BattleFixture.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis {
namespace {

// One event as a test heard it, stamped with the fixture's own running time in seconds.
struct Raised {
    double at;
    std::string name;
    engine::Value data;
};

class HudTest : public ::testing::Test {
protected:
    // The shared dispatcher and sound manager are renewed before the HUD is built, so nothing
    // carries over from an earlier test. Resetting the dispatcher any later would drop the
    // listener added to it below.
    void SetUp() override {
        CustomEventDispatcher::resetInstance();
        SoundManager::resetInstance();
        SoundManager::instance().setAssetSource(sounds);
        hud = std::make_shared<Hud>(engine::Value::object({{"gameType", "multiPlayer"}}));
        hud->initView(top, engine::Sprite::create(), false, "multiPlayer");
        hud->addEventListener(GameplayEvent::TURN_SIGNAL_ANIMATION_END, [this](engine::Event& event) {
            raised.push_back({time, std::string(event.type()), event.data()});
        });
        hud->addEventListener(IHud::TEXT_HIDDEN, [this](engine::Event& event) {
            raised.push_back({time, std::string(event.type()), event.data()});
        });
        // The drop is announced on the shared dispatcher, while the two events above are raised on
        // the HUD itself. This listener captures the fixture and is not removed by hand; it goes
        // when TearDown resets the dispatcher.
        CustomEventDispatcher::instance().addEventListener(IHud::INITIAL_DROP_ANIMATION, [this](engine::Event& event) {
            raised.push_back({time, std::string(event.type()), event.data()});
        });
    }
    // The HUD is cleaned and released while the singletons it works with are still the ones it was
    // set up on.
    void TearDown() override {
        hud->clean();
        hud.reset();
        SoundManager::resetInstance();
        CustomEventDispatcher::resetInstance();
    }
    // Runs whole frames of 1/60 s. Rounding keeps a product that falls just below a whole number
    // from losing a frame. The time is added after the step, so an event is stamped with the
    // moment its frame began, up to a frame early; the tolerance of 1.5 / 60 in the tests allows
    // for that.
    void run(double seconds) {
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 60)); ++frame) {
            clocks.clock().advanceTime(1.0 / 60);
            time += 1.0 / 60;
        }
    }
    // Finds the earliest event of that name, or null if none was heard. The pointer goes into
    // raised, so another event may leave it dangling: ask again after each run.
    const Raised* first(std::string_view name) const {
        for (const auto& entry : raised)
            if (entry.name == name) return &entry;
        return nullptr;
    }

    // Declared first, so the clocks are built before the members below and destroyed after them.
    test::GameplayClockFixture clocks;
    // Shared with the SoundManager, and kept here so that a test can count how often a sound was
    // played.
    std::shared_ptr<test::RecordingSoundSource> sounds = std::make_shared<test::RecordingSoundSource>();
    std::shared_ptr<engine::Sprite> top = engine::Sprite::create();
    std::shared_ptr<Hud> hud;
    std::vector<Raised> raised;
    double time = 0;
};

TEST_F(HudTest, TheStartSequenceCountsDownThenDropsTheGemsThenStartsTheTurn) {
    auto settings = engine::Button::create();
    // The button is handed over disabled, so its being enabled later can only be the HUD's doing;
    // that must happen together with the drop.
    settings->setEnabled(false);
    hud->initSettings(settings);
    hud->showStartSequence(false, 1.5);
    run(3.8);
    EXPECT_FALSE(first(IHud::INITIAL_DROP_ANIMATION));
    EXPECT_FALSE(settings->isEnabled());
    EXPECT_EQ(sounds->count("321"), 3);
    // The clock goes from 3.8 s to 3.9 s, on either side of the drop due at 3.85 s.
    run(0.1);
    ASSERT_TRUE(first(IHud::INITIAL_DROP_ANIMATION));
    EXPECT_NEAR(first(IHud::INITIAL_DROP_ANIMATION)->at, 3.85, 1.5 / 60);
    EXPECT_TRUE(settings->isEnabled());
    run(1.4);
    EXPECT_FALSE(first(GameplayEvent::TURN_SIGNAL_ANIMATION_END));
    EXPECT_EQ(sounds->count("AnnouncerFight"), 1);
    EXPECT_EQ(sounds->count("Fight"), 1);
    // From 5.3 s to 5.5 s. The end is due at 5.35 s, which is the 1.5 s passed to
    // showStartSequence after the drop at 3.85 s.
    run(0.2);
    const Raised* end = first(GameplayEvent::TURN_SIGNAL_ANIMATION_END);
    ASSERT_TRUE(end);
    EXPECT_NEAR(end->at, 5.35, 1.5 / 60);
    // The data is true after the start sequence, although false was passed in, and false after a
    // turn banner of either side: it tells the two apart and does not say whose turn it is.
    EXPECT_TRUE(end->data.toBoolean());
    // Every text has gone from the screen.
    EXPECT_EQ(top->numChildren(), 0);
    // After the battle the button stays off.
    hud->closeSettings();
    EXPECT_FALSE(settings->isEnabled());
}

TEST_F(HudTest, ATurnBannerEndsAfterItsGrowAndShrinkWithItsSideSound) {
    struct Case {
        const char* name;
        bool opponent;
        const char* sound;
    };
    for (const Case& c : {Case{"the player's banner", false, "TurnChangePlayer"}, Case{"the opponent's", true, "TurnChangeEnemy"}}) {
        SCOPED_TRACE(c.name);
        // first() gives the earliest match, so the previous banner's end would be found again
        // without this. The running time is not set back, which is why the end is measured from
        // start.
        raised.clear();
        const double start = time;
        hud->showTurnSignal(c.opponent);
        EXPECT_EQ(sounds->count(c.sound), 1);
        run(1.25);
        EXPECT_FALSE(first(GameplayEvent::TURN_SIGNAL_ANIMATION_END));
        run(0.1);
        const Raised* end = first(GameplayEvent::TURN_SIGNAL_ANIMATION_END);
        ASSERT_TRUE(end);
        EXPECT_NEAR(end->at - start, 1.3, 1.5 / 60);
        EXPECT_FALSE(end->data.toBoolean());
    }
}

TEST_F(HudTest, TheNoMovesTextRaisesTextHiddenWhenItHasGone) {
    hud->showNoMovesText();
    run(1.25);
    EXPECT_FALSE(first(IHud::TEXT_HIDDEN));
    run(0.1);
    ASSERT_TRUE(first(IHud::TEXT_HIDDEN));
    EXPECT_NEAR(first(IHud::TEXT_HIDDEN)->at, 1.3, 1.5 / 60);
}

// The battle waits for these events: a player's device (drawn) and the server's replay
// (headless) must hear each at the same step of the gameplay clock, at any frame rate. The
// drawn HUD raised them at the end of its chain of text tweens, a frame late at every link,
// and the headless one after times of its own: the first turn then began at another point of
// the opening cascade on the two.
TEST_F(HudTest, TheDrawnAndTheHeadlessHudRaiseEveryEventAtTheSameStep) {
    // One way to make a HUD show something, written against IHud so that the same call drives both
    // kinds.
    struct Shown {
        const char* name;
        std::function<void(IHud&)> show;
    };
    const Shown shows[] = {
        {"the start sequence", [](IHud& shown) { shown.showStartSequence(true, 1.5); }},
        {"a turn banner", [](IHud& shown) { shown.showTurnSignal(false); }},
        {"the no-moves text", [](IHud& shown) { shown.showNoMovesText(); }},
    };
    // The coarse step of 0.1 s matters most: there a single frame of lag already moves an event by
    // a tenth of a second.
    for (const double frame : {1.0 / 30, 1.0 / 60, 0.1}) {
        for (const Shown& each : shows) {
            SCOPED_TRACE(std::string(each.name) + " at " + std::to_string(1 / frame) + " steps a second");
            auto drawn = std::make_shared<Hud>(engine::Value::object({{"gameType", "multiPlayer"}}));
            drawn->initView(engine::Sprite::create(), engine::Sprite::create(), false, "multiPlayer");
            auto headless = std::make_shared<HeadlessHud>();
            // Each event with the step it came in, per HUD.
            std::vector<std::string> heard[2];
            // Counts the steps finished so far, so an event raised during a step carries the index
            // of that step. The listeners hold it by reference and see it grow.
            int step = 0;
            IHud* huds[] = {drawn.get(), headless.get()};
            for (int side = 0; side < 2; ++side)
                for (std::string_view name : {GameplayEvent::TURN_SIGNAL_ANIMATION_END, IHud::TEXT_HIDDEN})
                    huds[side]->addEventListener(name, [&heard, &step, side](engine::Event& event) {
                        heard[side].push_back(std::string(event.type()) + " " + std::to_string(step));
                    });
            // Both HUDs announce the drop on the one shared dispatcher, and the listener cannot
            // tell them apart. Agreement therefore shows as exactly two entries with the same
            // step.
            std::vector<int> drops;
            const auto drop = CustomEventDispatcher::instance().addEventListener(
                IHud::INITIAL_DROP_ANIMATION, [&drops, &step] { drops.push_back(step); });
            // Both start before the clock moves again, so their delays count from the same moment.
            each.show(*drawn);
            each.show(*headless);
            // Six seconds cover the longest of the three, the start sequence with its end at 5.35
            // s.
            for (; step < static_cast<int>(6 / frame); ++step) clocks.clock().advanceTime(frame);
            // The listener refers to variables of this loop pass and sits on a dispatcher that
            // outlives them, so it has to go before the pass ends.
            CustomEventDispatcher::instance().removeEventListener(drop);
            ASSERT_EQ(heard[0].size(), 1u);
            EXPECT_EQ(heard[0], heard[1]);
            // Only the start sequence drops gems; for the banner and the no-moves text the list
            // stays empty.
            if (!drops.empty()) {
                ASSERT_EQ(drops.size(), 2u);
                EXPECT_EQ(drops[0], drops[1]);
            }
            drawn->clean();
            headless->clean();
        }
    }
}

TEST_F(HudTest, TheSettingsPopupOpensForTheBattleOrTheTutorialAndClosesAtTheEnd) {
    auto settings = engine::Button::create();
    hud->initSettings(settings);
    std::vector<std::string> opened;
    int closed = 0;
    // The opener gives back a function that closes the popup. The HUD keeps it and calls it from
    // closeSettings, which is how closed reaches 1 below.
    hud->setSettingsPopupOpener([&](const engine::Value& data) -> std::function<void()> {
        opened.push_back(data.get("from").toText());
        return [&closed] { ++closed; };
    });
    settings->dispatchEventWith(engine::Event::TRIGGERED);
    EXPECT_EQ(opened, std::vector<std::string>{"battle"});

    auto tutorial = std::make_shared<Hud>();
    tutorial->initView(engine::Sprite::create(), engine::Sprite::create(), false, "trial");
    auto button = engine::Button::create();
    tutorial->initSettings(button);
    tutorial->setSettingsPopupOpener([&](const engine::Value& data) -> std::function<void()> {
        opened.push_back(data.get("from").toText());
        // An opener may also give back an empty function, when there is nothing to close.
        return {};
    });
    button->dispatchEventWith(engine::Event::TRIGGERED);
    EXPECT_EQ(opened.back(), "tutorial");
    tutorial->clean();

    hud->closeSettings();
    EXPECT_EQ(closed, 1);
    settings->dispatchEventWith(engine::Event::TRIGGERED);
    // Still one opening for the battle and one for the tutorial: the press after closeSettings
    // added none.
    EXPECT_EQ(opened.size(), 2u);
}

// The back key stands for a press of the settings button: nothing while the button waits for
// the start sequence, the popup once it takes presses, nothing after the battle's end or the
// HUD's clean.
TEST_F(HudTest, TheBackKeyPressesTheSettingsButtonWhenItTakesAPress) {
    auto settings = engine::Button::create();
    settings->setEnabled(false);
    hud->initSettings(settings);
    int opened = 0;
    hud->setSettingsPopupOpener([&](const engine::Value&) -> std::function<void()> {
        ++opened;
        return {};
    });
    auto& bus = CustomEventDispatcher::instance();
    bus.dispatchEventWith(IHud::SETTINGS_KEY);
    EXPECT_EQ(opened, 0) << "the start sequence has not shown its turn text";
    settings->setEnabled(true);
    bus.dispatchEventWith(IHud::SETTINGS_KEY);
    EXPECT_EQ(opened, 1);
    hud->closeSettings();
    bus.dispatchEventWith(IHud::SETTINGS_KEY);
    EXPECT_EQ(opened, 1) << "the battle is over";

    auto another = std::make_shared<Hud>();
    another->initView(engine::Sprite::create(), engine::Sprite::create(), false, "multiPlayer");
    // This button is enabled and its battle has not ended, so nothing but clean can keep the key
    // from opening the popup. The fixture's HUD also shares the dispatcher, but its settings are
    // already closed.
    auto button = engine::Button::create();
    another->initSettings(button);
    another->setSettingsPopupOpener([&](const engine::Value&) -> std::function<void()> {
        ++opened;
        return {};
    });
    another->clean();
    bus.dispatchEventWith(IHud::SETTINGS_KEY);
    EXPECT_EQ(opened, 1) << "a cleaned HUD hears no key";
}

TEST_F(HudTest, TheEmotePanelGoesOnTheTopContainerAndLeavesWithTheHud) {
    ASSERT_TRUE(hud->emotes());
    EXPECT_FALSE(hud->emotes()->parent()) << "only battles with emotes set it up";
    auto player = std::make_shared<Player>("player-1", "hero-a", 100);
    hud->initEmotePanel(player, engine::Value::object(), engine::Value::object(), true);
    // A pointer of its own keeps the panel alive, so its parent can still be read after the HUD
    // has been cleaned.
    const auto panel = hud->emotes();
    EXPECT_EQ(panel->parent(), top.get());
    // TearDown cleans the same HUD again, so clean has to bear a second call.
    hud->clean();
    EXPECT_FALSE(panel->parent());
}

}  // namespace
}  // namespace vortalis
