// The two turn-timer faces on a stepped gameplay clock: what they draw, when the time is out,
// when the low-time sounds and blinks start and stop, and how the battle's total counts.
#include <gtest/gtest.h>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Mesh.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/headless/HeadlessHud.h"
#include "minigames/ui/BaseTimer.h"
#include "tests/support/BattleFixture.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis {
namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CustomEventDispatcher::resetInstance();
        SoundManager::resetInstance();
        SoundManager::instance().setAssetSource(sounds);
        CustomEventDispatcher::instance().addEventListener(ITurnTimer::LIMIT_TIME_UPDATE, [this](engine::Event&) { ++seconds; });
    }
    void TearDown() override {
        SoundManager::resetInstance();
        CustomEventDispatcher::resetInstance();
    }
    // Steps the gameplay clock frame by frame.
    void run(double time, double frame = 1.0 / 60) {
        for (double done = 0; done + 1e-9 < time; done += frame) clocks.clock().advanceTime(std::min(frame, time - done));
    }
    std::shared_ptr<Hourglass> hourglass(std::int32_t time) {
        IBattleSceneGraphics::TimerPieces pieces;
        pieces.topCover = engine::Quad::create(40, 30);
        pieces.bottomCover = engine::Quad::create(40, 22);
        auto timer = std::make_shared<Hourglass>();
        timer->init(pieces, 0, time);
        timer->addEventListener(GameplayEvent::TIME_UP, [this](engine::Event&) { ++timeUps; });
        topCover = pieces.topCover;
        bottomCover = pieces.bottomCover;
        return timer;
    }
    std::shared_ptr<Pizza> pizza(std::int32_t moves, std::int32_t time) {
        IBattleSceneGraphics::TimerPieces pieces;
        slices.clear();
        for (int i = 0; i < 5; ++i) {
            auto slice = engine::Quad::create(10, 20);
            slices.push_back(slice);
            pieces.slices.push_back(slice);
        }
        auto timer = std::make_shared<Pizza>();
        timer->init(pieces, moves, time);
        timer->addEventListener(GameplayEvent::TIME_UP, [this](engine::Event&) { ++timeUps; });
        return timer;
    }
    // The slices shown, as a text: '.' hidden, 'w' white, 'o' orange.
    std::string pie() const {
        std::string shown;
        for (const auto& slice : slices)
            shown += !slice->visible() ? '.' : slice->color() == Pizza::EXTRA_MOVE_TINT ? 'o' : 'w';
        return shown;
    }

    test::GameplayClockFixture clocks;
    std::shared_ptr<test::RecordingSoundSource> sounds = std::make_shared<test::RecordingSoundSource>();
    std::shared_ptr<engine::Quad> topCover, bottomCover;
    std::vector<std::shared_ptr<engine::Quad>> slices;
    int timeUps = 0;
    int seconds = 0;
};

TEST_F(TimerTest, TheHourglassCoversTheTopAndUncoversTheBottomAsTimePasses) {
    auto timer = hourglass(30);
    timer->startTimer();
    run(15);
    EXPECT_NEAR(topCover->height(), 15, 0.01);
    EXPECT_NEAR(bottomCover->height(), 11, 0.01);
    EXPECT_NEAR(timer->timeLeft(), 15, 1e-6);
    timer->clean();
}

TEST_F(TimerTest, TheHourglassSoundsFromThreeSecondsAndAgainAfterAddedTime) {
    auto timer = hourglass(10);
    timer->startTimer();
    run(6.9);
    EXPECT_FALSE(timer->lowTimeSounds());
    EXPECT_EQ(sounds->count("Heartbeat"), 0);
    run(0.2);
    EXPECT_TRUE(timer->lowTimeSounds());
    EXPECT_EQ(sounds->count("Heartbeat"), 1);
    EXPECT_EQ(sounds->count("TimeLowUrgent"), 1);
    run(1);
    EXPECT_EQ(sounds->count("Heartbeat"), 2);
    EXPECT_EQ(sounds->count("TimeLowUrgent"), 2);
    // Time added above 3 s clears the flag; the loops go on until the sounds are reset.
    timer->addTime(5);
    EXPECT_FALSE(timer->lowTimeSounds());
    run(1);
    EXPECT_GE(sounds->count("TimeLowUrgent"), 3);
    timer->resetSounds();
    const int urgent = sounds->count("TimeLowUrgent");
    run(2);
    EXPECT_EQ(sounds->count("TimeLowUrgent"), urgent);
    // Falling to 3 s again starts both loops at once.
    run(0.95);
    EXPECT_TRUE(timer->lowTimeSounds());
    EXPECT_EQ(sounds->count("TimeLowUrgent"), urgent + 1);
    timer->clean();
}

TEST_F(TimerTest, TheTimeIsOutBelowZeroForTheHourglassAndBelowAFiftiethForThePizza) {
    auto glass = hourglass(1);
    glass->startTimer();
    run(1, 0.25);
    EXPECT_EQ(timeUps, 0) << "exactly 0 is not out";
    run(0.25, 0.25);
    EXPECT_EQ(timeUps, 1);
    run(0.5, 0.25);
    EXPECT_EQ(timeUps, 3) << "every advance while out";
    glass->addTime(5);
    EXPECT_DOUBLE_EQ(glass->runningTimeLeft(), 5);
    glass->clean();

    timeUps = 0;
    auto pie = pizza(3, 1);
    pie->startTimer();
    run(0.94, 0.47);
    EXPECT_EQ(timeUps, 0);
    run(0.02, 0.02);
    EXPECT_EQ(timeUps, 1);
    pie->clean();
}

TEST_F(TimerTest, AddedTimeAfterTheEndCountsFromZeroOnlyInTheHourglass) {
    auto glass = hourglass(1);
    glass->startTimer();
    run(1.2, 0.2);
    glass->addTime(5);
    EXPECT_NEAR(glass->runningTimeLeft(), 5, 1e-9);
    glass->clean();
    auto pie = pizza(3, 1);
    pie->startTimer();
    run(1.2, 0.2);
    pie->addTime(5);
    EXPECT_NEAR(pie->runningTimeLeft(), 4.8, 1e-9);
    pie->clean();
}

// The drawn timer of the player's device and the headless one of the server's replay count
// alike: a pause counts the time of its frame whether it comes before the timer's own step in
// that frame (a move on the clock ahead of it) or after it, and time added to a timed turn that
// has run out counts from zero in both.
TEST_F(TimerTest, TheDrawnAndTheHeadlessTimerCountAlike) {
    const double savedTime = BattleManager::TIME;
    const bool savedMoves = BattleManager::MODE_MOVES_BASED;
    BattleManager::TIME = 30;
    BattleManager::MODE_MOVES_BASED = false;
    struct Timer {
        std::string name;
        std::shared_ptr<ITurnTimer> timer;
    };
    auto timers = [&] {
        auto headless = std::make_shared<HeadlessTurnTimer>();
        return std::vector<Timer>{{"hourglass", hourglass(30)}, {"headless", headless}};
    };
    for (const bool pauseAhead : {true, false}) {
        for (const Timer& each : timers()) {
            SCOPED_TRACE(each.name + (pauseAhead ? ", the pause ahead of the timer's step" : ", the pause after it"));
            const std::shared_ptr<ITurnTimer> timer = each.timer;
            auto pause = [timer] { timer->pause(); };
            engine::DelayedCallHandle call;
            if (pauseAhead) call = clocks.clock().delayCall(pause, 0.5);
            timer->startTimer();
            if (!pauseAhead) call = clocks.clock().delayCall(pause, 0.5);
            run(1);
            EXPECT_NEAR(timer->timeLeft(), 29.5, 1e-9);
            timer->resume();
            run(1);
            EXPECT_NEAR(timer->timeLeft(), 28.5, 1e-9);
            timer->stopTimer();
        }
    }
    for (const Timer& each : timers()) {
        SCOPED_TRACE(each.name);
        each.timer->startTimer();
        run(30.2, 0.2);
        each.timer->addTime(5);
        run(1, 0.2);
        EXPECT_NEAR(each.timer->timeLeft(), 4, 1e-9);
        each.timer->stopTimer();
    }
    // A resume before the first start and one between a turn's stop and the next start (the
    // board settling there) count alike too, and neither raises a "timeUp": the turn that ran
    // out has been passed, and the battle would take a late one for the next turn's; right after a
    // start the time left still reads the turn before, the running time the new turn's. The
    // headless timer counted only from a start and read the new turn's time at once, so the
    // computer player of a drawn device decided by other figures.
    struct Reading {
        double total, timeLeft, running;
        int timeUps;
    };
    std::vector<std::vector<Reading>> readings;
    for (const Timer& each : timers()) {
        const std::shared_ptr<ITurnTimer> timer = each.timer;
        const auto heard = std::make_shared<int>(0);
        timer->addEventListener(GameplayEvent::TIME_UP, [heard](engine::Event&) { ++*heard; });
        std::vector<Reading> seen;
        const auto read = [&] { seen.push_back({timer->totalGameTime(), timer->timeLeft(), timer->runningTimeLeft(), *heard}); };
        timer->resume();
        run(3);
        read();
        timer->startTimer();
        read();
        run(31);
        read();
        timer->stopTimer();
        timer->resume();
        run(2);
        read();
        timer->startTimer();
        read();
        run(0.5);
        read();
        timer->stopTimer();
        readings.push_back(seen);
    }
    ASSERT_EQ(readings.size(), 2u);
    for (std::size_t i = 0; i < readings[0].size(); ++i) {
        SCOPED_TRACE("reading " + std::to_string(i));
        EXPECT_NEAR(readings[0][i].total, readings[1][i].total, 1e-9);
        EXPECT_NEAR(readings[0][i].timeLeft, readings[1][i].timeLeft, 1e-9);
        EXPECT_NEAR(readings[0][i].running, readings[1][i].running, 1e-9);
        EXPECT_EQ(readings[0][i].timeUps, readings[1][i].timeUps);
    }
    EXPECT_GT(readings[0][2].timeUps, 0) << "the started turn ran out";
    EXPECT_LT(readings[0][3].running, 0) << "still run out after the stop";
    EXPECT_EQ(readings[0][3].timeUps, readings[0][2].timeUps) << "no time-up between the stop and the next start";
    // The start reads the turn before; the running time is the new turn's.
    EXPECT_NEAR(readings[0][1].timeLeft, 27, 1e-9);
    EXPECT_EQ(readings[0][1].running, 30);
    BattleManager::TIME = savedTime;
    BattleManager::MODE_MOVES_BASED = savedMoves;
}

// A turn of whole frames ends on its own frame, and its whole seconds pass on theirs, wherever
// the clock stood when it began: two devices of one PvP battle begin the same turn at other
// readings, and a frame's difference there shifted the computer's next draws.
TEST_F(TimerTest, ATurnRunsOutOnTheSameFrameWhereverTheClockStoodWhenItBegan) {
    const double savedTime = BattleManager::TIME;
    const bool savedMoves = BattleManager::MODE_MOVES_BASED;
    constexpr double FRAME = 1.0 / 30;
    struct Face {
        const char* name;
        std::int32_t moves;
        std::int32_t time;
        // The frame of the first time-up: a timed turn runs out past its full time, a moves
        // turn a fiftieth of a second before it.
        int timeUpFrame;
    };
    const Face faces[] = {{"hourglass", 0, 7, 211}, {"pizza", 2, 30, 899}, {"headless, timed", 0, 7, 211},
                          {"headless, moves", 2, 30, 899}};
    for (const Face& face : faces) {
        for (const int framesBefore : {0, 1, 24, 97, 1201, 54321}) {
            SCOPED_TRACE(std::string(face.name) + ", begun after " + std::to_string(framesBefore) + " frames");
            for (int i = 0; i < framesBefore; ++i) clocks.clock().advanceTime(FRAME);
            BattleManager::TIME = face.time;
            BattleManager::MODE_MOVES_BASED = face.moves > 0;
            std::shared_ptr<ITurnTimer> timer;
            const std::string name = face.name;
            if (name == "hourglass") timer = hourglass(face.time);
            if (name == "pizza") timer = pizza(face.moves, face.time);
            if (name.rfind("headless", 0) == 0) {
                timer = std::make_shared<HeadlessTurnTimer>();
                timer->addEventListener(GameplayEvent::TIME_UP, [this](engine::Event&) { ++timeUps; });
            }
            timeUps = 0;
            seconds = 0;
            timer->startTimer();
            int frame = 0;
            std::vector<int> secondFrames;
            while (timeUps == 0 && frame < 2000) {
                const int before = seconds;
                clocks.clock().advanceTime(FRAME);
                ++frame;
                if (seconds > before) secondFrames.push_back(frame);
            }
            EXPECT_EQ(frame, face.timeUpFrame);
            ASSERT_FALSE(secondFrames.empty());
            // Exactly one second is not past it yet, as exactly no time left is not out.
            EXPECT_EQ(secondFrames.front(), 31) << "the first whole second";
            timer->stopTimer();
        }
    }
    BattleManager::TIME = savedTime;
    BattleManager::MODE_MOVES_BASED = savedMoves;
}

TEST_F(TimerTest, ThePizzaShowsTheMovesLeftWithExtraMovesInOrange) {
    struct Case {
        std::int32_t moves;
        const char* shown;
    };
    auto timer = pizza(5, 30);
    for (const Case& c : {Case{5, "wwwww"}, Case{3, "www.."}, Case{7, "oowww"}, Case{12, "ooooo"}, Case{0, "....."}}) {
        SCOPED_TRACE(c.moves);
        timer->setMovesLeft(c.moves);
        EXPECT_EQ(pie(), c.shown);
    }
    timer->clean();
}

TEST_F(TimerTest, ThePizzaBlinksAndTicksInItsLastTenSeconds) {
    auto timer = pizza(5, 12);
    timer->startTimer();
    run(2, 0.5);
    EXPECT_FALSE(timer->blinking()) << "10 s left is not yet low";
    run(1.0 / 60);
    EXPECT_TRUE(timer->blinking());
    EXPECT_EQ(sounds->count("TimeLow"), 1);
    EXPECT_EQ(sounds->count("TimeLowUrgent"), 0);
    run(0.5);
    EXPECT_LT(slices[0]->alpha(), 0.5) << "the slices fade";
    run(7.2);
    EXPECT_EQ(sounds->count("TimeLowUrgent"), 1) << "the first tick below 3 s is urgent";
    // A move made switches the blink off until the next advance.
    timer->setMovesLeft(4);
    EXPECT_FALSE(timer->blinking());
    run(1.0 / 60);
    EXPECT_TRUE(timer->blinking());
    timer->clean();
}

TEST_F(TimerTest, TheTotalCountsOnlyRunningTimeAndRaisesEachWholeSecondOnce) {
    auto timer = hourglass(30);
    timer->startTimer();
    run(2.5, 2.5);
    EXPECT_EQ(seconds, 1) << "one step over two seconds raises once";
    seconds = 0;
    run(2, 0.4);
    EXPECT_EQ(seconds, 2);
    timer->pause();
    run(3);
    EXPECT_DOUBLE_EQ(timer->totalGameTime(), 4.5);
    timer->resume();
    run(0.5);
    EXPECT_NEAR(timer->totalGameTime(), 5, 1e-9);
    // Right after a start the time left is still the last advance's.
    const double before = timer->timeLeft();
    timer->startTimer();
    EXPECT_DOUBLE_EQ(timer->timeLeft(), before);
    run(1.0 / 60);
    EXPECT_NEAR(timer->timeLeft(), 30 - 1.0 / 60, 1e-9);
    timer->clean();
}

// A listener may stop the headless timer and drop its last owner, as a battle's end cleans its
// HUD from inside the step that raised it: the timer lives to the end of its step and goes with
// the clock's advance. The steps that raise nothing take no hold on it.
TEST_F(TimerTest, AListenerMayStopAndDropTheHeadlessTimer) {
    const double savedTime = BattleManager::TIME;
    const bool savedMoves = BattleManager::MODE_MOVES_BASED;
    BattleManager::TIME = 2;
    BattleManager::MODE_MOVES_BASED = false;
    struct Case {
        const char* name;
        bool onWholeSecond;
    };
    for (const Case& c : {Case{"at a whole second", true}, Case{"at the time-up", false}}) {
        SCOPED_TRACE(c.name);
        auto timer = std::make_shared<HeadlessTurnTimer>();
        const std::weak_ptr<HeadlessTurnTimer> watched = timer;
        int heard = 0;
        auto end = [&](engine::Event&) {
            ++heard;
            if (!timer) return;
            timer->stopTimer();
            timer.reset();
        };
        engine::ListenerId onSecond{};
        if (c.onWholeSecond)
            onSecond = CustomEventDispatcher::instance().addEventListener(ITurnTimer::LIMIT_TIME_UPDATE, end);
        else
            timer->addEventListener(GameplayEvent::TIME_UP, end);
        timer->startTimer();
        run(0.9);
        ASSERT_TRUE(timer) << "nothing raised yet";
        EXPECT_NEAR(timer->timeLeft(), 1.1, 1e-9);
        run(c.onWholeSecond ? 0.2 : 1.2);
        EXPECT_EQ(heard, 1);
        EXPECT_TRUE(watched.expired()) << "released once the clock's advance was over";
        run(1);
        EXPECT_EQ(heard, 1) << "a stopped timer raises nothing more";
        if (c.onWholeSecond) CustomEventDispatcher::instance().removeEventListener(onSecond);
    }
    BattleManager::TIME = savedTime;
    BattleManager::MODE_MOVES_BASED = savedMoves;
}

}  // namespace
}  // namespace vortalis
