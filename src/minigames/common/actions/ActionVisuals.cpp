/*
 * Runs the moving visuals of skill actions: particle emitters, timed calls, flights along curves
 * and the gem strike built from them. Timing hangs on the gameplay juggler. In a CurveFlight a
 * tween raises _step from 0 to the curve's length; update turns that distance into a point and
 * hands it with its direction to the step handler, and arrive calls the arrival handler once.
 * Layout changes come in through keepOnStage as moves of the ends or the bend, which also shift
 * the pieces carried along. A flight from start lasts only while someone owns it.
 */
#include "minigames/common/actions/ActionVisuals.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/Event.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/StageAnchors.h"
#include "minigames/common/actions/BoardEffectLayers.h"
#include "minigames/consts/ManaNames.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/players/Player.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/match3/managers/display/BlockAssets.h"

namespace vortalis::ActionVisuals {

namespace {
// The key of the one retirement listener an emitter gets, whoever asks for it.
const char RETIRE_TAG = 0;

// Undoes what createEmitter set up: off the clock, so it no longer advances, then off its layer
// and disposed. The caller must hold the emitter through the call, since the clock and the layer
// let go of it here. A second call finds it disposed and returns.
void dropEmitter(engine::ParticleSystem& emitter) {
    if (emitter.isDisposed()) return;
    if (const auto& clock = JugglerController::instance().gameplay()) clock->remove(&emitter);
    emitter.removeFromParent();
    emitter.dispose();
}
}  // namespace

std::shared_ptr<engine::ParticleSystem> createEmitter(MinigameManager& minigame, const engine::ParticlePreset& preset,
                                                      std::string_view textureId) {
    std::shared_ptr<engine::Texture> texture;
    if (!textureId.empty()) texture = BlockAssets::instance().getTexture(textureId);
    IEffectsController* effects = minigame.effectsController();
    engine::DisplayObjectContainer* layer = effects ? effects->topLayer() : nullptr;
    // Nothing draws a battle without an effects layer (the headless battles of the runner and
    // the server's replays): its emitters keep their place, motion and run time and spawn no
    // particle. What the battle does never waits for a particle: their lives are drawn from the
    // unseeded generator, which the two devices of a PvP battle do not share. Kept so from the
    // start (the skills size their emitters after making them), so no room is taken for them.
    auto emitter = engine::ParticleSystem::create(preset, std::move(texture), layer == nullptr);
    if (layer) layer->addChild(emitter);
    if (const auto& clock = JugglerController::instance().gameplay()) clock->add(emitter);
    return emitter;
}

// Stops the emission but lets living particles run out before the emitter goes; with none alive it
// goes at once. A null or disposed emitter is passed over, so retiring twice does no harm.
void retireEmitter(const std::shared_ptr<engine::ParticleSystem>& emitter) {
    if (!emitter || emitter->isDisposed()) return;
    emitter->stop();
    if (emitter->numParticles() == 0) {
        dropEmitter(*emitter);
        return;
    }
    // A run of no length arms "complete" for particles that were only ever populated without
    // it, so that every emitter left with particles reports their end.
    emitter->start(0);
    // Keyed, so a second retirement keeps the one listener; the listener lives in the emitter
    // and so holds it only weakly.
    std::weak_ptr<engine::ParticleSystem> weak = emitter;
    emitter->addEventListener(engine::Event::COMPLETE, engine::ListenerKey(&RETIRE_TAG, 1), [weak] {
        if (auto held = weak.lock()) dropEmitter(*held);
    });
}

engine::DelayedCallHandle delayedCall(double seconds, std::function<void()> call) {
    const auto& clock = JugglerController::instance().gameplay();
    // Without a clock the call is never run. The empty handle is fine for cancelDelayedCall, which
    // treats it like a handle whose call is already gone.
    if (!clock) return {};
    return clock->delayCall(std::move(call), seconds);
}

void cancelDelayedCall(const engine::DelayedCallHandle& handle) {
    if (auto call = handle.lock()) call->cancel();
}

// From (0, 0) to (30, 40) the length is 50 and the result (0.6, 0.8). Points that coincide, or a
// length that is not finite, give (0, 0), where the division would put NaN into positions and
// angles.
engine::Point unitDirection(const engine::Point& from, const engine::Point& to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (length == 0 || !std::isfinite(length)) return {0, 0};
    return {dx / length, dy / length};
}

// In radians. The zero vector that unitDirection may return gives 0, so a step without motion
// points along the x axis.
double angleOf(const engine::Point& vector) { return std::atan2(vector.y, vector.x); }

// ---- CurveFlight ---------------------------------------------------------------------------

std::shared_ptr<CurveFlight> CurveFlight::start(std::shared_ptr<SmoothCurve> curve, double seconds, StepHandler onStep,
                                                ArrivalHandler onArrive, std::string_view easing, double delay,
                                                double headStart) {
    return launch(std::move(curve), seconds, std::move(onStep), std::move(onArrive), easing, delay, headStart, false);
}

// For a flight that nobody keeps: the clock holds it until it arrives or is cancelled.
std::shared_ptr<CurveFlight> CurveFlight::startHeld(std::shared_ptr<SmoothCurve> curve, double seconds,
                                                    StepHandler onStep, ArrivalHandler onArrive,
                                                    std::string_view easing, double delay) {
    return launch(std::move(curve), seconds, std::move(onStep), std::move(onArrive), easing, delay, 0, true);
}

// Common to both starts. The tween's accessors and handlers reach the flight weakly, apart from
// the completion handler of a held flight. A strong hold in the others would keep every flight
// alive through its own tween, and dropping the last owner could no longer end it.
std::shared_ptr<CurveFlight> CurveFlight::launch(std::shared_ptr<SmoothCurve> curve, double seconds, StepHandler onStep,
                                                 ArrivalHandler onArrive, std::string_view easing, double delay,
                                                 double headStart, bool held) {
    if (!curve) curve = std::make_shared<SmoothCurve>();
    auto flight = std::make_shared<CurveFlight>(ConstructionToken{}, std::move(curve), std::move(onStep),
                                                std::move(onArrive));
    // The tween's end value is fixed here. moveBend may change the curve's length later, and
    // distanceGone makes up for the difference.
    flight->_span = flight->_curve->length();
    const auto& clock = JugglerController::instance().gameplay();
    if (!clock) {
        // With no clock nothing could finish the flight, so it arrives at once without a step. The
        // arrival handler then runs before the caller has received the flight.
        flight->arrive();
        return flight;
    }
    auto tween = engine::Tween::create(flight, seconds, easing);
    std::weak_ptr<CurveFlight> weak = flight;
    tween->animate([weak] {
                       auto held = weak.lock();
                       return held ? held->_step : 0.0;
                   },
                   [weak](double value) {
                       if (auto held = weak.lock()) held->_step = value;
                   },
                   flight->_span);
    tween->setDelay(delay);
    if (flight->_onStep) {
        tween->onUpdate([weak] {
            if (auto held = weak.lock()) held->update();
        });
    } else {
        // Nothing reads the course between the ends: the clock only counts its time.
        tween->setEndsOnly(true);
    }
    if (held) {
        // The completion handler is the clock's hold on the flight: it goes with the tween.
        tween->onComplete([flight] { flight->arrive(); });
    } else {
        tween->onComplete([weak] {
            if (auto held = weak.lock()) held->arrive();
        });
    }
    flight->_tween = tween;
    // Spent before the tween joins the clock, so the first tick already finds the flight part of
    // the way along.
    if (headStart > 0) tween->advanceTime(headStart);
    clock->add(tween);
    return flight;
}

CurveFlight::CurveFlight(ConstructionToken, std::shared_ptr<SmoothCurve> curve, StepHandler onStep,
                         ArrivalHandler onArrive)
    : _curve(std::move(curve)), _onStep(std::move(onStep)), _onArrive(std::move(onArrive)) {
    // Gives the first update a point to measure its direction from.
    if (_curve->start()) _point = *_curve->start();
}

// Dropping the last owner ends the flight early: the tween leaves the clock and the arrival
// handler is not called.
CurveFlight::~CurveFlight() {
    if (auto tween = _tween.lock()) {
        if (const auto& clock = JugglerController::instance().gameplay()) clock->remove(tween);
    }
}

// Ends the flight without calling the arrival handler. Emptying both handlers also releases what
// they captured. A flight that has already arrived is left as it is.
void CurveFlight::cancel() {
    if (_cancelled || _arrived) return;
    _cancelled = true;
    if (auto tween = _tween.lock()) {
        if (const auto& clock = JugglerController::instance().gameplay()) clock->remove(tween);
    }
    _onStep = nullptr;
    _onArrive = nullptr;
}

// Registers one follower for each anchor given, so the start, the end and the bend can move by
// different offsets; an empty anchor adds none. Offsets are vertical only.
void keepOnStage(MinigameManager& minigame, const std::shared_ptr<CurveFlight>& flight, std::function<double()> from,
                 std::function<double()> to, CourseBend bend) {
    IEffectsController* effects = minigame.effectsController();
    if (!effects || !flight) return;
    std::weak_ptr<CurveFlight> weak = flight;
    auto follower = [&effects, &weak](std::function<double()> anchor, auto moveBy) {
        if (!anchor) return;
        effects->followOnStage(
            std::move(anchor),
            [weak, moveBy](double offset) {
                const auto held = weak.lock();
                // Answers false, and moves nothing, once the flight is over or gone. The flight is
                // captured weakly, so following the layout does not keep it alive.
                if (!held || held->arrived() || held->cancelled()) return false;
                moveBy(*held, engine::Point{0, offset});
                return true;
            },
            weak);
    };
    follower(std::move(from), [](CurveFlight& moved, const engine::Point& by) { moved.moveEnds(by, {}); });
    follower(std::move(to), [](CurveFlight& moved, const engine::Point& by) { moved.moveEnds({}, by); });
    follower(std::move(bend.anchor), [controls = bend.controls, start = bend.start](CurveFlight& moved, const engine::Point& by) {
        moved.moveBend(by, controls, start);
    });
}

void keepOnStage(MinigameManager& minigame, const std::shared_ptr<engine::DisplayObject>& piece,
                 std::function<double()> anchor) {
    if (IEffectsController* effects = minigame.effectsController()) effects->keepOnStage(piece, std::move(anchor));
}

// Without a top layer there is nothing to show, and the empty handler makes launch count time
// between the ends only. Arrival keeps its timing either way.
CurveFlight::StepHandler shownSteps(MinigameManager* minigame, CurveFlight::StepHandler onStep) {
    return minigame && BoardEffectLayers::topLayer(*minigame) ? std::move(onStep) : CurveFlight::StepHandler{};
}

// Adds to the drift of each end and shifts the present point by what that changes at the share of
// the way gone. Halfway along, moving the end by 40 shifts the point by 20.
void CurveFlight::moveEnds(const engine::Point& start, const engine::Point& end) {
    const engine::Point before = drift();
    _startDrift = _startDrift + start;
    _endDrift = _endDrift + end;
    // Must be set before drift() is read again, which returns zero without it.
    _moved = true;
    jumped(drift() - before);
}

// Held weakly: a piece that its owners have dropped is skipped when the flight jumps.
void CurveFlight::carry(std::weak_ptr<engine::DisplayObject> piece) { _carried.push_back(std::move(piece)); }

// The flight owns the SharedCarry, which lists the flight only weakly, so the two do not keep each
// other alive.
void CurveFlight::share(const std::shared_ptr<SharedCarry>& shared) {
    if (!shared) return;
    shared->_flights.push_back(weak_from_this());
    _shared.push_back(shared);
}

// The first listed flight still under way. Once it arrives, is cancelled or is gone, the role
// passes to the next in the list.
std::shared_ptr<const CurveFlight> SharedCarry::leader() const {
    for (const auto& weak : _flights)
        if (auto flight = weak.lock(); flight && !flight->arrived() && !flight->cancelled()) return flight;
    return nullptr;
}

namespace {

void moveBy(const std::vector<std::weak_ptr<engine::DisplayObject>>& pieces, const engine::Point& jump) {
    for (const auto& weak : pieces)
        if (const auto piece = weak.lock()) piece->setPosition(piece->x() + jump.x, piece->y() + jump.y);
}

}  // namespace

// _point moves along with the pieces, so the next update measures its direction on the moved
// course and a layout change does not show up as a turn.
void CurveFlight::jumped(const engine::Point& jump) {
    _point = _point + jump;
    moveBy(_carried, jump);
    for (const auto& shared : _shared)
        if (shared->leader().get() == this) moveBy(shared->_pieces, jump);
}

// Moves the first controls of the curve, and its start if asked, by changing the curve's own
// points, so anyone sharing those points sees the move. A count above the number of segments moves
// the controls there are. With nothing to move it returns before touching the flight.
void CurveFlight::moveBend(const engine::Point& offset, std::size_t controls, bool start) {
    const auto& segments = _curve->segments();
    if (!start && (segments.empty() || controls == 0)) return;
    const engine::Point before = coursePoint();
    if (start) *_curve->start() = *_curve->start() + offset;
    for (std::size_t i = 0; i < std::min(controls, segments.size()); ++i)
        *segments[i].control = *segments[i].control + offset;
    // The curve's lengths rest on the points just changed, so they are worked out anew before
    // coursePoint() reads the course again.
    _curve->update();
    _curve->preCalculate();
    // Set before the second coursePoint(), so that distanceGone already scales to the new length.
    _bent = true;
    jumped(coursePoint() - before);
}

// Blends from the start's drift to the end's. With 10 at the start and 50 at the end, a quarter of
// the way gives 20. The clamp keeps an easing that overshoots from drifting past either end, and a
// course of no length takes the start's drift.
engine::Point CurveFlight::drift() const {
    if (!_moved) return {};
    // The share of the way gone, as the step tween measures it against the course's length.
    const double gone = _span > 0 ? std::clamp(_step / _span, 0.0, 1.0) : 0.0;
    return _startDrift + (_endDrift - _startDrift) * gone;
}

// The tween goes on counting to the length measured at launch, so after a bend the share gone is
// applied to the new length: a _step of 50 in a _span of 200, on a curve now 240 long, gives 60.
double CurveFlight::distanceGone() const {
    if (!_bent || _span <= 0) return _step;
    return std::clamp(_step / _span, 0.0, 1.0) * _curve->length();
}

engine::Point CurveFlight::coursePoint() const {
    engine::Point point = _curve->getPointByDistance(distanceGone());
    // Untouched until the layout moves the course, so a flight is drawn as it always was.
    if (_moved) point = point + drift();
    return point;
}

void CurveFlight::update() {
    if (_cancelled || _arrived) return;
    const engine::Point next = coursePoint();
    // Taken before _point is overwritten, while it still holds the previous place.
    const engine::Point direction = unitDirection(_point, next);
    _point = next;
    if (_onStep) {
        // A step may cancel the flight or drop its last owner.
        auto keep = shared_from_this();
        // Run from a copy, since cancel() empties _onStep and would otherwise destroy the handler
        // while it is running.
        auto step = _onStep;
        step(next, direction);
    }
}

// The flag is set and the handler moved out before the call, so the handler runs at most once even
// if it leads back here or to cancel(). The local reference keeps the flight alive if the handler
// drops its last owner.
void CurveFlight::arrive() {
    if (_cancelled || _arrived) return;
    _arrived = true;
    auto keep = shared_from_this();
    auto arrival = std::move(_onArrive);
    _onStep = nullptr;
    _onArrive = nullptr;
    if (arrival) arrival();
}

// ---- Sub-tracks ----------------------------------------------------------------------------

SmoothCurve buildSubTrack(const SmoothCurve& path, int count, bool firstPushLeft, double pushSize) {
    return buildSubTrack(path, count, firstPushLeft, [pushSize] { return pushSize; });
}

// Lays a weaving variant of the path between copies of its ends, so moving one curve's ends leaves
// the other alone. Anchors taken along the path are pushed to alternating sides, and pushSize is
// asked once for each of them. A count of zero or less gives no controls.
SmoothCurve buildSubTrack(const SmoothCurve& path, int count, bool firstPushLeft,
                          const std::function<double()>& pushSize) {
    const engine::Point start = path.start() ? *path.start() : engine::Point{};
    const engine::Point end = path.end() ? *path.end() : engine::Point{};
    SmoothCurve track(std::make_shared<engine::Point>(start), std::make_shared<engine::Point>(end));
    const double length = path.length();
    const int divisions = std::max(count, 0) + 1;
    std::vector<engine::Point> anchors;
    anchors.reserve(static_cast<std::size_t>(divisions));
    for (int i = 1; i < divisions; ++i) {
        const double u = engine::UnseededRandom::next();
        // Each anchor strays by up to a quarter of a division from its even place. A length of 400
        // with a count of 3 makes four divisions of 100, so the first anchor lies at 75 for a u of
        // 0 and at 100 for a u of 0.5.
        anchors.push_back(path.getPointByDistance((i + (u - 0.5) / 2) * length / divisions));
    }
    const engine::Point chord = unitDirection(start, end);
    // The chord turned by a right angle: (1, 0) becomes (0, -1), which is up where y grows
    // downwards, so a sign of 1 pushes to the left of the travel. Ends that coincide give a zero
    // chord, and the anchors stay on the path.
    const engine::Point sideVector{chord.y, -chord.x};
    double sign = firstPushLeft ? 1.0 : -1.0;
    for (const engine::Point& anchor : anchors) {
        const double size = pushSize ? pushSize() : 0.0;
        track.pushControl(std::make_shared<engine::Point>(
            engine::Point{anchor.x + sign * size * sideVector.x, anchor.y + sign * size * sideVector.y}));
        sign = -sign;
    }
    track.update();
    track.preCalculate();
    return track;
}

// ---- Flight steps --------------------------------------------------------------------------

void emitAt(engine::ParticleSystem& emitter, const engine::Point& point) {
    // The emission point is relative to the emitter's own place: for an emitter at x = 100,
    // emitting at 130 means an emitterX of 30.
    emitter.setEmitterPosition(point.x - emitter.x(), point.y - emitter.y());
}

// The inverse of emitAt, giving back 100 + 30 = 130.
engine::Point emissionOf(const engine::ParticleSystem& emitter) {
    return {emitter.x() + emitter.emitterX(), emitter.y() + emitter.emitterY()};
}

void spownParticles(engine::ParticleSystem& emitter, FlightStepForm form, const engine::Point& point) {
    constexpr double PI = std::numbers::pi;
    switch (form) {
        case FlightStepForm::EmitterReversed: {
            // Taken before emitAt, which makes the emission point equal to the new point and would
            // leave no direction to read. The added PI sends the particles back along the way
            // travelled.
            const double angle = angleOf(unitDirection(emissionOf(emitter), point));
            emitAt(emitter, point);
            emitter.settings().emitAngle = angle + PI;
            break;
        }
        case FlightStepForm::Fire: {
            const double angle = angleOf(unitDirection(emissionOf(emitter), point));
            emitAt(emitter, point);
            emitter.settings().emitAngle = angle;
            // The offset is converted to radians: a flight heading along the x axis gives a start
            // rotation of about 2.44.
            emitter.settings().startRotation = angle + 140 * PI / 180;
            break;
        }
        case FlightStepForm::WholeEmitterReversed: {
            const double angle = angleOf(unitDirection({emitter.emitterX(), emitter.emitterY()}, point));
            emitter.setX(point.x);
            emitter.setY(point.y);
            emitter.setRotation(angle + PI);
            break;
        }
        case FlightStepForm::WholeEmitter: {
            // Here the display object itself travels, so its own x and y are the previous place.
            // Its rotation turns the emission with it, and emitAngle stays as it was set.
            const double angle = angleOf(unitDirection({emitter.x(), emitter.y()}, point));
            emitter.setX(point.x);
            emitter.setY(point.y);
            emitter.setRotation(angle);
            break;
        }
        case FlightStepForm::EmitterOnly:
            emitAt(emitter, point);
            break;
    }
}

// ---- Gem flight ----------------------------------------------------------------------------

namespace {
// Splits the packed colour into its three bytes and scales each to the range 0 to 1: 0xFF8000
// becomes about (1, 0.502, 0).
engine::ParticleColor colorOf(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

void populateParticles(engine::ParticleSystem& emitter, const engine::Point& source) {
    emitAt(emitter, source);
    emitter.populate(GEM_STRIKE_PARTICLES);
}
}  // namespace

// Stops both tweens, since the cancel may fall during the charge or during the flight. The emitter
// is not touched and remains for its owner to retire.
void GemStrike::cancel() {
    if (auto charge = _charge.lock()) {
        if (const auto& clock = JugglerController::instance().gameplay()) clock->remove(charge);
    }
    if (_flight) _flight->cancel();
}

// Charges particles at the gem, then flies their source to the enemy's bar. Both tweens join the
// clock together, and the flight's delay equals the charge's duration, which is what puts one
// after the other. The emitter must not be null. No arrival handler is set.
GemStrike startStrike(MinigameManager& minigame, const IBlock& source, const Player& enemy, std::string_view gemType,
                      const std::shared_ptr<engine::ParticleSystem>& emitter) {
    engine::DisplayObjectContainer* layer = nullptr;
    if (IEffectsController* effects = minigame.effectsController()) layer = effects->topLayer();
    // The ends of the path are converted to the top layer's space, so the emitter has to be a
    // child of that layer for its coordinates to match.
    if (layer && emitter->parent() != layer) layer->addChild(emitter);
    auto toLayer = [layer](const engine::Point& stagePoint) { return layer ? layer->globalToLocal(stagePoint) : stagePoint; };

    const engine::Point start = toLayer(source.globalCoordinates());
    const engine::Point end = toLayer(enemy.hpBarStartPoint());
    const std::uint32_t color = ManaNames::manaColor(gemType);
    // Only the hue follows the gem; the start and end colours keep the alpha already in the
    // settings.
    emitter->settings().startColor = colorOf(color, emitter->settings().startColor.alpha);
    emitter->settings().endColor = colorOf(color, emitter->settings().endColor.alpha);
    populateParticles(*emitter, start);

    std::weak_ptr<engine::ParticleSystem> weakEmitter = emitter;
    std::weak_ptr<engine::Tween> chargeHandle;
    // The charge runs at the gem the flight leaves from: where the layout moves the gem, the
    // flight's start goes too.
    auto waiting = std::make_shared<std::weak_ptr<CurveFlight>>();
    if (const auto& clock = JugglerController::instance().gameplay()) {
        auto charge = engine::Tween::create(GEM_STRIKE_CHARGE_TIME);
        // The charge is made before the flight, so it reads the flight through a shared cell that
        // is filled further down. While the flight still waits, its _step is 0 and drift() is the
        // start's drift alone, which keeps the burst on the gem.
        charge->onUpdate([weakEmitter, start, waiting] {
            auto held = weakEmitter.lock();
            const auto flight = waiting->lock();
            if (held && !held->isDisposed()) populateParticles(*held, flight ? start + flight->drift() : start);
        });
        clock->add(charge);
        chargeHandle = charge;
    }

    const double centerX = LayoutHelper::getCenterX();
    const double centerY = LayoutHelper::getCenterY();
    constexpr double SIDE = 300;
    constexpr double RISE = 300;
    constexpr double DROP = 200;
    auto path = std::make_shared<SmoothCurve>(std::make_shared<engine::Point>(start), std::make_shared<engine::Point>(end));
    // The first control bows the path out on the enemy's side of the centre. The second lies below
    // the bar, so the flight comes up into it.
    path->pushControl(std::make_shared<engine::Point>(
        engine::Point{enemy.rightSidePlayer() ? centerX + SIDE : centerX - SIDE, centerY - RISE}));
    path->pushControl(std::make_shared<engine::Point>(engine::Point{end.x, end.y + DROP}));
    path->update();
    path->preCalculate();
    auto flight = CurveFlight::start(
        path, GEM_STRIKE_FLIGHT_TIME,
        shownSteps(&minigame,
                   [weakEmitter](const engine::Point& point, const engine::Point&) {
                       auto held = weakEmitter.lock();
                       if (!held || held->isDisposed()) return;
                       // Added before the emitter moves on, so these particles are born where the
                       // previous step left it.
                       held->populate(GEM_STRIKE_PARTICLES);
                       spownParticles(*held, FlightStepForm::EmitterReversed, point);
                   }),
        nullptr, engine::Transitions::LINEAR, GEM_STRIKE_CHARGE_TIME);
    // From a gem of the board, which stands about the middle, to the bar at the top.
    keepOnStage(minigame, flight, StageAnchors::middle, StageAnchors::top, {StageAnchors::middle, 1});
    *waiting = flight;
    // The charge is held by the clock, but a flight from start is not: dropping the returned
    // strike takes the flight off the clock before it arrives.
    return GemStrike(chargeHandle, flight);
}

}  // namespace vortalis::ActionVisuals
