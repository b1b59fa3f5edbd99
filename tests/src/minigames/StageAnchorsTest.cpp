// Pieces of the battle screen following the stage's height: each moves by as much as its own
// anchor moved, keeping whatever offset it had from the layout's place.
#include "minigames/StageAnchors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/Mesh.h"
#include "minigames/LayoutHelper.h"

using namespace vortalis;

namespace {

struct AnchorCase {
    const char* name;
    StageAnchors::Anchor anchor;
    double movedAt43;  // from 16:9 (576 high) to 4:3 (768 high)
};

const AnchorCase ANCHORS[] = {
    {"the top stays", StageAnchors::top, 0},
    {"the middle moves by half the new height", StageAnchors::middle, 96},
    {"the bottom moves by all of it", StageAnchors::bottom, 192},
    {"a layout point of its own", [] { return LayoutHelper::getAvatarPosition(true).y; }, 96 + 20},
};

TEST(StageAnchors, EachPieceFollowsItsAnchorAndKeepsItsOffset) {
    for (const auto& c : ANCHORS) {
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

// A piece on its way (a text rising from the bottom edge, a gem flying to a button) when the
// shape changes: it goes on from its new place and ends as far from its anchor as it was going
// to, its tween not pulling it back. A tween still in its delay reads its start where the
// piece now is; one on a clock the anchors do not watch is left alone.
TEST(StageAnchors, APieceOnItsWayEndsWhereTheNewLayoutPutsItsEnd) {
    struct Way {
        const char* name;
        double delay;
        double goneBefore;  // of the clock, before the shape changes
        bool watched;
    };
    const Way ways[] = {
        {"half way", 0, 0.5, true}, {"still waiting", 2, 1, true}, {"on a clock not watched", 0, 0.5, false}};
    for (const auto& way : ways)
        for (const auto& c : ANCHORS) {
            SCOPED_TRACE(std::string(way.name) + ", " + c.name);
            LayoutHelper::setStageSize(1024, 576);
            auto clock = std::make_shared<engine::Juggler>();
            StageAnchors anchors;
            if (way.watched) anchors.watchClock([clock] { return clock; });
            auto piece = engine::Quad::create(10, 10);
            piece->setPosition(40, 500);
            anchors.keep(piece, c.anchor);
            clock->tween(piece, 1, {{"x", 240}, {"y", 300}})->setDelay(way.delay);
            clock->advanceTime(way.goneBefore);
            const double before = piece->y();
            LayoutHelper::setStageSize(1024, 768);
            anchors.relayout();
            EXPECT_DOUBLE_EQ(piece->y(), before + c.movedAt43);
            if (way.delay == 0 && way.watched) {
                clock->advanceTime(0.25);
                EXPECT_NEAR(piece->y(), 350 + c.movedAt43, 1e-9) << "three quarters of the way";
            }
            clock->advanceTime(3);
            EXPECT_DOUBLE_EQ(piece->y(), way.watched ? 300 + c.movedAt43 : 300);
            EXPECT_DOUBLE_EQ(piece->x(), 240) << "only the height follows";
        }
    LayoutHelper::setStageSize(1024, 576);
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

// A flight's course is followed for as long as the flight lives, which is mostly less than
// until the shape next changes: its follower goes with it.
TEST(StageAnchors, AFollowerGoesWithItsOwner) {
    LayoutHelper::setStageSize(1024, 576);
    StageAnchors anchors;
    int moves = 0;
    auto owner = std::make_shared<int>(0);
    anchors.follow(StageAnchors::middle, [&moves](double) { return ++moves > 0; }, owner);
    auto kept = std::make_shared<int>(0);
    anchors.follow(StageAnchors::middle, [&moves](double) { return ++moves > 0; }, kept);
    owner.reset();
    LayoutHelper::setStageSize(1024, 768);
    anchors.relayout();
    EXPECT_EQ(moves, 1) << "only the follower whose owner lives moved";
    LayoutHelper::setStageSize(1024, 576);
}

}  // namespace
