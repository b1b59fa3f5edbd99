// The display tree's share of a frame: 2,000 images move and turn, then the tree is walked
// and every mesh's corners are transformed into draw batches, as a back end would do. The
// back end here only records, so this is the tree's own cost; it must stay far below 1 ms
// and grow linearly with the number of objects.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/RenderTraversal.h"
#include "engine/display/Stage.h"

namespace {

using namespace engine;

// Builds batches the way a textured-triangle back end does: consecutive meshes that share a
// root texture, blend mode and smoothing go into one batch of transformed vertices.
class BatchingSink : public IRenderSink {
public:
    BatchingSink() {
        _positions.reserve(1 << 16);
        _indices.reserve(1 << 16);
    }
    void begin() {
        _positions.clear();
        _indices.clear();
        _batches = 0;
        _texture = nullptr;
    }
    void drawMesh(const Mesh& mesh, const RenderState& state) override {
        const Texture* root = mesh.texture() ? &mesh.texture()->root() : nullptr;
        if (_batches == 0 || root != _texture || !(state.blendMode == _blendMode)) {
            ++_batches;
            _texture = root;
            _blendMode = state.blendMode;
        }
        const auto base = static_cast<std::uint32_t>(_positions.size() / 2);
        const Matrix& m = state.matrix;
        for (const Vertex& v : mesh.vertices()) {
            _positions.push_back(static_cast<float>(m.a * v.x + m.c * v.y + m.tx));
            _positions.push_back(static_cast<float>(m.b * v.x + m.d * v.y + m.ty));
        }
        for (std::uint32_t index : mesh.indices()) _indices.push_back(base + index);
    }
    int batches() const { return _batches; }
    std::size_t vertices() const { return _positions.size() / 2; }

private:
    std::vector<float> _positions;
    std::vector<std::uint32_t> _indices;
    const Texture* _texture = nullptr;
    BlendMode _blendMode;
    int _batches = 0;
};

struct Scene {
    std::shared_ptr<Stage> stage = Stage::create(1920, 1080);
    std::vector<std::shared_ptr<Image>> images;

    explicit Scene(int count) {
        auto atlas = Texture::fromColor(512, 512, 0xFFFFFFFF);
        auto layer = DisplayObjectContainer::create();
        stage->addChild(layer);
        for (int i = 0; i < count; ++i) {
            auto frame = Texture::fromTexture(atlas, {double(i % 8) * 64, double(i / 8 % 8) * 64, 64, 64});
            auto image = Image::create(frame);
            image->setPivot(32, 32);
            image->setPosition(i % 40 * 25.0, i / 40 * 11.0);
            layer->addChild(image);
            images.push_back(image);
        }
    }

    void advance(double time) {
        for (std::size_t i = 0; i < images.size(); ++i) {
            Image& image = *images[i];
            const double phase = time + double(i) * 0.01;
            image.setX(image.x() + std::sin(phase) * 0.5);
            image.setY(image.y() + std::cos(phase) * 0.5);
            image.setRotation(phase);
        }
    }
};

void MovingImagesFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    BatchingSink sink;
    RenderTraversal traversal(sink);
    double time = 0;
    for (auto _ : state) {
        time += 1.0 / 60;
        scene.advance(time);
        sink.begin();
        traversal.render(*scene.stage);
        benchmark::DoNotOptimize(sink.vertices());
    }
    state.counters["batches"] = sink.batches();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(MovingImagesFrame)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// The walk alone over a still tree: cached matrices, nothing rebuilt.
void StillTreeWalk(benchmark::State& state) {
    Scene scene(2000);
    BatchingSink sink;
    RenderTraversal traversal(sink);
    for (auto _ : state) {
        sink.begin();
        traversal.render(*scene.stage);
        benchmark::DoNotOptimize(sink.vertices());
    }
}
BENCHMARK(StillTreeWalk)->Unit(benchmark::kMicrosecond);

// Hit-testing a touch through the 2,000 images (the worst case: the point misses them all).
void HitTestThroughImages(benchmark::State& state) {
    Scene scene(2000);
    for (auto _ : state) benchmark::DoNotOptimize(scene.stage->hitTest({1023, 575}));
}
BENCHMARK(HitTestThroughImages)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
