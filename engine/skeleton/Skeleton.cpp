/*
 * Builds live bones and slots from shared data and links them by pointer: bones to their parents,
 * slots to their bones, the draw order to the slots. The pointers hold because the vectors are
 * filled once, in the constructor, and not resized here afterwards. After a pose change
 * updateWorldTransform has to run before world values are read; setToSetupPose does not run it.
 */
#include "engine/skeleton/Skeleton.h"

#include <stdexcept>

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    if (!_data) throw std::invalid_argument("Skeleton needs skeleton data");
    // Data from the reader is always sound; data put together by hand is checked here.
    for (std::size_t i = 0; i < _data->bones.size(); ++i) {
        const int parent = _data->bones[i].parent;
        // A negative parent marks a root. Parents coming first lets updateWorldTransform finish in
        // one pass, and means that &_bones[bone.parent] below refers to a bone already built.
        if (parent >= static_cast<int>(i))
            throw std::invalid_argument("Skeleton data: a bone's parent must come before it");
    }
    for (const SlotData& slot : _data->slots) {
        if (slot.bone < 0 || static_cast<std::size_t>(slot.bone) >= _data->bones.size())
            throw std::invalid_argument("Skeleton data: a slot names no bone");
    }
    // Reserved in full first: the loop takes pointers to elements while the vector grows, and a
    // reallocation would leave them dangling.
    _bones.reserve(_data->bones.size());
    for (const BoneData& bone : _data->bones)
        _bones.emplace_back(bone, bone.parent >= 0 ? &_bones[bone.parent] : nullptr);
    _slots.reserve(_data->slots.size());
    for (const SlotData& slot : _data->slots) _slots.emplace_back(slot, _bones[slot.bone]);
    _drawOrder.reserve(_slots.size());
    // Brings the list to its full length, since setSlotsToSetupPose writes by index and does not
    // grow it.
    for (Slot& slot : _slots) _drawOrder.push_back(&slot);
    setSlotsToSetupPose();
    updateWorldTransform();
}

bool Skeleton::setDrawOrder(const std::vector<int>& order) {
    const std::size_t count = _slots.size();
    if (order.empty()) {
        for (std::size_t i = 0; i < count; ++i) _drawOrder[i] = &_slots[i];
        return true;
    }
    if (order.size() != count) return false;
    // Checked in place: a slot seen twice would leave another one out.
    for (std::size_t i = 0; i < count; ++i) {
        const int index = order[i];
        if (index < 0 || static_cast<std::size_t>(index) >= count) return false;
        // With the right length, indices in range and no repeats, every slot appears once. For
        // three slots, {0, 2, 2} fails at i = 2, before anything is written to _drawOrder.
        for (std::size_t j = 0; j < i; ++j)
            if (order[j] == index) return false;
    }
    for (std::size_t i = 0; i < count; ++i) _drawOrder[i] = &_slots[order[i]];
    return true;
}

Bone* Skeleton::findBone(std::string_view name) {
    const int index = _data->findBone(name);
    return index < 0 ? nullptr : &_bones[index];
}

const Bone* Skeleton::findBone(std::string_view name) const { return const_cast<Skeleton*>(this)->findBone(name); }

Slot* Skeleton::findSlot(std::string_view name) {
    const int index = _data->findSlot(name);
    return index < 0 ? nullptr : &_slots[index];
}

const Slot* Skeleton::findSlot(std::string_view name) const { return const_cast<Skeleton*>(this)->findSlot(name); }

const RegionAttachment* Skeleton::findAttachment(int slot, std::string_view name) const {
    return attachmentAt(_data->findAttachment(slot, name));
}

const RegionAttachment* Skeleton::attachmentAt(int index) const {
    // A negative or too large index gives nullptr, which setAttachment treats as not found and
    // setSlotsToSetupPose passes on to the slot.
    if (index < 0 || static_cast<std::size_t>(index) >= _data->attachments.size()) return nullptr;
    return &_data->attachments[index];
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view attachmentName) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
    if (attachmentName.empty()) {
        slot->clearAttachment();
        return true;
    }
    const RegionAttachment* attachment = findAttachment(slot->data().index, attachmentName);
    if (!attachment) return false;
    slot->setAttachment(attachment);
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : _bones) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        slot.color = slot.data().color;
        slot.setAttachment(attachmentAt(slot.data().attachment));
        // The setup order is the order of _slots itself, so this also undoes an earlier
        // setDrawOrder.
        _drawOrder[i] = &slot;
    }
}

void Skeleton::updateWorldTransform() {
    for (Bone& bone : _bones) bone.updateWorldTransform();
}

}  // namespace engine
