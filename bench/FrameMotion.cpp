// The per-frame motion work: every wobbling gem steps its rigid body, every projectile looks
// up its point on a pre-computed curve, every moving gem its point on a chain. None of these
// may allocate in the steady state; a lookup is a short walk plus one length inversion.
#include <memory>

#include <benchmark/benchmark.h>

#include "utils/LineChain.h"
#include "utils/RigidBody.h"
#include "utils/SmoothCurve.h"

namespace {

using vortalis::Vector3D;

std::shared_ptr<engine::Point> point(double x, double y) { return std::make_shared<engine::Point>(engine::Point{x, y}); }

void RigidBodyStep(benchmark::State& state) {
    vortalis::RigidBody body;
    body.initBody(std::make_shared<Vector3D>(Vector3D{2, 2, 0}), 1.5);
    const Vector3D pull{-0.1, 0.05, 0};
    const Vector3D offset{0.5, -0.5, 0};
    for (auto _ : state) {
        body.addForce(pull, offset);
        body.update(1);
        body.velocity()->x *= 0.9;
        body.velocity()->y *= 0.9;
        benchmark::DoNotOptimize(body.position()->x);
    }
}
BENCHMARK(RigidBodyStep);

// A projectile's trail: caster to target through three controls, as the wiggling trails build.
void SmoothCurveLookup(benchmark::State& state) {
    vortalis::SmoothCurve curve(point(100, 600), point(900, 150));
    curve.pushControl(point(300, 200));
    curve.pushControl(point(512, 384));
    curve.pushControl(point(700, 500));
    curve.update();
    curve.preCalculate();
    const double length = curve.length();
    double distance = 0;
    for (auto _ : state) {
        distance += length / 97;
        if (distance >= length) distance -= length;
        benchmark::DoNotOptimize(curve.getPointByDistance(distance));
    }
}
BENCHMARK(SmoothCurveLookup);

void LineChainLookup(benchmark::State& state) {
    vortalis::LineChain chain(point(0, 0), point(300, 400));
    chain.pushControl(point(0, 100));
    chain.pushControl(point(100, 100));
    chain.pushControl(point(100, 300));
    const double length = chain.length();
    double distance = -10;
    for (auto _ : state) {
        distance += length / 97;
        if (distance >= length + 10) distance -= length + 20;
        benchmark::DoNotOptimize(chain.getPointByDistance(distance));
    }
}
BENCHMARK(LineChainLookup);

}  // namespace

BENCHMARK_MAIN();
