#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/IAnimatable.h"
#include "engine/display/DisplayObject.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

class SkeletonBatch;

// A skeleton in the display tree: the region attachments of its slots, in draw order, as
// textured quads of the atlas texture. The quads are built from the skeleton's world
// transformation as it stands whenever the view is drawn or measured, so a skeleton posed by
// hand needs only its updateWorldTransform. Consecutive slots of the same blend go into one
// batch, so a skeleton of normal slots costs one draw call; a slot of another blend (additive,
// multiply, screen) starts a batch of its own. Nothing is allocated per frame once the number
// of quads stays the same.
//
// The view's space is the skeleton's (y down). Mirroring, placing and scaling are the view's
// own display-object properties; a horizontal scale of -1 mirrors the skeleton without
// changing its bones' world values.
//
// With an animation state, advancing the view (on the clock it is added to) updates the state,
// poses the skeleton and recomputes its world transformation.
class SkeletonView : public DisplayObject, public IAnimatable {
public:
    explicit SkeletonView(std::shared_ptr<Skeleton> skeleton, std::shared_ptr<AnimationState> state = nullptr);
    ~SkeletonView() override;
    static std::shared_ptr<SkeletonView> create(std::shared_ptr<Skeleton> skeleton,
                                                std::shared_ptr<AnimationState> state = nullptr) {
        return std::make_shared<SkeletonView>(std::move(skeleton), std::move(state));
    }

    Skeleton& skeleton() const { return *_skeleton; }
    const std::shared_ptr<Skeleton>& sharedSkeleton() const { return _skeleton; }
    const std::shared_ptr<AnimationState>& state() const { return _state; }

    void advanceTime(double seconds) override;
    bool isFinished() const override { return isDisposed(); }
    // For a skeleton posed by hand: tells pictures cached from the view that it changed.
    void skeletonChanged() { markChanged(); }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(RenderTraversal& traversal, const RenderState& state) const override;

private:
    struct Run {
        SlotBlend blend;
        int quads;
    };
    void rebuild() const;

    std::shared_ptr<Skeleton> _skeleton;
    std::shared_ptr<AnimationState> _state;
    // Drawing caches, rebuilt from the skeleton on every draw.
    mutable std::vector<std::shared_ptr<SkeletonBatch>> _batches;
    mutable std::vector<Run> _runs;
};

}  // namespace engine
