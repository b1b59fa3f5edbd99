#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Point.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonColor.h"
#include "engine/skeleton/SkeletonEvent.h"

namespace engine {

// How much of its parent's transformation a bone takes on. Position always follows the
// parent; the other modes leave out the parent's rotation, its scale, and (with the
// "OrReflection" modes) a mirroring by a negative scale. The parent's shear is kept only in
// Normal.
enum class BoneTransformMode : std::uint8_t {
    Normal,
    OnlyTranslation,
    NoRotationOrReflection,
    NoScale,
    NoScaleOrReflection
};

// A bone's local transformation in its parent's space, as the file writes it: y up, angles in
// degrees counter-clockwise, lengths in skeleton units (already multiplied by the read scale).
struct BoneTransform {
    double x = 0;
    double y = 0;
    double rotation = 0;
    double scaleX = 1;
    double scaleY = 1;
    double shearX = 0;
    double shearY = 0;
    friend bool operator==(const BoneTransform&, const BoneTransform&) = default;
};

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // always an earlier bone, so one pass in order updates the tree
    double length = 0;
    BoneTransform setup;
    BoneTransformMode transformMode = BoneTransformMode::Normal;
};

enum class SlotBlend : std::uint8_t { Normal, Additive, Multiply, Screen };

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    SkeletonColor color;
    std::string attachmentName;  // of the setup pose; empty for none
    int attachment = -1;         // the same as an index into SkeletonData::attachments, or -1
    SlotBlend blend = SlotBlend::Normal;
};

// A textured quad fixed to a slot's bone. `corners` are the packed picture's corners in the
// bone's space (y up), in the order top-left, top-right, bottom-left, bottom-right of the
// upright picture, with the attachment's offset, rotation, scale and the atlas trimming
// applied; `uvs` are the same corners on the atlas texture. Without an atlas region (data read
// without an atlas) there is nothing to draw.
struct RegionAttachment {
    std::string name;
    std::string path;  // the atlas region's name: the attachment's name unless the file gives one
    int slot = 0;
    double x = 0;
    double y = 0;
    double rotation = 0;
    double scaleX = 1;
    double scaleY = 1;
    double width = 32;
    double height = 32;
    SkeletonColor color;
    bool hasRegion = false;
    std::array<Point, 4> corners{};
    std::array<Point, 4> uvs{};
};

// The shared, read-only description of a skeleton: bones parents first, slots in setup draw
// order, the default skin's attachments, event kinds and animations. Built by SkeletonJson
// and shared by every Skeleton made from it.
class SkeletonData {
public:
    std::string source;   // the name the file was read under
    std::string version;  // of the tool that wrote it, when the file says
    double width = 0;
    double height = 0;
    double scale = 1;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<RegionAttachment> attachments;
    std::vector<SkeletonEventData> events;
    std::vector<Animation> animations;
    std::shared_ptr<const SkeletonAtlas> atlas;

    // -1 or nullptr for names that are not there.
    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    int findAttachment(int slot, std::string_view name) const;
    const SkeletonEventData* findEvent(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;

    // Builds the name lookups; called once the vectors are complete.
    void buildLookups();

private:
    using NameMap = std::map<std::string, int, std::less<>>;
    NameMap _bones;
    NameMap _slots;
    NameMap _events;
    NameMap _animations;
    std::vector<NameMap> _attachmentsBySlot;
};

}  // namespace engine
