#pragma once

#include "engine/skeleton/SkeletonColor.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Bone;

// One slot of a live skeleton: the attachment it shows on its bone and its colour.
class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : color(data.color), _data(&data), _bone(&bone) {}

    const SlotData& data() const { return *_data; }
    Bone& bone() const { return *_bone; }

    SkeletonColor color;

    // nullptr: the slot shows nothing.
    const RegionAttachment* attachment() const { return _attachment; }
    void setAttachment(const RegionAttachment* attachment) { _attachment = attachment; }
    void clearAttachment() { _attachment = nullptr; }

private:
    const SlotData* _data;
    Bone* _bone;
    const RegionAttachment* _attachment = nullptr;
};

}  // namespace engine
