/*
 * Activates an edge and an area that carry graphics and checks that each graphic ends up with an
 * inner glow in the shared active colour; an edge without a graphic must still record its
 * activation.
 */
#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "engine/display/filters/GlowFilter.h"
#include "minigames/match3/managers/objects/Area.h"
#include "minigames/match3/managers/objects/Path.h"

namespace vortalis {
namespace {

void expectActiveGlow(const engine::DisplayObject& graphic) {
    // The cast gives null both for no filter and for a filter of another kind, so one fatal check
    // guards the reads below.
    auto glow = std::dynamic_pointer_cast<engine::GlowFilter>(graphic.filter());
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->color(), Path::ACTIVE_GLOW_COLOR);
    EXPECT_TRUE(glow->inner());
}

TEST(GraphGlow, AnActivatedEdgeOrAreaGlowsWithinItsGraphic) {
    Path edge;
    auto edgeGraphic = engine::Quad::create(64, 4);
    edge.setGraphic(edgeGraphic);
    edge.activate();
    EXPECT_TRUE(edge.isActivated());
    expectActiveGlow(*edgeGraphic);

    Area area;
    auto areaGraphic = engine::Quad::create(64, 64);
    area.setGraphic(areaGraphic);
    area.activate();
    EXPECT_EQ(areaGraphic->alpha(), 0.5);
    expectActiveGlow(*areaGraphic);

    // Without a graphic only the flag is set.
    Path bare;
    bare.activate();
    EXPECT_TRUE(bare.isActivated());
}

}  // namespace
}  // namespace vortalis
