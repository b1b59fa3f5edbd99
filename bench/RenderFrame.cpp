// A frame of the game's busiest kind: 2,000 images moving and turning on tweens and 200 text
// fields, on a 1024 x 576 stage.
//
// (a) EngineFrame: the engine's own work per frame (advance the clocks, walk the tree, build
//     the draw batches) with a back end that only records the batches. Target: under 1 ms at
//     2,000 images, cost linear in the number of objects (the Arg sweep and its BigO line).
// (b) SoftwareFrame: the whole frame drawn by SDL's software renderer offscreen, against
//     GeometryFloor: the raw cost of drawing the same quads with one SDL_RenderGeometry call.
//     Target: within 1.3 times the floor. SideBySide runs both in one loop and reports the ratio.
//
// Images and glyphs come from one atlas (the font page is a region of it), so the whole frame
// is one batch: the floor's single call is then exactly what the back end could do at best.
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/SideBySide.h"

#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/PixelConversion.h"
#include "engine/render/SdlRenderer.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextField.h"

namespace {

using namespace engine;

constexpr int ATLAS_SIZE = 512;
constexpr int IMAGE_SIZE = 32;
constexpr int FONT_TOP = 384;  // the font page: the atlas's bottom 512 x 128
constexpr int GLYPH_CELL = 16;

std::shared_ptr<Texture> makeAtlas() {
    std::mt19937 random(7);
    std::vector<std::uint8_t> rgba(ATLAS_SIZE * ATLAS_SIZE * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<std::uint8_t>(random());
        rgba[i + 1] = static_cast<std::uint8_t>(random());
        rgba[i + 2] = static_cast<std::uint8_t>(random());
        rgba[i + 3] = 255;
    }
    return Texture::fromPixels(ATLAS_SIZE, ATLAS_SIZE, std::move(rgba));
}

// Printable ASCII in 16-point cells, 32 to a row, each glyph 10 x 14 advancing 11.
std::shared_ptr<BitmapFont> makeFont(const std::shared_ptr<Texture>& atlas) {
    BitmapFontDescription description;
    description.face = "Bench";
    description.size = 16;
    description.lineHeight = 16;
    description.baseline = 13;
    description.pages = {"atlas"};
    for (int id = 32; id < 127; ++id) {
        const int cell = id - 32;
        BitmapGlyphDescription glyph;
        glyph.id = id;
        glyph.x = cell % 32 * GLYPH_CELL;
        glyph.y = cell / 32 * GLYPH_CELL;
        glyph.width = id == ' ' ? 0 : 10;
        glyph.height = id == ' ' ? 0 : 14;
        glyph.yOffset = 1;
        glyph.xAdvance = 11;
        description.glyphs.push_back(glyph);
    }
    auto page = Texture::fromTexture(atlas, {0, FONT_TOP, ATLAS_SIZE, ATLAS_SIZE - FONT_TOP});
    return BitmapFont::create(description, {page});
}

struct Scene {
    std::shared_ptr<Stage> stage = Stage::create(1920, 1080);
    std::shared_ptr<Juggler> clock = std::make_shared<Juggler>();
    std::vector<std::shared_ptr<TextField>> texts;
    int frame = 0;

    Scene(int imageCount, int textCount) {
        auto atlas = makeAtlas();
        FontRegistry::registerFont("Bench", makeFont(atlas));
        auto images = DisplayObjectContainer::create();
        auto labels = DisplayObjectContainer::create();
        stage->addChild(images);
        stage->addChild(labels);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> across(0, 1024), down(0, 576), seconds(0.5, 3);
        for (int i = 0; i < imageCount; ++i) {
            const int frameIndex = i % (16 * 12);
            auto region = Texture::fromTexture(
                atlas, {double(frameIndex % 16 * IMAGE_SIZE), double(frameIndex / 16 * IMAGE_SIZE), IMAGE_SIZE, IMAGE_SIZE});
            auto image = Image::create(region);
            image->setPivot(IMAGE_SIZE / 2.0, IMAGE_SIZE / 2.0);
            image->setPosition(across(random), down(random));
            images->addChild(image);
            auto tween = clock->tween(image, seconds(random), {{"x", across(random)}, {"y", down(random)}, {"rotation", 6.28}});
            tween->setRepeatCount(0);
            tween->setReverse(true);
        }
        TextFormat format;
        format.font = "Bench";
        format.size = 16;
        format.color = 0xFFFFFF;
        for (int i = 0; i < textCount; ++i) {
            auto text = TextField::create(160, 20, "Score " + std::to_string(i * 137), format);
            text->setPosition(i % 6 * 170.0, i / 6 * 17.0);
            labels->addChild(text);
            texts.push_back(text);
        }
    }

    // One frame of game time: the clocks move the images, and a tenth of the labels change.
    void advance() {
        ++frame;
        clock->advanceTime(1.0 / 60);
        for (std::size_t i = frame % 10; i < texts.size(); i += 10) texts[i]->setText("Score " + std::to_string(frame * 7 + int(i)));
    }
};

// The batches as a back end receives them, kept (so the floor can draw the very same quads).
class RecordingBatcher : public MeshBatcher {
public:
    std::size_t vertexCount = 0;
    std::vector<SDL_Vertex> lastVertices;
    std::vector<int> lastIndices;
    bool keep = false;

protected:
    void submitBatch(const BatchKey&, const std::shared_ptr<Texture>&, std::span<SDL_Vertex> vertices,
                     std::span<int> indices) override {
        vertexCount += vertices.size();
        if (keep) {
            lastVertices.assign(vertices.begin(), vertices.end());
            lastIndices.assign(indices.begin(), indices.end());
        }
    }
    void applyClip(const Rectangle*) override {}
};

void EngineFrame(benchmark::State& state) {
    const int images = static_cast<int>(state.range(0));
    Scene scene(images, images / 10);
    RecordingBatcher batcher;
    batcher.setRootToOutput({});
    RenderTraversal traversal(batcher);
    for (auto _ : state) {
        scene.advance();
        batcher.resetBatchCount();
        traversal.render(*scene.stage);
        batcher.flush();
        benchmark::DoNotOptimize(batcher.vertexCount);
    }
    state.counters["batches"] = batcher.batchCount();
    state.SetComplexityN(images + images / 10);
}
BENCHMARK(EngineFrame)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

struct SoftwareSetup {
    Scene scene{2000, 200};
    std::shared_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(1024, 576);
    SDL_Texture* floorTexture = nullptr;
    std::vector<SDL_Vertex> floorVertices;
    std::vector<int> floorIndices;

    SoftwareSetup() {
        // Three seconds in, the tweens are out of step and the images turned every way.
        for (int i = 0; i < 180; ++i) scene.advance();
        captureFloor();
        renderer->renderStage(*scene.stage);  // uploads the atlas
        const auto* atlasPixels = scene.texts.front()->font()->pages().front()->root().pixels();
        std::vector<std::uint32_t> words(ATLAS_SIZE * ATLAS_SIZE);
        PixelConversion::toArgbWords(atlasPixels->data(), words.size(), false, words.data());
        floorTexture = SDL_CreateTexture(renderer->sdlRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         ATLAS_SIZE, ATLAS_SIZE);
        SDL_UpdateTexture(floorTexture, nullptr, words.data(), ATLAS_SIZE * 4);
        SDL_SetTextureBlendMode(floorTexture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(floorTexture, SDL_ScaleModeLinear);
    }
    ~SoftwareSetup() { SDL_DestroyTexture(floorTexture); }

    // The floor's quads: the scene's batch as it stands, drawn with the atlas as uploaded.
    void captureFloor() {
        RecordingBatcher recorder;
        recorder.keep = true;
        RenderTraversal traversal(recorder);
        traversal.render(*scene.stage);
        recorder.flush();
        floorVertices = std::move(recorder.lastVertices);
        floorIndices = std::move(recorder.lastIndices);
        SdlRenderer::splitQuadsForSoftwareCopies(floorVertices, floorIndices);  // the floor at its best too
    }

    void fullFrame() {
        scene.advance();
        renderer->renderStage(*scene.stage);
        renderer->present();  // runs SDL's queued drawing
    }
    void floorFrame() {
        SDL_Renderer* sdl = renderer->sdlRenderer();
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderGeometry(sdl, floorTexture, floorVertices.data(), int(floorVertices.size()), floorIndices.data(),
                           int(floorIndices.size()));
        SDL_RenderPresent(sdl);
    }
};

void SoftwareFrame(benchmark::State& state) {
    SoftwareSetup setup;
    for (auto _ : state) setup.fullFrame();
    state.counters["batches"] = setup.renderer->batchCount();
}
BENCHMARK(SoftwareFrame)->Unit(benchmark::kMillisecond);

void GeometryFloor(benchmark::State& state) {
    SoftwareSetup setup;
    for (auto _ : state) setup.floorFrame();
    state.counters["vertices"] = double(setup.floorVertices.size());
}
BENCHMARK(GeometryFloor)->Unit(benchmark::kMillisecond);

// The whole frame and its floor in one loop, the floor drawing exactly the quads the frame just
// drew (bench/SideBySide.h).
void SideBySide(benchmark::State& state) {
    SoftwareSetup setup;
    bench::runSideBySide(state, setup);
}
BENCHMARK(SideBySide)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
