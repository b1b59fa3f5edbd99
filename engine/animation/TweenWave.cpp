/*
 * Drives a group of property animations from one shared time sum. addMember fills the list before
 * the first step; advanceTime then moves the time and passes each member with something to do to
 * step, which turns the time into a ratio that applyRatio eases and writes to the target. An ended
 * member is only marked not live and keeps its slot, so an index stays good as a handle for drop
 * and detach.
 */
#include "engine/animation/TweenWave.h"

#include "engine/animation/RecyclingAllocator.h"
#include "engine/animation/Tween.h"
#include "engine/animation/TweenInterpolation.h"
#include "engine/core/ErrorBoundary.h"

namespace engine {

namespace {

// Member lists kept for their room: a board starts a few waves every move.
template <class List>
std::vector<List>& spareLists() {
    // Never deleted, so a wave destroyed while the program exits still finds it.
    static auto* lists = new std::vector<List>();
    return *lists;
}
constexpr std::size_t MOST_SPARE_LISTS = 16;

}  // namespace

std::shared_ptr<TweenWave> TweenWave::create(const TransitionLookup& easing, double delay, bool endsOnly,
                                             Completion completion) {
    return makeRecycledShared<TweenWave>(ConstructionToken{}, easing, delay, endsOnly, completion);
}

// A delay that is negative or not a number counts as none. _time can start from _delay because
// _delay is declared before it.
TweenWave::TweenWave(ConstructionToken, const TransitionLookup& easing, double delay, bool endsOnly, Completion completion)
    : _lookup(easing), _delay(delay > 0 ? delay : 0), _endsOnly(endsOnly), _completion(completion), _time(-_delay) {
    auto& spares = spareLists<std::vector<Member>>();
    if (!spares.empty()) {
        _members = std::move(spares.back());
        spares.pop_back();
    }
    if (_lookup.current()) {
        _plain = _lookup._plain;
        if (!_plain && _lookup._function) _function = *_lookup._function;
    } else {
        // The easings changed since the lookup: by its name again, as a tween would.
        bool found = false;
        const TransitionFunction& function = Transitions::get(_lookup.name(), &found, &_plain);
        if (!_plain) _function = function;
    }
}

TweenWave::~TweenWave() {
    // Releases the targets now; only the empty list's room goes to the spares.
    _members.clear();
    auto& spares = spareLists<std::vector<Member>>();
    if (_members.capacity() == 0 || spares.size() >= MOST_SPARE_LISTS) return;
    try {
        // Growing the spares may throw, which must not leave a destructor; the list is then simply
        // freed with the wave.
        spares.push_back(std::move(_members));
    } catch (...) {
    }
}

std::size_t TweenWave::addMember(AnimationTarget target, ITweenTarget* named, double time, const int* ids,
                                 const double* ends, std::size_t count) {
    if (_started || count > MOST_PROPERTIES || !named || target.isGone()) return NO_MEMBER;
    Member& member = _members.emplace_back();
    member.target = std::move(target);
    member.named = named;
    // The lower bound also keeps step's division by totalTime valid.
    member.totalTime = time > Tween::MIN_DURATION ? time : Tween::MIN_DURATION;
    member.count = 0;
    for (std::size_t index = 0; index < count; ++index) {
        // Skipped ids leave a shorter member, even an empty one, which still runs its time and
        // completes.
        if (ids[index] == ITweenTarget::UNKNOWN_PROPERTY) continue;
        // A property given twice keeps its place and takes the later end, as animateProperty does.
        std::size_t at = 0;
        while (at < member.count && member.ids[at] != ids[index]) ++at;
        // For example, ids 3, 5, 3 with ends 10, 20, 30 become ids 3, 5 with ends 30, 20.
        if (at == member.count) member.ids[member.count++] = ids[index];
        member.ends[at] = ends[index];
    }
    ++_live;
    return _members.size() - 1;
}

void TweenWave::end(Member& member) {
    // Ending twice must count once: _live is unsigned and would wrap below zero.
    if (!member.live) return;
    member.live = false;
    --_live;
}

void TweenWave::drop(std::size_t member) {
    if (member < _members.size()) end(_members[member]);
}

std::shared_ptr<Tween> TweenWave::detach(std::size_t index) {
    if (!isMember(index)) return nullptr;
    Member& member = _members[index];
    auto tween = makeRecycledShared<Tween>(Tween::ConstructionToken{}, member.target, member.named, member.totalTime, _lookup);
    tween->setDelay(_delay);
    for (std::size_t at = 0; at < member.count; ++at) {
        tween->animateProperty(member.ids[at], member.ends[at]);
        // The member's ids are known and distinct, so the property just added sits at the same
        // index.
        Tween::Property& property = tween->_properties[at];
        property.hasStart = (member.hasStart >> at & 1) != 0;
        property.startValue = member.starts[at];
    }
    // A member not yet stepped in the advance now running has not had this step's time.
    const double reached = _advancing && index > _cursor ? _previousTime : _time;
    // With a step from 0.10 to 0.12 and the cursor at 3, member 5 leaves with 0.10 and member 2
    // with 0.12.
    tween->_currentTime = reached;
    // Past its delay the run has already started, so the tween must not count as unstarted.
    if (reached > 0) tween->_currentCycle = 0;
    tween->_writeAtOnce = member.writeAtOnce;
    tween->_targetWritesSingly = member.writesSingly;
    tween->setEndsOnly(_endsOnly);
    end(member);
    return tween;
}

void TweenWave::advanceTime(double seconds) {
    if (!(seconds > 0) || _live == 0) return;
    _started = true;
    _previousTime = _time;
    // With a delay of 0.05 and steps of 0.02 the fourth step, from -0.01 to 0.01, is the first.
    // Landing exactly on 0 still counts as delay.
    const bool first = _time <= 0;
    _time += seconds;
    if (_time <= 0) return;  // the delay is still running
    struct Scope {
        bool& advancing;
        ~Scope() { advancing = false; }
    } scope{_advancing};
    _advancing = true;
    // Members are added before the first step only: the list does not move under the walk.
    const std::size_t count = _members.size();
    for (std::size_t index = 0; index < count; ++index) {
        const Member& member = _members[index];
        if (!member.live) continue;
        // Inside its run after this step, an ends-only member does nothing.
        if (!first && _endsOnly && _time < member.totalTime - ANIMATION_TIME_TOLERANCE) continue;
        _cursor = index;
        // A failing member is taken off, as a failing tween is, and the others go on.
        if (ErrorBoundary::run("tween", [&] { step(index, first); })) end(_members[index]);
        if (_live == 0) return;
    }
    if (!_endsOnly) return;
    // Worked out again after each walk: with ends at 0.3 and 0.5 the bound lies just under 0.3,
    // then just under 0.5. A drop in between leaves it too low at worst, which costs one needless
    // walk.
    _quietUntil = std::numeric_limits<double>::infinity();
    for (const Member& member : _members)
        if (member.live && member.totalTime - ANIMATION_TIME_TOLERANCE < _quietUntil)
            _quietUntil = member.totalTime - ANIMATION_TIME_TOLERANCE;
}

void TweenWave::step(std::size_t index, bool first) {
    Member& member = _members[index];
    if (member.target.isGone()) {
        end(member);
        return;
    }
    // Snapping makes the last ratio exactly 1: at 0.51 of a 0.5 run it would otherwise be 1.02.
    const double time = _time >= member.totalTime - ANIMATION_TIME_TOLERANCE ? member.totalTime : _time;
    const bool inBetween = !first && time < member.totalTime;
    if (inBetween && _endsOnly) return;
    if (!applyRatio(member, time / member.totalTime)) return;
    if (time >= member.totalTime) {
        // Ended before the callback, so a drop or detach of this member from inside it finds
        // nothing left to do.
        end(member);
        if (_completion) _completion(*member.named);
    }
}

bool TweenWave::applyAtOnce(Member& member, double progress) {
    std::array<double, MOST_PROPERTIES> values;
    for (std::size_t at = 0; at < member.count; ++at)
        values[at] = tweenInterpolate(member.starts[at], member.ends[at], progress);
    if (member.named->setTweenProperties(member.ids.data(), values.data(), member.count)) return true;
    // The refusal is remembered for good. applyRatio goes on to its single writes with the same
    // progress, so this step is not lost.
    member.writeAtOnce = false;
    member.writesSingly = true;
    return false;
}

bool TweenWave::applyRatio(Member& member, double ratio) {
    const double progress = _plain ? _plain(ratio) : _function(ratio);
    const auto gone = [&member, this] {
        if (!member.target.isGone()) return false;
        end(member);
        return true;
    };
    // Only an easing of anyone's code can have released the target since it was seen alive.
    if (!_plain && gone()) return false;
    if (member.writeAtOnce && applyAtOnce(member, progress)) return !gone();
    for (std::size_t at = 0; at < member.count; ++at) {
        // A setter may have released the target, so it is checked again before each further
        // property.
        if (at > 0 && gone()) return false;
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << at);
        // Read just before this property's own write, after the earlier ones were written; the bit
        // keeps later steps from reading a moved value as the start.
        if ((member.hasStart & bit) == 0) member.starts[at] = member.named->tweenProperty(member.ids[at]);
        member.hasStart |= bit;
        member.named->setTweenProperty(member.ids[at], tweenInterpolate(member.starts[at], member.ends[at], progress));
    }
    // Reached only after a full pass, when every start value is read, as applyAtOnce needs.
    if (!member.writesSingly) member.writeAtOnce = true;
    return !gone();
}

}  // namespace engine
