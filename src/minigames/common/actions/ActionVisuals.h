#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/animation/Transitions.h"
#include "engine/core/Point.h"
#include "utils/SmoothCurve.h"

namespace engine {
class DisplayObject;
struct ParticlePreset;
class ParticleSystem;
class Tween;
}  // namespace engine

namespace vortalis {

class IBlock;
class MinigameManager;
class Player;

// The show side shared by the skill actions: emitters, curve flights, sub-tracks and delays, all
// on the gameplay clock. Everything here also works headless (no display, no effects layer):
// emitters are still built and advanced, so a strike's timings do not depend on a display.
namespace ActionVisuals {

// An emitter of the preset with the texture of that id (the board display's texture source; a
// missing texture draws plain squares), added to the effects top layer when there is one and to
// the gameplay clock. Not started.
std::shared_ptr<engine::ParticleSystem> createEmitter(MinigameManager& minigame, const engine::ParticlePreset& preset,
                                                      std::string_view textureId = {});

// Stops the emitter; once its last particle is gone ("complete") it is removed from its parent,
// taken off the gameplay clock and disposed. An emitter with nothing left to show goes at once.
// Exactly once per emitter: further calls, or calls on a disposed or null emitter, do nothing.
void retireEmitter(const std::shared_ptr<engine::ParticleSystem>& emitter);

// Calls the function once after that many seconds of the gameplay clock (0: on its next
// advance). Cancel through the handle (`lock()->cancel()`) or with cancelDelayedCall.
engine::DelayedCallHandle delayedCall(double seconds, std::function<void()> call);
void cancelDelayedCall(const engine::DelayedCallHandle& handle);

// The unit vector from one point to another; (0, 0) when they coincide.
engine::Point unitDirection(const engine::Point& from, const engine::Point& to);
// The angle of a vector in radians (atan2 of y and x; y grows downwards on screen).
double angleOf(const engine::Point& vector);

class SharedCarry;

// A record {step} tweened from 0 to the curve's length over a time on the gameplay clock. Every
// update hands the curve's point at the step and the unit direction from the previous point
// (the curve's start before the first update) to it; the arrival is reported once, after the
// last update. The flight keeps the curve; the tween holds the flight weakly, so dropping the
// last owner of the flight ends it quietly, as cancel() does. A flight without a step handler
// keeps only its timing: its tween writes the step at its ends alone and no point is worked out.
class CurveFlight : public std::enable_shared_from_this<CurveFlight> {
    struct ConstructionToken {
        explicit ConstructionToken() = default;
    };

public:
    using StepHandler = std::function<void(const engine::Point& point, const engine::Point& direction)>;
    using ArrivalHandler = std::function<void()>;

    // The curve must have been prepared (update, preCalculate). Nothing happens without a
    // gameplay clock but the arrival, which is then reported at once. A head start begins the
    // flight that many seconds into its course, with its first update before start returns.
    static std::shared_ptr<CurveFlight> start(std::shared_ptr<SmoothCurve> curve, double seconds, StepHandler onStep,
                                              ArrivalHandler onArrive,
                                              std::string_view easing = engine::Transitions::LINEAR, double delay = 0,
                                              double headStart = 0);

    // The same, held by the gameplay clock until it arrives, is cancelled or the clock drops it,
    // for a one-use visual that nobody else keeps (its handlers may hold their owner).
    static std::shared_ptr<CurveFlight> startHeld(std::shared_ptr<SmoothCurve> curve, double seconds,
                                                  StepHandler onStep, ArrivalHandler onArrive,
                                                  std::string_view easing = engine::Transitions::LINEAR,
                                                  double delay = 0);

    CurveFlight(ConstructionToken, std::shared_ptr<SmoothCurve> curve, StepHandler onStep, ArrivalHandler onArrive);
    ~CurveFlight();
    CurveFlight(const CurveFlight&) = delete;
    CurveFlight& operator=(const CurveFlight&) = delete;

    // No further step and no arrival.
    void cancel();
    bool arrived() const { return _arrived; }
    bool cancelled() const { return _cancelled; }
    double step() const { return _step; }
    // The point of the last update (the curve's start before the first; always, without a step
    // handler).
    const engine::Point& point() const { return _point; }
    const SmoothCurve& curve() const { return *_curve; }

    // The layout moved what the flight leaves from by `start` and what it is aimed at by `end`
    // (the window changed shape). Every point of the course moves by the blend of all the
    // moves so far that its progress gives: all of the start's at the start, all of the end's
    // at the arrival. So the flight goes on from where its course now is and lands on its
    // target's new place, at the time it was always going to land; its timing, its curve and
    // what it measures stay as they were. The last point moves too, so a step's direction
    // does not turn towards the jump.
    void moveEnds(const engine::Point& start, const engine::Point& end);
    // The layout moved what the course bends about (the screen's centre) by `offset`: the first
    // `controls` of its controls (all by default) and, with `start`, its start move by it, and
    // the course is measured again (what moveEnds moved stays moved). The flight keeps the
    // share of the way it has gone, so it still lands when it always would; a straight course
    // has nothing to bend but its start.
    void moveBend(const engine::Point& offset, std::size_t controls = ALL_CONTROLS, bool start = false);
    static constexpr std::size_t ALL_CONTROLS = static_cast<std::size_t>(-1);
    // A piece shown about the course's head (an emitter whose particles trail behind it): when
    // the layout moves the course, it is moved by as far as the head jumped, its particles
    // with it, so a trail stays behind its head. Its births must then be placed with emitAt.
    void carry(std::weak_ptr<engine::DisplayObject> piece);
    // Pieces this flight shows together with others (see SharedCarry): moved by this flight's
    // jumps while it leads them.
    void share(const std::shared_ptr<SharedCarry>& shared);
    // How far the layout has moved the course at the flight's progress now ((0, 0) until it
    // moves): for steps that place their visual on a course of their own beside this one.
    engine::Point drift() const;

private:
    static std::shared_ptr<CurveFlight> launch(std::shared_ptr<SmoothCurve> curve, double seconds, StepHandler onStep,
                                               ArrivalHandler onArrive, std::string_view easing, double delay,
                                               double headStart, bool held);
    void update();
    void arrive();
    // The course's head moved by `jump` (the layout moved the course): so do the carried pieces.
    void jumped(const engine::Point& jump);
    // How far along the course the flight is now: the step itself until the course is bent,
    // then the same share of the bent course's length.
    double distanceGone() const;
    engine::Point coursePoint() const;

    std::shared_ptr<SmoothCurve> _curve;
    // The course's length at the start: what the step tween runs to.
    double _span = 0;
    StepHandler _onStep;
    ArrivalHandler _onArrive;
    std::weak_ptr<engine::Tween> _tween;
    std::vector<std::weak_ptr<engine::DisplayObject>> _carried;
    std::vector<std::shared_ptr<SharedCarry>> _shared;
    engine::Point _point;
    double _step = 0;
    engine::Point _startDrift;
    engine::Point _endDrift;
    bool _moved = false;
    bool _bent = false;
    bool _arrived = false;
    bool _cancelled = false;
};

// Pieces shown about the heads of several flights at once (one emitter fed by every gem's
// flight of a strike, the trail of a whole volley): when the layout moves the courses, they
// move once, by as far as the head of the first of those flights still on its way jumped.
// The flights go together, near one another; carried by each, a piece would move as many
// times too far, and carried by one alone it would stay behind once that one had landed while
// the others fly on. The flights hold it; it holds them weakly.
class SharedCarry {
public:
    explicit SharedCarry(std::vector<std::weak_ptr<engine::DisplayObject>> pieces) : _pieces(std::move(pieces)) {}
    // The flight of the pieces that leads now: the first to join still on its way; none once
    // all have landed or been cancelled.
    std::shared_ptr<const CurveFlight> leader() const;

private:
    friend class CurveFlight;
    std::vector<std::weak_ptr<const CurveFlight>> _flights;
    std::vector<std::weak_ptr<engine::DisplayObject>> _pieces;
};

// What of a flight's course is laid about a height of the layout (the screen's centre) besides
// its ends, as CurveFlight::moveBend takes it: no anchor, nothing.
struct CourseBend {
    std::function<double()> anchor;
    std::size_t controls = CurveFlight::ALL_CONTROLS;
    // The course leaves from that height too (and not from the `from` of keepOnStage).
    bool start = false;
};

// Keeps a flight on the battle's stage: when the window changes shape, what it leaves from
// follows the height `from` and what it is aimed at the height `to` (StageAnchors' anchors),
// as CurveFlight::moveEnds says, and what its course bends about follows the bend's anchor.
// Nothing where no stage is followed (a headless battle).
void keepOnStage(MinigameManager& minigame, const std::shared_ptr<CurveFlight>& flight,
                 std::function<double()> from, std::function<double()> to, CourseBend bend = {});
// A piece an effect shows, kept against a height of the layout (where it stands); nothing
// where no stage is followed.
void keepOnStage(MinigameManager& minigame, const std::shared_ptr<engine::DisplayObject>& piece,
                 std::function<double()> anchor);

// The step handler where the battle's effects are drawn (it has an effects layer), none where
// nothing draws them (the runner's headless battles, the server's replays): each step of a
// flight only moves emitters and pictures, which nothing there shows, and reads no draw of the
// battle's generator.
CurveFlight::StepHandler shownSteps(MinigameManager* minigame, CurveFlight::StepHandler onStep);

// A wobbly copy of a path, drawn with the unseeded random: a new curve with copies of the path's
// start and end, whose control points are the path's points at distance (i + (u - 0.5) / 2) x
// L / n for i = 1 .. n - 1 (L the path's length, n = count + 1, u a fresh unseeded draw each,
// all drawn first), each pushed perpendicular to the chord from start to end, alternating sides.
// The side vector is the unit chord turned a quarter turn, (x, y) -> (y, -x); with
// firstPushLeft the first push goes along it, otherwise against it. The curve comes back
// updated and measured.
SmoothCurve buildSubTrack(const SmoothCurve& path, int count, bool firstPushLeft, double pushSize);
// The same with the size of each push asked for in turn, after all the anchors' draws (for
// sizes that draw from the unseeded random themselves).
SmoothCurve buildSubTrack(const SmoothCurve& path, int count, bool firstPushLeft,
                          const std::function<double()>& pushSize);

// The flight step of a curve flight ("spownParticles"): moves the visual to the curve's point
// and turns it by the direction d from the visual's current point to it.
enum class FlightStepForm {
    // Emission point to p; emission angle = angle of d + pi.
    EmitterReversed,
    // Emission point to p; emission angle = angle of d; particles' start rotation = angle of
    // d + 140 degrees.
    Fire,
    // The emitter object to p, d taken from its emission point; rotation = angle of d + pi.
    WholeEmitterReversed,
    // The emitter object to p, d taken from its position; rotation = angle of d.
    WholeEmitter,
    // Emission point to p; no turn (also the ink trail, whose splashes are its caller's).
    EmitterOnly,
};
void spownParticles(engine::ParticleSystem& emitter, FlightStepForm form, const engine::Point& point);
// Where the emitter's particles are born, given as a point of the layer the emitter is in (its
// emission point is in its own space, which a flight may carry; see CurveFlight::carry).
void emitAt(engine::ParticleSystem& emitter, const engine::Point& point);
// The emission point as a point of the emitter's layer.
engine::Point emissionOf(const engine::ParticleSystem& emitter);

// One gem's flight to a health bar with a shared emitter ("startStrike"), all on the gameplay
// clock: the emitter goes into the effects top layer with its emission point on the gem and the
// gem type's mana colour, and emits 10 particles at once; for 0.5 s it emits 10 more at the gem
// on every update ("populateParticles"); then, from 0.5 s to 1.2 s, it flies a curve from the gem
// to the enemy's health-bar point (control points: screen centre x + 300 for a right-side enemy,
// else - 300, at screen centre y - 300; then 200 below the end), emitting 10 particles and
// stepping in the emitter-reversed form. The routine deals no damage: its caller deals it when
// the flight ends, GEM_STRIKE_TIME after the start. The handlers hold the emitter weakly.
inline constexpr double GEM_STRIKE_CHARGE_TIME = 0.5;
inline constexpr double GEM_STRIKE_FLIGHT_TIME = 0.7;
inline constexpr double GEM_STRIKE_TIME = GEM_STRIKE_CHARGE_TIME + GEM_STRIKE_FLIGHT_TIME;
inline constexpr int GEM_STRIKE_PARTICLES = 10;

class GemStrike {
public:
    GemStrike(std::weak_ptr<engine::Tween> charge, std::shared_ptr<CurveFlight> flight)
        : _charge(std::move(charge)), _flight(std::move(flight)) {}
    // Neither the charge nor the flight goes on.
    void cancel();
    const std::shared_ptr<CurveFlight>& flight() const { return _flight; }

private:
    std::weak_ptr<engine::Tween> _charge;
    std::shared_ptr<CurveFlight> _flight;
};

GemStrike startStrike(MinigameManager& minigame, const IBlock& source, const Player& enemy, std::string_view gemType,
                      const std::shared_ptr<engine::ParticleSystem>& emitter);

}  // namespace ActionVisuals

}  // namespace vortalis
