/*
 * Name lookups over the skeleton's vectors. One build call copies the names into ordered maps from
 * name to index, and the finds search those maps. A name added or changed after the build is not
 * seen until the next one, while the pointer results index the vectors as they are at the time of
 * the call.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {
template <class Map>
int lookUp(const Map& map, std::string_view name) {
    const auto found = map.find(name);
    return found == map.end() ? -1 : found->second;
}
}  // namespace

void SkeletonData::buildLookups() {
    _bones.clear();
    _slots.clear();
    _events.clear();
    _animations.clear();
    // emplace leaves an existing entry alone, so of two equal names the first listed is the one
    // found.
    for (const BoneData& bone : bones) _bones.emplace(bone.name, bone.index);
    for (const SlotData& slot : slots) _slots.emplace(slot.name, slot.index);
    for (std::size_t i = 0; i < events.size(); ++i) _events.emplace(events[i].name, static_cast<int>(i));
    for (std::size_t i = 0; i < animations.size(); ++i) _animations.emplace(animations[i].name, static_cast<int>(i));
    _attachmentsBySlot.assign(slots.size(), {});
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        const RegionAttachment& attachment = attachments[i];
        // An attachment with a slot outside the list gets no entry, so findAttachment cannot
        // return it.
        if (attachment.slot >= 0 && static_cast<std::size_t>(attachment.slot) < slots.size())
            _attachmentsBySlot[attachment.slot].emplace(attachment.name, static_cast<int>(i));
    }
}

int SkeletonData::findBone(std::string_view name) const { return lookUp(_bones, name); }
int SkeletonData::findSlot(std::string_view name) const { return lookUp(_slots, name); }

int SkeletonData::findAttachment(int slot, std::string_view name) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= _attachmentsBySlot.size()) return -1;
    return lookUp(_attachmentsBySlot[slot], name);
}

const SkeletonEventData* SkeletonData::findEvent(std::string_view name) const {
    const int index = lookUp(_events, name);
    // The pointer lasts until the vector reallocates.
    return index < 0 ? nullptr : &events[index];
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
    const int index = lookUp(_animations, name);
    return index < 0 ? nullptr : &animations[index];
}

}  // namespace engine
