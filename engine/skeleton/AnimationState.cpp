/*
 * Runs animations on tracks, blends between them and tells listeners what happened. A track points
 * at its current entry; the queue hangs off that entry's `_next` chain, and the entry fading out
 * beneath it is its `_mixingFrom`. `update` moves the clocks and hands tracks over, while `apply`
 * only reads that state to pose a skeleton. Calls that change tracks or clocks collect notices as
 * they go and deliver them at the end, so listeners meet finished bookkeeping and may call back
 * in.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/animation/IAnimatable.h"

namespace engine {

namespace {
// A clock that jumped across more passes than this reports this many completions.
constexpr double MAX_COMPLETIONS_PER_UPDATE = 64;
}  // namespace

AnimationState::AnimationState(std::shared_ptr<const AnimationStateData> data) : _data(std::move(data)) {
    if (!_data) throw std::invalid_argument("AnimationState needs animation state data");
    // Room for a busy frame's notices, so that reporting allocates nothing in the steady state.
    _notices.reserve(32);
    _events.reserve(32);
}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int track, std::string_view name, bool loop) {
    if (track < 0 || track > MAX_TRACK) return nullptr;
    const Animation* animation = _data->skeletonData().findAnimation(name);
    if (!animation) return nullptr;
    // Grown only once the track and name are known to be good, so callers that get an entry can
    // index `_tracks` directly and failed calls change nothing.
    if (static_cast<std::size_t>(track) >= _tracks.size()) _tracks.resize(track + 1);
    return std::make_shared<TrackEntry>(TrackEntry::ConstructionToken{}, *animation, track, loop);
}

std::shared_ptr<TrackEntry> AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    std::shared_ptr<TrackEntry> entry = makeEntry(track, name, loop);
    if (!entry) return nullptr;
    std::shared_ptr<TrackEntry> previous = _tracks[track];
    if (previous) {
        previous->_next = nullptr;  // queued entries never started: they go without notice
        // If A is playing and B and then C are set with no update in between, B gets its start and
        // end notices and C blends from A. An entry still waiting out its delay never started, so
        // it ends without a notice. When nothing was mixing beneath, C begins without a mix.
        if (previous->_fresh) {
            // Replaced before it was ever shown: blend from what was on screen instead.
            if (previous->_waiting <= 0) notify(AnimationStateEvent::END, previous);
            std::shared_ptr<TrackEntry> shown = std::move(previous->_mixingFrom);
            previous->_held.clear();
            previous = std::move(shown);
        }
    }
    if (previous) entry->mixDuration = _data->mix(&previous->animation(), &entry->animation());
    begin(track, entry, std::move(previous));
    // Listeners run here, so the returned entry may already have been replaced by one of them.
    deliver();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::addAnimation(int track, std::string_view name, bool loop, double delay) {
    std::shared_ptr<TrackEntry> entry = makeEntry(track, name, loop);
    if (!entry) return nullptr;
    if (!std::isfinite(delay)) delay = 0;
    TrackEntry* last = _tracks[track].get();
    if (!last) {
        // The entry takes the track even while it waits, so later additions queue behind it;
        // `_waiting` keeps it from being posed or announced until then.
        _tracks[track] = entry;
        entry->_waiting = std::max(delay, 0.0);
        if (entry->_waiting <= 0) {
            begin(track, entry, nullptr);
            deliver();
        }
        return entry;
    }
    while (last->_next) last = last->_next.get();
    entry->mixDuration = _data->mix(&last->animation(), &entry->animation());
    if (delay <= 0) {
        const double duration = last->animation().duration;
        double end = duration;
        // The end of the pass in progress: with duration 2 and track time 3, one pass is done and
        // the end is 4, so a delay of -0.5 starts the new entry at 3.5. An entry that has not
        // started yet has track time 0 and counts its first pass.
        if (last->loop && duration > 0)
            end = duration * (1 + std::floor((std::max(last->_trackTime, 0.0) + ANIMATION_TIME_TOLERANCE) / duration));
        delay = std::max(0.0, end + delay);
    }
    entry->_delay = delay;
    last->_next = entry;
    return entry;
}

void AnimationState::begin(int track, const std::shared_ptr<TrackEntry>& entry, std::shared_ptr<TrackEntry> previous) {
    if (previous) {
        // Only two animations blend on a track: the one mixing out lets its own source go.
        if (previous->_mixingFrom) {
            notify(AnimationStateEvent::END, previous->_mixingFrom);
            previous->_mixingFrom = nullptr;
            previous->_held.clear();
        }
        // When the queue hands over, `previous->_next` is the entry itself. Kept together with
        // `_mixingFrom` pointing back, the two would own each other and never be freed.
        previous->_next = nullptr;
        if (entry->mixDuration > 0) {
            const Animation& old = previous->animation();
            entry->_held.assign(old.timelineCount(), 0);
            // Marks which of the old animation's timelines the new one keys too, in the old one's
            // timeline order, as `applyMixingOut` expects.
            for (int i = 0; i < old.timelineCount(); ++i)
                entry->_held[i] = entry->animation().animatesProperty(old.timelineProperty(i)) ? 1 : 0;
            entry->_mixingFrom = std::move(previous);
        } else {
            // Without a mix the old animation is still remembered, so that `apply` puts back what
            // only it had moved.
            entry->_replaced = &previous->animation();
            notify(AnimationStateEvent::END, previous);
        }
    }
    entry->_mixTime = 0;
    _tracks[track] = entry;
    notify(AnimationStateEvent::START, entry);
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size() || !_tracks[track]) return;
    // Taken off the track before any notice goes out, so a listener asking for the current entry
    // finds none.
    std::shared_ptr<TrackEntry> entry = std::move(_tracks[track]);
    entry->_next = nullptr;
    if (entry->_mixingFrom) notify(AnimationStateEvent::END, std::exchange(entry->_mixingFrom, nullptr));
    if (entry->_waiting <= 0) notify(AnimationStateEvent::END, entry);
    deliver();
}

void AnimationState::clearTracks() {
    // Kept from delivering in between, so listeners hear the ends of all tracks in order.
    const bool wasDelivering = std::exchange(_delivering, true);
    for (int track = 0; track < static_cast<int>(_tracks.size()); ++track) clearTrack(track);
    // Inside a listener the flag stays set, and the delivery already running picks up the new
    // notices.
    _delivering = wasDelivering;
    deliver();
}

std::shared_ptr<TrackEntry> AnimationState::getCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[track];
}

void AnimationState::update(double seconds) {
    const double delta = seconds * timeScale;
    // Negative, infinite and not-a-number steps are ignored: the state's clock does not run
    // backwards.
    if (!(delta >= 0) || !std::isfinite(delta)) return;
    for (std::size_t track = 0; track < _tracks.size(); ++track) {
        // An own reference, because `begin` overwrites the track's slot while this entry is still
        // in use.
        std::shared_ptr<TrackEntry> entry = _tracks[track];
        if (!entry) continue;
        double remaining = delta;
        if (entry->_waiting > 0) {
            entry->_waiting -= remaining;
            if (entry->_waiting > ANIMATION_TIME_TOLERANCE) continue;
            // The time beyond the delay counts as playing: a wait of 0.3 and a step of 0.5 leave
            // 0.2 for the first advance.
            remaining = -entry->_waiting;
            entry->_waiting = 0;
            begin(static_cast<int>(track), entry, nullptr);
        }
        advance(entry, remaining);
        // Queued entries whose time has come take over, each with the time left over.
        while (entry->_next && entry->_trackTime + ANIMATION_TIME_TOLERANCE >= entry->_next->_delay) {
            std::shared_ptr<TrackEntry> next = entry->_next;
            const double overshoot = entry->_trackTime - next->_delay;
            // The overshoot is in the old entry's scaled time, so it is turned back into state
            // seconds before the next entry applies its own scale. An overshoot of 0.4 at time
            // scale 2 leaves 0.2. A loop rather than a single test lets several short entries pass
            // in one long step.
            const double leftover = entry->timeScale > 0 ? std::max(0.0, overshoot / entry->timeScale) : 0;
            begin(static_cast<int>(track), next, entry);
            advance(next, leftover);
            entry = std::move(next);
        }
    }
    deliver();
}

void AnimationState::advance(const std::shared_ptr<TrackEntry>& entry, double seconds) {
    // The mix goes first, so the end of the old entry is heard before anything this entry reports
    // in the same step.
    advanceMix(*entry, seconds);
    const Animation& animation = entry->animation();
    const double before = entry->_trackTime;
    entry->_trackTime += seconds * entry->timeScale;
    const double after = entry->_trackTime;

    // Events and completions in time order: each pass's events, then its completion.
    const double duration = animation.duration;
    double windowStart = entry->_fresh ? -1 : before;
    if (entry->loop && duration > 0) {
        // The next loop end after `before`. With duration 2, going from 1.5 to 4.2 reports events
        // up to 2, a completion, events up to 4, a completion, then events up to 4.2. The
        // tolerance is added here as in the loop test, so an end reached a hair early is not
        // completed again on the next update.
        double boundary = (std::floor((std::max(before, 0.0) + ANIMATION_TIME_TOLERANCE) / duration) + 1) * duration;
        for (double passes = 0; boundary <= after + ANIMATION_TIME_TOLERANCE && passes < MAX_COMPLETIONS_PER_UPDATE;
             ++passes, boundary += duration) {
            reportEvents(entry, windowStart, boundary);
            notify(AnimationStateEvent::COMPLETE, entry);
            windowStart = boundary;
        }
        reportEvents(entry, windowStart, after);
    } else {
        reportEvents(entry, windowStart, after);
        // Limits a non-looping animation to one completion, in the step that crosses its end. The
        // `_fresh` test lets an animation of duration 0 complete too, since its clock starts at
        // the end.
        const bool reachedBefore = !entry->_fresh && before + ANIMATION_TIME_TOLERANCE >= duration;
        if (!reachedBefore && after + ANIMATION_TIME_TOLERANCE >= duration)
            notify(AnimationStateEvent::COMPLETE, entry);
    }
    entry->_fresh = false;
}

void AnimationState::reportEvents(const std::shared_ptr<TrackEntry>& entry, double from, double to) {
    _events.clear();
    entry->animation().collectEvents(from, to, entry->loop, _events);
    for (const SkeletonEvent* event : _events) notify(AnimationStateEvent::EVENT, entry, event);
}

void AnimationState::advanceMix(TrackEntry& entry, double seconds) {
    if (!entry._mixingFrom) return;
    TrackEntry& from = *entry._mixingFrom;
    from._trackTime += seconds * from.timeScale;
    // The mix runs on the state's seconds, unaffected by either entry's time scale; only the old
    // entry's own clock is scaled.
    entry._mixTime += seconds;
    if (entry._mixTime + ANIMATION_TIME_TOLERANCE < entry.mixDuration) return;
    // Read before the exchange below, which lets go of the entry that `from` refers to.
    entry._replaced = &from.animation();
    notify(AnimationStateEvent::END, std::exchange(entry._mixingFrom, nullptr));
    entry._held.clear();
}

bool AnimationState::apply(Skeleton& skeleton) const {
    if (&skeleton.data() != &_data->skeletonData()) return false;
    // All resets come before any blending. Done track by track, the reset of a higher track would
    // wipe out what a lower one had just posed.
    for (const auto& entry : _tracks) {
        if (!entry || entry->_waiting > 0) continue;
        if (entry->_replaced) entry->_replaced->resetToSetupPose(skeleton);
        if (entry->_mixingFrom) entry->_mixingFrom->animation().resetToSetupPose(skeleton);
        entry->animation().resetToSetupPose(skeleton);
    }
    for (const auto& entry : _tracks) {
        if (!entry || entry->_waiting > 0) continue;
        double alpha = entry->alpha;
        if (const auto& from = entry->_mixingFrom) {
            const double mix = entry->mixDuration > 0 ? std::min(1.0, entry->_mixTime / entry->mixDuration) : 1.0;
            // At weight 1 and mix 0.25, a property both animations key gets the old value in full
            // and then a quarter of the new one, giving a 75 to 25 blend. What only the old one
            // keys is at 0.75 over the setup pose, and what only the new one keys at 0.25.
            from->animation().applyMixingOut(skeleton, from->_trackTime, from->loop, alpha, alpha * (1 - mix),
                                             entry->_held);
            alpha *= mix;
        }
        entry->animation().apply(skeleton, entry->_trackTime, entry->_trackTime, entry->loop, nullptr, alpha,
                                 MixBlend::Replace);
    }
    return true;
}

void AnimationState::notify(std::string_view type, const std::shared_ptr<TrackEntry>& entry,
                            const SkeletonEvent* event) {
    // The notice shares ownership of the entry, so one that has already left its track lives until
    // its listeners have heard of it.
    _notices.push_back({type, entry, event});
}

void AnimationState::deliver() {
    if (_delivering) return;
    _delivering = true;
    const std::weak_ptr<int> alive = _liveness;
    try {
        // The size is read again on each round because listeners may add notices, and each notice
        // is copied because adding can move the vector's contents.
        for (std::size_t i = 0; i < _notices.size(); ++i) {
            const Notice notice = _notices[i];
            AnimationStateEvent event(notice.type, notice.entry, notice.event);
            dispatchEvent(event);
            // A listener may have dropped the state; from then on no member may be touched, not
            // even to reset the flag.
            if (alive.expired()) return;
        }
    } catch (...) {
        if (!alive.expired()) {
            // When a listener throws, the remaining notices are discarded and the flag is cleared,
            // so later calls can deliver again.
            _notices.clear();
            _delivering = false;
        }
        throw;
    }
    _notices.clear();
    _delivering = false;
}

}  // namespace engine
