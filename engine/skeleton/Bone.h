#pragma once

#include "engine/core/Point.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// One bone of a live skeleton: its local pose (what animations write) and, after
// Skeleton::updateWorldTransform, where it lies in the skeleton's space.
//
// The file's space has y up and angles counter-clockwise; the skeleton's space is the display
// tree's, y down with angles clockwise on screen, the way a skeleton view draws it. World values
// are in the skeleton's space; they leave out the view's own position, scale and mirroring.
class Bone {
public:
    Bone(const BoneData& data, Bone* parent) : pose(data.setup), _data(&data), _parent(parent) {}

    const BoneData& data() const { return *_data; }
    Bone* parent() const { return _parent; }

    BoneTransform pose;
    void setToSetupPose() { pose = _data->setup; }

    double worldX() const { return _worldX; }
    double worldY() const { return -_worldY; }
    // Degrees, clockwise on screen, of the bone's x axis.
    double worldRotation() const;
    double worldScaleX() const;
    double worldScaleY() const;
    // A point of the bone's own space (y up, as attachments are placed) in the skeleton's space.
    Point localToWorld(double x, double y) const { return {_a * x + _b * y + _worldX, -(_c * x + _d * y + _worldY)}; }

    // From the local pose and the parent's world transformation (already up to date).
    void updateWorldTransform();

private:
    const BoneData* _data;
    Bone* _parent;
    // The world transformation with y up: x' = a x + b y + worldX, y' = c x + d y + worldY.
    double _a = 1, _b = 0, _c = 0, _d = 1;
    double _worldX = 0, _worldY = 0;
};

}  // namespace engine
