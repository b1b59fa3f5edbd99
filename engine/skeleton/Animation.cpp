/*
 * Poses a skeleton from timelines of keys and picks out the events passed in a stretch of time.
 * Each timeline is evaluated the same way: find the key at or before the time, ease towards the
 * next one along the key's curve, then blend the result into the pose by weight. Timelines are
 * addressed by one flat index that runs through bones, colours, attachments and finally draw
 * order, and the property ids built by `finish` follow that same order. `finish` has to run after
 * the timelines are filled, since the posing loops take their count from those ids.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/IAnimatable.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

enum PropertyKind : std::uint32_t {
    ROTATE_PROPERTY,
    TRANSLATE_PROPERTY,
    SCALE_PROPERTY,
    SHEAR_PROPERTY,
    COLOR_PROPERTY,
    ATTACHMENT_PROPERTY,
    DRAW_ORDER_PROPERTY,
};

// The kind fills the top byte and the bone or slot index the lower 24 bits, so equal indices of
// different kinds stay apart: SCALE_PROPERTY with index 5 gives 0x02000005. Two animations key the
// same property exactly when these ids match, which is what mixing compares.
constexpr std::uint32_t propertyId(PropertyKind kind, int index) {
    return (static_cast<std::uint32_t>(kind) << 24) | (static_cast<std::uint32_t>(index) & 0xFFFFFF);
}

// A window covering more passes of a looping animation than this (a clock that jumped far
// ahead) reports only the events of the last passes.
constexpr double MAX_EVENT_PASSES = 64;

// The shortest way round: an angle difference within [-180, 180).
double wrapDegrees(double degrees) { return degrees - 360 * std::floor(degrees / 360 + 0.5); }

// Index of the last key at or before `time`, or -1 when time is before the first key.
template <class Key>
int keyAt(const std::vector<Key>& keys, double time) {
    // The search finds the first key beyond the time, and the one before it is the answer. With
    // keys at 0, 1 and 2, time 1 gives index 1. Of several keys at the same time the last one
    // wins, and an empty list gives -1, so callers that test for a negative index need no separate
    // check for emptiness.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time + ANIMATION_TIME_TOLERANCE,
                                        [](double t, const Key& key) { return t < key.time; });
    return static_cast<int>(after - keys.begin()) - 1;
}

// How far between key i and the next the time lies, after the key's curve.
template <class Key>
double progressAfter(const std::vector<Key>& keys, int i, double time) {
    // Needs a key after i; both callers check that first.
    const Key& from = keys[i];
    const double span = keys[i + 1].time - from.time;
    // The tolerance in `keyAt` can select a key that lies a hair after `time`, which would make
    // the fraction slightly negative; the clamp holds it at 0. A span of zero counts as fully
    // passed rather than being divided by.
    const double fraction = span > 0 ? std::clamp((time - from.time) / span, 0.0, 1.0) : 1.0;
    return from.curve.apply(fraction);
}

// With current 4, setup 0, target 10 and alpha 0.5, Setup gives 5 and Replace gives 7: Setup
// disregards what earlier animations left in the pose, Replace builds on it.
double mixValue(double current, double setup, double target, double alpha, MixBlend blend) {
    if (blend == MixBlend::Setup) return setup + (target - setup) * alpha;
    return current + (target - current) * alpha;
}

SkeletonColor mixColor(const SkeletonColor& current, const SkeletonColor& setup, const SkeletonColor& target,
                       double alpha, MixBlend blend) {
    return {mixValue(current.r, setup.r, target.r, alpha, blend), mixValue(current.g, setup.g, target.g, alpha, blend),
            mixValue(current.b, setup.b, target.b, alpha, blend), mixValue(current.a, setup.a, target.a, alpha, blend)};
}

// Touches only the fields of the given kind, so what other timelines wrote to the same bone
// survives.
void resetBoneProperty(Bone& bone, BoneTimeline::Kind kind) {
    const BoneTransform& setup = bone.data().setup;
    switch (kind) {
        case BoneTimeline::Kind::Rotate:
            bone.pose.rotation = setup.rotation;
            break;
        case BoneTimeline::Kind::Translate:
            bone.pose.x = setup.x;
            bone.pose.y = setup.y;
            break;
        case BoneTimeline::Kind::Scale:
            bone.pose.scaleX = setup.scaleX;
            bone.pose.scaleY = setup.scaleY;
            break;
        case BoneTimeline::Kind::Shear:
            bone.pose.shearX = setup.shearX;
            bone.pose.shearY = setup.shearY;
            break;
    }
}

void applyBoneTimeline(const BoneTimeline& timeline, Bone& bone, double time, double alpha, MixBlend blend) {
    const auto& keys = timeline.keys;
    const int i = keyAt(keys, time);
    if (i < 0) {
        if (blend == MixBlend::Setup) resetBoneProperty(bone, timeline.kind);
        return;
    }
    // Past the last key there is nothing to ease towards, so its values are held.
    double x = keys[i].x, y = keys[i].y;
    if (static_cast<std::size_t>(i) + 1 < keys.size()) {
        const double progress = progressAfter(keys, i, time);
        const BoneKey& next = keys[i + 1];
        if (timeline.kind == BoneTimeline::Kind::Rotate) {
            // Rotation turns the short way between keys: from 170 to -170 the difference of -340
            // wraps to 20, so half way the angle is 180 rather than 0.
            x += wrapDegrees(next.x - x) * progress;
        } else {
            x += (next.x - x) * progress;
            y += (next.y - y) * progress;
        }
    }
    const BoneTransform& setup = bone.data().setup;
    BoneTransform& pose = bone.pose;
    switch (timeline.kind) {
        case BoneTimeline::Kind::Rotate:
            // Replace also takes the short way from the current pose to the target. With the pose
            // at 350, setup 0 and a keyed 10, the difference of -340 wraps to 20, and alpha 0.5
            // lands on 360, which is upright, instead of swinging back through 180.
            if (blend == MixBlend::Setup)
                pose.rotation = setup.rotation + wrapDegrees(x) * alpha;
            else
                pose.rotation += wrapDegrees(setup.rotation + x - pose.rotation) * alpha;
            break;
        case BoneTimeline::Kind::Translate:
            pose.x = mixValue(pose.x, setup.x, setup.x + x, alpha, blend);
            pose.y = mixValue(pose.y, setup.y, setup.y + y, alpha, blend);
            break;
        // The keyed scale is a factor, so a key of 1 means the setup scale whatever that is, while
        // the other kinds use 0 for "unchanged".
        case BoneTimeline::Kind::Scale:
            pose.scaleX = mixValue(pose.scaleX, setup.scaleX, setup.scaleX * x, alpha, blend);
            pose.scaleY = mixValue(pose.scaleY, setup.scaleY, setup.scaleY * y, alpha, blend);
            break;
        case BoneTimeline::Kind::Shear:
            pose.shearX = mixValue(pose.shearX, setup.shearX, setup.shearX + x, alpha, blend);
            pose.shearY = mixValue(pose.shearY, setup.shearY, setup.shearY + y, alpha, blend);
            break;
    }
}

void applyColorTimeline(const SlotColorTimeline& timeline, Slot& slot, double time, double alpha, MixBlend blend) {
    const auto& keys = timeline.keys;
    const int i = keyAt(keys, time);
    if (i < 0) {
        if (blend == MixBlend::Setup) slot.color = slot.data().color;
        return;
    }
    // Keyed colours are complete values, not offsets from or factors of the slot's setup colour as
    // bone keys are. The setup colour matters only as the starting point of a Setup blend.
    SkeletonColor color = keys[i].color;
    if (static_cast<std::size_t>(i) + 1 < keys.size()) {
        const double progress = progressAfter(keys, i, time);
        const SkeletonColor& next = keys[i + 1].color;
        color.r += (next.r - color.r) * progress;
        color.g += (next.g - color.g) * progress;
        color.b += (next.b - color.b) * progress;
        color.a += (next.a - color.a) * progress;
    }
    slot.color = mixColor(slot.color, slot.data().color, color, alpha, blend);
}

}  // namespace

double AnimationCurve::apply(double fraction) const {
    switch (kind) {
        case Kind::Linear:
            return fraction;
        case Kind::Stepped:
            // The step happens at the very end, so the value holds until the next key's time is
            // reached.
            return fraction >= 1 ? 1 : 0;
        case Kind::Bezier:
            break;
    }
    // The curve's time runs monotonically from 0 to 1 (control times within 0..1), so the
    // parameter for a time is found by halving the interval.
    const auto along = [](double p1, double p2, double u) {
        // One coordinate of the cubic Bezier. Its end points are 0 and 1, so the first point's
        // term drops out and the last is just u cubed.
        const double v = 1 - u;
        return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
    };
    double low = 0, high = 1;
    // Forty halvings narrow the parameter to about 1e-12 of the range, with the same fixed cost
    // for every curve.
    for (int step = 0; step < 40; ++step) {
        const double middle = (low + high) / 2;
        if (along(cx1, cx2, middle) < fraction)
            low = middle;
        else
            high = middle;
    }
    return along(cy1, cy2, (low + high) / 2);
}

// With a duration of 2, time 5 gives 1 when looping and 2 when not. A looping time of exactly 4
// gives 0, the start of the next pass, not the end of the last one. A duration of 0 is caught
// first, since fmod by zero is not a number.
double Animation::poseTime(double time, bool loop) const {
    if (time <= 0 || duration <= 0) return 0;
    if (loop) return std::fmod(time, duration);
    return std::min(time, duration);
}

void Animation::collectEvents(double lastTime, double time, bool loop, std::vector<const SkeletonEvent*>& out) const {
    // Written as a negated comparison so that a time that is not a number is turned away along
    // with a window running backwards.
    if (events.empty() || !(time >= lastTime)) return;
    // Keys reached within the tolerance count, at both ends alike, so no key fires twice.
    const double from = lastTime + ANIMATION_TIME_TOLERANCE, to = time + ANIMATION_TIME_TOLERANCE;
    if (!loop || duration <= 0) {
        for (const SkeletonEvent& event : events)
            if (event.time > from && event.time <= to) out.push_back(&event);
        return;
    }
    // A negative lastTime would otherwise start in a pass before the first, where a key at the
    // very end of the animation lands on time 0 and would be reported although it was not reached.
    double pass = lastTime < 0 ? 0 : std::floor(from / duration);
    const double lastPass = std::floor(to / duration);
    pass = std::max(pass, lastPass - MAX_EVENT_PASSES);
    for (; pass <= lastPass; ++pass) {
        // Each key is moved onto the unwrapped clock before it is compared. With duration 2 and a
        // window from 1.5 to 2.5, passes 0 and 1 are visited: a key at 1.75 is reported in the
        // first, one at 0.25 in the second as 2.25.
        const double start = pass * duration;
        for (const SkeletonEvent& event : events) {
            const double at = start + event.time;
            if (at > from && at <= to) out.push_back(&event);
        }
    }
}

void Animation::apply(Skeleton& skeleton, double lastTime, double time, bool loop,
                      std::vector<const SkeletonEvent*>* collected, double alpha, MixBlend blend) const {
    // Events need the unwrapped clock to tell passes apart, while the pose below uses the wrapped
    // time. The collected pointers refer into `events`, so they hold only as long as that vector
    // is unchanged.
    if (collected) collectEvents(lastTime, time, loop, *collected);
    const double at = poseTime(time, loop);
    for (int i = 0, count = timelineCount(); i < count; ++i) applyTimeline(i, skeleton, at, alpha, blend);
}

void Animation::applyMixingOut(Skeleton& skeleton, double time, bool loop, double heldAlpha, double fadingAlpha,
                               const std::vector<std::uint8_t>& held) const {
    const double at = poseTime(time, loop);
    for (int i = 0, count = timelineCount(); i < count; ++i) {
        // A timeline that `held` has no entry for counts as fading, so a short or empty list is
        // accepted.
        const bool isHeld = static_cast<std::size_t>(i) < held.size() && held[i];
        applyTimeline(i, skeleton, at, isHeld ? heldAlpha : fadingAlpha, MixBlend::Replace);
    }
}

void Animation::applyTimeline(int timeline, Skeleton& skeleton, double time, double alpha, MixBlend blend) const {
    std::size_t i = static_cast<std::size_t>(timeline);
    // Indices were checked against this animation's own data; a skeleton of other data gets
    // only what it has room for.
    if (i < boneTimelines.size()) {
        const BoneTimeline& bones = boneTimelines[i];
        // The cast turns a negative index into a huge one, so this single comparison covers both
        // ends of the range.
        if (static_cast<std::size_t>(bones.bone) >= skeleton._bones.size()) return;
        applyBoneTimeline(bones, skeleton._bones[bones.bone], time, alpha, blend);
        return;
    }
    // Subtracting each group's size leaves an index into the next group. With 3 bone timelines and
    // 2 colour timelines, index 4 is the second colour timeline and index 5 the first attachment
    // timeline.
    i -= boneTimelines.size();
    if (i < colorTimelines.size()) {
        const SlotColorTimeline& colors = colorTimelines[i];
        if (static_cast<std::size_t>(colors.slot) >= skeleton._slots.size()) return;
        applyColorTimeline(colors, skeleton._slots[colors.slot], time, alpha, blend);
        return;
    }
    i -= colorTimelines.size();
    // Attachments and draw order have no in-between: a weight of 0 leaves them alone.
    if (alpha <= 0) return;
    if (i < attachmentTimelines.size()) {
        const SlotAttachmentTimeline& attachments = attachmentTimelines[i];
        if (static_cast<std::size_t>(attachments.slot) >= skeleton._slots.size()) return;
        Slot& slot = skeleton._slots[attachments.slot];
        const int key = keyAt(attachments.keys, time);
        if (key >= 0)
            slot.setAttachment(skeleton.attachmentAt(attachments.keys[key].attachment));
        else if (blend == MixBlend::Setup)
            slot.setAttachment(skeleton.attachmentAt(slot.data().attachment));
        return;
    }
    // Whatever index is left belongs to the draw order, which counts as a single timeline however
    // many keys it has.
    const int key = keyAt(drawOrderKeys, time);
    if (key < 0 && blend != MixBlend::Setup) return;
    const std::vector<int>* order = key >= 0 ? &drawOrderKeys[key].order : nullptr;
    // An order of a different length than the skeleton's cannot fill every place exactly once, so
    // it is ignored and the current order stays.
    if (order && !order->empty() && order->size() != skeleton._drawOrder.size()) return;
    for (std::size_t slot = 0; slot < skeleton._drawOrder.size(); ++slot)
        skeleton._drawOrder[slot] = &skeleton._slots[order && !order->empty() ? (*order)[slot] : slot];
}

// Relies on the sorted copy made by `finish`; before that it finds nothing.
bool Animation::animatesProperty(std::uint32_t property) const {
    return std::binary_search(_sortedProperties.begin(), _sortedProperties.end(), property);
}

// Replace blends start from whatever the pose holds, so AnimationState::apply calls this first to
// keep frames from piling up. Properties this animation does not key are left as they are.
void Animation::resetToSetupPose(Skeleton& skeleton) const {
    const std::size_t bones = skeleton._bones.size(), slots = skeleton._slots.size();
    for (const BoneTimeline& timeline : boneTimelines)
        if (static_cast<std::size_t>(timeline.bone) < bones)
            resetBoneProperty(skeleton._bones[timeline.bone], timeline.kind);
    for (const SlotColorTimeline& timeline : colorTimelines) {
        if (static_cast<std::size_t>(timeline.slot) >= slots) continue;
        Slot& slot = skeleton._slots[timeline.slot];
        slot.color = slot.data().color;
    }
    for (const SlotAttachmentTimeline& timeline : attachmentTimelines) {
        if (static_cast<std::size_t>(timeline.slot) >= slots) continue;
        Slot& slot = skeleton._slots[timeline.slot];
        slot.setAttachment(skeleton.attachmentAt(slot.data().attachment));
    }
    if (!drawOrderKeys.empty())
        for (std::size_t slot = 0; slot < skeleton._drawOrder.size(); ++slot)
            skeleton._drawOrder[slot] = &skeleton._slots[slot];
}

void Animation::finish() {
    duration = 0;
    _properties.clear();
    // Callers pass only the last key's time, so the duration is right only when the keys are
    // sorted.
    const auto reach = [this](double time) { duration = std::max(duration, time); };
    for (const BoneTimeline& timeline : boneTimelines) {
        if (!timeline.keys.empty()) reach(timeline.keys.back().time);
        PropertyKind kind = ROTATE_PROPERTY;
        switch (timeline.kind) {
            case BoneTimeline::Kind::Rotate:
                kind = ROTATE_PROPERTY;
                break;
            case BoneTimeline::Kind::Translate:
                kind = TRANSLATE_PROPERTY;
                break;
            case BoneTimeline::Kind::Scale:
                kind = SCALE_PROPERTY;
                break;
            case BoneTimeline::Kind::Shear:
                kind = SHEAR_PROPERTY;
                break;
        }
        // Added even when the timeline has no keys: skipping one would shift the ids against the
        // flat index that `applyTimeline` uses.
        _properties.push_back(propertyId(kind, timeline.bone));
    }
    for (const SlotColorTimeline& timeline : colorTimelines) {
        if (!timeline.keys.empty()) reach(timeline.keys.back().time);
        _properties.push_back(propertyId(COLOR_PROPERTY, timeline.slot));
    }
    for (const SlotAttachmentTimeline& timeline : attachmentTimelines) {
        if (!timeline.keys.empty()) reach(timeline.keys.back().time);
        _properties.push_back(propertyId(ATTACHMENT_PROPERTY, timeline.slot));
    }
    if (!drawOrderKeys.empty()) {
        reach(drawOrderKeys.back().time);
        _properties.push_back(propertyId(DRAW_ORDER_PROPERTY, 0));
    }
    if (!events.empty()) reach(events.back().time);
    // A separate copy is sorted for lookup, because `_properties` must stay in timeline order for
    // `timelineProperty`.
    _sortedProperties = _properties;
    std::sort(_sortedProperties.begin(), _sortedProperties.end());
}

}  // namespace engine
