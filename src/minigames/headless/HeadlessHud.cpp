#include "minigames/headless/HeadlessHud.h"

#include <algorithm>
#include <cmath>

#include "controller/JugglerController.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/events/GameplayEvent.h"

namespace vortalis {

// ---- Turn timer -----------------------------------------------------------------------------

void HeadlessTurnTimer::attach() {
    if (_attached) return;
    // Before its first turn the timer holds a whole turn's time, as the drawn timer does from
    // its set-up.
    if (!_turnTimeSet) {
        _runningTimeLeft = BattleManager::TIME;
        _turnTimeSet = true;
    }
    if (const auto& clock = JugglerController::instance().gameplay()) {
        clock->add(shared_from_this());
        _attached = true;
        _countedUntil = clock->elapsedTime();
    }
}

double HeadlessTurnTimer::uncounted(double seconds) {
    const auto& clock = JugglerController::instance().gameplay();
    if (!clock) return seconds;
    const double now = clock->elapsedTime();
    const double passed = std::max(0.0, now - _countedUntil);
    _countedUntil = now;
    return passed;
}

void HeadlessTurnTimer::count(double seconds) { count(seconds, wholeSecondsPassed(_totalGameTime, _totalGameTime + seconds)); }

void HeadlessTurnTimer::count(double seconds, long long wholeSeconds) {
    for (long long second = 0; second < wholeSeconds; ++second)
        CustomEventDispatcher::instance().dispatchEventWith(LIMIT_TIME_UPDATE);
    countQuietly(seconds);
    _nextWholeSecond = static_cast<double>(wholeSecondsPassed(0, _totalGameTime) + 1);
}

void HeadlessTurnTimer::countQuietly(double seconds) {
    _totalGameTime += seconds;
    _timeLeft = _runningTimeLeft - seconds;
    _runningTimeLeft = _timeLeft;
}

void HeadlessTurnTimer::detach() {
    if (!_attached) return;
    if (const auto& clock = JugglerController::instance().gameplay()) clock->remove(this);
    _attached = false;
}

void HeadlessTurnTimer::startTimer() {
    _runningTimeLeft = BattleManager::TIME;
    _turnTimeSet = true;
    _turnStarted = true;
    attach();
}

void HeadlessTurnTimer::stopTimer() {
    _turnStarted = false;
    detach();
}

double HeadlessTurnTimer::timeUpLimit() const { return BattleManager::MODE_MOVES_BASED ? SLICED_TIME_UP : 0; }

void HeadlessTurnTimer::pause() {
    // The holder may clean the battle from inside a listener.
    const auto self = shared_from_this();
    // The frame's time counts whether the pause came before or after this timer's step in it.
    if (_attached) count(uncounted(0));
    detach();
}

void HeadlessTurnTimer::addTime(double seconds) {
    if (!BattleManager::MODE_MOVES_BASED) _runningTimeLeft = std::max(0.0, _runningTimeLeft);
    _runningTimeLeft += seconds;
}

void HeadlessTurnTimer::resume() { attach(); }

void HeadlessTurnTimer::advanceTime(double seconds) {
    if (!_attached) return;
    const double passed = uncounted(seconds);
    // Most steps raise nothing (no whole second passes, the time has not run out) and so run no
    // listener that could drop the timer: they take no hold on it. The total read to the whole
    // second stays under the next one exactly when no whole second passes: the totals only grow.
    if (_totalGameTime + passed - READING_ROUNDING < _nextWholeSecond && !(_turnStarted && ranOut(_runningTimeLeft - passed)))
        return countQuietly(passed);
    const long long wholeSeconds = wholeSecondsPassed(_totalGameTime, _totalGameTime + passed);
    // The holder may clean the battle from inside a listener.
    const auto self = shared_from_this();
    count(passed, wholeSeconds);
    if (_attached && _turnStarted && ranOut(_timeLeft)) dispatchEventWith(GameplayEvent::TIME_UP);
}

// ---- HUD ------------------------------------------------------------------------------------

HeadlessHud::HeadlessHud() : _timer(std::make_shared<HeadlessTurnTimer>()) {}

HeadlessHud::~HeadlessHud() { clean(); }

void HeadlessHud::schedule(double delay, void (HeadlessHud::*step)()) {
    const auto& clock = JugglerController::instance().gameplay();
    if (!clock) return;
    std::erase_if(_pending, [](const engine::DelayedCallHandle& handle) { return handle.expired(); });
    std::weak_ptr<HeadlessHud> weak = weak_from_this();
    _pending.push_back(clock->delayCall(
        [weak, step] {
            if (auto hud = weak.lock()) (hud.get()->*step)();
        },
        delay));
}

void HeadlessHud::showStartSequence(bool opponent, double delay) {
    _lastBannerOpponent = opponent;
    const double dropAt = delay + HudMoments::COUNTDOWN_TIME;
    schedule(dropAt, &HeadlessHud::turnTextShown);
    schedule(dropAt + HudMoments::START_TURN_TEXT_TIME, &HeadlessHud::startSequenceEnded);
}

void HeadlessHud::turnTextShown() {
    ++_bannersShown;
    CustomEventDispatcher::instance().dispatchEventWith(INITIAL_DROP_ANIMATION);
}

void HeadlessHud::startSequenceEnded() { dispatchEventWith(GameplayEvent::TURN_SIGNAL_ANIMATION_END, false, true); }

void HeadlessHud::showTurnSignal(bool opponent) {
    _lastBannerOpponent = opponent;
    ++_bannersShown;
    schedule(HudMoments::BANNER_TIME, &HeadlessHud::bannerEnded);
}

void HeadlessHud::bannerEnded() { dispatchEventWith(GameplayEvent::TURN_SIGNAL_ANIMATION_END, false, false); }

void HeadlessHud::showNoMovesText() { schedule(HudMoments::NO_MOVES_TEXT_TIME, &HeadlessHud::noMovesTextHidden); }

void HeadlessHud::noMovesTextHidden() { dispatchEventWith(TEXT_HIDDEN); }

void HeadlessHud::clean() {
    for (auto& handle : _pending)
        if (auto call = handle.lock()) call->cancel();
    _pending.clear();
    if (_timer) _timer->stopTimer();
}

}  // namespace vortalis
