// The effects' share of a busy battle frame: 20 particle emitters of 500 particles and 4
// animated skeletons of 30 bones are advanced, then the tree is walked and every mesh's
// corners are turned into draw batches by the back end's batcher, whose submission only
// counts: the engine's own work, no rasterising. It must stay under 1 ms, and allocate nothing
// per particle or per bone once running (a run that does is reported as an error).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/RenderTraversal.h"
#include "engine/display/Stage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshBatcher.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonView.h"
#include "tests/support/AllocationCounting.h"

namespace {

using namespace engine;

constexpr double FRAME = 1.0 / 60;
constexpr int EMITTERS = 20;
constexpr int PARTICLES = 500;
constexpr int SKELETONS = 4;
constexpr int BONES = 30;

// The back end's own batching (transformed, coloured corners per batch of one texture and
// blend), with the submission that would reach the GPU only recorded.
class RecordingBatcher : public MeshBatcher {
public:
    void begin() {
        resetBatchCount();
        _vertices = 0;
    }
    std::size_t vertices() const { return _vertices; }

protected:
    void submitBatch(const BatchKey&, const std::shared_ptr<Texture>&, std::span<SDL_Vertex> vertices,
                     std::span<int>) override {
        _vertices += vertices.size();
    }
    void applyClip(const Rectangle*) override {}

private:
    std::size_t _vertices = 0;
};

// Emitters as the battle's presets make them: mostly gravity emitters, some radial, some with
// their particles turning, additive and normal blending mixed.
ParticlePreset emitterPreset(int index) {
    ParticlePreset p;
    p.emitterType = index % 4 == 0 ? EmitterType::Radial : EmitterType::Gravity;
    p.maxParticles = PARTICLES;
    p.particleLifeSpan = 1;
    p.particleLifespanVariance = 0.2;
    p.speed = 120;
    p.speedVariance = 40;
    p.angle = 270;
    p.angleVariance = 30;
    p.gravityY = 150;
    p.radialAcceleration = -20;
    p.tangentialAcceleration = 15;
    p.sourcePositionVarianceX = 10;
    p.sourcePositionVarianceY = 10;
    p.startParticleSize = 24;
    p.startParticleSizeVariance = 8;
    p.finishParticleSize = 4;
    p.startColor = {1, 0.6, 0.2, 1};
    p.startColorVariance = {0, 0.2, 0.2, 0};
    p.finishColor = {0.5, 0, 0, 0};
    p.maxRadius = 60;
    p.minRadius = 5;
    p.rotatePerSecond = 180;
    p.rotationEnd = index % 3 == 0 ? 360 : 0;
    p.blendFuncSource = index % 2 == 0 ? 770 : 1;
    p.blendFuncDestination = index % 2 == 0 ? 1 : 771;
    return p;
}

// A tree of 30 bones, each with a slot showing a region, and a looping animation that turns
// every bone and moves the root.
std::string skeletonJson() {
    std::string bones = "{\"name\": \"root\"}";
    std::string slots;
    std::string timelines;
    for (int i = 1; i < BONES; ++i) {
        const std::string name = "bone" + std::to_string(i);
        const int parentIndex = (i - 1) / 2;  // a binary tree: parents come before their children
        const std::string parent = parentIndex == 0 ? "root" : "bone" + std::to_string(parentIndex);
        bones += ", {\"name\": \"" + name + "\", \"parent\": \"" + parent + "\", \"length\": 20, \"x\": 18, \"rotation\": " +
                 std::to_string(i * 12 % 90 - 45) + "}";
        if (!slots.empty()) slots += ", ";
        slots += "{\"name\": \"slot" + std::to_string(i) + "\", \"bone\": \"" + name + "\", \"attachment\": \"part\"}";
        if (!timelines.empty()) timelines += ", ";
        timelines += "\"" + name + "\": {\"rotate\": [{\"time\": 0, \"angle\": 0}, {\"time\": 0.5, \"angle\": " +
                     std::to_string(10 + i % 7) + "}, {\"time\": 1, \"angle\": 0}], \"scale\": [{\"time\": 0}, {\"time\": 0.5, \"x\": 1.1, \"y\": 0.9}, {\"time\": 1}]}";
    }
    std::string skins = "{\"name\": \"default\", \"attachments\": {";
    for (int i = 1; i < BONES; ++i) {
        if (i > 1) skins += ", ";
        skins += "\"slot" + std::to_string(i) + "\": {\"part\": {\"x\": 10, \"width\": 24, \"height\": 12}}";
    }
    skins += "}}";
    return "{\"skeleton\": {\"spine\": \"3.8.99\"}, \"bones\": [" + bones + "], \"slots\": [" + slots + "], \"skins\": [" +
           skins + "], \"animations\": {\"idle\": {\"bones\": {\"root\": {\"translate\": [{\"time\": 0}, {\"time\": 0.5, \"x\": 8, \"y\": -4}, {\"time\": 1}]}, " +
           timelines + "}}}}";
}

constexpr const char* ATLAS = "hero.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\npart\n  rotate: false\n  xy: 0, 0\n  size: 24, 12\n  orig: 24, 12\n  offset: 0, 0\n  index: -1\n";

struct Scene {
    std::shared_ptr<Stage> stage = Stage::create(1024, 576);
    std::vector<std::shared_ptr<ParticleSystem>> emitters;
    std::vector<std::shared_ptr<SkeletonView>> heroes;

    Scene() {
        auto effects = DisplayObjectContainer::create();
        auto particle = Texture::fromColor(32, 32, 0xFFFFFFFF);
        for (int i = 0; i < EMITTERS; ++i) {
            auto emitter = ParticleSystem::create(emitterPreset(i), particle);
            emitter->setPosition(50 + i % 5 * 200, 100 + i / 5 * 120);
            emitter->start();
            emitters.push_back(emitter);
            effects->addChild(emitter);
        }
        auto page = Texture::fromColor(64, 64, 0xFFFFFFFF);
        auto atlas = SkeletonAtlas::parse(ATLAS, "hero.atlas", page);
        if (!atlas.ok()) std::abort();
        auto data = SkeletonJson::read(skeletonJson(), "hero.json", 1, atlas.atlas);
        if (!data.ok()) std::abort();
        auto mixes = std::make_shared<AnimationStateData>(data.data);
        for (int i = 0; i < SKELETONS; ++i) {
            auto state = AnimationState::create(mixes);
            state->setAnimation(0, "idle", true);
            auto hero = SkeletonView::create(std::make_shared<Skeleton>(data.data), state);
            hero->setPosition(200 + i * 200, 400);
            if (i % 2) hero->setScaleX(-1);
            heroes.push_back(hero);
            stage->addChild(hero);
        }
        stage->addChild(effects);
        // Fill the emitters to their steady state.
        for (int frame = 0; frame < 90; ++frame) advance();
    }

    void advance() {
        for (auto& emitter : emitters) emitter->advanceTime(FRAME);
        for (auto& hero : heroes) hero->advanceTime(FRAME);
    }
};

void BM_EffectsFrame(benchmark::State& state) {
    Scene scene;
    RecordingBatcher sink;
    RenderTraversal traversal(sink);
    sink.begin();
    traversal.render(*scene.stage);
    sink.flush();

    std::size_t allocations = 0;
    {
        vortalis::test::AllocationCount counting;
        for (auto _ : state) {
            scene.advance();
            sink.begin();
            traversal.render(*scene.stage);
            sink.flush();
            benchmark::DoNotOptimize(sink.vertices());
        }
        allocations = counting.count();
    }
    if (allocations != 0) state.SkipWithError("a frame allocated");

    int particles = 0;
    for (auto& emitter : scene.emitters) particles += emitter->numParticles();
    state.counters["particles"] = particles;
    state.counters["batches"] = sink.batchCount();
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
