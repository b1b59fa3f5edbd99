/*
 * Keeps mix durations in a map keyed by an ordered pair of animation pointers, so a mix from one
 * animation to another says nothing about the way back.
 */
#include "engine/skeleton/AnimationStateData.h"

#include <stdexcept>

namespace engine {

AnimationStateData::AnimationStateData(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    if (!_data) throw std::invalid_argument("AnimationStateData needs skeleton data");
}

bool AnimationStateData::setMix(std::string_view from, std::string_view to, double duration) {
    const Animation* fromAnimation = _data->findAnimation(from);
    const Animation* toAnimation = _data->findAnimation(to);
    // Written as a negated >= so that NaN, which fails the comparison, is refused together with
    // negative durations.
    if (!fromAnimation || !toAnimation || !(duration >= 0)) return false;
    _mixes[{fromAnimation, toAnimation}] = duration;
    return true;
}

double AnimationStateData::mix(const Animation* from, const Animation* to) const {
    const auto found = _mixes.find({from, to});
    return found == _mixes.end() ? defaultMix : found->second;
}

}  // namespace engine
