#include "engine/animation/TweenWave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/animation/TweenTestTarget.h"

namespace engine {
namespace {

using testing::TweenTestTarget;

constexpr double STEP = 1.0 / 60;

// Every read and write in one log shared by all targets of a run, tagged with the target's
// number, so that two runs can be compared line by line.
struct Log {
    std::vector<std::string> lines;
    int step = 0;
};

class LoggedTarget : public TweenTestTarget {
public:
    LoggedTarget(Log& log, int number, bool takesAtOnce) : _log(log), _number(number), _takesAtOnce(takesAtOnce) {}

    double tweenProperty(int id) const override {
        _log.lines.push_back(tag() + " reads " + std::to_string(id));
        return TweenTestTarget::tweenProperty(id);
    }
    void setTweenProperty(int id, double value) override {
        _log.lines.push_back(tag() + " writes " + std::to_string(id) + "=" + text(value));
        TweenTestTarget::setTweenProperty(id, value);
    }
    bool setTweenProperties(const int* ids, const double* values, std::size_t count) override {
        if (!_takesAtOnce) return false;
        std::string line = tag() + " writes at once";
        for (std::size_t index = 0; index < count; ++index) {
            line += " " + std::to_string(ids[index]) + "=" + text(values[index]);
            TweenTestTarget::setTweenProperty(ids[index], values[index]);
        }
        _log.lines.push_back(line);
        return true;
    }
    int number() const { return _number; }

private:
    std::string tag() const { return "step " + std::to_string(_log.step) + " #" + std::to_string(_number); }
    // Exact: a value a bit off must show.
    static std::string text(double value) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
        return buffer;
    }
    Log& _log;
    int _number;
    bool _takesAtOnce;
};

struct Case {
    const char* name;
    std::vector<double> times;
    double delay;
    bool endsOnly;
    bool takesAtOnce;
    const char* easing;
};

const Case CASES[] = {
    {"drops ending on different steps, ends only", {0.18, 0.18 * 1.4142135623730951, 0.36, 0.0, 0.5}, 0, true, true, "easeAccel"},
    {"the same, drawn: every step writes", {0.18, 0.2545584412271571, 0.36, 0.0, 0.5}, 0, false, true, "easeAccel"},
    {"a target that takes writes one at a time", {0.2, 0.1, 0.2}, 0, false, false, "easeInOut"},
    {"times that end a hair short of a step", {0.5, 1.0 / 3, 0.25}, 0, true, true, "linear"},
    {"behind a delay", {0.3, 0.05}, STEP * 2.5, false, true, "easeOut"},
};

// Runs the case once on tweens of their own and once on one wave, on a clock between two other
// tweens; `atEnd` runs at each end with the ending target's number and what each run can do
// to another member (drop it, or let its target go).
struct Played {
    Log log;
    std::vector<std::shared_ptr<LoggedTarget>> targets;
    std::shared_ptr<Juggler> clock = std::make_shared<Juggler>();
};

using Drop = std::function<void(int member)>;
using AtEnd = std::function<void(Played& run, int number, const Drop& drop)>;

std::shared_ptr<Tween> tweenOf(Played& run, const Case& c, std::size_t index) {
    auto tween = Tween::create(run.targets[index], c.times[index], c.easing);
    tween->animateProperty(0, 100.0 + static_cast<double>(index));
    tween->animateProperty(5, 0.25);
    tween->setDelay(c.delay).setEndsOnly(c.endsOnly);
    return tween;
}

void makeTargets(Played& run, const Case& c) {
    for (std::size_t index = 0; index < c.times.size(); ++index)
        run.targets.push_back(std::make_shared<LoggedTarget>(run.log, static_cast<int>(index), c.takesAtOnce));
}

// A tween before and one after the animations, so that their place on the clock shows.
std::shared_ptr<Tween> neighbour(Played& run, int number) {
    auto target = std::make_shared<LoggedTarget>(run.log, number, true);
    run.targets.push_back(target);
    auto tween = Tween::create(target, 0.4);
    tween->animateProperty(1, 10);
    tween->onComplete([&run, number] { run.log.lines.push_back("step " + std::to_string(run.log.step) + " ends #" + std::to_string(number)); });
    return tween;
}

void play(Played& run) {
    for (run.log.step = 0; run.log.step < 200 && run.clock->size() > 0; ++run.log.step) run.clock->advanceTime(STEP);
}

std::vector<std::string> onTweens(const Case& c, const AtEnd& atEnd) {
    Played run;
    makeTargets(run, c);
    run.clock->add(neighbour(run, 90));
    std::vector<std::shared_ptr<Tween>> tweens;
    for (std::size_t index = 0; index < c.times.size(); ++index) tweens.push_back(tweenOf(run, c, index));
    for (std::size_t index = 0; index < tweens.size(); ++index) {
        tweens[index]->onComplete([&run, &tweens, &atEnd, index] {
            run.log.lines.push_back("step " + std::to_string(run.log.step) + " ends #" + std::to_string(index));
            atEnd(run, static_cast<int>(index), [&](int member) { run.clock->remove(tweens[static_cast<std::size_t>(member)]); });
        });
        run.clock->add(tweens[index]);
    }
    run.clock->add(neighbour(run, 91));
    play(run);
    return run.log.lines;
}

// The wave's end knows its run through this while a run plays.
Played* playing = nullptr;
const AtEnd* playingAtEnd = nullptr;
std::shared_ptr<TweenWave> playingWave;

std::vector<std::string> onAWave(const Case& c, const AtEnd& atEnd) {
    Played run;
    makeTargets(run, c);
    run.clock->add(neighbour(run, 90));
    const TransitionLookup easing(c.easing);
    auto wave = TweenWave::create(easing, c.delay, c.endsOnly, [](ITweenTarget& target) {
        const int number = static_cast<LoggedTarget&>(target).number();
        playing->log.lines.push_back("step " + std::to_string(playing->log.step) + " ends #" + std::to_string(number));
        (*playingAtEnd)(*playing, number, [](int member) { playingWave->drop(static_cast<std::size_t>(member)); });
    });
    for (std::size_t index = 0; index < c.times.size(); ++index) {
        const int ids[] = {0, 5};
        const double ends[] = {100.0 + static_cast<double>(index), 0.25};
        EXPECT_EQ(wave->add(run.targets[index], c.times[index], ids, ends, 2), index);
    }
    run.clock->add(wave);
    run.clock->add(neighbour(run, 91));
    playing = &run;
    playingAtEnd = &atEnd;
    playingWave = wave;
    play(run);
    playing = nullptr;
    playingAtEnd = nullptr;
    playingWave.reset();
    return run.log.lines;
}

TEST(TweenWave, EachMemberReadsWritesAndEndsAsItsOwnTweenWould) {
    const AtEnd nothing = [](Played&, int, const Drop&) {};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const auto expected = onTweens(c, nothing);
        const auto got = onAWave(c, nothing);
        EXPECT_EQ(got, expected);
        // Every member ended, and the wave with them.
        for (std::size_t index = 0; index < c.times.size(); ++index)
            EXPECT_NE(std::find_if(got.begin(), got.end(),
                                   [&](const std::string& line) { return line.ends_with(" ends #" + std::to_string(index)); }),
                      got.end());
    }
}

TEST(TweenWave, AMemberDroppedOrGoneMeanwhileNeverEnds) {
    // Two members end on one step: the first's end drops the second and lets the last one's
    // target go; neither ends, and the rest of the run is as on tweens.
    const Case c{"three ends", {0.2, 0.2, 0.2, 0.4}, 0, true, true, "easeAccel"};
    const AtEnd dropOthers = [](Played& run, int number, const Drop& drop) {
        if (number != 0) return;
        drop(1);
        run.targets[3].reset();
    };
    const auto expected = onTweens(c, dropOthers);
    const auto got = onAWave(c, dropOthers);
    EXPECT_EQ(got, expected);
    for (const char* never : {" ends #1", " ends #3"})
        EXPECT_EQ(std::find_if(got.begin(), got.end(), [&](const std::string& line) { return line.ends_with(never); }), got.end());
}

TEST(TweenWave, AMemberTakenOutGoesOnAsTheTweenItWouldHaveBeen) {
    // Taken out mid-run (by the first end, before its own turn in that step) and put on the
    // clock at once: it ends on the step a tween taken off and put back so would.
    const Case c{"two", {0.1, 0.5}, 0, false, true, "easeInOut"};
    Played tweens;
    makeTargets(tweens, c);
    auto first = tweenOf(tweens, c, 0);
    auto second = tweenOf(tweens, c, 1);
    first->onComplete([&] {
        tweens.clock->remove(second);
        tweens.clock->add(second);
    });
    second->onComplete([&] { tweens.log.lines.push_back("ends at step " + std::to_string(tweens.log.step)); });
    tweens.clock->add(first);
    tweens.clock->add(second);
    play(tweens);

    Played wave;
    makeTargets(wave, c);
    const TransitionLookup easing(c.easing);
    static std::function<void()> firstEnds;
    auto moving = TweenWave::create(easing, c.delay, c.endsOnly, [](ITweenTarget&) { firstEnds(); });
    const int ids[] = {0, 5};
    for (std::size_t index = 0; index < 2; ++index) {
        const double ends[] = {100.0 + static_cast<double>(index), 0.25};
        moving->add(wave.targets[index], c.times[index], ids, ends, 2);
    }
    firstEnds = [&] {
        auto out = moving->detach(1);
        ASSERT_TRUE(out);
        EXPECT_FALSE(moving->isMember(1));
        out->onComplete([&] { wave.log.lines.push_back("ends at step " + std::to_string(wave.log.step)); });
        wave.clock->add(out);
    };
    wave.clock->add(moving);
    play(wave);
    firstEnds = nullptr;
    EXPECT_EQ(wave.log.lines, tweens.log.lines);
    EXPECT_EQ(wave.targets[1]->x, 101);
}

TEST(TweenWave, TakesMembersOnlyBeforeItsFirstStep) {
    auto target = std::make_shared<TweenTestTarget>();
    auto wave = TweenWave::create(TransitionLookup("linear"), 0, true, nullptr);
    const int ids[] = {0, 1, 2, 3, 4, 5};
    const double ends[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(wave->add(target, 0.1, ids, ends, 6), TweenWave::NO_MEMBER);
    EXPECT_EQ(wave->add(target, 0.1, ids, ends, 2), 0u);
    wave->advanceTime(STEP);
    EXPECT_EQ(wave->add(target, 0.1, ids, ends, 2), TweenWave::NO_MEMBER);
    for (int step = 0; step < 10; ++step) wave->advanceTime(STEP);
    EXPECT_TRUE(wave->isFinished());
    EXPECT_EQ(target->x, 1);
    EXPECT_EQ(target->y, 2);
}

}  // namespace
}  // namespace engine
