/*
 * Counts a turn down by the gameplay clock and shows it on one of two faces. The base part
 * measures how far the clock has moved since the last count, announces whole seconds and lowers
 * the time left. Hourglass and Pizza call it first in their own advance, then raise the time-up
 * event and update their pictures and sounds. Starting or resuming puts the timer on the clock,
 * pausing or stopping takes it off. The sound loops are tweens on the same clock, each of which
 * arms the next when it ends.
 */
#include "minigames/ui/BaseTimer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/Mesh.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/ui/HudSounds.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

constexpr std::string_view HEARTBEAT = "Heartbeat";
constexpr std::string_view TIME_LOW = "TimeLow";
constexpr std::string_view TIME_LOW_URGENT = "TimeLowUrgent";
// Stopped where the low-time sounds end, as the game always has; nothing plays it.
constexpr std::string_view CLOCK_TICKING = "CloclTicking";

}  // namespace

// ---- Base -----------------------------------------------------------------------------------

std::shared_ptr<engine::Juggler> BaseTimer::gameplayClock() { return JugglerController::instance().gameplay(); }

// Does nothing when already attached, so a resume during a running turn neither adds the timer
// twice nor moves its count.
void BaseTimer::attach() {
    if (_attached) return;
    if (auto clock = gameplayClock()) {
        clock->add(shared_from_this());
        _attached = true;
        // Counting starts from the clock's present reading, which leaves the paused time out.
        // Paused at 12.0 and resumed at 20.0, the timer counts 0.1 at 20.1, not 8.1.
        _countedUntil = clock->elapsedTime();
    }
}

// The 0 matters only without a clock, since advanceBase otherwise measures the time itself. No
// time-up is raised here, even if this count uses up the turn; that waits for an advance.
void BaseTimer::pause() {
    // The frame's time counts whether the pause came before or after this timer's step in it.
    if (_attached) advanceBase(0);
    detach();
}

void BaseTimer::detach() {
    if (!_attached) return;
    if (auto clock = gameplayClock()) clock->remove(this);
    _attached = false;
}

// With a clock, the argument is replaced by the time since the last count, so a second call in the
// same frame adds 0.
void BaseTimer::advanceBase(double seconds) {
    if (auto clock = gameplayClock()) {
        const double now = clock->elapsedTime();
        seconds = std::max(0.0, now - _countedUntil);
        _countedUntil = now;
    }
    const double total = _totalGameTime + seconds;
    // Sent before the new values are stored: when the total goes from 1.9 to 2.1, a listener still
    // reads 1.9 and the old time left.
    if (wholeSecondsPassed(_totalGameTime, total) > 0)
        CustomEventDispatcher::instance().dispatchEventWith(LIMIT_TIME_UPDATE);
    _totalGameTime = total;
    // Not held at 0: with 0.05 left, a step of 0.1 leaves -0.05.
    _timeLeft = _runningTimeLeft - seconds;
    _runningTimeLeft = _timeLeft;
}

void BaseTimer::advanceTime(double seconds) { advanceBase(seconds); }

void BaseTimer::beginTurn() {
    _turnStarted = true;
    attach();
}

// Sent from the timer itself, while the whole-second event goes over the global bus.
bool BaseTimer::raiseTimeUp() {
    if (!_turnStarted || !ranOut(_timeLeft)) return false;
    dispatchEventWith(GameplayEvent::TIME_UP);
    return true;
}

// ---- Hourglass ------------------------------------------------------------------------------

void Hourglass::init(const IBattleSceneGraphics::TimerPieces& graphics, std::int32_t moves, std::int32_t time) {
    _totalGameTime = 0;
    _timeMax = time;
    _runningTimeLeft = time;
    _movesMax = moves;
    _movesLeft = moves;
    _topCover = graphics.topCover;
    _bottomCover = graphics.bottomCover;
    // Without both covers the timer still counts and sounds; only the picture is left out.
    if (!_topCover || !_bottomCover) return;
    // Taken before the first draw, which changes these heights. Fractions are cut off, so 120.7
    // becomes 120.
    _topMax = static_cast<int>(_topCover->height());
    _bottomMax = static_cast<int>(_bottomCover->height());
    draw(time);
}

void Hourglass::startTimer(double time) {
    beginTurn();
    // NaN stands for "no time given", which leaves 0 usable as a real time.
    _runningTimeLeft = std::isnan(time) ? _timeMax : time;
    draw(_runningTimeLeft);
}

void Hourglass::addTime(double seconds) {
    const double before = _runningTimeLeft;
    // Time already overrun is forgiven: at -0.2, adding 5 gives 5, not 4.8. Pizza adds to the raw
    // value instead.
    const double after = std::max(0.0, _runningTimeLeft) + seconds;
    std::ostringstream line;
    line << "Time left before: " << before << " after: " << after;
    Debug::log(line.str(), "minigame");
    // Stored before drawing, because draw decides on the sounds from this field and not from its
    // argument.
    _runningTimeLeft = after;
    draw(after);
}

void Hourglass::advanceTime(double seconds) {
    // A listener may clean the battle, and the timer with it.
    const auto self = shared_from_this();
    advanceBase(seconds);
    raiseTimeUp();
    draw(ranOut(_timeLeft) ? 0 : _timeLeft);
}

void Hourglass::draw(double time) {
    if (_topCover && _bottomCover && _timeMax > 0) {
        // With 15 of 60 seconds left and both heights 200, the top cover is 150 high and the
        // bottom one 50. Added time can exceed the full turn, hence the cap at 1.
        const double share = std::min(1.0, time / _timeMax);
        _topCover->setHeight((1 - share) * _topMax);
        _bottomCover->setHeight(share * _bottomMax);
    }
    const double running = _runningTimeLeft;
    // The flag starts the loops once per entry into the last 3 seconds, not on every frame. Rising
    // above 3 clears only the flag; the loops play on until resetSounds.
    if (running <= CLOCK_SOUND_START && !_clockSound) {
        _clockSound = true;
        heartbeat();
        tick();
    } else if (running > CLOCK_SOUND_START && _clockSound) {
        _clockSound = false;
    }
}

// The tween is held by the timer, so its callback holds the timer only weakly; a strong pointer
// would keep both alive for good. Without a clock nothing is armed and the loop ends.
void BaseTimer::rearm(std::shared_ptr<engine::Tween>& slot, double period, std::function<void(BaseTimer&)> step) {
    auto clock = gameplayClock();
    if (!clock) return;
    if (slot) clock->remove(slot.get());
    slot = engine::Tween::create(period);
    std::weak_ptr<BaseTimer> weak = weak_from_this();
    slot->onComplete([weak, step] {
        if (auto self = weak.lock()) step(*self);
    });
    clock->add(slot);
}

// Stopping first keeps one beat from overlapping the next.
void Hourglass::heartbeat() {
    HudSounds::stop(HEARTBEAT);
    HudSounds::play(HEARTBEAT, HudSounds::COMMON, false);
    rearm(_heartbeatTween, HEARTBEAT_PERIOD, [](BaseTimer& self) { static_cast<Hourglass&>(self).heartbeat(); });
}

void Hourglass::tick() {
    HudSounds::stop(TIME_LOW_URGENT);
    HudSounds::play(TIME_LOW_URGENT, HudSounds::BATTLE_SCENE, false);
    rearm(_clockTween, TICK_PERIOD, [](BaseTimer& self) { static_cast<Hourglass&>(self).tick(); });
}

void Hourglass::resetSounds() {
    if (auto clock = gameplayClock()) {
        // Taken off the clock before the slots are emptied, as removal needs their pointers.
        if (_heartbeatTween) clock->remove(_heartbeatTween.get());
        if (_clockTween) clock->remove(_clockTween.get());
    }
    _heartbeatTween.reset();
    _clockTween.reset();
    HudSounds::stop(HEARTBEAT);
    HudSounds::stop(CLOCK_TICKING);
}

void Hourglass::clean() {
    detach();
    resetSounds();
}

// ---- Pizza ----------------------------------------------------------------------------------

void Pizza::init(const IBattleSceneGraphics::TimerPieces& graphics, std::int32_t moves, std::int32_t time) {
    _totalGameTime = 0;
    _timeMax = time;
    _runningTimeLeft = time;
    _movesMax = moves;
    _movesLeft = moves;
    if (graphics.slices.empty()) return;
    _slices = graphics.slices;
    _pizzaTweens.clear();
    for (const auto& slice : _slices) {
        // Made once per slice and left idle here; setBlinking puts them on the clock and takes
        // them off.
        auto blink = engine::Tween::create(slice, BLINK_TIME);
        blink->fadeTo(0);
        blink->setReverse(true);
        blink->setRepeatCount(0);
        _pizzaTweens.push_back(blink);
    }
    draw(moves);
}

void Pizza::startTimer(double time) {
    // A blink can stop halfway through a fade, so full opacity is restored for the new turn.
    for (const auto& slice : _slices) slice->setAlpha(1);
    setBlinking(false);
    beginTurn();
    _runningTimeLeft = std::isnan(time) ? _timeMax : time;
    draw(_movesMax);
}

void Pizza::setMovesLeft(std::int32_t moves) {
    _movesLeft = moves;
    draw(moves);
}

void Pizza::advanceTime(double seconds) {
    const auto self = shared_from_this();
    advanceBase(seconds);
    setBlinking(_timeLeft < BLINK_START);
    raiseTimeUp();
    if (ranOut(_timeLeft)) draw(0);
}

void Pizza::draw(std::int32_t moves) {
    const auto count = static_cast<std::int32_t>(_slices.size());
    // With 6 slices, 8 moves show all six and tint the first 2, while 4 moves show four and give
    // -2, which tints none. From 12 moves up all six are tinted.
    const std::int32_t extra = std::min(count, moves - count);
    for (std::int32_t i = 0; i < count; ++i) {
        auto& slice = _slices[static_cast<std::size_t>(i)];
        slice->setVisible(i < moves);
        if (auto* mesh = dynamic_cast<engine::Mesh*>(slice.get())) mesh->setColor(i < extra ? EXTRA_MOVE_TINT : 0xFFFFFF);
    }
    setBlinking(false);
}

// Called on every advance, so a call that changes nothing returns early. Otherwise the blinks and
// the tick would restart each frame.
void Pizza::setBlinking(bool on) {
    auto clock = gameplayClock();
    if (on) {
        if (_timedFinishAnimation) return;
        // Set before tick, which returns at once while the flag is off.
        _timedFinishAnimation = true;
        if (clock)
            for (const auto& blink : _pizzaTweens) clock->add(blink);
        tick();
        return;
    }
    if (!_timedFinishAnimation) return;
    if (clock) {
        for (const auto& blink : _pizzaTweens) clock->remove(blink.get());
        if (_clockTween) clock->remove(_clockTween.get());
    }
    _clockTween.reset();
    _timedFinishAnimation = false;
    HudSounds::stop(CLOCK_TICKING);
}

void Pizza::tick() {
    if (!_timedFinishAnimation) return;
    // Both are stopped because the previous tick may have been the other sound, as when the time
    // falls below 3 seconds.
    HudSounds::stop(TIME_LOW);
    HudSounds::stop(TIME_LOW_URGENT);
    HudSounds::play(_timeLeft < URGENT_BELOW ? TIME_LOW_URGENT : TIME_LOW, HudSounds::BATTLE_SCENE, false);
    rearm(_clockTween, 1.0, [](BaseTimer& self) { static_cast<Pizza&>(self).tick(); });
}

void Pizza::clean() {
    detach();
    // Must come before the tweens are cleared, since it takes each of them off the clock.
    setBlinking(false);
    _pizzaTweens.clear();
}

}  // namespace vortalis
