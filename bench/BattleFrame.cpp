// One frame of a battle in full flight, as the engine works it: a 7 x 7 board of gems with
// pushes and cascade effects running, both heroes' skeletal animations (a hero of 30 bones each,
// through the game's own hero animation with its idle and an attack), and the effects
// controller's shared emitters busy (a fireball line, blast rings, the orbits of ready spells).
//
// (a) BM_BattleFrame: each iteration advances the gameplay clock by one 60 Hz frame and walks
//     the display tree into draw batches through the back end's batcher, whose submission only
//     counts: the engine's own work, no rasterising. Target: under 2 ms.
// (b) BattleSideBySide: the whole frame drawn by SDL's software renderer offscreen, alternating
//     in one loop with its raw floor: the very batches of that frame, each drawn with one
//     SDL_RenderGeometry call on its texture, uploaded once. Target: within 1.3 times the floor.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/assets/AssetManager.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/RenderTraversal.h"
#include "engine/display/Stage.h"
#include "engine/display/Texture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/PixelConversion.h"
#include "engine/render/SdlRenderer.h"
#include "minigames/LayoutHelper.h"
#include "minigames/common/effects/EffectsController.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/DescriptionTesting.h"
#include "tests/support/GemAtlasFixture.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/Debug.h"
#include "view/battleScene/animations/CharacterAnimation.h"

namespace {

using namespace vortalis;

constexpr double FRAME = 1.0 / 60;
constexpr int BONES = 30;
// The effects controller's shared emitters, the first children of its top layer.
constexpr int SHARED_EMITTERS = 7;
constexpr std::string_view BOARD = "YBGPBYG\nYGBYPBR\nRRGRPGY\nYPBGYRB\nBYPBGPR\nGRYPBYG\nPBGRYBP";
constexpr std::string_view SKILLS = R"([
  {"typeId": "skill-a", "behavior_list": {"Skill": {"useType": "offensive", "cost": [{"type": "fire", "value": 3}],
    "outcome": [{"actions": [{"actionName": "Hold"}]}]}}},
  {"typeId": "skill-b", "behavior_list": {"Skill": {"useType": "control",
    "cost": [{"type": "earth", "value": 3}, {"type": "air", "value": 3}], "outcome": [{"actions": [{"actionName": "Hold"}]}]}}}
])";

class RecordingBatcher : public engine::MeshBatcher {
public:
    void begin() {
        resetBatchCount();
        _vertices = 0;
    }
    std::size_t vertices() const { return _vertices; }

protected:
    void submitBatch(const engine::BatchKey&, const std::shared_ptr<engine::Texture>&, std::span<SDL_Vertex> vertices,
                     std::span<int>) override {
        _vertices += vertices.size();
    }
    void applyClip(const engine::Rectangle*) override {}

private:
    std::size_t _vertices = 0;
};

// A hero of 30 bones in a binary tree, each with a slot, an idle that turns every bone and an
// attack that raises the first branch.
std::string heroJson() {
    std::string bones = "{\"name\": \"root\"}";
    std::string slots, idle, attack, skins;
    for (int i = 1; i < BONES; ++i) {
        const std::string name = "bone" + std::to_string(i);
        const int parentIndex = (i - 1) / 2;
        const std::string parent = parentIndex == 0 ? "root" : "bone" + std::to_string(parentIndex);
        bones += ", {\"name\": \"" + name + "\", \"parent\": \"" + parent + "\", \"length\": 20, \"x\": 18, \"rotation\": " +
                 std::to_string(i * 12 % 90 - 45) + "}";
        const std::string comma = i > 1 ? ", " : "";
        slots += comma + "{\"name\": \"slot" + std::to_string(i) + "\", \"bone\": \"" + name + "\", \"attachment\": \"part\"}";
        skins += comma + "\"slot" + std::to_string(i) + "\": {\"part\": {\"x\": 10, \"width\": 24, \"height\": 12}}";
        idle += comma + "\"" + name + "\": {\"rotate\": [{\"time\": 0, \"angle\": 0}, {\"time\": 0.5, \"angle\": " +
                std::to_string(10 + i % 7) + "}, {\"time\": 1, \"angle\": 0}]}";
        attack += comma + "\"" + name + "\": {\"rotate\": [{\"time\": 0, \"angle\": 0}, {\"time\": 0.6, \"angle\": " +
                  std::to_string(20 + i % 5) + "}, {\"time\": 1.2, \"angle\": 0}]}";
    }
    return "{\"skeleton\": {\"spine\": \"3.8.99\"}, \"bones\": [" + bones + "], \"slots\": [" + slots +
           "], \"skins\": [{\"name\": \"default\", \"attachments\": {" + skins + "}}], \"events\": {\"hit\": {}}, " +
           "\"animations\": {\"idle\": {\"bones\": {" + idle + "}}, \"attack\": {\"bones\": {" + attack +
           "}, \"events\": [{\"time\": 0.6, \"name\": \"hit\"}]}}}";
}

constexpr const char* ATLAS = "hero.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\npart\n  rotate: false\n  xy: 0, 0\n  size: 24, 12\n  orig: 24, 12\n  offset: 0, 0\n  index: -1\n";

struct Battle {
    test::GemAtlasFixture atlas;
    std::shared_ptr<engine::Stage> stage = engine::Stage::create(1024, 576);
    std::shared_ptr<engine::DisplayObjectContainer> board = engine::DisplayObjectContainer::create();
    std::unique_ptr<test::BattleFixture> battle;
    std::vector<std::shared_ptr<CharacterAnimation>> heroes;
    int frame = 0;

    Battle() {
        LayoutHelper::setStageSize(1024, 576);
        auto store = CustomAssetManager::create();
        store->addObject("hero-json", test::json(heroJson()));
        const std::string_view atlasText = ATLAS;
        store->addByteArray("hero-atlas", std::make_shared<const std::vector<std::uint8_t>>(atlasText.begin(), atlasText.end()));
        store->addTexture("hero-texture", engine::Texture::fromColor(64, 64, 0xFFFFFFFF));
        store->addObject("hero-settings", test::json(R"({"settings": {"attack": {"eventAtTime": 0.5}}})"));
        GameAssetManager::instance().setAssetManager(CharacterAnimation::SCENE, store);

        test::BattleOptions options;
        options.board = std::string(BOARD);
        options.descriptions = std::string(SKILLS);
        options.skillsA = {"skill-a:1", "skill-b:1"};
        options.skillsB = {"skill-a:1"};
        options.effectsController = [] { return EffectsController::create(); };
        options.boardContainer = board.get();
        battle = std::make_unique<test::BattleFixture>(std::move(options));
        board->setPosition(LayoutHelper::getBoardPosition().x, LayoutHelper::getBoardPosition().y);
        for (bool right : {false, true}) {
            auto hero = CharacterAnimation::create(right ? battle->b : battle->a, "hero");
            const engine::Point at = LayoutHelper::getAvatarPosition(!right);
            hero->setPosition(at.x, at.y);
            if (right) hero->setScaleX(-1);
            heroes.push_back(hero);
            stage->addChild(hero);
        }
        stage->addChild(board);
        stage->addChild(effects().bottomLayerShared());
        stage->addChild(effects().topLayerShared());
        effects().addShakeLayer(board);
        battle->start();
        for (int i = 0; i < 120; ++i) step();
    }

    EffectsController& effects() const { return *static_cast<EffectsController*>(battle->minigame->effectsController()); }

    // The battle's churn: every second a line, two rings and a push, and the heroes attack in turn.
    void step() {
        if (frame % 60 == 0) {
            const engine::Point centre = battle->node(3, 3)->globalPosition();
            effects().addDestroyLineEffect(centre, {1, 0});
            effects().addDestroyLineEffect(centre, {-1, 0});
            effects().addDestroyCircleEffect(centre, 3);
            effects().addWarpCircleEffect(centre, 1, 0, 0);
            heroes[(frame / 60) % 2]->playAnim("attack");
        }
        ++frame;
        battle->clocks.clock().advanceTime(FRAME);
    }
};

void BM_BattleFrame(benchmark::State& state) {
    Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
    Battle scene;
    RecordingBatcher sink;
    engine::RenderTraversal traversal(sink);
    for (auto _ : state) {
        scene.step();
        sink.begin();
        traversal.render(*scene.stage);
        sink.flush();
        benchmark::DoNotOptimize(sink.vertices());
    }
    int particles = 0;
    for (int i = 0; i < SHARED_EMITTERS; ++i)
        particles += std::static_pointer_cast<engine::ParticleSystem>(scene.effects().topLayer()->getChildAt(i))->numParticles();
    state.counters["particles"] = particles;
    state.counters["batches"] = static_cast<double>(sink.batchCount());
    state.counters["vertices"] = static_cast<double>(sink.vertices());
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

// A frame's batches as the back end receives them, kept whole.
class KeepingBatcher : public engine::MeshBatcher {
public:
    struct Batch {
        std::shared_ptr<engine::Texture> texture;
        engine::BlendMode::Kind blend;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Batch> batches;

protected:
    void submitBatch(const engine::BatchKey& key, const std::shared_ptr<engine::Texture>& texture,
                     std::span<SDL_Vertex> vertices, std::span<int> indices) override {
        batches.push_back({texture, key.blendMode.kind, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
    }
    void applyClip(const engine::Rectangle*) override {}
};

struct SoftwareBattle {
    Battle scene;
    std::shared_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createOffscreen(1024, 576);
    std::map<const engine::Texture*, SDL_Texture*> uploaded;
    std::vector<KeepingBatcher::Batch> floor;

    SoftwareBattle() { captureFloor(); }
    ~SoftwareBattle() {
        for (const auto& [root, texture] : uploaded) SDL_DestroyTexture(texture);
    }
    SoftwareBattle(const SoftwareBattle&) = delete;
    SoftwareBattle& operator=(const SoftwareBattle&) = delete;

    // The floor's own copy of a picture: a texture the back end never draws with, so both pay
    // for their drawing alone.
    SDL_Texture* upload(const engine::Texture& root) {
        if (const auto found = uploaded.find(&root); found != uploaded.end()) return found->second;
        SDL_Texture* made = nullptr;
        if (const auto* pixels = root.pixels()) {
            const int width = root.nativeWidth(), height = root.nativeHeight();
            std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            engine::PixelConversion::toArgbWords(pixels->data(), words.size(), false, words.data());
            made = SDL_CreateTexture(renderer->sdlRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width,
                                     height);
            if (made) {
                SDL_UpdateTexture(made, nullptr, words.data(), width * 4);
                SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
            }
        }
        uploaded.emplace(&root, made);
        return made;
    }

    // The batches the scene draws as it stands, at their best for the software renderer.
    void captureFloor() {
        KeepingBatcher keeper;
        engine::RenderTraversal traversal(keeper);
        traversal.render(*scene.stage);
        keeper.flush();
        floor = std::move(keeper.batches);
        for (auto& batch : floor) {
            if (!batch.texture) continue;
            upload(batch.texture->root());
            engine::SdlRenderer::splitQuadsForSoftwareCopies(batch.vertices, batch.indices);
        }
    }

    void fullFrame() {
        scene.step();
        renderer->renderStage(*scene.stage);
        renderer->present();
    }
    void floorFrame() {
        SDL_Renderer* sdl = renderer->sdlRenderer();
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const auto& batch : floor) {
            SDL_Texture* texture = batch.texture ? uploaded[&batch.texture->root()] : nullptr;
            if (batch.texture && !texture) continue;
            const SDL_BlendMode mode = batch.blend == engine::BlendMode::Kind::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            if (texture) SDL_SetTextureBlendMode(texture, mode);
            else SDL_SetRenderDrawBlendMode(sdl, mode);
            SDL_RenderGeometry(sdl, texture, batch.vertices.data(), static_cast<int>(batch.vertices.size()),
                               batch.indices.data(), static_cast<int>(batch.indices.size()));
        }
        SDL_RenderPresent(sdl);
    }
};

// Both in one loop, alternating, so they share the machine's state, the floor drawing the very
// batches of the frame before it; reports their ratio.
void BattleSideBySide(benchmark::State& state) {
    Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
    SoftwareBattle setup;
    using Clock = std::chrono::steady_clock;
    double fullSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        setup.fullFrame();
        const auto middle = Clock::now();
        state.PauseTiming();
        setup.captureFloor();
        state.ResumeTiming();
        const auto floorStart = Clock::now();
        setup.floorFrame();
        const auto end = Clock::now();
        fullSeconds += std::chrono::duration<double>(middle - start).count();
        floorSeconds += std::chrono::duration<double>(end - floorStart).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["full_ms"] = fullSeconds / frames * 1000;
    state.counters["floor_ms"] = floorSeconds / frames * 1000;
    state.counters["ratio"] = floorSeconds > 0 ? fullSeconds / floorSeconds : 0;
    state.counters["batches"] = static_cast<double>(setup.floor.size());
}
BENCHMARK(BattleSideBySide)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
