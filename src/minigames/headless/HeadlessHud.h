#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/animation/IAnimatable.h"
#include "minigames/interfaces/IHud.h"
#include "minigames/interfaces/ITurnTimer.h"

namespace vortalis {

// The turn timer without a display, counting as the drawn timer counts (a start and a resume
// put it on the gameplay clock, a stop and a pause take it off; a resume between turns counts
// too, as it does on a player's device). On the clock it
// counts the turn's time down and the battle's total up, raises "LIMIT_TIME_update" on the
// global bus for every whole second the total passes, and, from a start to the next stop,
// "timeUp" on itself on every advance while its time has run out (below 0 in a time battle,
// below 0.05 s in a moves battle, as the two timer faces read, a count within rounding of the
// limit not below it). It counts by the
// clock's readings, up to a pause too, so a frame's time counts alike wherever in the frame the
// pause comes (as BaseTimer). Like the drawn timer, `timeLeft` is what the latest advance
// computed: right after a start or an added time it still reports the old value.
class HeadlessTurnTimer : public ITurnTimer, public engine::IAnimatable, public std::enable_shared_from_this<HeadlessTurnTimer> {
public:
    static constexpr double SLICED_TIME_UP = 0.05;

    void startTimer() override;
    void stopTimer() override;
    void pause() override;
    void resume() override;
    void resetSounds() override { ++_soundResets; }
    // In a timed battle added time counts from zero once the turn's time has run out, as on
    // the hourglass; the moves battle's face adds it to what is left, as the pizza does.
    void addTime(double seconds) override;
    void setMovesLeft(std::int32_t moves) override { _movesLeft = moves; }
    double totalGameTime() const override { return _totalGameTime; }
    double timeLeft() const override { return _timeLeft; }
    double runningTimeLeft() const override { return _runningTimeLeft; }
    double timeUpLimit() const override;

    void advanceTime(double seconds) override;
    bool isFinished() const override { return false; }

    // On the clock, counting: from a start or a resume to a stop or a pause.
    bool running() const { return _attached; }
    std::int32_t movesLeft() const { return _movesLeft; }
    int soundResets() const { return _soundResets; }

private:
    void attach();
    void detach();
    // The gameplay time since the timer last counted, which it counts now.
    double uncounted(double seconds);
    void count(double seconds);
    // The same, the whole seconds it passes already known.
    void count(double seconds, long long wholeSeconds);
    // The same for time that passes no whole second.
    void countQuietly(double seconds);

    // The time left in the turn, set by a start and an added time, lowered by every advance;
    // and what the latest advance computed.
    double _runningTimeLeft = 0;
    double _timeLeft = 0;
    // The gameplay clock's time up to which the timer has counted.
    double _countedUntil = 0;
    double _totalGameTime = 0;
    // The whole second after the total's, as the total is read (its rounding taken off).
    double _nextWholeSecond = 1;
    std::int32_t _movesLeft = 0;
    bool _turnTimeSet = false;
    bool _attached = false;
    // From a start to the next stop.
    bool _turnStarted = false;
    int _soundResets = 0;
};

// The battle HUD without a display: the start sequence, the turn banners and the no-moves text
// take their time on the gameplay clock and raise what the HUD raises, so a battle without a
// window is paced as the game is.
class HeadlessHud : public IHud, public std::enable_shared_from_this<HeadlessHud> {
public:
    HeadlessHud();
    ~HeadlessHud() override;

    void showStartSequence(bool opponent, double delay) override;
    void showTurnSignal(bool opponent) override;
    void showNoMovesText() override;
    void updatePlayerPropertyIcons() override { ++_propertyIconUpdates; }
    ITurnTimer* timer() override { return _timer.get(); }
    const std::shared_ptr<HeadlessTurnTimer>& turnTimer() const { return _timer; }

    // Cancels the pending banners and texts.
    void clean();

    int propertyIconUpdates() const { return _propertyIconUpdates; }
    // Whether the last banner shown was the opponent's.
    bool lastBannerOpponent() const { return _lastBannerOpponent; }
    int bannersShown() const { return _bannersShown; }

private:
    void schedule(double delay, void (HeadlessHud::*step)());
    void turnTextShown();
    void startSequenceEnded();
    void bannerEnded();
    void noMovesTextHidden();

    std::shared_ptr<HeadlessTurnTimer> _timer;
    std::vector<engine::DelayedCallHandle> _pending;
    int _propertyIconUpdates = 0;
    bool _lastBannerOpponent = false;
    int _bannersShown = 0;
};

}  // namespace vortalis
