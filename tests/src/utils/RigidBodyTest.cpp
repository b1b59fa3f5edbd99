/*
 * Steps a rigid body by hand and checks the integration order, the scaling by mass and time, the
 * rotation and the sharing of its vectors. Forces gather through addForce(), and update() turns
 * them into velocity, then position, then clears them for the next step.
 */
#include "utils/RigidBody.h"

#include <gtest/gtest.h>

#include <memory>

namespace vortalis {
namespace {

void expectVector(const Vector3D& actual, double x, double y) {
    EXPECT_DOUBLE_EQ(actual.x, x);
    EXPECT_DOUBLE_EQ(actual.y, y);
}

TEST(RigidBody, StartsAtRestWithUnitMass) {
    RigidBody body;
    EXPECT_EQ(body.mass(), 1);
    EXPECT_EQ(body.massInvert(), 1);
    EXPECT_EQ(body.inertia(), 1);
    EXPECT_EQ(body.halfSize(), nullptr);
    EXPECT_FALSE(body.inMove());
}

TEST(RigidBody, ForceMovesTheBodyInTheSameStep) {
    RigidBody body;
    body.addForce({2, 0, 0});
    // Velocity is updated before position, so a force of 2 on unit mass already moves the body by
    // 2 in this step.
    body.update(1);
    expectVector(*body.velocity(), 2, 0);
    expectVector(*body.position(), 2, 0);
    expectVector(*body.prevPosition(), 0, 0);
    expectVector(*body.prevForces(), 2, 0);
    expectVector(*body.forces(), 0, 0);

    body.update(1);
    expectVector(*body.position(), 4, 0);
    expectVector(*body.prevPosition(), 2, 0);
    expectVector(*body.prevForces(), 0, 0);
    EXPECT_TRUE(body.inMove());

    // Callers stop a body through its live vectors.
    body.velocity()->x = 0;
    EXPECT_TRUE(body.inMove());
    body.position()->x = 0;
    EXPECT_FALSE(body.inMove());
}

TEST(RigidBody, MassAndTimeStepScaleTheStep) {
    RigidBody gem;
    gem.initBody(std::make_shared<Vector3D>(Vector3D{2, 2, 0}), 1.5);
    gem.addForce({3, -6, 0});
    // The forces sum to (3, -3); divided by mass 1.5 and times 0.5 that gives velocity (1, -1),
    // and half of it is the distance covered.
    gem.addForce({0, 3, 0});
    gem.update(0.5);
    expectVector(*gem.velocity(), 1, -1);
    expectVector(*gem.position(), 0.5, -0.5);
}

TEST(RigidBody, InertiaIsThatOfTheBox) {
    RigidBody body;
    auto halfSize = std::make_shared<Vector3D>(Vector3D{1, 0.5, 0});
    body.initBody(halfSize, 2);
    // Half sizes 1 and 0.5 make a 2 by 1 box: 2 * (4 + 1) / 12 = 0.8333.
    EXPECT_EQ(body.inertia(), 0.8333333333333333);
    EXPECT_EQ(body.massInvert(), 0.5);
    EXPECT_EQ(body.halfSize(), halfSize);
}

TEST(RigidBody, TorqueTurnsOnlyInStepsThatHaveIt) {
    RigidBody body;
    body.addForce({1, 0, 0}, {0, 1, 0});
    // The torque is offset.x * force.y - offset.y * force.x = 0 * 0 - 1 * 1.
    EXPECT_EQ(body.torque(), -1);
    body.update(1);
    EXPECT_EQ(body.angularVelocity(), -1);
    EXPECT_EQ(body.angle(), -1);
    EXPECT_EQ(body.torque(), 0);
    body.update(1);
    // Unlike linear velocity, the turn does not carry over into a step without torque.
    EXPECT_EQ(body.angle(), -1);
}

TEST(RigidBody, PositionIsTheCallersVector) {
    RigidBody body;
    auto position = std::make_shared<Vector3D>(Vector3D{1, 2, 7});
    body.initPosition(position, 0.25);
    EXPECT_EQ(body.angle(), 0.25);
    EXPECT_NE(body.prevPosition(), position);
    body.addForce({1, 1, 5});
    body.update(1);
    expectVector(*position, 2, 3);
    // The step leaves z alone, although the force had a z of 5.
    EXPECT_EQ(position->z, 7);
    expectVector(*body.prevPosition(), 1, 2);
    EXPECT_EQ(body.forces()->z, 0);
}

TEST(RigidBody, CleanedBodyDoesNothing) {
    RigidBody body;
    body.addForce({1, 0, 0});
    body.clean();
    body.addForce({1, 0, 0});
    body.update(1);
    EXPECT_FALSE(body.inMove());
    EXPECT_EQ(body.position(), nullptr);
}

}  // namespace
}  // namespace vortalis
