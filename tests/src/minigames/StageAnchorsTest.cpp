// Pieces of the battle screen following the stage's height: each moves by as much as its own
// anchor moved, keeping whatever offset it had from the layout's place.
#include "minigames/StageAnchors.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/display/Mesh.h"
#include "minigames/LayoutHelper.h"

using namespace vortalis;

namespace {

struct AnchorCase {
    const char* name;
    StageAnchors::Anchor anchor;
    double movedAt43;  // from 16:9 (576 high) to 4:3 (768 high)
};

TEST(StageAnchors, EachPieceFollowsItsAnchorAndKeepsItsOffset) {
    const AnchorCase cases[] = {
        {"the top stays", StageAnchors::top, 0},
        {"the middle moves by half the new height", StageAnchors::middle, 96},
        {"the bottom moves by all of it", StageAnchors::bottom, 192},
        {"a layout point of its own", [] { return LayoutHelper::getAvatarPosition(true).y; }, 96 + 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutHelper::setStageSize(1024, 576);
        StageAnchors anchors;
        auto piece = engine::Quad::create(10, 10);
        piece->setY(500);
        anchors.keep(piece, c.anchor);
        // A shake or a tween moved it after it was laid: that stays on top of the new place.
        piece->setY(503);
        LayoutHelper::setStageSize(1024, 768);
        anchors.relayout();
        EXPECT_DOUBLE_EQ(piece->y(), 503 + c.movedAt43);
        // Laid again at the same shape: nothing more moves; back at 16:9 it is where it was.
        anchors.relayout();
        EXPECT_DOUBLE_EQ(piece->y(), 503 + c.movedAt43);
        LayoutHelper::setStageSize(1024, 576);
        anchors.relayout();
        EXPECT_DOUBLE_EQ(piece->y(), 503);
    }
}

TEST(StageAnchors, WhatHasGoneIsForgotten) {
    LayoutHelper::setStageSize(1024, 576);
    StageAnchors anchors;
    auto piece = engine::Quad::create(10, 10);
    anchors.keep(piece, StageAnchors::bottom);
    int moves = 0;
    auto point = std::make_shared<double>(0);
    std::weak_ptr<double> followed = point;
    anchors.follow(StageAnchors::bottom, [followed, &moves](double offset) {
        ++moves;
        const auto target = followed.lock();
        if (target) *target += offset;
        return target != nullptr;
    });
    LayoutHelper::setStageSize(1024, 768);
    anchors.relayout();
    EXPECT_DOUBLE_EQ(*point, 192);
    piece.reset();
    point.reset();
    LayoutHelper::setStageSize(1024, 576);
    anchors.relayout();
    LayoutHelper::setStageSize(1024, 768);
    anchors.relayout();
    EXPECT_EQ(moves, 2) << "a follower whose target went was asked again";
    LayoutHelper::setStageSize(1024, 576);
}

}  // namespace
