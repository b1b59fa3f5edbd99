// One frame of a battle in full flight, as the engine works it: the battle screen with its
// baked art (background, headers, health bars, names, spell buttons, the hourglass running,
// layers 3 and 5 frozen as at the start of play), a 7 x 7 board of gems with pushes and cascade
// effects running, both heroes' skeletal animations (a hero of 30 bones each, through the game's
// own hero animation with its idle and an attack), and the effects controller's shared emitters
// busy (a fireball line, blast rings, the orbits of ready spells).
//
// (a) BM_BattleFrame: each iteration advances the gameplay clock by one 60 Hz frame and walks
//     the display tree into draw batches through the back end's batcher, whose submission only
//     counts: the engine's own work, no rasterising. Target: under 2 ms.
// (b) BattleSideBySide: the whole frame drawn by SDL's software renderer offscreen, alternating
//     in one loop with its raw floor: the very batches of that frame as the back end would send
//     them (its blend choice, the pictures' sampling, the clips, batches clipped away left out),
//     each drawn with one SDL_RenderGeometry call on its texture, uploaded once, with no engine
//     work at all. Target: within 1.3 times the floor.
// (c) BattleSideBySideInTheWindow: (b) in the renderer the game's window has (OpenGL; on a
//     machine without a graphics card the system's software rasteriser), at 1280 x 720, through
//     SDL's offscreen video driver, so it needs no display. full_ms is a player's frame.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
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
#include "bench/SideBySide.h"
#include "config/AppConstants.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/render/PixelConversion.h"
#include "engine/render/SdlBlendMode.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/core/ValidationQueue.h"
#include "minigames/LayoutHelper.h"
#include "minigames/common/effects/EffectsController.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/ui/BaseTimer.h"
#include "minigames/ui/Hud.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/DescriptionTesting.h"
#include "tests/support/GemAtlasFixture.h"
#include "tests/support/ScreenAssets.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/Debug.h"
#include "view/battleScene/BattleSceneView.h"
#include "view/battleScene/animations/CharacterAnimation.h"

namespace {

using namespace vortalis;

constexpr double FRAME = 1.0 / 60;
constexpr int TURN_SECONDS = 60;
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
    std::shared_ptr<BattleSceneView> view;
    std::shared_ptr<engine::DisplayObjectContainer> board = engine::DisplayObjectContainer::create();
    std::unique_ptr<test::BattleFixture> battle;
    std::shared_ptr<Hud> hud;
    std::vector<std::shared_ptr<CharacterAnimation>> heroes;
    int frame = 0;

    Battle() {
        LayoutHelper::setStageSize(1024, 576);
        AppConstants::platform = std::string(AppConstants::PLATFORM_STANDALONE);
        // The screen's own art and fonts; the board's gems and particles are the atlas fixture's.
        for (std::string_view group : {GameAssetManager::COMMON, GameAssetManager::BATTLE_SCENE})
            if (const std::string failed = test::loadBakedGroup(group); !failed.empty())
                throw std::runtime_error("the battle screen's art: " + failed);
        // The effects' particles as the battle draws them: the baked pictures over the fixture's.
        for (std::string_view name : {EffectsController::FIREBALL_TEXTURE, EffectsController::RING_TEXTURE,
                                      EffectsController::ORBIT_RING_TEXTURE, EffectsController::ORBIT_STAR_TEXTURE,
                                      EffectsController::GLOW_TEXTURE, EffectsController::BURST_TEXTURE,
                                      EffectsController::BUBBLE_TEXTURE})
            if (auto baked = GameAssetManager::instance().getTexture(name, GameAssetManager::BATTLE_SCENE))
                BlockAssets::instance().assetManager()->addTexture(std::string(name), baked);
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

        // The scene in the battle's order: layers, board, heroes, the HUD, the effect layers,
        // then the start of play freezes the flat layers and the fade cover goes.
        view = BattleSceneView::create();
        view->createView();
        stage->addChild(view);
        board->setPosition(LayoutHelper::getBoardPosition().x, LayoutHelper::getBoardPosition().y);
        view->boardContainer()->addChild(board);
        for (bool right : {false, true}) {
            auto hero = CharacterAnimation::create(right ? battle->b : battle->a, "hero");
            const engine::Point at = LayoutHelper::getAvatarPosition(!right);
            hero->setPosition(at.x, at.y);
            if (right) hero->setScaleX(-1);
            heroes.push_back(hero);
            view->heroContainer()->addChild(hero);
        }
        hud = std::make_shared<Hud>(engine::Value::object({{"gameType", "multiPlayer"}}));
        hud->initView(view->dynamicTopContainer(), view->dynamicBottomContainer(), false, "multiPlayer");
        hud->setPlayers(battle->a, battle->b, *view);
        hud->turnTimer()->init(view->createTimer(0, TURN_SECONDS, false), 0, TURN_SECONDS);
        view->addEffectLayers(effects());
        battle->start();
        hud->turnTimer()->startTimer();
        view->flattenOnStart();
        view->fadeOut();
        JugglerController::instance().menu()->advanceTime(2);
        for (int i = 0; i < 120; ++i) step();
    }
    ~Battle() {
        hud->clean();
        view->clean();
        battle.reset();
        GameAssetManager::resetInstance();
    }
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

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
        // A long turn: the hourglass keeps running however long the benchmark does.
        if (frame % (TURN_SECONDS * 60 / 2) == 0) hud->turnTimer()->startTimer();
        ++frame;
        battle->clocks.clock().advanceTime(FRAME);
        engine::ValidationQueue::instance().process();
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

// A frame's batches as the software back end would draw them, kept whole: its blend choice and
// sampling, the clip in force, and no batch the clip leaves nothing of.
class KeepingBatcher : public engine::MeshBatcher {
public:
    struct Batch {
        std::shared_ptr<engine::Texture> texture;
        SDL_BlendMode blend;
        SDL_ScaleMode sampling;
        std::optional<SDL_Rect> clip;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    KeepingBatcher(bool customBlendModes, bool software) : _customBlendModes(customBlendModes), _software(software) {}
    std::vector<Batch> batches;

protected:
    void submitBatch(const engine::BatchKey& key, const std::shared_ptr<engine::Texture>& texture,
                     std::span<SDL_Vertex> vertices, std::span<int> indices) override {
        if (_clippedAway) return;
        const engine::SdlBlendChoice blend = engine::sdlBlendModeFor(key.blendMode, _customBlendModes, true);
        if (!blend.mode) return;
        Batch batch{texture, *blend.mode, samplingOf(key.smoothing), _clip, {vertices.begin(), vertices.end()},
                    {indices.begin(), indices.end()}};
        if (blend.premultiplyVertexColor)
            for (SDL_Vertex& v : batch.vertices) {
                const unsigned a = v.color.a;
                v.color.r = static_cast<Uint8>((v.color.r * a + 127) / 255);
                v.color.g = static_cast<Uint8>((v.color.g * a + 127) / 255);
                v.color.b = static_cast<Uint8>((v.color.b * a + 127) / 255);
            }
        if (texture) {
            engine::SdlRenderer::splitQuadsForSoftwareCopies(batch.vertices, batch.indices);
            if (_software) engine::SdlRenderer::snapSoftwareCopiesToPixels(batch.vertices, batch.indices);
        }
        batches.push_back(std::move(batch));
    }
    // As the back end rounds it: edges to the nearest pixel; an empty clip hides everything.
    void applyClip(const engine::Rectangle* clip) override {
        _clippedAway = false;
        _clip.reset();
        if (!clip) return;
        const long left = std::lround(clip->left()), top = std::lround(clip->top());
        const long right = std::lround(clip->right()), bottom = std::lround(clip->bottom());
        if (right <= left || bottom <= top) {
            _clippedAway = true;
            return;
        }
        _clip = SDL_Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                         static_cast<int>(bottom - top)};
    }

private:
    static SDL_ScaleMode samplingOf(engine::TextureSmoothing smoothing) {
        switch (smoothing) {
            case engine::TextureSmoothing::None: return SDL_ScaleModeNearest;
            case engine::TextureSmoothing::Bilinear: return SDL_ScaleModeLinear;
            case engine::TextureSmoothing::Trilinear: return SDL_ScaleModeBest;
        }
        return SDL_ScaleModeLinear;
    }
    bool _customBlendModes;
    bool _software;
    bool _clippedAway = false;
    std::optional<SDL_Rect> _clip;
};

// The output pixels a batch's triangles cover (before its clip), the fill it costs.
double coveredPixels(const KeepingBatcher::Batch& batch) {
    double area = 0;
    for (std::size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
        const SDL_FPoint& a = batch.vertices[static_cast<std::size_t>(batch.indices[i])].position;
        const SDL_FPoint& b = batch.vertices[static_cast<std::size_t>(batch.indices[i + 1])].position;
        const SDL_FPoint& c = batch.vertices[static_cast<std::size_t>(batch.indices[i + 2])].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

bool sameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (!a || !b) return !a && !b;
    return a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h;
}

// A renderer that draws later (a GPU, or a rasteriser on threads of its own) has done a frame
// only once a pixel of it can be read.
void finishDrawing(engine::SdlRenderer& renderer) {
    std::uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer.sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

// The window the game draws into, as a headless machine has it: SDL's offscreen video driver,
// whose renderer is the window's own (OpenGL, on the system's software rasteriser when there
// is no graphics card), at the window's 1280 x 720. Null when no such renderer can be made.
struct HeadlessWindow {
    SDL_Window* window = nullptr;
    std::shared_ptr<engine::SdlRenderer> renderer;

    HeadlessWindow() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("battle", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window) renderer = engine::SdlRenderer::createForWindow(window, false);
    }
    ~HeadlessWindow() {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    // Whether there is a renderer; the benchmark is skipped on a machine without one.
    bool ready(benchmark::State& state) const {
        if (!renderer) state.SkipWithError("no window renderer on this machine");
        return renderer != nullptr;
    }
};

struct SoftwareBattle {
    Battle scene;
    std::shared_ptr<engine::SdlRenderer> renderer;
    std::map<const engine::Texture*, SDL_Texture*> uploaded;
    std::vector<KeepingBatcher::Batch> floor;

    explicit SoftwareBattle(std::shared_ptr<engine::SdlRenderer> drawer = engine::SdlRenderer::createOffscreen(1024, 576))
        : renderer(std::move(drawer)) {
        captureFloor();
    }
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
            if (made) SDL_UpdateTexture(made, nullptr, words.data(), width * 4);
        }
        uploaded.emplace(&root, made);
        return made;
    }

    // The batches the scene draws as it stands, at their best for the software renderer.
    void captureFloor() {
        KeepingBatcher keeper(renderer->supportsCustomBlendModes(), renderer->isSoftware());
        // In output pixels, as renderStage maps the stage.
        keeper.setRootToOutput(engine::Matrix{renderer->outputWidth() / scene.stage->stageWidth(), 0, 0,
                                              renderer->outputHeight() / scene.stage->stageHeight(), 0, 0});
        engine::RenderTraversal traversal(keeper);
        traversal.render(*scene.stage);
        keeper.flush();
        floor = std::move(keeper.batches);
        for (auto& batch : floor)
            if (batch.texture) upload(batch.texture->root());
    }

    // Both sides wait alike for the frame to be done.
    void finish() { finishDrawing(*renderer); }
    void fullFrame() {
        scene.step();
        renderer->renderStage(*scene.stage);
        finish();
        renderer->present();
    }
    void floorFrame() { drawBatches(floor); }
    // Presented unless the frame is to be read back.
    void drawBatches(const std::vector<KeepingBatcher::Batch>& batches, bool presented = true) {
        SDL_Renderer* sdl = renderer->sdlRenderer();
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        const std::optional<SDL_Rect>* clip = nullptr;
        for (const auto& batch : batches) {
            SDL_Texture* texture = batch.texture ? uploaded[&batch.texture->root()] : nullptr;
            if (batch.texture && !texture) continue;
            if (!clip || !sameClip(*clip, batch.clip)) {
                SDL_RenderSetClipRect(sdl, batch.clip ? &*batch.clip : nullptr);
                clip = &batch.clip;
            }
            if (texture) {
                SDL_SetTextureBlendMode(texture, batch.blend);
                SDL_SetTextureScaleMode(texture, batch.sampling);
            } else {
                SDL_SetRenderDrawBlendMode(sdl, batch.blend);
            }
            SDL_RenderGeometry(sdl, texture, batch.vertices.data(), static_cast<int>(batch.vertices.size()),
                               batch.indices.data(), static_cast<int>(batch.indices.size()));
        }
        SDL_RenderSetClipRect(sdl, nullptr);
        finish();
        if (presented) SDL_RenderPresent(sdl);
    }
};

// The floor's batches as emitters drew them before they left out their empty places: every
// place beyond the living particles an empty quad (no area, no colour) at the emitter's
// origin, in the batch of the emitter's picture.
std::vector<KeepingBatcher::Batch> withEmptyPlaces(const SoftwareBattle& setup) {
    std::vector<KeepingBatcher::Batch> batches = setup.floor;
    const double scale = setup.renderer->outputWidth() / setup.scene.stage->stageWidth();
    for (int i = 0; i < SHARED_EMITTERS; ++i) {
        const auto emitter =
            std::static_pointer_cast<engine::ParticleSystem>(setup.scene.effects().topLayer()->getChildAt(i));
        const engine::Texture* root = emitter->texture() ? &emitter->texture()->root() : nullptr;
        auto batch = std::find_if(batches.rbegin(), batches.rend(),
                                  [root](const KeepingBatcher::Batch& b) { return b.texture && &b.texture->root() == root; });
        if (batch == batches.rend()) continue;
        const engine::Point origin = emitter->localToGlobal({0, 0});
        const SDL_Vertex empty{{static_cast<float>(origin.x * scale), static_cast<float>(origin.y * scale)}, {0, 0, 0, 0}, {0, 0}};
        for (int place = emitter->numParticles(); place < emitter->capacity(); ++place) {
            const int base = static_cast<int>(batch->vertices.size());
            batch->vertices.insert(batch->vertices.end(), 4, empty);
            batch->indices.insert(batch->indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
        }
    }
    return batches;
}

// The window's frame drawn both ways in one loop, alternating on the same scene: as the game
// draws it now, the emitters' living particles only, and with their empty places as before.
// The pixels are the same; with_empty_ms / living_only_ms is the gain.
void BattleEmptyPlacesInTheWindow(benchmark::State& state) {
    Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
    HeadlessWindow window;
    if (!window.ready(state)) return;
    SoftwareBattle setup(window.renderer);
    // The claim first: both drawings of the frame give the same pixels.
    setup.drawBatches(withEmptyPlaces(setup), false);
    const engine::PixelBuffer before = window.renderer->readPixels();
    setup.drawBatches(setup.floor, false);
    if (window.renderer->readPixels().rgba != before.rgba) {
        state.SkipWithError("the frame's pixels differ without the empty places");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double livingSeconds = 0, emptySeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setup.scene.step();
        setup.captureFloor();
        const auto before = withEmptyPlaces(setup);
        state.ResumeTiming();
        const auto start = Clock::now();
        setup.drawBatches(before);
        const auto middle = Clock::now();
        setup.drawBatches(setup.floor);
        const auto end = Clock::now();
        emptySeconds += std::chrono::duration<double>(middle - start).count();
        livingSeconds += std::chrono::duration<double>(end - middle).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["living_only_ms"] = livingSeconds / frames * 1000;
    state.counters["with_empty_ms"] = emptySeconds / frames * 1000;
    state.counters["ratio"] = livingSeconds > 0 ? emptySeconds / livingSeconds : 0;
}
BENCHMARK(BattleEmptyPlacesInTheWindow)->Unit(benchmark::kMillisecond);

// The whole frame and its floor in one loop (bench/SideBySide.h).
void BattleSideBySide(benchmark::State& state) {
    Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
    SoftwareBattle setup;
    bench::runSideBySide(state, setup);
    state.counters["batches"] = static_cast<double>(setup.floor.size());
}
BENCHMARK(BattleSideBySide)->Unit(benchmark::kMillisecond);

// The same in the window's own renderer at the window's size: what a player's frame costs.
// A frame within 16.7 ms holds 60 frames a second.
void BattleSideBySideInTheWindow(benchmark::State& state) {
    Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
    HeadlessWindow window;
    if (!window.ready(state)) return;
    SoftwareBattle setup(window.renderer);
    bench::runSideBySide(state, setup);
    state.counters["batches"] = static_cast<double>(setup.floor.size());
    state.counters["software"] = window.renderer->isSoftware() ? 1 : 0;
    // Where the fill goes, in screens of the window's size: in all, and in the batch that fills
    // most (the effects' shared emitters, one batch on their one atlas).
    double fill = 0, largest = 0;
    for (const auto& batch : setup.floor) {
        const double screens = coveredPixels(batch) / (1280.0 * 720.0);
        fill += screens;
        largest = std::max(largest, screens);
    }
    state.counters["fill_screens"] = fill;
    state.counters["largest_batch_screens"] = largest;
    state.counters["opaque_copies"] = window.renderer->statistics().opaqueCopies / static_cast<double>(state.iterations());
}
BENCHMARK(BattleSideBySideInTheWindow)->Unit(benchmark::kMillisecond);

// One frame drawn two ways, alternating in one loop on the same scene state: each iteration
// steps the battle once and draws it both ways, timed apart, and compares the two outputs
// (untimed). Besides the times, what each frame cost the rasteriser, which does not depend on
// the machine's load: pixels filled in screens of the output, draw calls, texture switches.
// The counters of each way are headed by its name.
struct FrameComparison {
    using Clock = std::chrono::steady_clock;
    const char* ways[2];
    double seconds[2] = {0, 0};
    double screens[2] = {0, 0};
    double calls[2] = {0, 0};
    double switches[2] = {0, 0};
    int mismatches = 0;
    bool compared = true;  // the two ways' pictures must agree

    // `draw(second)` draws one frame of the scene as it stands, timed, until a pixel of it can
    // be read; `read(second)` then gives all its pixels, untimed.
    template <class Draw, class Read>
    void frame(benchmark::State& state, engine::SdlRenderer& first, engine::SdlRenderer& second, Draw draw, Read read) {
        engine::PixelBuffer pictures[2];
        engine::SdlRenderer* renderers[2] = {&first, &second};
        for (int way = 0; way < 2; ++way) {
            const auto start = Clock::now();
            draw(way == 1);
            seconds[way] += std::chrono::duration<double>(Clock::now() - start).count();
            state.PauseTiming();
            pictures[way] = read(way == 1);
            const auto& cost = renderers[way]->lastFrameCost();
            screens[way] += cost.pixelsFilled / (double(renderers[way]->outputWidth()) * renderers[way]->outputHeight());
            calls[way] += cost.drawCalls;
            switches[way] += cost.textureSwitches;
            state.ResumeTiming();
        }
        state.PauseTiming();
        if (compared && pictures[0].rgba != pictures[1].rgba) ++mismatches;
        state.ResumeTiming();
    }
    void report(benchmark::State& state, const engine::SdlRenderer& second) const {
        const double frames = static_cast<double>(state.iterations());
        for (int way = 0; way < 2; ++way) {
            const std::string name = std::string(ways[way]) + "_";
            state.counters[name + "ms"] = seconds[way] / frames * 1000;
            state.counters[name + "fill_screens"] = screens[way] / frames;
            state.counters[name + "calls"] = calls[way] / frames;
            state.counters[name + "switches"] = switches[way] / frames;
        }
        state.counters["ratio"] = seconds[1] > 0 ? seconds[0] / seconds[1] : 0;
        state.counters["starts_reused"] = second.statistics().frameStartsReused / frames;
        state.counters["region_frames"] = second.statistics().regionFrames / frames;
        if (!compared) return;
        state.counters["pixel_mismatches"] = mismatches;
        if (mismatches > 0) state.SkipWithError("the two ways' pixels differ");
    }
};

// Each iteration steps the battle once, then draws and compares.
template <class Draw, class Read>
void compareFrames(benchmark::State& state, const char* firstWay, const char* secondWay, Battle& scene,
                   engine::SdlRenderer& first, engine::SdlRenderer& second, Draw draw, Read read) {
    FrameComparison comparison{{firstWay, secondWay}};
    for (auto _ : state) {
        state.PauseTiming();
        scene.step();
        state.ResumeTiming();
        comparison.frame(state, first, second, draw, read);
    }
    comparison.report(state, second);
}

// Software renderer offscreen, one renderer each way; `setWay(renderer, second)` sets each up.
template <class SetWay>
void compareOffscreen(benchmark::State& state, const char* firstWay, const char* secondWay, SetWay setWay) {
    Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
    Battle scene;
    std::shared_ptr<engine::SdlRenderer> renderers[2] = {engine::SdlRenderer::createOffscreen(1024, 576),
                                                         engine::SdlRenderer::createOffscreen(1024, 576)};
    setWay(*renderers[0], false);
    setWay(*renderers[1], true);
    compareFrames(
        state, firstWay, secondWay, scene, *renderers[0], *renderers[1],
        [&](bool second) {
            renderers[second]->renderStage(*scene.stage);
            finishDrawing(*renderers[second]);
        },
        [&](bool second) { return renderers[second]->readPixels(); });
}

// The window's own renderer at 1280 x 720: one window has one renderer, so it draws both ways,
// set up by `setWay(renderer, second)` before each frame.
template <class SetWay>
void compareInTheWindow(benchmark::State& state, const char* firstWay, const char* secondWay, SetWay setWay) {
    Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
    HeadlessWindow window;
    if (!window.ready(state)) return;
    Battle scene;
    engine::SdlRenderer& renderer = *window.renderer;
    compareFrames(
        state, firstWay, secondWay, scene, renderer, renderer,
        [&](bool second) {
            setWay(renderer, second);
            renderer.renderStage(*scene.stage);
            finishDrawing(renderer);
        },
        [&](bool) {
            engine::PixelBuffer picture = renderer.readPixels();
            renderer.present();
            return picture;
        });
    state.counters["software"] = renderer.isSoftware() ? 1 : 0;
}

// The frame drawn whole (`whole_`) and with the picture of its unchanged start reused (`reused_`).
void reuseWhenSecond(engine::SdlRenderer& renderer, bool second) {
    renderer.setRedrawsChangedRegions(false);
    renderer.setReusesFrameStart(second);
}

void BattleFrameStartReuse(benchmark::State& state) { compareOffscreen(state, "whole", "reused", reuseWhenSecond); }
BENCHMARK(BattleFrameStartReuse)->Unit(benchmark::kMillisecond);

void BattleFrameStartReuseInTheWindow(benchmark::State& state) {
    compareInTheWindow(state, "whole", "reused", reuseWhenSecond);
}
BENCHMARK(BattleFrameStartReuseInTheWindow)->Unit(benchmark::kMillisecond);

// Only consecutive meshes of one atlas batched (`consecutive_`), and meshes also joining the
// earlier batch of their atlas when they cover nothing drawn since (`joined_`); both reuse the
// frame's unchanged start.
void joinWhenSecond(engine::SdlRenderer& renderer, bool second) {
    renderer.setRedrawsChangedRegions(false);
    renderer.setJoinsEarlierBatches(second);
}

void BattleFrameJoinedBatches(benchmark::State& state) {
    compareOffscreen(state, "consecutive", "joined", joinWhenSecond);
}
BENCHMARK(BattleFrameJoinedBatches)->Unit(benchmark::kMillisecond);

void BattleFrameJoinedBatchesInTheWindow(benchmark::State& state) {
    compareInTheWindow(state, "consecutive", "joined", joinWhenSecond);
}
BENCHMARK(BattleFrameJoinedBatchesInTheWindow)->Unit(benchmark::kMillisecond);

// The window's frame drawn straight into the window, its unchanged start reused (`direct_`),
// and with only the regions that changed since its last such frame redrawn over the picture
// kept in a texture (`regions_`). The pixels compared are the second way's and those of the
// frame drawn whole into that texture: what a frame of changed regions must equal.
void regionsWhenSecond(engine::SdlRenderer& renderer, bool second) { renderer.setRedrawsChangedRegions(second); }

void BattleFrameRegionsInTheWindow(benchmark::State& state) {
    Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
    HeadlessWindow window;
    if (!window.ready(state)) return;
    Battle scene;
    engine::SdlRenderer& renderer = *window.renderer;
    FrameComparison comparison{{"direct", "regions"}};
    comparison.compared = false;
    int regionMismatches = 0, directDifferences = 0, largestDifference = 0, straightBefore = 0, straightFrames = 0;
    engine::PixelBuffer direct;
    for (auto _ : state) {
        state.PauseTiming();
        scene.step();
        state.ResumeTiming();
        comparison.frame(
            state, renderer, renderer,
            [&](bool second) {
                regionsWhenSecond(renderer, second);
                straightBefore = renderer.statistics().straightRegionFrames;
                renderer.renderStage(*scene.stage);
                finishDrawing(renderer);
            },
            [&](bool second) {
                engine::PixelBuffer picture = renderer.readPixels();
                renderer.present();
                if (!second) {
                    direct = picture;
                    return picture;
                }
                const bool straight = renderer.statistics().straightRegionFrames > straightBefore;
                // The same frame drawn whole into the kept texture, untimed.
                renderer.redrawWholeNextFrame();
                renderer.renderStage(*scene.stage);
                const engine::PixelBuffer whole = renderer.readPixels();
                renderer.present();
                // A frame drawn straight into the window is the direct one.
                if ((straight ? direct : whole).rgba != picture.rgba) ++regionMismatches;
                straightFrames += straight ? 1 : 0;
                if (whole.rgba != direct.rgba) {
                    ++directDifferences;
                    for (std::size_t i = 0; i < whole.rgba.size(); ++i)
                        largestDifference = std::max(largestDifference, std::abs(int{whole.rgba[i]} - int{direct.rgba[i]}));
                }
                return picture;
            });
    }
    comparison.report(state, renderer);
    const double frames = static_cast<double>(state.iterations());
    state.counters["pixel_mismatches"] = regionMismatches;
    state.counters["frames_unlike_direct"] = directDifferences / frames;
    state.counters["straight_frames"] = straightFrames / frames;
    // In 255ths: the window's and the kept texture's blending may round apart by one.
    state.counters["largest_difference_from_direct"] = largestDifference;
    state.counters["software"] = renderer.isSoftware() ? 1 : 0;
    if (regionMismatches > 0) state.SkipWithError("a frame of changed regions differs from the frame drawn whole");
}
BENCHMARK(BattleFrameRegionsInTheWindow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
