#include "BattleView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/AssetManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Json.h"
#include "engine/core/SlicedWork.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "engine/display/TextureUploader.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/Http.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/core/ValidationQueue.h"
#include "minigames/LayoutHelper.h"
#include "minigames/common/effects/EffectsController.h"
#include "minigames/common/explosions/ExplosionController.h"
#include "minigames/interfaces/IPlayerView.h"
#include "minigames/players/Player.h"
#include "minigames/ui/FloatingText.h"
#include "view/battleScene/animations/CharacterAnimation.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/sounds/ISoundAssetSource.h"
#include "utils/sounds/SoundManager.h"
#include "socialTemplate/localization/Text.h"
#include "view/battleScene/BattleSceneView.h"

namespace vortalis::runner {

namespace {

// The battle's sounds from the loaded groups; a sound the battle asks for and the groups lack
// is counted as missing, once per name and group.
class CountingSoundSource final : public ISoundAssetSource {
public:
    CountingSoundSource(std::shared_ptr<engine::AssetManager> assets, std::map<std::string, int>& missing)
        : _assets(std::move(assets)), _missing(missing) {}
    std::shared_ptr<engine::SoundData> getSound(std::string_view assetId, std::string_view groupKey) const override {
        auto sound = _assets ? _assets->getSound(assetId) : nullptr;
        if (!sound)
            ++_missing["sounds: no sound \"" + std::string(assetId) + "\" in the group \"" + std::string(groupKey) + "\""];
        return sound;
    }

private:
    std::shared_ptr<engine::AssetManager> _assets;
    std::map<std::string, int>& _missing;
};

// A player view that shows only the player's hero: the strikes and the hero attachments find
// the hero through it, the battle rules play its animations and name whose turn it is.
class HeroOnlyPlayerView final : public IPlayerView {
public:
    explicit HeroOnlyPlayerView(std::shared_ptr<CharacterAnimation> hero) : _hero(std::move(hero)) {}
    void updateHealth(double, double, double) override {}
    void showAbsorbedDamage() override {}
    void showBlockedDamage() override {}
    void playAnim(std::string_view animationName) override { _hero->playAnim(animationName); }
    void defenseMode(bool) override {}
    void setMyTurn(bool myTurn) override { _hero->setMyTurn(myTurn); }
    void freeze() override {}
    void unfreeze() override {}
    void hookUpTooltip(engine::DisplayObject&, std::string_view, std::string_view, std::string_view) override {}
    void unhookTooltip(engine::DisplayObject&) override {}
    std::optional<HeroFrame> heroFrame() const override {
        return HeroFrame{_hero->position(), _hero->width(), _hero->height()};
    }
    std::optional<engine::Point> attachmentBonePosition() const override {
        return _hero->boneWorldPosition(_hero->attachmentBone());
    }
    ICharacterAnimation* getAnim() const override { return _hero.get(); }
    void clean() override {
        _hero->removeFromParent();
        _hero->clean();
    }

private:
    std::shared_ptr<CharacterAnimation> _hero;
};

// Loading is a few thousand polls of local files; far more means a file never came.
constexpr int MAX_LOAD_POLLS = 1000000;

}  // namespace

std::string BattleView::defaultAssetDir() { return VORTALIS_BAKED_ASSET_DIR; }

std::string BattleView::defaultAssetList() { return VORTALIS_BAKED_ASSET_LIST; }

std::unique_ptr<BattleView> BattleView::create(const Settings& settings, std::string& error) {
    std::unique_ptr<BattleView> view(new BattleView());
    if (!view->build(settings, error)) return nullptr;
    return view;
}

bool BattleView::build(const Settings& settings, std::string& error) {
    _settings = settings;
    std::string reason;
    if (settings.window) {
        // On an X display the hidden window shows its frames as the game's window does (by the
        // changed regions alone where its OpenGL allows it); without one, SDL's offscreen driver.
        const char* display = std::getenv("DISPLAY");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, display && *display ? "x11" : "offscreen");
        _videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (_videoStarted)
            _window = SDL_CreateWindow("battle", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (_window) _renderer = engine::SdlRenderer::createForWindow(_window, false, &reason);
        if (!_renderer) {
            error = "no window renderer: " + (_window ? reason : std::string(SDL_GetError()));
            return false;
        }
    } else {
        _renderer = engine::SdlRenderer::createOffscreen(WIDTH, HEIGHT, &reason);
    }
    if (!_renderer) {
        error = "no renderer: " + reason;
        return false;
    }
    _renderer->setReusesFrameStart(settings.reuseFrameStart);
    engine::SdlRenderer::setLogSink([this](std::string_view line) { ++_missing["renderer: " + std::string(line)]; });
    _stage = engine::Stage::create(WIDTH, HEIGHT);
    _board = engine::DisplayObjectContainer::create();
    const engine::Point boardPosition = LayoutHelper::getBoardPosition();
    _board->setX(boardPosition.x);
    _board->setY(boardPosition.y);
    if (!load(error)) return false;
    if (!_assets->getTexture(BACKGROUND_TEXTURE))
        ++_missing[std::string(BlockAssets::MISSING_TEXTURE) + std::string(BACKGROUND_TEXTURE)];
    BlockAssets::instance().setAssetManager(_assets);
    // The battle's other look-ups go through the game's asset facade: the end fade of the common
    // scene, the heroes' skeletons and settings, the bitmap fonts, the battle screen's pictures.
    for (std::string_view group : ASSET_GROUPS) GameAssetManager::instance().setAssetManager(group, _assets);
    // The screen's texts are the game's English strings.
    std::ifstream strings(std::string(VORTALIS_CONTENT_DIR) + "/strings/lang_en-US.json", std::ios::binary);
    if (!strings) {
        error = "cannot read the strings file";
        return false;
    }
    Text::init(std::string((std::istreambuf_iterator<char>(strings)), std::istreambuf_iterator<char>()));
    _scene = BattleSceneView::create(std::string(BACKGROUND_TEXTURE));
    _scene->setAvatarBuilder([this](const Player& player, const std::string& avatarId) -> std::shared_ptr<ICharacterAnimation> {
        auto hero = CharacterAnimation::create(std::const_pointer_cast<Player>(player.shared_from_this()), avatarId);
        if (hero->skeletonView()) return hero;
        ++_missing["no skeleton for the hero avatar \"" + avatarId + "\""];
        hero->clean();
        return nullptr;
    });
    _scene->createView();
    _stage->addChild(_scene);
    _scene->boardContainer()->addChild(_board);
    SoundManager::instance().setAssetSource(std::make_shared<CountingSoundSource>(_assets, _missing));
    return true;
}

bool BattleView::load(std::string& error) {
    std::ifstream file(_settings.assetList, std::ios::binary);
    if (!file) {
        error = "cannot read the asset list \"" + _settings.assetList + "\"";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto list = engine::Json::parse(text);
    if (!list.ok()) {
        error = "the asset list \"" + _settings.assetList + "\" is no JSON: " + list.error;
        return false;
    }
    const engine::Value scenes = list.value.get("scenes");
    std::vector<engine::Value> groups;
    for (std::string_view name : ASSET_GROUPS) {
        engine::Value group;
        for (std::size_t i = 0; i < scenes.size(); ++i)
            if (scenes.at(i).get("sceneName").toText() == name) group = scenes.at(i);
        // Only the battle's own group is required; what the others would hold is counted as
        // missing when the battle asks for it.
        if (!group.isObject() && name == ASSET_GROUP) {
            error = "the asset list \"" + _settings.assetList + "\" has no \"" + std::string(name) + "\" group";
            return false;
        }
        if (group.isObject()) groups.push_back(group);
    }

    // The group holds the battle's sounds as well: they load as the game loads them, decoded
    // on SDL's silent driver (the runner plays nothing).
    engine::Audio::setLogSink([](std::string_view) {});
    engine::Audio::start("dummy");
    _audioStarted = true;
    // The list's scale follows its resolution: the SD list's pictures are one pixel a point.
    const bool hd = _settings.assetList.find("_hd") != std::string::npos;
    _assets = CustomAssetManager::create(hd ? 2.0 : 1.0);
    _assets->setLogHook([this](std::string_view message) { ++_missing["assets: " + std::string(message)]; });
    for (const engine::Value& group : groups)
        for (const char* key : {"assets", "optional"}) {
            const engine::Value paths = group.get(key);
            for (std::size_t i = 0; i < paths.size(); ++i) _assets->enqueue(paths.at(i).toText());
        }
    if (!loadQueued()) {
        error = "the \"" + std::string(ASSET_GROUP) + "\" group of \"" + _settings.assetList + "\" did not load";
        return false;
    }
    return true;
}

bool BattleView::loadSounds(const std::vector<std::string>& soundIds, std::string& error) {
    // Only the baked ones: a sound that was never made is counted when the battle asks for it.
    std::set<std::string> queued;
    for (const std::string& id : soundIds) {
        const std::string path = "sounds/" + id + ".wav";
        if (id.empty() || _assets->getSound(id) || !queued.insert(path).second) continue;
        if (std::filesystem::exists(std::filesystem::path(_settings.assetDir) / path)) _assets->enqueue(path);
    }
    if (_assets->numQueuedAssets() == 0) return true;
    const bool loaded = loadQueued();
    if (!loaded) error = "the fighters' sounds of \"" + _settings.assetDir + "\" did not load";
    return loaded;
}

bool BattleView::loadQueued() {
    engine::ITextureUploader::setCurrent(_renderer);
    return loadQueuedAssets(*_assets, _settings.assetDir, MAX_LOAD_POLLS);
}

bool loadQueuedAssets(engine::AssetManager& assets, const std::string& folder, int maxPolls) {
    auto client = std::make_shared<engine::CurlHttpClient>(folder);
    engine::Http::setClient(client);
    engine::SlicedWork& sliced = engine::SlicedWork::instance();
    const bool wasDriven = sliced.isDriven();
    sliced.setDriven(true);
    // Shared with the handler: a load given up on below is stopped, but the handler must not
    // point into this frame whatever still holds it.
    const auto loaded = std::make_shared<bool>(false);
    assets.loadQueue([loaded](double ratio) { *loaded = ratio == 1; });
    for (int polls = 0; polls < maxPolls && !*loaded; ++polls) {
        client->poll();
        sliced.run(std::chrono::milliseconds(100));
    }
    // What has not come by now is not coming: its decoding slices and requests go, while the
    // client that took the requests is still the program's, and nothing runs them later.
    if (!*loaded) assets.purgeQueue();
    sliced.setDriven(wasDriven);
    engine::Http::setClient(nullptr);
    return *loaded;
}

BattleView::~BattleView() {
    // The board's pictures go with the view; a later battle without one looks up nothing.
    if (BlockAssets::instance().assetManager() == _assets) BlockAssets::instance().setAssetManager(nullptr);
    for (std::string_view group : ASSET_GROUPS)
        if (GameAssetManager::instance().assetManager(group) == _assets)
            GameAssetManager::instance().setAssetManager(group, nullptr);
    SoundManager::instance().setAssetSource(nullptr);
    if (_scene) _scene->clean();
    _scene.reset();
    Text::reset();
    if (_stage) _stage->removeChildren();
    engine::SdlRenderer::setLogSink(nullptr);
    _renderer.reset();
    if (_window) SDL_DestroyWindow(_window);
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _assets.reset();
    if (_audioStarted) {
        engine::Audio::shutdown();
        engine::Audio::setLogSink(nullptr);
    }
}

std::function<std::shared_ptr<IEffectsController>()> BattleView::effectsControllerFactory() {
    return []() -> std::shared_ptr<IEffectsController> { return EffectsController::create(); };
}

void BattleView::addHero(const std::shared_ptr<Player>& player, const std::string& avatarId, bool rightSide) {
    _scene->createAvatar(*player, !rightSide, false, avatarId);
    const auto& hero = rightSide ? _scene->rightSideAnim() : _scene->leftSideAnim();
    if (auto shown = std::dynamic_pointer_cast<CharacterAnimation>(hero)) player->setView(std::make_shared<HeroOnlyPlayerView>(shown));
}

void BattleView::showInfoText(std::string_view text, std::uint32_t color) {
    // The effect layers' origin is the stage's, as the battle screen's board container has it.
    if (!_infoTexts) _infoTexts = std::make_unique<InfoTextColumn>(_scene->effectTopContainer());
    _infoTexts->show(text, color);
}

void BattleView::mountEffects(IEffectsController& effects) {
    _scene->addEffectLayers(effects);
    if (auto* drawn = dynamic_cast<EffectsController*>(&effects); drawn && drawn->explosions())
        _explosions = drawn->explosions()->weak_from_this();
}

void BattleView::drawFrame(double seconds) {
    // The kit's controls (the settings button, the icon columns) lay themselves out first.
    engine::ValidationQueue::instance().process();
    if (_settings.pixels) {
        // A window shows its last frame only now: its picture is read before it is shown.
        if (_window) _renderer->present();
        _renderer->renderStage(*_stage);
        noteFrameCost();
    }
    ++_frames;
    if (_settings.pictureEvery > 0 && _frames % _settings.pictureEvery == 0) {
        char number[24];
        std::snprintf(number, sizeof number, "%06lld", static_cast<long long>(_frames));
        writePicture(std::string("frame") + number);
    }
    if (_startPictureDue) {
        _startPictureDue = false;
        writePicture("start");
    }
    if (_timerLowDue) {
        _timerLowDue = false;
        writePicture("timer-low");
    }
    if (_swapPictureDue >= 0) {
        _swapPictureDue -= seconds;
        if (_swapPictureDue < 0) writePicture("swap");
    }
    if (auto explosions = _explosions.lock(); explosions && !_explosionPictured) {
        if (_explosionPictureDue < 0 && explosions->playingCount() > 0) _explosionPictureDue = EXPLOSION_PICTURE_DELAY;
        if (_explosionPictureDue >= 0) {
            _explosionPictureDue -= seconds;
            if (_explosionPictureDue < 0) {
                _explosionPictured = true;
                writePicture("explosion");
            }
        }
    }
    if (_castPictureDue >= 0) {
        _castPictureDue -= seconds;
        if (_castPictureDue < 0) writePicture("cast" + std::to_string(_castPictures) + "-turn" + std::to_string(_castTurn));
    }
}

void BattleView::noteFrameCost() {
    const engine::SdlRenderer::FrameCost& cost = _renderer->lastFrameCost();
    ++_costedFrames;
    _pixelsFilled += cost.pixelsFilled;
    _largestFill = std::max(_largestFill, cost.pixelsFilled);
    _drawCalls += cost.drawCalls;
    _textureSwitches += cost.textureSwitches;
}

namespace {
// Pixels also in screens of the view's size, which is how much each pixel was drawn over.
std::string fillText(double pixels) {
    char text[96];
    std::snprintf(text, sizeof text, "%.0f pixels (%.2f screens)", pixels,
                  pixels / (double(BattleView::WIDTH) * BattleView::HEIGHT));
    return text;
}
}  // namespace

std::vector<std::string> BattleView::frameCostLines() const {
    if (_costedFrames == 0) return {};
    const double frames = static_cast<double>(_costedFrames);
    char calls[96];
    std::snprintf(calls, sizeof calls, ", %.1f draw calls, %.1f texture switches", double(_drawCalls) / frames,
                  double(_textureSwitches) / frames);
    const auto& uploads = _renderer->statistics();
    std::vector<std::string> lines{"average " + fillText(_pixelsFilled / frames) + calls,
                                   "largest " + fillText(_largestFill),
                                   "textures " + std::to_string(uploads.preloads) + " uploaded while loading, " +
                                       std::to_string(uploads.uploads) + " as drawn"};
    // How often the window's frames got away with their changed regions (only a window's
    // renderer redraws by regions).
    if (uploads.regionFrames + uploads.wholeRegionFrames + uploads.straightRegionFrames > 0)
        lines.push_back("frames " + std::to_string(uploads.regionFrames) + " by their changed regions, " +
                        std::to_string(uploads.wholeRegionFrames + uploads.straightRegionFrames) + " whole");
    lines.insert(lines.end(), _pictureCosts.begin(), _pictureCosts.end());
    return lines;
}

void BattleView::noteSettle() {
    if (_settled) return;
    _settled = true;
    _startPictureDue = true;
}

void BattleView::noteSwap() {
    if (_swapPictured || !_settled) return;
    _swapPictured = true;
    _swapPictureDue = SWAP_PICTURE_DELAY;
}

void BattleView::noteTimerLow() {
    if (_timerLowPictured) return;
    _timerLowPictured = true;
    _timerLowDue = true;
}

void BattleView::noteCast(std::int32_t turn) {
    if (_castPictureDue >= 0 || _castPictures >= MAX_CAST_PICTURES) return;
    ++_castPictures;
    _castTurn = turn;
    _castPictureDue = CAST_PICTURE_DELAY;
}

void BattleView::finish() {
    if (_finished) return;
    _finished = true;
    engine::ValidationQueue::instance().process();
    if (_settings.pixels) {
        if (_window) _renderer->present();
        _renderer->renderStage(*_stage);
    }
    writePicture("end");
}

void BattleView::notice(std::string_view line) {
    const auto at = line.find(BlockAssets::MISSING_TEXTURE);
    if (at == std::string_view::npos) return;
    // The id runs to the end of the line the error began.
    std::string_view missing = line.substr(at);
    missing = missing.substr(0, missing.find('\n'));
    ++_missing[std::string(missing)];
}

void BattleView::checkGemPicture(std::string_view graphicType) {
    if (_gemPicturesFound.find(graphicType) != _gemPicturesFound.end()) return;
    if (!graphicType.empty() && !BlockAssets::instance().getTextures(graphicType).empty()) {
        _gemPicturesFound.emplace(graphicType);
        return;
    }
    ++_missing["no frames for the gem picture \"" + std::string(graphicType) + "\""];
}

void BattleView::writePicture(const std::string& moment) {
    if (_settings.pictureDir.empty() || !_settings.pixels) return;
    std::error_code ignored;
    std::filesystem::create_directories(_settings.pictureDir, ignored);
    const std::string path =
        (std::filesystem::path(_settings.pictureDir) / (_settings.pictureName + "-" + moment + ".png")).string();
    std::string error;
    if (_renderer->saveScreenshot(path, &error)) _pictures.push_back(path);
    else _pictures.push_back("cannot write " + path + ": " + error);
    const engine::SdlRenderer::FrameCost& cost = _renderer->lastFrameCost();
    _pictureCosts.push_back(moment + " " + fillText(cost.pixelsFilled) + ", " + std::to_string(cost.drawCalls) +
                            " draw calls, " + std::to_string(cost.textureSwitches) + " texture switches");
}

}  // namespace vortalis::runner
