#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonColor.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"

namespace engine {

// A live skeleton made from shared data: its bones, slots, draw order and colour. Starts in
// the setup pose with world positions up to date. Animations change the local pose;
// `updateWorldTransform` then recomputes where every bone lies.
//
// Bones and slots stay where they are for the skeleton's whole life (pointers to them stay
// valid); a skeleton is neither copied nor moved.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return _data; }

    std::vector<Bone>& bones() { return _bones; }
    const std::vector<Bone>& bones() const { return _bones; }
    std::vector<Slot>& slots() { return _slots; }
    const std::vector<Slot>& slots() const { return _slots; }
    // Slots in drawing order, the first drawn first.
    const std::vector<Slot*>& drawOrder() const { return _drawOrder; }
    // Slot indices in drawing order; an empty list is the setup order. Refused (false) unless
    // it names every slot once.
    bool setDrawOrder(const std::vector<int>& order);

    // nullptr for a name that is not there.
    Bone* findBone(std::string_view name);
    const Bone* findBone(std::string_view name) const;
    Slot* findSlot(std::string_view name);
    const Slot* findSlot(std::string_view name) const;
    // The attachment of that name for the slot in the default skin, or nullptr.
    const RegionAttachment* findAttachment(int slot, std::string_view name) const;
    const RegionAttachment* attachmentAt(int index) const;
    // Shows the named attachment in the slot; an empty name clears the slot. False (and no
    // change) for an unknown slot or an attachment the slot does not have.
    bool setAttachment(std::string_view slot, std::string_view attachment);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    void updateWorldTransform();

    // Multiplies every slot's colour when drawn; channels above 1 pass through.
    SkeletonColor color;

private:
    friend class Animation;  // applies draw orders it checked when the file was read

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<Slot*> _drawOrder;
};

}  // namespace engine
