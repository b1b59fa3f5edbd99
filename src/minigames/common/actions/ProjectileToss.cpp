/*
 * Plays a tossed bomb as a chain of timed stages: execute records the start point and takes the
 * turn lock, then launch, land and burst follow, each scheduled by the one before. What a toss
 * needs sits in its Run, held in _runs; the stage functions are static and their callbacks capture
 * the run weakly, so they do not reach back into the action. That lets clean stop a toss between
 * two stages: it sets a flag that each stage tests first, and cancels what is still scheduled.
 */
#include "minigames/common/actions/ProjectileToss.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObject.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/StageAnchors.h"
#include "minigames/common/actions/ActionPictures.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/common/actions/StrikeHold.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/interfaces/ICharacterAnimation.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/interfaces/IPlayerView.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "utils/SmoothCurve.h"

namespace vortalis {

// One toss: its lock, its bomb and its path, alive while a delayed call or tween of it is.
struct ProjectileToss::Run {
    // Weak, so a toss in progress does not keep the board alive; it is locked again at each use.
    std::weak_ptr<MinigameManager> minigame;
    std::shared_ptr<EndOfTurnHold> hold;
    engine::Point start;
    // The hand goes with the heroes when the window changes shape; the bar and the top edge stay.
    StageAnchors::Anchor startAnchor = StageAnchors::top;
    std::shared_ptr<engine::DisplayObject> bomb;
    std::shared_ptr<ActionVisuals::CurveFlight> flight;
    // First the wait before launch, later the wait between landing and burst. The first has
    // already fired when land overwrites it, so one handle is enough for clean to cancel whichever
    // is due.
    engine::DelayedCallHandle pending;
    engine::DelayedCallHandle holdWait;
    bool cancelled = false;
    bool finished = false;
    // Paused halfway by the developers' hold: its landing is reported.
    bool held = false;

    void playSound(std::string_view name) const {
        if (const auto board = minigame.lock(); board && board->soundProxy()) board->soundProxy()->playSoundByName(name, true);
    }
};

namespace {
// Where the bomb leaves the hero: the hand bone's world position from the animation's, its x
// counted leftward for the mirrored right-side hero.
engine::Point handPoint(const Player& player) {
    ICharacterAnimation* anim = player.view() ? player.view()->getAnim() : nullptr;
    if (!anim) return player.hpBarStartPoint();
    const engine::Point origin = anim->position();
    const std::optional<engine::Point> bone = anim->boneWorldPosition(ProjectileToss::HAND_BONE);
    if (!bone) return origin;
    // With the animation at x 600 and the bone at x 40, a right-side hero tosses from 560 and a
    // left-side one from 640; y is added the same way for both.
    return {player.rightSidePlayer() ? origin.x - bone->x : origin.x + bone->x, origin.y + bone->y};
}
}  // namespace

ProjectileToss::ProjectileToss(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

// A virtual call made in a destructor resolves to this class, so this runs the clean defined below
// and not an override in a subclass.
ProjectileToss::~ProjectileToss() { clean(); }

// Neither argument is used: the type comes from the construction parameters, and the callback is
// not called.
void ProjectileToss::execute(const Callback&, const engine::Value&) {
    if (!_minigame) return;
    const std::string type =
        ActionSupport::readParam(_params, ActionSupport::TYPE, engine::Value(std::string(TYPE_DEFAULT))).toText();
    // Leaves before the lock is taken, so a type that shows nothing does not hold the turn either.
    if (type != TYPE_SPARK) return;

    auto run = std::make_shared<Run>();
    run->minigame = _minigame->weak_from_this();
    run->hold = EndOfTurnHold::take(*_minigame);
    run->playSound(TOSS_SOUND);
    PlayerManager* players = _minigame->playerManager();
    const std::shared_ptr<Player> thrower = players ? players->currentPlayer() : nullptr;
    // With no current player the bomb starts at the top edge, in the middle of the width, and
    // keeps the default top anchor.
    run->start = thrower ? handPoint(*thrower) : engine::Point{static_cast<double>(LayoutHelper::getCenterX()), 0};
    if (thrower && thrower->view() && thrower->view()->getAnim()) run->startAnchor = StageAnchors::heroFeet;
    // Read now and thrown after a wait: the hand's point follows the shape until then.
    if (IEffectsController* effects = _minigame->effectsController()) {
        // Weak, so following the stage does not prolong the toss; the handler's result tells
        // whether the run still exists. launch copies the start into the path, so a shift made
        // here after that no longer affects the flight.
        std::weak_ptr<Run> followed = run;
        effects->followOnStage(
            run->startAnchor,
            [followed](double offset) {
                const auto held = followed.lock();
                if (held) held->start.y += offset;
                return held != nullptr;
            },
            run);
    }
    // burst can only mark a run as finished, since it has no access to _runs; the entries are
    // dropped here.
    std::erase_if(_runs, [](const std::shared_ptr<Run>& held) { return held->finished; });
    _runs.push_back(run);
    run->pending = ActionVisuals::delayedCall(TOSS_DELAY, [weak = std::weak_ptr<Run>(run)] {
        if (auto alive = weak.lock()) launch(alive);
    });
}

void ProjectileToss::launch(const std::shared_ptr<Run>& run) {
    if (run->cancelled) return;
    run->bomb = ActionPictures::create(BOMB_TEXTURE);
    // The bomb starts invisible and fades in over the flight. Its scale stays at 1.5 until burst
    // enlarges it.
    run->bomb->setAlpha(0);
    run->bomb->setScale(START_SCALE);
    run->bomb->setPosition(run->start.x, run->start.y);
    ActionPictures::show(run->minigame.lock().get(), run->bomb);

    const engine::Point centre = StrikeSupport::screenCentre();
    auto path = std::make_shared<SmoothCurve>(std::make_shared<engine::Point>(run->start),
                                              std::make_shared<engine::Point>(centre));
    // The control point is the midpoint of start and centre, raised by ARC_HEIGHT since y grows
    // downward. From (200, 500) to (480, 320) the midpoint is (340, 410) and the control point
    // (340, 310).
    path->pushControl(std::make_shared<engine::Point>(
        engine::Point{(run->start.x + centre.x) / 2, (run->start.y + centre.y) / 2 - ARC_HEIGHT}));
    path->preCalculate();
    // This tween turns the bomb by just under a full circle and fades it in, while the flight
    // below sets its position; they share no property, so neither overwrites the other.
    if (engine::Juggler* clock = ActionPictures::gameplayClock())
        clock->tween(run->bomb, FLIGHT_TIME,
                     {{engine::TweenProperties::ROTATION, 359 * std::numbers::pi / 180}, {engine::TweenProperties::ALPHA, 1}});
    std::weak_ptr<engine::DisplayObject> weakBomb = run->bomb;
    run->flight = ActionVisuals::CurveFlight::start(
        path, FLIGHT_TIME,
        ActionVisuals::shownSteps(run->minigame.lock().get(),
                                  [weakBomb](const engine::Point& point, const engine::Point&) {
                                      if (auto bomb = weakBomb.lock()) bomb->setPosition(point.x, point.y);
                                  }),
        [weak = std::weak_ptr<Run>(run)] {
            if (auto alive = weak.lock()) land(alive);
        });
    // It flies to the middle of the screen and bursts there.
    if (const auto board = run->minigame.lock()) {
        ActionVisuals::keepOnStage(*board, run->flight, run->startAnchor, StageAnchors::middle);
        ActionVisuals::keepOnStage(*board, run->bomb, StageAnchors::middle);
    }
    // Half of the 0.4 s flight is 0.2 s, so a claimed hold pauses the bomb midway along its path.
    // The handle is separate from pending because this wait runs alongside the flight.
    if (StrikeHold::claim(ActionNames::ACTION_PROJECTILE_TOSS))
        run->holdWait = ActionVisuals::delayedCall(FLIGHT_TIME / 2, [weak = std::weak_ptr<Run>(run)] {
            const auto alive = weak.lock();
            if (!alive || alive->cancelled || !alive->bomb) return;
            alive->held = true;
            StrikeHold::pause(engine::Point{alive->bomb->x(), alive->bomb->y()}, StrikeSupport::screenCentre());
        });
}

void ProjectileToss::land(const std::shared_ptr<Run>& run) {
    if (run->cancelled) return;
    // Reports where the bomb really ended beside where it was meant to land, and only for a run
    // that was paused.
    if (run->held) StrikeHold::landed(engine::Point{run->bomb->x(), run->bomb->y()}, StrikeSupport::screenCentre());
    run->playSound(DROP_SOUND);
    engine::Juggler* clock = ActionPictures::gameplayAnimClock();
    // Without the animation clock nothing would ever release the lock: burst at once.
    if (!clock) {
        burst(run);
        return;
    }
    run->pending = clock->delayCall(
        [weak = std::weak_ptr<Run>(run)] {
            if (auto alive = weak.lock()) burst(alive);
        },
        LANDING_WAIT);
}

void ProjectileToss::burst(const std::shared_ptr<Run>& run) {
    if (run->cancelled) return;
    // The lock goes back before the burst is shown, so the turn does not wait for the 0.5 s of
    // growing and fading.
    run->hold->release();
    run->playSound(TICK_SOUND);
    engine::Juggler* clock = ActionPictures::gameplayAnimClock();
    // Without the clock there is no tween whose end could remove the bomb and mark the run, so
    // both happen here.
    if (!clock) {
        ActionPictures::retire(run->bomb);
        run->finished = true;
        return;
    }
    clock->tween(run->bomb, BURST_TIME,
                 {{engine::TweenProperties::SCALE_X, BURST_SCALE},
                  {engine::TweenProperties::SCALE_Y, BURST_SCALE},
                  {engine::TweenProperties::ALPHA, 0}})
        ->onComplete([weak = std::weak_ptr<Run>(run)] {
            if (const auto alive = weak.lock()) {
                ActionPictures::retire(alive->bomb);
                alive->finished = true;
            }
        });
}

// Also run by the destructor, so a second call must do no harm: by then _runs is empty and there
// is nothing left to cancel. With _minigame null, a later execute returns at once.
void ProjectileToss::clean() {
    for (const auto& run : _runs) {
        run->cancelled = true;
        // Null while the toss is still in its opening wait, because launch creates the flight.
        if (run->flight) run->flight->cancel();
        ActionVisuals::cancelDelayedCall(run->pending);
        ActionVisuals::cancelDelayedCall(run->holdWait);
        ActionPictures::retire(run->bomb);
    }
    _runs.clear();
    _minigame = nullptr;
    _parentAbility.reset();
}

}  // namespace vortalis
