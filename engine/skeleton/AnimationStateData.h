#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

// The mix durations between the animations of one skeleton data: how long an animation
// blends into the next when a track changes from one to the other.
class AnimationStateData {
public:
    explicit AnimationStateData(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& skeletonData() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& sharedSkeletonData() const { return _data; }

    // Seconds for pairs without a mix of their own.
    double defaultMix = 0;

    // False (and nothing set) when either name is no animation of the data, or the duration
    // is negative or not a number.
    bool setMix(std::string_view from, std::string_view to, double duration);
    double mix(const Animation* from, const Animation* to) const;

private:
    std::shared_ptr<const SkeletonData> _data;
    std::map<std::pair<const Animation*, const Animation*>, double> _mixes;
};

}  // namespace engine
