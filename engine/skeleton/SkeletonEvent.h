#pragma once

#include <string>

namespace engine {

// An event kind of a skeleton file with its default values.
struct SkeletonEventData {
    std::string name;
    int intValue = 0;
    double floatValue = 0;
    std::string stringValue;
};

// One keyed event of an animation: its kind, its time on the animation's clock and its
// values (the kind's defaults unless the key overrides them). Listeners get pointers into the
// animation data, valid as long as the skeleton data lives.
struct SkeletonEvent {
    const SkeletonEventData* data = nullptr;
    double time = 0;
    int intValue = 0;
    double floatValue = 0;
    std::string stringValue;
};

}  // namespace engine
