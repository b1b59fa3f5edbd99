/*
 * Moves display objects, mostly gems, from where they stand to an end point, straight or along
 * via-points, and reports when they arrive. A prototype from create serves as the pattern:
 * getAnimation copies it for one target and fixes the running time and path. The instance is then
 * driven either by its own tween, built at the first start, or by a shared wave; joinWave has to
 * come before that start, because a built tween rules it out. Both drivers write through
 * setTweenProperty or setTweenProperties, which shift the property id and pass the value to the
 * target. Both also finish in onTweenComplete.
 */
#include "minigames/match3/animations/Animation.h"

#include <array>
#include <cmath>
#include <typeinfo>

#include "engine/animation/RecyclingAllocator.h"
#include "minigames/match3/animations/AnimationEvent.h"
#include "minigames/match3/animations/AnimationID.h"
#include "minigames/match3/utils/SlowMode.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

namespace {

// Filled once, at the first call; entry 0 keeps the zero of the empty initialiser.
const std::array<double, Animation::MAX_LOOKUP + 1>& sqrtTable() {
    static const std::array<double, Animation::MAX_LOOKUP + 1> table = [] {
        std::array<double, Animation::MAX_LOOKUP + 1> roots{};
        for (int n = 1; n <= Animation::MAX_LOOKUP; ++n) roots[n] = std::sqrt(static_cast<double>(n));
        return roots;
    }();
    return table;
}

// The points of a drop's chain in one block: its start, its end and its via-points.
struct ChainPoints {
    // Start, end and up to six via-points; longer paths get separately allocated points in
    // buildPath.
    static constexpr std::size_t MOST = 8;
    std::array<engine::Point, MOST> points;
};

}  // namespace

std::shared_ptr<Animation> Animation::create(std::string_view id, double duration, double delay,
                                             std::string_view easing, std::function<void()> callback) {
    // Recycled memory: every drop, swap and shuffle of a gem makes an instance.
    return engine::makeRecycledShared<Animation>(ConstructionToken{}, id, duration, delay, easing, std::move(callback));
}

// _drop is worked out from _id, not from the argument, so _id has to stay declared before _drop in
// the class. An empty id becomes the default one first.
Animation::Animation(ConstructionToken, std::string_view id, double duration, double delay, std::string_view easing,
                     std::function<void()> callback)
    : _id(id.empty() ? std::string(AnimationID::DEFAULT_ANIMATION) : std::string(id)),
      _drop(_id == AnimationID::DROP_ANIMATION),
      _duration(duration),
      _delay(delay),
      _easing(easing),
      _callback(std::move(callback)) {}

Animation::Animation(ConstructionToken, const Animation& prototype)
    : _id(prototype._id),
      _drop(prototype._drop),
      _duration(prototype._duration),
      _delay(prototype._delay),
      _easing(prototype._easing),
      _callback(prototype._callback) {}

// The tween's completion handler holds a bare pointer to this instance, so the tween has to be off
// the clock before the instance is gone.
Animation::~Animation() { kill(); }

// Values above MAX_LOOKUP share the last entry: 4 gives 2, while 9 gives the root of 7, about
// 2.65. The cap also keeps the index inside the table.
double Animation::lookupSqrt(int n) {
    if (n < 1) return 0;
    return sqrtTable()[n > MAX_LOOKUP ? MAX_LOOKUP : n];
}

std::shared_ptr<Animation> Animation::getAnimation(std::shared_ptr<engine::DisplayObject> target,
                                                   AnimationProperties properties,
                                                   const std::shared_ptr<engine::Juggler>& clock) {
    auto instance = engine::makeRecycledShared<Animation>(ConstructionToken{}, *this);
    // The copying constructor does not take the slow factor over, so without this line the
    // instance would report 1.
    instance->_slowModeValue = _slowModeValue;
    instance->_clock = clock;

    // The time is chosen in rising order of precedence: the prototype's duration, then a given
    // time that is a number, then, for a drop with an end height, the scaled fall. With a duration
    // of 0.3, a fall of 200 is 3 whole cells and takes 0.3 * 1.73, about 0.52 seconds; a fall of
    // less than 64 is 0 cells and takes no time. The slow factors multiply whichever was chosen.
    double time = _duration;
    if (properties.time && !std::isnan(*properties.time)) time = *properties.time;
    properties.time.reset();
    if (_drop && target && properties.y) {
        // Only the fall counts: a gem sliding sideways along its via-points is not slower.
        const int cells = static_cast<int>(std::abs(*properties.y - target->y()) / DROP_CELL_SIZE);
        time = _duration * lookupSqrt(cells);
    }
    time *= _slowModeValue * SlowMode::factor();

    instance->_time = time;
    instance->_target = std::move(target);
    instance->_properties = std::move(properties);
    instance->buildPath();
    return instance;
}

// Dropping the tween makes the next start build a new one towards the new end. The via-points stay
// and are joined into a fresh chain, and the running time remains the one getAnimation worked out
// for the first end point.
void Animation::retarget(const engine::Point& position) {
    _properties.x = position.x;
    _properties.y = position.y;
    _tween.reset();
    buildPath();
}

void Animation::buildPath() {
    if (!_target) return;
    const bool hasVia = _properties.viaPoints && !_properties.viaPoints->empty();
    if (!hasVia) {
        // An empty list is treated as no list, so plannedProperties can take the presence of
        // via-points as the sign that a chain is travelled.
        _properties.viaPoints.reset();
        return;
    }
    const engine::Point from{_target->x(), _target->y()};
    const engine::Point to{_properties.x.value_or(_target->x()), _properties.y.value_or(_target->y())};
    const std::vector<engine::Point>& via = *_properties.viaPoints;
    if (via.size() + 2 <= ChainPoints::MOST) {
        // Nobody else holds the chain's points: one block holds them all, each handed to the
        // chain as a share of it.
        auto block = engine::makeRecycledShared<ChainPoints>();
        block->points[0] = from;
        block->points[1] = to;
        // Each pointer shares ownership of the whole block while pointing at one entry, so the
        // block lives as long as any point of it is held. With two via-points, entries 0 and 1 are
        // start and end, and 2 and 3 the via-points.
        const auto pointOf = [&block](std::size_t index) {
            return std::shared_ptr<engine::Point>(block, &block->points[index]);
        };
        _chain.emplace(pointOf(0), pointOf(1), via.size());
        for (std::size_t index = 0; index < via.size(); ++index) {
            block->points[index + 2] = via[index];
            _chain->pushControl(pointOf(index + 2));
        }
    } else {
        _chain.emplace(engine::makeRecycledShared<engine::Point>(from), engine::makeRecycledShared<engine::Point>(to),
                       via.size());
        for (const auto& point : via) _chain->pushControl(engine::makeRecycledShared<engine::Point>(point));
    }
    _distance = 0;
}

// Both arrays need room for three entries. On a chain the travelled distance is the only thing
// planned, running from 0 to the chain's length, since x and y follow from it and already served
// as the chain's end. Without a target nothing is planned.
std::size_t Animation::plannedProperties(int* ids, double* ends) const {
    if (!_target) return 0;
    if (_properties.viaPoints && _chain) {
        ids[0] = PROPERTY_DISTANCE;
        ends[0] = _chain->length();
        return 1;
    }
    std::size_t count = 0;
    // A gem names its properties as every display object does (this instance's ids are the
    // target's shifted by one); any other target is asked by name.
    const bool gem = typeid(*_target) == typeid(Block);
    // An end value that was not given is left out, so that property is not touched at all. The
    // shift by one keeps id 0 free for the distance.
    const auto plan = [&](std::string_view name, int shiftedId, const std::optional<double>& end) {
        if (!end) return;
        const int id = gem ? shiftedId : tweenPropertyId(name);
        if (id == UNKNOWN_PROPERTY) return;
        ids[count] = id;
        ends[count] = *end;
        ++count;
    };
    plan(engine::TweenProperties::X, engine::DisplayObject::PROPERTY_X + 1, _properties.x);
    plan(engine::TweenProperties::Y, engine::DisplayObject::PROPERTY_Y + 1, _properties.y);
    plan(engine::TweenProperties::ALPHA, engine::DisplayObject::PROPERTY_ALPHA + 1, _properties.alpha);
    return count;
}

void Animation::buildTween() {
    _tween = engine::Tween::create(shared_from_this(), _time, _easing);
    _tween->setDelay(_delay);
    _tween->setEndsOnly(_endsOnly);
    _tween->onComplete([this] { onTweenComplete(); });
    std::array<int, 3> ids;
    std::array<double, 3> ends;
    const std::size_t count = plannedProperties(ids.data(), ends.data());
    for (std::size_t index = 0; index < count; ++index) _tween->animateProperty(ids[index], ends[index]);
}

// Remembered as well as passed on, because the tween may not exist yet; buildTween hands the
// stored flag to it.
void Animation::setEndsOnly(bool endsOnly) {
    _endsOnly = endsOnly;
    if (_tween) _tween->setEndsOnly(endsOnly);
}

// Refused when the instance already has a tween or is in a living wave, as two drivers would then
// write to the same target. The membership is recorded only after the wave has accepted.
bool Animation::joinWave(const std::shared_ptr<engine::TweenWave>& wave) {
    if (!wave || _tween || _wave.lock()) return false;
    std::array<int, 3> ids;
    std::array<double, 3> ends;
    const std::size_t count = plannedProperties(ids.data(), ends.data());
    const std::size_t member = wave->add(shared_from_this(), _time, ids.data(), ends.data(), count);
    if (member == engine::TweenWave::NO_MEMBER) return false;
    _wave = wave;
    _waveMember = member;
    return true;
}

void Animation::completeInWave(engine::ITweenTarget& member) {
    // Only board animations join the waves the controller makes.
    auto& animation = static_cast<Animation&>(member);
    // The membership is cleared before the end is announced, so a listener that kills or pauses
    // this instance no longer reaches into the wave through an old member number.
    animation._wave.reset();
    animation._waveMember = engine::TweenWave::NO_MEMBER;
    animation.onTweenComplete();
}

void Animation::leaveWave() {
    if (auto wave = _wave.lock()) wave->drop(_waveMember);
    _wave.reset();
    _waveMember = engine::TweenWave::NO_MEMBER;
}

void Animation::start() {
    // Its wave is on the clock already.
    if (_wave.lock()) return;
    // The clock is held weakly: once it is gone, starting does nothing. Building the tween this
    // late lets delay, easing and properties still be changed between getAnimation and the first
    // start.
    auto clock = _clock.lock();
    if (!clock) return;
    if (!_tween) buildTween();
    clock->add(_tween);
}

void Animation::pause() {
    if (auto wave = _wave.lock()) {
        // Out of the wave, as the tween it would have been, off the clock.
        _tween = wave->detach(_waveMember);
        _wave.reset();
        _waveMember = engine::TweenWave::NO_MEMBER;
        // In the wave the end came through completeInWave; the detached tween needs the handler
        // buildTween would have given it, or the end would go unannounced after a resume.
        if (_tween) _tween->onComplete([this] { onTweenComplete(); });
        return;
    }
    auto clock = _clock.lock();
    if (clock && _tween) clock->remove(_tween);
}

void Animation::resume() { start(); }

void Animation::kill() {
    leaveWave();
    if (!_tween) return;
    if (auto clock = _clock.lock()) clock->remove(_tween);
    _tween.reset();
}

void Animation::clean() {
    kill();
    _target.reset();
    // A bare pointer into the target, which may have been destroyed with the release just above,
    // so it has to be cleared along with it.
    _targetBlock = nullptr;
    _properties = {};
    _chain.reset();
    _easing = {};
    _callback = nullptr;
    _completionListener = nullptr;
}

void Animation::onTweenComplete() {
    // The instance may be released by a listener; keep it until the notice has gone out.
    auto self = shared_from_this();
    if (_callback) _callback();
    if (_completionListener) {
        // Called through a copy, since the listener may call clean or set another listener, which
        // would destroy the stored function while it is running.
        CompletionListener listener = _completionListener;
        listener(*this);
    }
    if (!hasEventListener(AnimationEvent::ANIMATION_COMPLETE)) return;
    engine::Event complete{AnimationEvent::ANIMATION_COMPLETE};
    dispatchEvent(complete);
}

// The cell is noted at the first write, not when the instance is made, so a gem may still change
// cells before it starts moving. Later both sides have to agree: the gem names the same cell and
// that cell still holds the gem. A gem that had no cell at the first write counts as placed while
// it has none, and targets that are not gems always do.
bool Animation::targetStillPlaced() {
    if (!_placedChecked) {
        _placedChecked = true;
        // The board's own gem class by its exact type, any other display object the long way.
        engine::DisplayObject* target = _target.get();
        if (target && typeid(*target) == typeid(Block))
            _targetBlock = static_cast<Block*>(target);
        else
            _targetBlock = dynamic_cast<IBlock*>(target);
        if (_targetBlock) _placedCell = _targetBlock->parentNode();
    }
    IBlock* block = _targetBlock;
    if (!block) return true;
    Node* cell = block->parentNode();
    if (cell != _placedCell) return false;
    return !cell || cell->block().get() == block;
}

int Animation::tweenPropertyId(std::string_view name) const {
    if (name == "distance") return PROPERTY_DISTANCE;
    if (!_target) return UNKNOWN_PROPERTY;
    const int id = _target->tweenPropertyId(name);
    // The unknown marker is passed through unshifted; adding one would turn it into something
    // callers no longer recognise.
    return id == UNKNOWN_PROPERTY ? UNKNOWN_PROPERTY : id + 1;
}

double Animation::tweenProperty(int id) const {
    if (id == PROPERTY_DISTANCE) return _distance;
    return _target ? _target->tweenProperty(id - 1) : 0;
}

void Animation::setTweenProperty(int id, double value) {
    // A refused write is dropped silently while the tween or wave runs on, so the end still comes
    // at its usual time.
    if (!_target || !targetStillPlaced()) return;
    if (id == PROPERTY_DISTANCE) {
        _distance = value;
        if (!_chain) return;
        const engine::Point point = _chain->getPointByDistance(value);
        // A gem places what follows it once for both coordinates.
        if (_targetBlock) {
            _targetBlock->setPosition(point.x, point.y);
            return;
        }
        _target->setTweenProperty(engine::DisplayObject::PROPERTY_X, point.x);
        _target->setTweenProperty(engine::DisplayObject::PROPERTY_Y, point.y);
        return;
    }
    _target->setTweenProperty(id - 1, value);
}

bool Animation::setTweenProperties(const int* ids, const double* values, std::size_t count) {
    // A drop along a chain moves its distance alone: written here as one write would, so its last
    // step is not first refused and then written again one by one. The distance among other
    // properties, and long lists, go one by one.
    if (count == 1 && ids[0] == PROPERTY_DISTANCE) {
        setTweenProperty(PROPERTY_DISTANCE, values[0]);
        return true;
    }
    constexpr std::size_t MOST = 8;
    if (count > MOST) return false;
    for (std::size_t index = 0; index < count; ++index)
        if (ids[index] == PROPERTY_DISTANCE) return false;
    // True although nothing is written: the step counts as dealt with, which spares the caller
    // from trying each value singly only to have it refused again.
    if (!_target || !targetStillPlaced()) return true;
    std::array<int, MOST> targetIds;
    for (std::size_t index = 0; index < count; ++index) targetIds[index] = ids[index] - 1;
    // If the target declines the joint write, the values are passed one by one right here, with
    // the ids already shifted back, and the caller still hears that the step is done.
    if (_target->setTweenProperties(targetIds.data(), values, count)) return true;
    for (std::size_t index = 0; index < count; ++index) _target->setTweenProperty(targetIds[index], values[index]);
    return true;
}

}  // namespace vortalis
