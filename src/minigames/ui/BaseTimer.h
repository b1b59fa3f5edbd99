#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "engine/animation/IAnimatable.h"
#include "minigames/interfaces/IBattleSceneGraphics.h"
#include "minigames/interfaces/ITurnTimer.h"

namespace engine {
class Juggler;
class Tween;
}  // namespace engine

namespace vortalis {

// The turn timer the HUD shows. It counts only while on the gameplay clock (started, not
// paused or stopped), so a detached clock (a paused battle) holds it with its blinks and sound
// loops. It counts by the clock's readings, up to a pause too: a frame's time counts alike
// wherever in the frame the pause comes, before this timer's step or after it, as the headless
// timer of the server's replay counts it. Every advance lowers the running time and raises the battle's total; the total passing
// a whole second raises "LIMIT_TIME_update" on the global bus once, however many seconds the
// step spans. `timeLeft` is the time the latest advance computed: right after a start or an
// added time it still reports the old value. The faces say when the time has run out, and
// while it stays out and the timer runs inside a started turn, every advance raises "timeUp"
// again; after a stop, a resume before the next start raises none (see ITurnTimer).
class BaseTimer : public ITurnTimer, public engine::IAnimatable, public std::enable_shared_from_this<BaseTimer> {
public:
    static constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

    ~BaseTimer() override = default;

    // The timer graphics of the battle scene, the level's moves limit and turn time.
    virtual void init(const IBattleSceneGraphics::TimerPieces& graphics, std::int32_t moves, std::int32_t time) = 0;
    // Starts a turn with the given time, or the full turn time when none is given.
    virtual void startTimer(double time) = 0;
    void startTimer() override { startTimer(NOT_A_NUMBER); }
    void stopTimer() override {
        _turnStarted = false;
        detach();
    }
    void pause() override;
    void resume() override { attach(); }
    void resetSounds() override {}
    virtual void clean() = 0;

    double totalGameTime() const override { return _totalGameTime; }
    double timeLeft() const override { return _timeLeft; }
    double runningTimeLeft() const override { return _runningTimeLeft; }
    bool counting() const { return _attached; }

    void advanceTime(double seconds) override;

protected:
    // The base part of every advance: the whole seconds of the total, then the time left.
    void advanceBase(double seconds);
    // Whether this advance finds the time of a started turn run out: it raises "timeUp".
    bool raiseTimeUp();
    // A start puts the timer on the clock for a turn of its own.
    void beginTurn();
    void attach();
    void detach();
    static std::shared_ptr<engine::Juggler> gameplayClock();
    // Puts a fresh tween of `period` seconds in the slot, on the gameplay clock, whose end runs
    // the step (a sound loop's next beat); the slot's earlier tween leaves the clock.
    void rearm(std::shared_ptr<engine::Tween>& slot, double period, std::function<void(BaseTimer&)> step);

    double _runningTimeLeft = 0;
    double _timeLeft = 0;
    double _totalGameTime = 0;
    double _timeMax = 0;
    std::int32_t _movesMax = 0;
    std::int32_t _movesLeft = 0;

private:
    bool _attached = false;
    // From a start to the next stop.
    bool _turnStarted = false;
    // The gameplay clock's time up to which the timer has counted.
    double _countedUntil = 0;
};

// The time battle's face: covers over the hourglass's two bulbs show the share of the turn left,
// and from 3 s left a heartbeat (every 0.9 s) and an urgent tick (every 1 s) sound until
// `resetSounds`. The time is out below 0.
class Hourglass final : public BaseTimer {
public:
    static constexpr double CLOCK_SOUND_START = 3;
    static constexpr double HEARTBEAT_PERIOD = 0.9;
    static constexpr double TICK_PERIOD = 1;

    void init(const IBattleSceneGraphics::TimerPieces& graphics, std::int32_t moves, std::int32_t time) override;
    using BaseTimer::startTimer;
    void startTimer(double time) override;
    void addTime(double seconds) override;
    void setMovesLeft(std::int32_t moves) override { _movesLeft = moves; }
    double timeUpLimit() const override { return 0; }
    void resetSounds() override;
    void clean() override;
    void advanceTime(double seconds) override;

    bool lowTimeSounds() const { return _clockSound; }
    int topMax() const { return _topMax; }
    int bottomMax() const { return _bottomMax; }

private:
    void draw(double time);
    void heartbeat();
    void tick();

    std::shared_ptr<engine::Quad> _topCover;
    std::shared_ptr<engine::Quad> _bottomCover;
    int _topMax = 0;
    int _bottomMax = 0;
    bool _clockSound = false;
    std::shared_ptr<engine::Tween> _heartbeatTween;
    std::shared_ptr<engine::Tween> _clockTween;
};

// The moves battle's face: a pie of slices shows the moves left (moves above the slice count
// tint the first slices orange), and in the last 10 s of the turn's time the slices blink and a
// tick sounds each second, urgent below 3 s. The time is out below 0.05 s.
class Pizza final : public BaseTimer {
public:
    static constexpr double BLINK_START = 10;
    static constexpr double URGENT_BELOW = 3;
    static constexpr double TIME_UP_BELOW = 0.05;
    static constexpr double BLINK_TIME = 0.5;
    static constexpr std::uint32_t EXTRA_MOVE_TINT = 0xFF6700;

    void init(const IBattleSceneGraphics::TimerPieces& graphics, std::int32_t moves, std::int32_t time) override;
    using BaseTimer::startTimer;
    void startTimer(double time) override;
    void addTime(double seconds) override { _runningTimeLeft += seconds; }
    void setMovesLeft(std::int32_t moves) override;
    double timeUpLimit() const override { return TIME_UP_BELOW; }
    void clean() override;
    void advanceTime(double seconds) override;

    bool blinking() const { return _timedFinishAnimation; }
    std::int32_t movesLeft() const { return _movesLeft; }

private:
    void draw(std::int32_t moves);
    void setBlinking(bool on);
    void tick();

    std::vector<std::shared_ptr<engine::DisplayObject>> _slices;
    std::vector<std::shared_ptr<engine::Tween>> _pizzaTweens;
    bool _timedFinishAnimation = false;
    std::shared_ptr<engine::Tween> _clockTween;
};

}  // namespace vortalis
