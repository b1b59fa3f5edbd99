#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/skeleton/AnimationStateData.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

class AnimationState;

// One animation playing, or queued, on a track of an animation state.
class TrackEntry {
    struct ConstructionToken {};

public:
    TrackEntry(ConstructionToken, const Animation& animation, int trackIndex, bool loop)
        : loop(loop), _animation(&animation), _trackIndex(trackIndex) {}

    const Animation& animation() const { return *_animation; }
    int trackIndex() const { return _trackIndex; }

    // May be changed while the entry plays.
    bool loop;
    double timeScale = 1;  // multiplies the state's time for this entry's clock
    double alpha = 1;      // the entry's weight over the tracks below it (or the setup pose)
    // Seconds the entry takes to blend in over the one before it; taken from the state data
    // when the entry is made and read when it starts.
    double mixDuration = 0;

    // Seconds played on the entry's own clock (after its time scale).
    double trackTime() const { return _trackTime; }
    // Where in the animation the pose is taken: wrapped when looping, held at the end when not.
    double animationTime() const { return _animation->poseTime(_trackTime, loop); }
    // For an entry queued behind another: the previous entry's track time at which it starts.
    double delay() const { return _delay; }
    double mixTime() const { return _mixTime; }
    // The entry this one is blending in over, while the mix lasts.
    const std::shared_ptr<TrackEntry>& mixingFrom() const { return _mixingFrom; }
    const std::shared_ptr<TrackEntry>& next() const { return _next; }

private:
    friend class AnimationState;

    const Animation* _animation;
    int _trackIndex;
    double _trackTime = 0;
    double _delay = 0;
    double _waiting = 0;  // seconds before a delayed first entry of an empty track begins
    double _mixTime = 0;
    bool _fresh = true;  // not advanced yet: its first window includes time 0
    std::shared_ptr<TrackEntry> _mixingFrom;
    // The animation this entry replaced, once its mix is over: what only it animated stays at
    // the setup pose while this entry plays, however the last frame of the mix left it.
    const Animation* _replaced = nullptr;
    std::shared_ptr<TrackEntry> _next;
    std::vector<std::uint8_t> _held;  // per timeline of _mixingFrom: does this entry key it too?
};

// What an animation state tells its listeners, always with the track index:
//  - "start": an entry began playing (after its delay, when it had one);
//  - "end": an entry stopped for good: replaced without a mix, its mix-out over, or its track
//    cleared;
//  - "complete": an entry reached the end of its animation (a looping one at every pass);
//  - "event": an event keyed in the playing animation was passed (`skeletonEvent`).
class AnimationStateEvent : public Event {
public:
    static constexpr std::string_view START = "start";
    static constexpr std::string_view END = "end";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view EVENT = "event";

    AnimationStateEvent(std::string_view type, std::shared_ptr<TrackEntry> entry, const SkeletonEvent* event)
        : Event(type), _entry(std::move(entry)), _event(event) {}
    std::unique_ptr<Event> clone() const override { return std::make_unique<AnimationStateEvent>(*this); }

    int trackIndex() const { return _entry->trackIndex(); }
    const std::shared_ptr<TrackEntry>& entry() const { return _entry; }
    // Only for "event": the key that was passed.
    const SkeletonEvent* skeletonEvent() const { return _event; }

private:
    std::shared_ptr<TrackEntry> _entry;
    const SkeletonEvent* _event;
};

// Plays animations on numbered tracks and poses a skeleton from them.
//
// Tracks: each holds one current entry and a queue behind it. Setting an animation replaces
// the current one at once, blending from it over the mix duration; adding one queues it to
// start `delay` seconds into the previous entry (a delay of 0 or less counts from the end of
// the previous entry's animation, or of its loop pass in progress, so that 0 starts right at
// its end). Tracks are applied in order; a higher track blends over the lower ones by its
// entry's alpha.
//
// Mixing: while an entry blends in, the one it replaces keeps playing beneath it. What both
// animate is blended between the two by the mix's progress (half way, the pose is half of
// each); what only the old one animates fades back to the setup pose; what only the new one
// animates blends in from the setup pose, and stays there once the mix is over. A new change
// while a mix is still running drops the oldest animation of it, so only two ever blend on one
// track.
//
// Time: `update` advances the clocks (the state's `timeScale` times each entry's) and reports
// what happened; `apply` poses a skeleton and may be called any number of times in between.
// Every property an entry animates starts each apply from the setup pose, so poses do not
// accumulate over frames. Only the current entry of a track reports events; an entry mixing
// out is silent.
//
// Listeners run after the state has finished its own bookkeeping and may call anything on
// it, or drop it; notices raised meanwhile follow in order.
class AnimationState : public EventDispatcher {
public:
    explicit AnimationState(std::shared_ptr<const AnimationStateData> data);
    static std::shared_ptr<AnimationState> create(std::shared_ptr<const AnimationStateData> data) {
        return std::make_shared<AnimationState>(std::move(data));
    }

    const AnimationStateData& data() const { return *_data; }

    double timeScale = 1;

    // nullptr for an unknown animation or a track index outside 0..MAX_TRACK.
    std::shared_ptr<TrackEntry> setAnimation(int track, std::string_view name, bool loop);
    std::shared_ptr<TrackEntry> addAnimation(int track, std::string_view name, bool loop, double delay = 0);
    void clearTrack(int track);
    void clearTracks();
    std::shared_ptr<TrackEntry> getCurrent(int track) const;

    void update(double seconds);
    // False (and no change) for a skeleton made from other data than the state's.
    bool apply(Skeleton& skeleton) const;

    static constexpr int MAX_TRACK = 255;

private:
    struct Notice {
        std::string_view type;
        std::shared_ptr<TrackEntry> entry;
        const SkeletonEvent* event;
    };

    std::shared_ptr<TrackEntry> makeEntry(int track, std::string_view name, bool loop);
    void begin(int track, const std::shared_ptr<TrackEntry>& entry, std::shared_ptr<TrackEntry> previous);
    void advance(const std::shared_ptr<TrackEntry>& entry, double seconds);
    void reportEvents(const std::shared_ptr<TrackEntry>& entry, double from, double to);
    void advanceMix(TrackEntry& entry, double seconds);
    void notify(std::string_view type, const std::shared_ptr<TrackEntry>& entry, const SkeletonEvent* event = nullptr);
    void deliver();

    std::shared_ptr<const AnimationStateData> _data;
    std::vector<std::shared_ptr<TrackEntry>> _tracks;
    std::vector<Notice> _notices;
    std::vector<const SkeletonEvent*> _events;
    bool _delivering = false;
    std::shared_ptr<int> _liveness = std::make_shared<int>(0);
};

}  // namespace engine
