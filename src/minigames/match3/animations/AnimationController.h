#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/core/Point.h"
#include "engine/display/DisplayObject.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/match3/animations/Animation.h"
#include "minigames/match3/animations/AnimationFactory.h"

namespace vortalis {

class IEngineSettings;

// The board's batches of gem tweens. Callers queue targets under an animation id into the
// current batch, then start it; the controller reports on the engine's dispatcher when every
// animation of one id has ended ("animationBatchComplete", with those animations) and when none
// is left ("allAnimationsComplete"). The swap validation, the refill and the cascade move on
// only on these notices, so the board's progress is paced by the gameplay clock the tweens run
// on, never by frames.
class AnimationController : public std::enable_shared_from_this<AnimationController> {
public:
    // Names one run of an id's animations: from the start that finds none of that id running
    // to the "animationBatchComplete" that ends them all. Starts of the same id made meanwhile
    // join it. Numbers count up from 1 over the controller's life; 0 names no batch. Listeners
    // of "animationBatchComplete" hear the end of every id's batch, so one that waits for its
    // own batch compares endingBatch() with the number it took when starting.
    using BatchNumber = std::uint64_t;

    // The clock defaults to the gameplay clock and the bus to the global one (both taken now).
    AnimationController(IEngineSettings* settings, std::string_view horizontalSequence,
                        std::string_view verticalSequence, std::shared_ptr<engine::Juggler> clock = nullptr,
                        engine::EventDispatcher* globalBus = nullptr);
    ~AnimationController();
    AnimationController(const AnimationController&) = delete;
    AnimationController& operator=(const AnimationController&) = delete;

    // Queue one target in the current batch; nothing moves until startBatch.
    void dropAnimation(std::shared_ptr<engine::DisplayObject> target, const engine::Point& position,
                       const std::vector<engine::Point>* viaPoints = nullptr);
    void initialDropAnimation(std::shared_ptr<engine::DisplayObject> target, const engine::Point& position);
    void swapAnimation(std::shared_ptr<engine::DisplayObject> target, const engine::Point& position,
                       double time = std::numeric_limits<double>::quiet_NaN());
    void shuffleAnimation(std::shared_ptr<engine::DisplayObject> target, const engine::Point& position);

    // Turns the current batch into running animations and starts them (initial drops wait for
    // the global "initialDropAnimation"). An empty batch does nothing and reports nothing.
    // Throws Match3Error for an id without a registered prototype.
    void startBatch();
    void clearBatch();
    // True while any id has running animations, initial drops waiting for their signal included.
    bool anyAnimationInProgress() const { return !_running.empty(); }
    // The batch of that id now running (initial drops waiting for their signal included); 0
    // when none runs.
    BatchNumber runningBatch(std::string_view id) const;
    // True while the target's initial drop is queued to the signal and has not begun: the gem is
    // not shown yet.
    bool waitsForInitialDrop(const engine::DisplayObject* target) const;
    // During the dispatch of "animationBatchComplete", the batch that it reports; 0 otherwise.
    BatchNumber endingBatch() const { return _endingBatch; }
    AnimationFactory& animationFactory() { return _factory; }
    // Stops waiting for the initial-drop signal.
    void clean();

    const std::string& horizontalSequence() const { return _horizontal; }
    const std::string& verticalSequence() const { return _vertical; }
    // Entries queued in the current batch, over all ids.
    std::size_t queuedCount() const;

private:
    struct Queued {
        std::shared_ptr<engine::DisplayObject> target;
        AnimationProperties properties;
    };
    template <class T>
    struct ById {
        std::string id;
        std::vector<T> items;
    };
    using Running = std::vector<std::shared_ptr<Animation>>;
    // One id's running batch, with those of its animations that have ended, kept until the last
    // one ends and the batch is reported: a completion finds both in one look.
    struct RunningBatch {
        std::string id;
        Running items;
        Running finished;
        BatchNumber batch = 0;
    };

    void queue(std::string_view id, std::shared_ptr<engine::DisplayObject> target, AnimationProperties properties);
    // The running batch of that id, made when missing.
    RunningBatch& runningOf(std::string_view id);
    // Drops superseded animations from the list; `firstNew`, the index of the first one just
    // added, follows the erasures before it.
    void applySequencing(std::string_view id, Running& running, std::size_t& firstNew);
    // The animation's end is reported to its running batch, told by its number.
    void listenAndStart(const std::shared_ptr<Animation>& animation, BatchNumber batch);
    // Listens to and starts running[firstNew...] on one clock object.
    void startTogether(const Running& running, std::size_t firstNew, bool drawn, BatchNumber batch);
    void retire(const std::shared_ptr<Animation>& animation);
    // Cleans a finished or superseded animation, keeping its via-point list's room.
    void cleanAnimation(Animation& animation);
    void onAnimationComplete(Animation& finished, BatchNumber batch);
    void onInitialDropSignal();
    void followGemsCell(Animation& drop);
    void stopWaitingForSignal();
    std::shared_ptr<engine::EventDispatcher> engineDispatcher() const;

    IEngineSettings* _settings;
    std::string _horizontal;
    std::string _vertical;
    std::shared_ptr<engine::Juggler> _clock;
    engine::EventDispatcher* _bus;
    AnimationFactory _factory;
    std::vector<ById<Queued>> _batch;
    std::vector<RunningBatch> _running;
    // Emptied lists kept for their room: every move fills and empties a few lists of each kind,
    // which would otherwise allocate again every time.
    std::vector<ById<Queued>> _spareBatch;
    std::vector<std::vector<Queued>> _spareQueued;
    std::vector<Running> _spareRunning;
    // Via-point lists: a move drops many gems along bends at once, each with a list of its own.
    std::vector<std::vector<engine::Point>> _spareViaPoints;
    bool _waitingForSignal = false;
    BatchNumber _lastBatch = 0;
    BatchNumber _endingBatch = 0;
};

}  // namespace vortalis
