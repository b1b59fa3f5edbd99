#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Value.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/particles/ParticleSystem.h"
#include "config/particle/PexConfigs.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "tests/support/ActionBattleFixture.h"
#include "tests/support/DescriptionTesting.h"
#include "tests/support/ScriptedRandom.h"

namespace vortalis {
namespace {

using test::ActionBattleFixture;
using test::json;

// ---- Reading keys ----------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    const char* runData;
    const char* params;
    const char* expected;  // the value read for "k", as JSON; "undefined" for the default
};

// Holds no state of its own; it exists so that each ReadCase becomes a separately named test.
class ReadKeyTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadKeyTest, RunDataThenParametersThenDefault) {
    const ReadCase& c = GetParam();
    // The order of sources is run data, then parameters, then the default, and it is presence of
    // the key that stops the search, not the value found there.
    const engine::Value read = ActionSupport::read(json(c.runData), json(c.params), "k", "default");
    const std::string expected = c.expected;
    if (expected == "undefined")
        EXPECT_TRUE(read.isUndefined());
    else
        EXPECT_TRUE(read.looseEquals(json(c.expected)) && read.kind() == json(c.expected).kind())
            << read.toText() << " for " << c.name;
}

// The null row is the subtle one: a key present with null in the run data hides the 2 in the
// parameters. Run data that is null or an array has no keys to offer and is passed over.
INSTANTIATE_TEST_SUITE_P(Cases, ReadKeyTest,
                         ::testing::Values(ReadCase{"run data wins", R"({"k": 1})", R"({"k": 2})", "1"},
                                           ReadCase{"parameters next", R"({"x": 1})", R"({"k": 2})", "2"},
                                           ReadCase{"default last", "{}", "{}", R"("default")"},
                                           ReadCase{"null run data", "null", R"({"k": 2})", "2"},
                                           ReadCase{"present null wins", R"({"k": null})", R"({"k": 2})", "null"},
                                           ReadCase{"array run data is no record", "[1]", R"({"k": 3})", "3"}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "run data wins" becomes "run_data_wins". Names must stay
                             // distinct after the replacement, because duplicates are rejected.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(ActionSupportTest, PresentUndefinedWinsOverTheParameters) {
    // JSON has no way to write undefined, so the key is set by hand. Neither the 2 from the
    // parameters nor the default of 5 may take its place.
    engine::Value runData = engine::Value::object();
    runData.set("k", engine::Value());
    EXPECT_TRUE(ActionSupport::read(runData, json(R"({"k": 2})"), "k", 5).isUndefined());
}

// A whole-number read cuts the fraction, 2.75 to 2, and a text read turns the number 3 into "3". A
// present null read as text gives an empty string, and the default "d" is used only when the key
// is absent.
TEST(ActionSupportTest, TypedReadsConvertAsTypedFields) {
    const engine::Value params = json(R"({"n": 2.75, "t": "abc", "num": 3})");
    EXPECT_DOUBLE_EQ(ActionSupport::readNumber({}, params, "n", 0), 2.75);
    EXPECT_EQ(ActionSupport::readInt({}, params, "n", 0), 2);
    EXPECT_EQ(ActionSupport::readInt({}, params, "missing", 9), 9);
    EXPECT_EQ(ActionSupport::readText({}, params, "t"), "abc");
    EXPECT_EQ(ActionSupport::readText({}, params, "num"), "3");
    EXPECT_EQ(ActionSupport::readText(json(R"({"t": null})"), params, "t", "d"), "");
    EXPECT_EQ(ActionSupport::readText({}, params, "missing", "d"), "d");
}

TEST(ActionSupportTest, FlagsReadJsonFalseAndTheTextFalseAsFalse) {
    struct FlagCase {
        const char* params;
        bool defaultValue;
        bool expected;
    };
    // In the rows where the key is present the default is the opposite of the expected result, so
    // falling back to it by mistake would fail. The last two rows leave the key out and must
    // return the default itself.
    const FlagCase cases[] = {
        {R"({"f": false})", true, false}, {R"({"f": "false"})", true, false}, {R"({"f": "FALSE"})", true, false},
        {R"({"f": true})", false, true},  {R"({"f": "true"})", false, true},  {R"({"f": "yes"})", false, true},
        {R"({"f": 0})", true, false},     {R"({"f": 1})", false, true},       {R"({"f": ""})", true, false},
        {R"({"f": null})", true, false},  {"{}", true, true},                 {"{}", false, false},
    };
    for (const FlagCase& c : cases)
        EXPECT_EQ(ActionSupport::readFlag({}, json(c.params), "f", c.defaultValue), c.expected) << c.params;
}

TEST(ActionSupportTest, OwnerDefaultsToTheCurrentPlayerAndAPresentNoneGivesNoOwner) {
    ActionBattleFixture battle;
    auto& minigame = battle.minigame();
    EXPECT_EQ(ActionSupport::owner(minigame, {}, {}), battle.a);
    engine::Value runData = engine::Value::object();
    runData.set("owner", ActionSupport::playerValue(battle.b));
    EXPECT_EQ(ActionSupport::owner(minigame, runData, {}), battle.b);
    // The run data names no owner explicitly while the parameters name b. The explicit null has to
    // win, giving no owner instead of b or the current player.
    EXPECT_EQ(ActionSupport::owner(minigame, json(R"({"owner": null})"), runData), nullptr);
    EXPECT_EQ(ActionSupport::owner(minigame, {}, runData), battle.b);
    EXPECT_EQ(ActionSupport::opponentOf(minigame, battle.a), battle.b);
    EXPECT_EQ(ActionSupport::opponentOf(minigame, battle.b), battle.a);
    EXPECT_EQ(ActionSupport::opponentOf(minigame, nullptr), nullptr);
    // Only the word "opponent" selects the second player; other text, even an unknown word, falls
    // to the first.
    EXPECT_EQ(ActionSupport::side("opponent", battle.a, battle.b), battle.b);
    EXPECT_EQ(ActionSupport::side("player", battle.a, battle.b), battle.a);
    EXPECT_EQ(ActionSupport::side("anything", battle.a, battle.b), battle.a);
    EXPECT_EQ(ActionSupport::playerOf(engine::Value(3)), nullptr);
    EXPECT_TRUE(ActionSupport::playerValue(nullptr).isNull());
}

// ---- End-of-turn hold --------------------------------------------------------------------------

TEST(EndOfTurnHoldTest, EachHoldIsReleasedOnceAndTheLastReleaseReportsTheLockOff) {
    // Two holds on one battle add up to two locks. The repeated release of the first must do
    // nothing, since otherwise it would take away the lock that the second still needs and let the
    // turn end early.
    ActionBattleFixture battle;
    auto first = EndOfTurnHold::take(battle.minigame());
    auto second = EndOfTurnHold::take(battle.minigame());
    EXPECT_EQ(battle.locks(), 2);
    EXPECT_TRUE(first->held());
    first->release();
    first->release();
    EXPECT_FALSE(first->held());
    EXPECT_EQ(battle.locks(), 1);
    // The lock-off report is tied to the count reaching 0, not to each release, so after the first
    // hold is gone nothing has been reported yet.
    EXPECT_EQ(battle.lockOffs(), 0);
    second->release();
    EXPECT_EQ(battle.locks(), 0);
    EXPECT_EQ(battle.lockOffs(), 1);
    second->release();
    EXPECT_EQ(battle.lockOffs(), 1);
}

TEST(EndOfTurnHoldTest, DroppingAHoldDoesNotReleaseIt) {
    ActionBattleFixture battle;
    // The returned hold is destroyed at once, and its lock stays. Whoever takes a hold must call
    // release on each path that ends its work, because the destructor will not do it.
    EndOfTurnHold::take(battle.minigame());
    EXPECT_EQ(battle.locks(), 1);
}

TEST(EndOfTurnHoldTest, AReleaseAfterTheBattleIsGoneDoesNothing) {
    std::shared_ptr<EndOfTurnHold> hold;
    {
        // The inner scope destroys the battle while the hold lives on, so the release below must
        // notice that its battle is gone. It still marks the hold as released.
        ActionBattleFixture battle;
        hold = EndOfTurnHold::take(battle.minigame());
    }
    hold->release();
    EXPECT_FALSE(hold->held());
}

// ---- Visuals ---------------------------------------------------------------------------------------

TEST(ActionVisualsTest, AnEmitterIsRetiredOnceItsLastParticleIsGone) {
    // The last argument gives the battle an effects layer, without which the emitter would spawn
    // no particles and there would be nothing to wait for.
    ActionBattleFixture battle(false, ActionBattleFixture::DEFAULT_BOARD, true);
    auto emitter = ActionVisuals::createEmitter(battle.minigame(), PexConfigs::BURST);
    EXPECT_TRUE(battle.clock().contains(emitter));
    EXPECT_EQ(emitter->parent(), battle.effects()->topLayer());
    emitter->start();
    battle.advance(0.1);
    ASSERT_GT(emitter->numParticles(), 0);
    // Retiring with live particles only begins the wait, and doing it twice must not upset it. The
    // emitter is still usable right afterwards, is disposed once the ten seconds have let the
    // particles die, and can be retired again even then.
    ActionVisuals::retireEmitter(emitter);
    ActionVisuals::retireEmitter(emitter);
    EXPECT_FALSE(emitter->isDisposed());
    battle.advance(10);
    EXPECT_TRUE(emitter->isDisposed());
    EXPECT_FALSE(battle.clock().contains(emitter));
    ActionVisuals::retireEmitter(emitter);
}

// Nothing draws a battle without an effects layer: its emitters run on the clock for their
// time but spawn nothing, so a retirement puts them away at once.
TEST(ActionVisualsTest, WithoutAnEffectsLayerAnEmitterRunsItsTimeAndSpawnsNothing) {
    ActionBattleFixture battle;
    ASSERT_EQ(battle.effects()->topLayer(), nullptr);
    auto emitter = ActionVisuals::createEmitter(battle.minigame(), PexConfigs::BURST);
    EXPECT_TRUE(battle.clock().contains(emitter));
    bool completed = false;
    // Completion must be reported even though nothing is drawn, because a skill may hang its next
    // step on this event.
    emitter->addEventListener(engine::Event::COMPLETE, [&] { completed = true; });
    // The size a skill gives the emitter it made finds no room either.
    emitter->setCapacity(static_cast<int>(PexConfigs::BURST.maxParticles));
    // The emitter is given half a second: at 0.2 s it is still emitting, and at 0.6 s in all it
    // has completed, with no particle spawned on the way.
    emitter->start(0.5);
    battle.advance(0.2);
    EXPECT_EQ(emitter->numParticles(), 0);
    EXPECT_TRUE(emitter->isEmitting());
    EXPECT_FALSE(completed);
    battle.advance(0.4);
    EXPECT_TRUE(completed);
    ActionVisuals::retireEmitter(emitter);
    EXPECT_TRUE(emitter->isDisposed());
    EXPECT_FALSE(battle.clock().contains(emitter));
}

TEST(ActionVisualsTest, AnEmitterThatNeverStartedIsRetiredAtOnce) {
    ActionBattleFixture battle;
    // The texture name matches nothing, which must not keep the emitter from being created. As it
    // never started, there are no particles to wait for and retirement disposes of it immediately.
    auto emitter = ActionVisuals::createEmitter(battle.minigame(), PexConfigs::BURST, "no-such-texture");
    ActionVisuals::retireEmitter(emitter);
    EXPECT_TRUE(emitter->isDisposed());
    EXPECT_FALSE(battle.clock().contains(emitter));
    // A null emitter is accepted, so cleanup code can retire one it may never have created.
    ActionVisuals::retireEmitter(nullptr);
}

TEST(ActionVisualsTest, AnEmitterFilledWithoutCompletionIsStillRetired) {
    ActionBattleFixture battle;
    auto emitter = ActionVisuals::createEmitter(battle.minigame(), PexConfigs::BURST);
    // The emitter is filled directly instead of being started. The test asks only that it is gone
    // within ten seconds of being retired, not that it goes on the spot.
    emitter->populate(5, false);
    ActionVisuals::retireEmitter(emitter);
    battle.advance(10);
    EXPECT_TRUE(emitter->isDisposed());
}

TEST(ActionVisualsTest, ADelayedCallRunsOnTheGameplayClockAndCanBeCancelled) {
    ActionBattleFixture battle;
    int calls = 0;
    // The handle is thrown away here and the call still runs, unlike a curve flight, which ends
    // when nobody keeps it.
    ActionVisuals::delayedCall(0.5, [&] { ++calls; });
    // This call would add 10 and the other adds 1, so a final count of 1 proves both that the kept
    // call ran once and that the cancelled one did not run.
    auto cancelled = ActionVisuals::delayedCall(0.5, [&] { calls += 10; });
    ActionVisuals::cancelDelayedCall(cancelled);
    battle.advance(0.45);
    EXPECT_EQ(calls, 0);
    battle.advance(0.1);
    EXPECT_EQ(calls, 1);
}

// Builds a curve that is really a straight line by placing its single control at the midpoint,
// which makes expected positions simple shares of the distance. The curve is updated and
// precalculated after the control is in place, so both steps work from the finished shape.
std::shared_ptr<SmoothCurve> straightCurve(engine::Point from, engine::Point to) {
    auto curve = std::make_shared<SmoothCurve>(std::make_shared<engine::Point>(from), std::make_shared<engine::Point>(to));
    curve->pushControl(std::make_shared<engine::Point>((from + to) * 0.5));
    curve->update();
    curve->preCalculate();
    return curve;
}

TEST(ActionVisualsTest, ACurveFlightStepsAlongTheCurveAndArrivesOnce) {
    ActionBattleFixture battle;
    auto curve = straightCurve({0, 0}, {100, 0});
    std::vector<engine::Point> points;
    int arrivals = 0;
    auto flight = ActionVisuals::CurveFlight::start(
        curve, 1.0,
        [&](const engine::Point& p, const engine::Point& d) {
            points.push_back(p);
            // The direction is a unit vector along the course, here (1, 0). A first step still at
            // x 0 has covered no distance, so there the direction is expected to be zero.
            EXPECT_NEAR(d.x, points.size() == 1 && p.x == 0 ? 0 : 1, 1e-9);
        },
        [&] { ++arrivals; });
    battle.advance(0.5);
    ASSERT_FALSE(points.empty());
    // Half the time should mean half the way, 50 of 100. The tolerance of 2 leaves room for about
    // one clock step either way.
    EXPECT_NEAR(points.back().x, 50, 2);
    EXPECT_EQ(arrivals, 0);
    battle.advance(0.6);
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(flight->arrived());
    EXPECT_NEAR(points.back().x, 100, 1e-6);
    // The clock runs on for another second to show that a landed flight does not report a second
    // arrival.
    battle.advance(1);
    EXPECT_EQ(arrivals, 1);
}

TEST(ActionVisualsTest, AHeadStartBeginsTheFlightPartWayAndShortensIt) {
    ActionBattleFixture battle;
    std::vector<engine::Point> points;
    int arrivals = 0;
    // The last three arguments are easing, delay and head start. A head start of 0.25 places the
    // first step at x 25 of 100 and leaves 0.75 s to fly, so there is no arrival at 0.7 s and one
    // by 0.8 s.
    auto flight = ActionVisuals::CurveFlight::start(
        straightCurve({0, 0}, {100, 0}), 1.0, [&](const engine::Point& p, const engine::Point&) { points.push_back(p); },
        [&] { ++arrivals; }, engine::Transitions::LINEAR, 0, 0.25);
    ASSERT_EQ(points.size(), 1u) << "the head start is flown before start returns";
    EXPECT_NEAR(points.front().x, 25, 2);
    battle.advance(0.7);
    EXPECT_EQ(arrivals, 0);
    battle.advance(0.1);
    EXPECT_EQ(arrivals, 1) << "three quarters of the time are left to fly";
    EXPECT_TRUE(flight->arrived());
    EXPECT_NEAR(points.back().x, 100, 1e-6);
}

TEST(ActionVisualsTest, ACancelledOrDroppedFlightNeitherStepsNorArrives) {
    ActionBattleFixture battle;
    int events = 0;
    auto flight = ActionVisuals::CurveFlight::start(straightCurve({0, 0}, {100, 0}), 0.5,
                                                    [&](const engine::Point&, const engine::Point&) { ++events; },
                                                    [&] { ++events; });
    flight->cancel();
    // The result is not stored, so this flight is destroyed at once. The clock does not keep a
    // flight alive; callers have to hold the pointer until it lands, or its arrival never comes.
    ActionVisuals::CurveFlight::start(straightCurve({0, 0}, {100, 0}), 0.5,
                                      [&](const engine::Point&, const engine::Point&) { ++events; },
                                      [&] { ++events; });
    battle.advance(1);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(flight->arrived());
}

// A flight without a step handler (what a battle nothing draws gets) arrives on the clock step
// a watched flight does, whatever its easing, delay or head start: the strikes' hits wait for it.
TEST(ActionVisualsTest, AFlightWithoutStepsArrivesOnTheStepAWatchedOneDoes) {
    struct Case {
        std::string_view easing;
        double seconds, delay, headStart;
    };
    const Case cases[] = {
        {engine::Transitions::LINEAR, 1.0, 0, 0},
        {engine::Transitions::EASE_IN, 0.7, 0.3, 0},
        {engine::Transitions::LINEAR, 1.0, 0, 0.25},
        {engine::Transitions::EASE_IN, 0.45, 0.1, 0},
    };
    for (const Case& flown : cases) {
        SCOPED_TRACE(testing::Message() << flown.easing << " " << flown.seconds << " s, delay " << flown.delay
                                        << ", head start " << flown.headStart);
        ActionBattleFixture battle;
        auto curve = straightCurve({0, 0}, {100, 0});
        // A value of -1 means not landed yet. Both arrival handlers note the same frame counter,
        // so equal numbers mean that the two landed on the same clock step.
        int frame = 0, watchedAt = -1, unwatchedAt = -1, steps = 0;
        auto watched = ActionVisuals::CurveFlight::start(
            curve, flown.seconds, [&](const engine::Point&, const engine::Point&) { ++steps; },
            [&] { watchedAt = frame; }, flown.easing, flown.delay, flown.headStart);
        // Passing nullptr for the step handler selects the flight that skips working out
        // positions, while curve, easing, delay and head start stay those of the watched one.
        auto unwatched = ActionVisuals::CurveFlight::start(curve, flown.seconds, nullptr, [&] { unwatchedAt = frame; },
                                                           flown.easing, flown.delay, flown.headStart);
        // The limit of 240 frames is four seconds at 60 steps a second, far beyond the longest
        // case of one second, so a flight that never lands fails the test instead of hanging it.
        for (; frame < 240 && (watchedAt < 0 || unwatchedAt < 0); ++frame) battle.advance(1.0 / 60);
        // Guards the comparison itself: a watched flight that jumped straight to its end would
        // land at the same time without proving anything.
        EXPECT_GT(steps, 10);
        ASSERT_GE(watchedAt, 0);
        EXPECT_EQ(unwatchedAt, watchedAt);
        EXPECT_TRUE(unwatched->arrived());
        // The distance covered still ends at the full length of the curve, but the point keeps its
        // initial value, so code that reads a position must not use a flight without a step
        // handler.
        EXPECT_NEAR(unwatched->step(), curve->length(), 1e-9);
        EXPECT_EQ(unwatched->point(), (engine::Point{0, 0})) << "no point is worked out";
    }
}

// A flight the test moves and its twin on a copy of the course that nobody moves, both a second
// long, counting the frames the test steps: when each lands, and every step of the moved one.
struct MovedFlight {
    // The course is passed as a function and called twice, because the two flights must not share
    // a curve: moving one would otherwise bend the other's course too.
    explicit MovedFlight(const std::function<std::shared_ptr<SmoothCurve>()>& course) {
        flight = ActionVisuals::CurveFlight::start(
            course(), 1.0, [this](const engine::Point& p, const engine::Point& d) { steps.emplace_back(p, d); },
            [this] { arrivedAt = frame; });
        unmoved = ActionVisuals::CurveFlight::start(
            course(), 1.0, [](const engine::Point&, const engine::Point&) {}, [this] { unmovedArrivedAt = frame; });
    }
    // The handlers capture this, so a copy would leave them writing into the original object.
    MovedFlight(const MovedFlight&) = delete;
    MovedFlight& operator=(const MovedFlight&) = delete;

    // Pairs of position and direction, in the order in which they were flown.
    std::vector<std::pair<engine::Point, engine::Point>> steps;
    int frame = 0, arrivedAt = -1, unmovedArrivedAt = -1;
    // Both flights are kept here for as long as the test runs, since a dropped flight would stop
    // without arriving.
    std::shared_ptr<ActionVisuals::CurveFlight> flight, unmoved;
};

// The layout moves what a flight leaves from or is aimed at (the window changed shape) while
// it is in the air: it goes on from its moved course, heading along it, and lands on its
// target's new place on the step it would have landed anyway.
TEST(ActionVisualsTest, AFlightWhoseEndsMoveLandsOnItsMovedTargetOnTime) {
    struct Move {
        double at;  // seconds into the flight
        double start, end;  // how far the layout moved each end, downwards
    };
    struct Case {
        const char* name;
        std::vector<Move> moves;
        // The ends move but the share of the way flown does not. With the target moved down by 40
        // the course runs from (0, 0) to (100, 40), so at three quarters the flight is at (75, 30)
        // with slope 0.4. With the start moved instead it runs from (0, 40) to (100, 0) and the
        // height there is 10.
        double heightAtThreeQuarters;
        double slope;  // of the course after the last move
        double landing;
    };
    const Case cases[] = {
        {"the target moved half way", {{0.5, 0, 40}}, 30, 0.4, 40},
        {"what it left moved half way", {{0.5, 40, 0}}, 10, -0.4, 0},
        {"both moved alike", {{0.5, 40, 40}}, 40, 0, 40},
        {"the target moved before it left", {{0, 0, 40}}, 30, 0.4, 40},
        {"moved there and back", {{0.25, 0, 40}, {0.5, 0, -40}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        MovedFlight moved([] { return straightCurve({0, 0}, {100, 0}); });
        // The bindings are references into the struct, so frame and the arrival numbers are the
        // very ones that the handlers read and write.
        auto& [steps, frame, arrivedAt, unmovedArrivedAt, flight, unmoved] = moved;
        double gone = 0;
        auto flyUntil = [&](double until) {
            // Steps of 0.125 s are exact in binary, so the elapsed time adds up without error, and
            // the small margin guards the comparison. The frame is counted before the clock
            // advances, so an arrival during that step is noted under its own number.
            for (; gone < until - 1e-9; gone += 0.125) {
                ++frame;
                battle.advance(0.125);
            }
        };
        for (const Move& move : c.moves) {
            flyUntil(move.at);
            // The arguments are distances to move by, not new positions. That is why the case that
            // moves by 40 and then by -40 ends on the original course.
            flight->moveEnds({0, move.start}, {0, move.end});
        }
        flyUntil(0.75);
        ASSERT_FALSE(steps.empty());
        const auto [point, direction] = steps.back();
        EXPECT_NEAR(point.x, 75, 1e-6);
        EXPECT_NEAR(point.y, c.heightAtThreeQuarters, 1e-6);
        // Dividing y by x compares the heading only, so the check does not depend on the length of
        // the direction vector.
        EXPECT_NEAR(direction.y / direction.x, c.slope, 1e-6) << "heading along the moved course";
        // The flight lasts one second, so running on to two leaves ample time for a late landing
        // to show up as a difference from the twin.
        flyUntil(2);
        EXPECT_GT(arrivedAt, 0);
        EXPECT_EQ(arrivedAt, unmovedArrivedAt) << "lands on the step it always would";
        EXPECT_NEAR(steps.back().first.x, 100, 1e-6);
        EXPECT_NEAR(steps.back().first.y, c.landing, 1e-6);
        EXPECT_EQ(flight->point(), steps.back().first);
    }
}

// The layout moves what a flight's course bends about (the screen's centre) while it is in the
// air: the course is laid again through the moved controls (and start, when it leaves from
// there), the flight goes on at the share of the way it had gone and lands on its end on time.
TEST(ActionVisualsTest, AFlightWhoseBendMovesGoesOnAlongTheNewCourse) {
    // Like straightCurve but with any number of controls, including none. It builds both the
    // course to be moved and, later, the expected one.
    auto bent = [](engine::Point from, std::vector<engine::Point> controls, engine::Point to) {
        auto curve = std::make_shared<SmoothCurve>(std::make_shared<engine::Point>(from), std::make_shared<engine::Point>(to));
        for (const engine::Point& control : controls) curve->pushControl(std::make_shared<engine::Point>(control));
        curve->update();
        curve->preCalculate();
        return curve;
    };
    struct Case {
        const char* name;
        std::vector<engine::Point> controls;
        // How many controls move, counted from the first one: 1 leaves the second control where it
        // was, while ALL_CONTROLS moves as many as there are.
        std::size_t moved;
        bool start;
        // The course the flight is on after the move.
        engine::Point newStart;
        std::vector<engine::Point> newControls;
    };
    const Case cases[] = {
        {"every control", {{30, -20}, {70, 20}}, ActionVisuals::CurveFlight::ALL_CONTROLS, false, {0, 0}, {{30, 20}, {70, 60}}},
        {"the first control only", {{30, -20}, {70, 20}}, 1, false, {0, 0}, {{30, 20}, {70, 20}}},
        {"the controls and the start", {{50, 0}}, ActionVisuals::CurveFlight::ALL_CONTROLS, true, {0, 40}, {{50, 40}}},
        {"a course with no bend", {}, ActionVisuals::CurveFlight::ALL_CONTROLS, false, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        MovedFlight moved([&] { return bent({0, 0}, c.controls, {100, 0}); });
        auto& [steps, frame, arrivedAt, unmovedArrivedAt, flight, unmoved] = moved;
        // Four steps of 0.125 s bring the flight to half its time before the bend moves, and two
        // more bring it to three quarters.
        for (; frame < 4; ++frame) battle.advance(0.125);
        flight->moveBend({0, 40}, c.moved, c.start);
        for (; frame < 6; ++frame) battle.advance(0.125);
        // The expected position comes from a course built afresh with the moved controls, measured
        // at 0.75 of its own length. The new course has a different length from the old one, so it
        // is the share of the way that must be kept, not the distance flown.
        const auto course = bent(c.newStart, c.newControls, {100, 0});
        const engine::Point expected = course->getPointByDistance(0.75 * course->length());
        ASSERT_FALSE(steps.empty());
        EXPECT_NEAR(steps.back().first.x, expected.x, 1e-6);
        EXPECT_NEAR(steps.back().first.y, expected.y, 1e-6);
        for (; frame < 20 && (arrivedAt < 0 || unmovedArrivedAt < 0); ++frame) battle.advance(0.125);
        EXPECT_GT(arrivedAt, 0);
        EXPECT_EQ(arrivedAt, unmovedArrivedAt) << "lands on the step it always would";
        EXPECT_NEAR(steps.back().first.x, 100, 1e-6);
        // The target is not part of the bend, so the flight still lands at (100, 0) however far
        // the controls or the start were moved.
        EXPECT_NEAR(steps.back().first.y, 0, 1e-6);
    }
}

// Pieces two flights show together (one emitter fed by both) move once when the layout moves
// the courses, by as far as the head of the first flight still on its way jumped: the first
// leads while it flies, the second once the first has landed, been cancelled or dropped, and
// nothing moves them once both have landed. What a flight carries alone moves with it.
TEST(ActionVisualsTest, PiecesSharedByFlightsMoveOnceWithTheFirstStillOnItsWay) {
    struct Case {
        const char* name;
        double firstSeconds;
        // What becomes of the first flight a quarter second in.
        enum { FLIES, CANCELLED, DROPPED } first;
        double secondSeconds;
        // How far down the shared piece goes when the layout moves what the flights leave from
        // down by 40, half a second in.
        double sharedMove;
    };
    const Case cases[] = {
        {"both in the air, alike", 1, Case::FLIES, 1, 20},
        {"both in the air, the first further on", 0.75, Case::FLIES, 1, 40 * (1 - 0.5 / 0.75)},
        {"the first landed", 0.25, Case::FLIES, 1, 20},
        {"the first cancelled", 1, Case::CANCELLED, 1, 20},
        {"the first dropped", 1, Case::DROPPED, 1, 20},
        {"both landed", 0.25, Case::FLIES, 0.375, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        auto shared = engine::Sprite::create();
        auto ownPiece = engine::Sprite::create();
        // The carry refers to its pieces weakly, so sharing a sprite between flights does not
        // prolong its life.
        const auto carry = std::make_shared<ActionVisuals::SharedCarry>(std::vector<std::weak_ptr<engine::DisplayObject>>{shared});
        const auto fly = [](double seconds) {
            return ActionVisuals::CurveFlight::start(straightCurve({0, 0}, {100, 0}), seconds,
                                                     [](const engine::Point&, const engine::Point&) {}, {});
        };
        auto first = fly(c.firstSeconds);
        auto second = fly(c.secondSeconds);
        first->share(carry);
        second->share(carry);
        // This piece belongs to the second flight alone and has to follow that flight's own shift
        // even while the first one leads the shared piece.
        second->carry(ownPiece);
        battle.advance(0.25);
        if (c.first == Case::CANCELLED) first->cancel();
        // This was the only pointer to the flight, so the reset destroys it and leaves first null;
        // the loop below checks for that before calling anything on it.
        if (c.first == Case::DROPPED) first.reset();
        battle.advance(0.25);
        // As the stage's followers do: a flight that has landed or been cancelled is no longer moved.
        for (const auto& flight : {first, second})
            if (flight && !flight->arrived() && !flight->cancelled()) flight->moveEnds({0, 40}, {});
        EXPECT_NEAR(shared->y(), c.sharedMove, 1e-6);
        // The second flight is half way when the ends move, hence 20. In the last case it lasts
        // 0.375 s and has landed before the move at 0.5 s, so its piece stays put.
        EXPECT_NEAR(ownPiece->y(), second->arrived() ? 0 : 20, 1e-6) << "the second's own piece";
        // Carried pieces take only the jump caused by the layout. The ordinary progress of a
        // flight along x is not added to them.
        EXPECT_EQ(shared->x(), 0);
    }
}

// Where nothing is drawn the result is an empty handler, which makes the flight take the cheaper
// way without positions. A missing battle counts as undrawn.
TEST(ActionVisualsTest, AFlightsStepsAreKeptOnlyWhereTheEffectsAreDrawn) {
    const ActionVisuals::CurveFlight::StepHandler onStep = [](const engine::Point&, const engine::Point&) {};
    ActionBattleFixture drawn(false, ActionBattleFixture::DEFAULT_BOARD, true);
    EXPECT_TRUE(ActionVisuals::shownSteps(drawn.minigamePtr(), onStep));
    ActionBattleFixture headless;
    EXPECT_FALSE(ActionVisuals::shownSteps(headless.minigamePtr(), onStep));
    EXPECT_FALSE(ActionVisuals::shownSteps(nullptr, onStep));
}

TEST(ActionVisualsTest, ASubTrackKeepsTheEndsAndPushesItsControlsToAlternatingSides) {
    auto path = straightCurve({0, 0}, {400, 0});
    // The scripted numbers must be in place before the track is built. Exactly three draws are
    // expected, one for each control, so an extra draw would shift later random results in a
    // battle.
    ScriptedRandom random({0.5, 0.5, 0.5});
    const SmoothCurve track = ActionVisuals::buildSubTrack(*path, 3, true, 50);
    EXPECT_EQ(random.draws(), 3);
    EXPECT_EQ(*track.start(), (engine::Point{0, 0}));
    EXPECT_EQ(*track.end(), (engine::Point{400, 0}));
    // The ends have equal coordinates but are separate points, so moving the start of the original
    // path does not drag the track along.
    EXPECT_NE(track.start(), path->start());
    ASSERT_EQ(track.segments().size(), 3u);
    // Chord (1, 0): the side vector is (0, -1); the first push goes along it.
    const double expectedX[] = {100, 200, 300};
    // The controls sit at quarters of the 400 long chord, and here each scripted 0.5 comes out as
    // a push of the full 50. The sign alternates, which makes the track weave around the path.
    const double expectedY[] = {-50, 50, -50};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(track.segments()[i].control->x, expectedX[i], 1e-6);
        EXPECT_NEAR(track.segments()[i].control->y, expectedY[i], 1e-6);
    }
    EXPECT_GT(track.length(), 400);
}

TEST(ActionVisualsTest, FlightStepFormsMoveAndTurnTheEmitter) {
    ActionBattleFixture battle;
    constexpr double PI = 3.14159265358979323846;
    auto emitter = ActionVisuals::createEmitter(battle.minigame(), PexConfigs::BURST);
    // The heading is taken from the emitter's previous position to the new one. Going from (0, 0)
    // to (0, 10) is PI / 2 in these coordinates, and this form adds PI so that particles leave
    // backwards.
    ActionVisuals::spownParticles(*emitter, ActionVisuals::FlightStepForm::EmitterReversed, {0, 10});
    EXPECT_DOUBLE_EQ(emitter->emitterY(), 10);
    EXPECT_NEAR(emitter->settings().emitAngle, PI / 2 + PI, 1e-9);
    // The steps build on each other: the last position was (0, 10), so moving to (10, 10) gives a
    // heading of 0. Reordering these calls would change the expected angles.
    ActionVisuals::spownParticles(*emitter, ActionVisuals::FlightStepForm::Fire, {10, 10});
    EXPECT_NEAR(emitter->settings().emitAngle, 0, 1e-9);
    EXPECT_NEAR(emitter->settings().startRotation, 140 * PI / 180, 1e-9);
    // This form moves and turns the display object itself, not the spawn point inside it, so it
    // measures from the object's own position, still (0, 0), and gets a heading of PI / 2.
    ActionVisuals::spownParticles(*emitter, ActionVisuals::FlightStepForm::WholeEmitter, {0, 20});
    EXPECT_DOUBLE_EQ(emitter->y(), 20);
    EXPECT_NEAR(emitter->rotation(), PI / 2, 1e-9);
    ActionVisuals::spownParticles(*emitter, ActionVisuals::FlightStepForm::EmitterOnly, {5, 6});
    EXPECT_DOUBLE_EQ(emitter->emitterX(), 5);
    ActionVisuals::retireEmitter(emitter);
}

// ---- The hero animation double ---------------------------------------------------------------

TEST(CharacterAnimationDoubleTest, TheAttackEventComesAtItsTimeOnTheGameplayClock) {
    ActionBattleFixture battle;
    auto anim = battle.giveHeroAnimation(battle.a);
    // The attack time sends "customEvent", while the named events below are added for one
    // animation. Both are set before the animation is played, and both have to fire, in order of
    // time.
    anim->setAttackEventAtTime(0.4);
    anim->setAnimationEvents("offensive", {{0.6, "launch"}});
    std::vector<std::string> events;
    int updates = 0;
    const auto eventId = anim->addEventListener([&](int track, std::string_view name) {
        EXPECT_EQ(track, 0);
        events.emplace_back(name);
    });
    const auto updateId = anim->addUpdateListener([&] { ++updates; });
    battle.a->view()->playAnim("offensive");
    // The checks fall just before and after each event: nothing at 0.35 s, the attack event by
    // 0.45 s, and "launch" by 0.65 s.
    battle.advance(0.35);
    EXPECT_TRUE(events.empty());
    battle.advance(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"customEvent"}));
    battle.advance(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"customEvent", "launch"}));
    // Updates come with the clock steps and not just with events; 0.65 s of play is expected to
    // give more than 30 of them.
    EXPECT_GT(updates, 30);
    // The ids returned on adding are the means to remove the listeners. The animation is then
    // played again for a full second, past both event times, and the list must stay at two.
    anim->removeEventListener(eventId);
    anim->removeUpdateListener(updateId);
    battle.a->view()->playAnim("offensive");
    battle.advance(1);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(battle.a->view()->getAnim(), anim.get());
    EXPECT_FALSE(anim->mirrored());
}

}  // namespace
}  // namespace vortalis
