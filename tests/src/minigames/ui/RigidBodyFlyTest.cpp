/*
 * Flies bodies across a layer on a stepped gameplay clock and checks their steering, friction and
 * end. A RigidBodyFly is set up first, with its factors, clip and callback, and starts when it is
 * added to a layer; it ends by reaching its target, by running out of life or by being taken out,
 * and then calls back once. The last tests cover BlockEffectFactory, which builds such a flight
 * around a score text.
 */
#include "minigames/ui/RigidBodyFly.h"

#include <gtest/gtest.h>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/ui/BlockEffectFactory.h"
#include "tests/support/Match3BoardFixture.h"

namespace vortalis::test {
namespace {

struct FlightScene {
    GameplayClockFixture clocks;
    std::shared_ptr<engine::DisplayObjectContainer> layer = engine::DisplayObjectContainer::create();
};

// The force is the distance divided by the ease factor, then capped. In the second case 400 / 5 =
// 80 is already above 75, so the result is the cap however much the random factor adds.
TEST(RigidBodyFly, SteeringPullsWithTheDistanceUpToItsCap) {
    struct ForceCase {
        const char* name;
        double distance, randomFactor, expected;
    };
    const ForceCase cases[] = {
        {"300 px, no random distance: 300 / 5", 300, 0, 60},
        {"400 px with 250 more: capped at 75", 400, 250, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fly = RigidBodyFly::create({0, 0}, engine::Point{c.distance, 0});
        fly->setEaseFactor(5);
        fly->setMaxForce(75);
        fly->setRandomFactor(c.randomFactor);
        EXPECT_DOUBLE_EQ(fly->steeringForce(), c.expected);
    }
}

TEST(RigidBodyFly, AFlightReachesItsTargetAndCallsBackOnce) {
    FlightScene scene;
    auto fly = RigidBodyFly::create({100, 100}, engine::Point{400, 300});
    fly->setEaseFactor(5);
    fly->setMaxForce(75);
    fly->setFrictionFactor(0.91);
    fly->setTimeChangeCap(0.1);
    fly->setScaleDistance(100);
    auto content = engine::Quad::create(10, 10);
    fly->setClip(content);
    int calls = 0;
    fly->setOnComplete([&calls] { ++calls; });
    // Everything is set before this line, because joining the layer places the body and starts its
    // flight.
    scene.layer->addChild(fly);
    EXPECT_EQ(fly->x(), 100) << "placed when it joins the tree";
    scene.clocks.advance(10);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(fly->completed());
    EXPECT_EQ(fly->parent(), nullptr);
    EXPECT_EQ(content->parent(), nullptr);
    EXPECT_LT(content->scaleX(), 0.6) << "shrunk toward half size near the target";
}

TEST(RigidBodyFly, WithoutTargetOrTimeItEndsOnlyWhenTakenOut) {
    FlightScene scene;
    auto fly = RigidBodyFly::create({0, 0}, std::nullopt, engine::Point{0, 8});
    int calls = 0;
    fly->setOnComplete([&calls] { ++calls; });
    scene.layer->addChild(fly);
    scene.clocks.advance(5);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(fly->bodyPosition().y, 0) << "gravity pulls it down";
    // With no target and no lifetime, removal is the only end, and it fires the same callback that
    // an arrival does. The time stepped afterwards must not fire it again.
    scene.layer->removeChild(fly.get());
    EXPECT_EQ(calls, 1);
    scene.clocks.advance(1);
    EXPECT_EQ(calls, 1);
}

TEST(RigidBodyFly, ASlowBodyStopsAndAKickActsOnce) {
    FlightScene scene;
    auto fly = RigidBodyFly::create({0, 0});
    scene.layer->addChild(fly);
    // One step turns this kick into 100 * 0.00004 / 60 * 0.92, about 0.00006 px/s, which is under
    // the limit for rest.
    fly->kick({0.00004, 0});
    scene.clocks.advance(1.0 / 60);
    EXPECT_EQ(fly->velocity().x, 0) << "below 0.01 px/s after the step: set to rest";
    fly->kick({10, 0});
    scene.clocks.advance(1.0 / 60);
    const double afterKick = fly->velocity().x;
    // The kick counts as a force for one step, times 100, and friction of 0.92 already applies in
    // that step: about 15.33 px/s, then 14.11 after the next.
    EXPECT_NEAR(afterKick, 100 * 10 / 60.0 * 0.92, 1e-9);
    scene.clocks.advance(1.0 / 60);
    EXPECT_NEAR(fly->velocity().x, afterKick * 0.92, 1e-9) << "only friction after the kick's step";
}

TEST(BlockEffectFactory, AScoreTextDropsGrowsAndIsGoneWithinItsLife) {
    FlightScene scene;
    auto gem = std::make_shared<Block>();
    const engine::Point at = gem->globalCoordinates();
    auto fly = BlockEffectFactory::crateTextFly(0xFFCC00, "+3", *gem);
    auto sprite = fly->clip();
    ASSERT_NE(sprite, nullptr);
    EXPECT_DOUBLE_EQ(sprite->scaleX(), 0.3);
    int calls = 0;
    fly->setOnComplete([&calls] { ++calls; });
    scene.layer->addChild(fly);
    EXPECT_DOUBLE_EQ(fly->y(), at.y - 30);
    // The text starts at 0.3 of its size and has grown to full size within this quarter of a
    // second.
    scene.clocks.advance(0.25);
    EXPECT_DOUBLE_EQ(sprite->scaleX(), 1);
    EXPECT_LT(fly->y(), at.y - 30) << "kicked upward first";
    // The life varies between 1 and 1.2 s, so the checks stand at 0.95 s, before any possible end,
    // and at 1.25 s, after every one.
    scene.clocks.advance(0.7);
    EXPECT_EQ(calls, 0) << "lives at least 1 s";
    scene.clocks.advance(0.3);
    EXPECT_EQ(calls, 1) << "and at most 1.2 s";
}

TEST(BlockEffectFactory, MakesNoFloatingText) {
    // The result is null here, so a caller has to check it before use.
    EXPECT_EQ(BlockEffectFactory::crateFloatingText("score", "+3", *std::make_shared<Block>(), nullptr), nullptr);
}

}  // namespace
}  // namespace vortalis::test
