#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonColor.h"
#include "engine/skeleton/SkeletonEvent.h"

namespace engine {

class Skeleton;

// How a keyed value meets the skeleton's current pose.
//  - Setup: from the setup pose: value = setup + (keyed - setup) x alpha. Before a timeline's
//    first key the property goes back to its setup value. With alpha 1 this is the full pose.
//  - Replace: from whatever the pose holds now: value += (keyed - value) x alpha, so
//    animations blended one after the other mix by their weights. Before a timeline's first
//    key the property is left alone.
// Attachments and draw order have no in-between: they take the keyed state whenever alpha is
// above 0.
enum class MixBlend : std::uint8_t { Setup, Replace };

// How a value moves from one key to the next: straight, held until the next key, or along a
// cubic Bezier curve from (0, 0) to (1, 1) through two control points (time across, progress
// up; the control points' times are kept within 0..1 so the curve never runs back in time).
struct AnimationCurve {
    enum class Kind : std::uint8_t { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    double cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    // Progress (0 to 1, or beyond for overshooting curves) at a fraction of the way in time.
    double apply(double fraction) const;
};

// A key of a bone timeline: rotate keys keep their angle (degrees, added to the setup
// rotation) in `x`; translate and shear keys add x and y to the setup values; scale keys
// multiply the setup scale by x and y.
struct BoneKey {
    double time = 0;
    double x = 0;
    double y = 0;
    AnimationCurve curve;
};

struct BoneTimeline {
    enum class Kind : std::uint8_t { Rotate, Translate, Scale, Shear };
    Kind kind = Kind::Rotate;
    int bone = 0;
    std::vector<BoneKey> keys;
};

struct SlotColorKey {
    double time = 0;
    SkeletonColor color;
    AnimationCurve curve;
};

struct SlotColorTimeline {
    int slot = 0;
    std::vector<SlotColorKey> keys;
};

struct SlotAttachmentKey {
    double time = 0;
    int attachment = -1;  // index into SkeletonData::attachments; -1 shows nothing
};

struct SlotAttachmentTimeline {
    int slot = 0;
    std::vector<SlotAttachmentKey> keys;
};

// The whole draw order from this key on: slot indices, the first drawn first; empty means the
// setup order.
struct DrawOrderKey {
    double time = 0;
    std::vector<int> order;
};

// One named animation of a skeleton: timelines of keys sorted by time, and keyed events. Its
// duration is the time of its last key.
//
// Times: a looping animation is posed at the time modulo its duration; one that does not loop
// holds its last key past the end. Events are those keyed in the window (lastTime, time] of
// the unwrapped clock (a looping animation repeats its events every duration, so a window
// across the loop boundary gets the end of one pass and the start of the next, in time order);
// a negative lastTime opens the window at the very start, so keys at time 0 are reached.
// Windows that are almost exact (frame times summing to a hair below a key) count as reaching
// the key.
class Animation {
public:
    std::string name;
    double duration = 0;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<SlotColorTimeline> colorTimelines;
    std::vector<SlotAttachmentTimeline> attachmentTimelines;
    std::vector<DrawOrderKey> drawOrderKeys;
    std::vector<SkeletonEvent> events;  // sorted by time

    // Poses the skeleton at `time` with weight `alpha` (see MixBlend) and, when `events` is
    // given, appends the events keyed between lastTime and time. Bones keep their local pose;
    // call Skeleton::updateWorldTransform afterwards.
    void apply(Skeleton& skeleton, double lastTime, double time, bool loop, std::vector<const SkeletonEvent*>* events,
               double alpha, MixBlend blend) const;
    // Only the events keyed between lastTime and time.
    void collectEvents(double lastTime, double time, bool loop, std::vector<const SkeletonEvent*>& out) const;
    // The time on the animation's own clock that `time` poses.
    double poseTime(double time, bool loop) const;

    // For mixing: what each timeline animates, as one id per timeline in the order bone,
    // colour, attachment timelines, then draw order (when keyed). Computed by `finish`.
    int timelineCount() const { return static_cast<int>(_properties.size()); }
    std::uint32_t timelineProperty(int timeline) const { return _properties[timeline]; }
    bool animatesProperty(std::uint32_t property) const;
    // Puts every property this animation keys back to the setup pose.
    void resetToSetupPose(Skeleton& skeleton) const;
    // Replace-blends the pose at `time`, each timeline with heldAlpha when `held` marks it and
    // with fadingAlpha otherwise (an animation mixing out: what the next animation also keys
    // stays at full weight beneath it, the rest fades away).
    void applyMixingOut(Skeleton& skeleton, double time, bool loop, double heldAlpha, double fadingAlpha,
                        const std::vector<std::uint8_t>& held) const;

    // Computes the duration from the keys and the property ids; called once the timelines are
    // complete.
    void finish();

private:
    void applyTimeline(int timeline, Skeleton& skeleton, double time, double alpha, MixBlend blend) const;

    std::vector<std::uint32_t> _properties;
    std::vector<std::uint32_t> _sortedProperties;
};

}  // namespace engine
