#include "minigames/match3/animations/AnimationController.h"

#include <algorithm>
#include <utility>

#include "controller/JugglerController.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/match3/animations/AnimationEvent.h"
#include "minigames/match3/animations/AnimationID.h"
#include "minigames/match3/animations/AnimationSequence.h"
#include "minigames/match3/errors/InitializationErrors.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

namespace {

constexpr std::string_view RUNNING_WILD = "Animation running wild, yo!";

// The key of the controller's listener on the bus.
engine::ListenerKey signalKey(const AnimationController* controller) { return {controller, 2}; }

template <class List>
auto findById(List& lists, std::string_view id) {
    return std::find_if(lists.begin(), lists.end(), [id](const auto& entry) { return entry.id == id; });
}

// More spare lists than a move ever has in use at once are not kept.
constexpr std::size_t MOST_SPARES = 8;
constexpr std::size_t MOST_SPARE_VIA_POINTS = 64;

template <class T>
std::vector<T> takeSpare(std::vector<std::vector<T>>& spares) {
    if (spares.empty()) return {};
    std::vector<T> list = std::move(spares.back());
    spares.pop_back();
    return list;
}

template <class T>
void giveBack(std::vector<std::vector<T>>& spares, std::vector<T>&& list, std::size_t most = MOST_SPARES) {
    list.clear();
    if (list.capacity() == 0 || spares.size() >= most) return;
    spares.push_back(std::move(list));
}

}  // namespace

AnimationController::AnimationController(IEngineSettings* settings, std::string_view horizontalSequence,
                                         std::string_view verticalSequence, std::shared_ptr<engine::Juggler> clock,
                                         engine::EventDispatcher* globalBus)
    : _settings(settings),
      _horizontal(horizontalSequence),
      _vertical(verticalSequence),
      _clock(clock ? std::move(clock) : JugglerController::instance().gameplay()),
      _bus(globalBus ? globalBus : &CustomEventDispatcher::instance()) {}

AnimationController::~AnimationController() {
    stopWaitingForSignal();
    for (auto& list : _running)
        for (auto& animation : list.items) animation->setCompletionListener(nullptr);
}

void AnimationController::queue(std::string_view id, std::shared_ptr<engine::DisplayObject> target,
                                AnimationProperties properties) {
    auto list = findById(_batch, id);
    if (list == _batch.end()) {
        _batch.push_back({std::string(id), takeSpare(_spareQueued)});
        list = std::prev(_batch.end());
    }
    list->items.push_back({std::move(target), std::move(properties)});
}

namespace {

AnimationProperties towards(const engine::Point& position) {
    AnimationProperties properties;
    properties.x = position.x;
    properties.y = position.y;
    return properties;
}

}  // namespace

void AnimationController::dropAnimation(std::shared_ptr<engine::DisplayObject> target, const engine::Point& position,
                                        const std::vector<engine::Point>* viaPoints) {
    AnimationProperties properties = towards(position);
    properties.alpha = 1;
    if (viaPoints) {
        std::vector<engine::Point> points = viaPoints->empty() ? std::vector<engine::Point>() : takeSpare(_spareViaPoints);
        points.assign(viaPoints->begin(), viaPoints->end());
        properties.viaPoints = std::move(points);
    }
    queue(AnimationID::DROP_ANIMATION, std::move(target), std::move(properties));
}

void AnimationController::initialDropAnimation(std::shared_ptr<engine::DisplayObject> target,
                                               const engine::Point& position) {
    AnimationProperties properties = towards(position);
    properties.alpha = 1;
    queue(AnimationID::INITIAL_DROP_ANIMATION, std::move(target), std::move(properties));
}

void AnimationController::swapAnimation(std::shared_ptr<engine::DisplayObject> target, const engine::Point& position,
                                        double time) {
    AnimationProperties properties = towards(position);
    properties.time = time;
    queue(AnimationID::SWAP_ANIMATION, std::move(target), std::move(properties));
}

void AnimationController::shuffleAnimation(std::shared_ptr<engine::DisplayObject> target,
                                           const engine::Point& position) {
    queue(AnimationID::SHUFFLE_ANIMATION, std::move(target), towards(position));
}

std::size_t AnimationController::queuedCount() const {
    std::size_t count = 0;
    for (const auto& list : _batch) count += list.items.size();
    return count;
}

AnimationController::RunningBatch& AnimationController::runningOf(std::string_view id) {
    auto list = findById(_running, id);
    if (list != _running.end()) return *list;
    _running.push_back({std::string(id), takeSpare(_spareRunning), takeSpare(_spareRunning), ++_lastBatch});
    return _running.back();
}

AnimationController::BatchNumber AnimationController::runningBatch(std::string_view id) const {
    auto list = findById(_running, id);
    return list == _running.end() ? 0 : list->batch;
}

void AnimationController::startBatch() {
    if (_batch.empty()) return;
    // A new, empty batch first: nothing below calls out, but the batch is the caller's to
    // refill as soon as this returns.
    std::vector<ById<Queued>> batch;
    batch.swap(_batch);
    _batch.swap(_spareBatch);

    // Ids in the order they were first queued, so both devices start the same tweens in the
    // same order and their completions arrive in the same order.
    for (auto& list : batch) {
        const auto& prototype = _factory.getAnimationPrototype(list.id);
        if (!prototype) throw Match3Error("No board animation registered under the id " + list.id);
        RunningBatch& batchOfId = runningOf(list.id);
        Running& running = batchOfId.items;
        const BatchNumber number = batchOfId.batch;
        std::size_t firstNew = running.size();
        const bool drawn = !_settings || _settings->boardDrawn();
        for (auto& entry : list.items) {
            running.push_back(prototype->getAnimation(std::move(entry.target), std::move(entry.properties), _clock));
            running.back()->setEndsOnly(!drawn);
        }
        applySequencing(list.id, running, firstNew);

        if (list.id == AnimationID::INITIAL_DROP_ANIMATION) {
            if (!_waitingForSignal) {
                _waitingForSignal = true;
                _bus->addEventListener(AnimationEvent::INITIAL_DROP_ANIMATION, signalKey(this),
                                       [this] { onInitialDropSignal(); });
            }
            continue;
        }
        startTogether(running, firstNew, drawn, number);
    }
    for (auto& list : batch) giveBack(_spareQueued, std::move(list.items));
    batch.clear();
    _spareBatch.swap(batch);
}

void AnimationController::clearBatch() { _batch.clear(); }

void AnimationController::applySequencing(std::string_view id, Running& running, std::size_t& firstNew) {
    if (_vertical != AnimationSequence::TOP_TO_BOTTOM || id != AnimationID::DROP_ANIMATION) return;
    // Each gem keeps only its last queued drop, which takes it straight from where it is drawn
    // now to its final cell. A superseded drop that is already running is taken off the clock:
    // it never completes, so it can neither end its batch early nor reach the completion step
    // as an animation the controller no longer tracks.
    for (std::size_t i = 0; i < running.size();) {
        const auto& target = running[i]->target();
        const bool queuedAgain = std::any_of(running.begin() + static_cast<std::ptrdiff_t>(i) + 1, running.end(),
                                             [&](const auto& later) { return later->target() == target; });
        if (!queuedAgain) {
            ++i;
            continue;
        }
        retire(running[i]);
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < firstNew) --firstNew;
    }
}

void AnimationController::retire(const std::shared_ptr<Animation>& animation) { cleanAnimation(*animation); }

void AnimationController::cleanAnimation(Animation& animation) {
    giveBack(_spareViaPoints, animation.takeViaPoints(), MOST_SPARE_VIA_POINTS);
    animation.clean();
}

void AnimationController::listenAndStart(const std::shared_ptr<Animation>& animation, BatchNumber batch) {
    animation->setCompletionListener([this, batch](Animation& finished) { onAnimationComplete(finished, batch); });
    animation->start();
}

void AnimationController::startTogether(const Running& running, std::size_t firstNew, bool drawn, BatchNumber batch) {
    if (firstNew >= running.size()) return;
    // The new ones that sequencing kept, in the order they were queued, all moved by one wave:
    // they start on the same step with their prototype's easing and delay.
    const Animation& first = *running[firstNew];
    auto wave = engine::TweenWave::create(first.easingLookup(), first.delay(), !drawn, &Animation::completeInWave);
    std::size_t joined = firstNew;
    while (joined < running.size() && running[joined]->delay() == first.delay() && running[joined]->joinWave(wave)) ++joined;
    if (joined < running.size()) {
        // Not all alike: each on a tween of its own, in the same order.
        for (std::size_t index = firstNew; index < joined; ++index) running[index]->kill();
        for (std::size_t index = firstNew; index < running.size(); ++index) listenAndStart(running[index], batch);
        return;
    }
    for (std::size_t index = firstNew; index < running.size(); ++index)
        running[index]->setCompletionListener(
            [this, batch](Animation& finished) { onAnimationComplete(finished, batch); });
    if (_clock) _clock->add(wave);
}

bool AnimationController::waitsForInitialDrop(const engine::DisplayObject* target) const {
    if (!_waitingForSignal || !target) return false;
    auto list = findById(_running, AnimationID::INITIAL_DROP_ANIMATION);
    if (list == _running.end()) return false;
    return std::any_of(list->items.begin(), list->items.end(),
                       [target](const auto& animation) { return animation->target().get() == target; });
}

void AnimationController::onInitialDropSignal() {
    stopWaitingForSignal();
    auto list = findById(_running, AnimationID::INITIAL_DROP_ANIMATION);
    if (list == _running.end()) return;
    // A copy: a zero-length drop still completes only on the next clock step, but the list
    // must not be walked while anything could change it.
    const Running waiting = list->items;
    const BatchNumber batch = list->batch;
    for (const auto& animation : waiting) {
        followGemsCell(*animation);
        listenAndStart(animation, batch);
    }
}

void AnimationController::followGemsCell(Animation& drop) {
    // A skill acting as the battle begins (a passive that rearranges gems) can move gems to
    // other cells while their first drop waits for the start sequence. Each drop then ends on
    // the cell its gem stands in now, from the same height above it as every other gem.
    engine::DisplayObject* shown = drop.target().get();
    const auto* gem = dynamic_cast<const IBlock*>(shown);
    const Node* cell = gem ? gem->parentNode() : nullptr;
    const AnimationProperties& end = drop.properties();
    if (!cell || !end.x || !end.y) return;
    const engine::Point now = cell->position();
    if (now.x == *end.x && now.y == *end.y) return;
    shown->setPosition(shown->x() + now.x - *end.x, shown->y() + now.y - *end.y);
    drop.retarget(now);
}

void AnimationController::stopWaitingForSignal() {
    if (!_waitingForSignal) return;
    _waitingForSignal = false;
    _bus->removeEventListener(AnimationEvent::INITIAL_DROP_ANIMATION, signalKey(this));
}

void AnimationController::onAnimationComplete(Animation& finishedAnimation, BatchNumber batch) {
    auto keepAlive = weak_from_this().lock();

    // By its number, not by the id's text: an animation stays in the batch it joined until it
    // ends, and the batch stays until its last animation has ended.
    auto list = std::find_if(_running.begin(), _running.end(), [batch](const auto& entry) { return entry.batch == batch; });
    if (list == _running.end()) throw Match3Error(RUNNING_WILD);
    auto found = std::find_if(list->items.begin(), list->items.end(),
                              [&](const auto& animation) { return animation.get() == &finishedAnimation; });
    if (found == list->items.end()) throw Match3Error(RUNNING_WILD);

    // Moved, not copied: the instance's own end holds it until this notice is over.
    finishedAnimation.setCompletionListener(nullptr);
    list->finished.push_back(std::move(*found));
    list->items.erase(found);
    if (!list->items.empty()) return;

    // The id's lists are forgotten before anyone hears of the end, so a listener that starts a
    // new batch of the same id starts a fresh batch of its own.
    const BatchNumber ending = list->batch;
    giveBack(_spareRunning, std::move(list->items));
    Running finished = std::move(list->finished);
    _running.erase(list);

    // Held for both notices: a listener may clean the engine, and with it the settings record.
    std::shared_ptr<engine::EventDispatcher> dispatcher = engineDispatcher();
    if (dispatcher) {
        AnimationEvent batchComplete(AnimationEvent::ANIMATION_BATCH_COMPLETE, std::move(finished));
        // Restored afterwards: a listener's own clock work could end another batch inside.
        const BatchNumber outer = std::exchange(_endingBatch, ending);
        dispatcher->dispatchEvent(batchComplete);
        _endingBatch = outer;
        finished = batchComplete.takeAnimations();
    }
    for (const auto& done : finished) cleanAnimation(*done);
    if (_running.empty() && dispatcher) {
        AnimationEvent allComplete(AnimationEvent::ALL_ANIMATIONS_COMPLETE);
        dispatcher->dispatchEvent(allComplete);
    }
    giveBack(_spareRunning, std::move(finished));
}

std::shared_ptr<engine::EventDispatcher> AnimationController::engineDispatcher() const {
    if (!_settings || !_settings->engine()) return nullptr;
    return _settings->engine()->eventDispatcher();
}

void AnimationController::clean() { stopWaitingForSignal(); }

}  // namespace vortalis
