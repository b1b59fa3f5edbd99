#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace engine {
class AssetManager;
class DisplayObjectContainer;
class SdlRenderer;
class Stage;
}  // namespace engine

namespace vortalis {
class BattleSceneView;
class CustomAssetManager;
class ExplosionController;
class InfoTextColumn;
class IEffectsController;
class Player;
}

namespace vortalis::runner {

// Loads what `assets` has queued from `folder` as the game's frame loop does: the pictures and
// sounds are decoded, and the pictures uploaded by the current texture uploader, as sliced work
// between polls of an HTTP client of local files. After `maxPolls` polls it gives up: the load
// is stopped then, so no work of it is left to run, and nothing of it reports, once this
// returns. True when everything queued arrived.
bool loadQueuedAssets(engine::AssetManager& assets, const std::string& folder, int maxPolls);

// A battle drawn as the game draws it, without a display: the baked pictures of the asset
// list's "battleScene" group are loaded through the engine's asset manager and handed to the
// board's picture source, the board and the skill actions' visuals hang on a real stage, and
// every frame goes through SDL's software renderer, so every picture the battle asks for is
// really looked up and drawn.
//
// It keeps count of what the battle asked for and did not get: the asset manager's failures,
// the renderer's warnings and the board's "Texture is null." lines (the battle's log lines
// reach it through notice()). While it lives the board's picture source is its group: one view
// per process at a time, made before the battle is built.
class BattleView {
public:
    struct Settings {
        // The folder the asset list's paths are relative to, and the list itself.
        std::string assetDir;
        std::string assetList;
        // Where the pictures of the battle go as PNG files; empty: none are written.
        std::string pictureDir;
        // The start of every picture's file name (PvP devices write to the same folder).
        std::string pictureName = "battle";
        // Also a picture of every frame whose number is a multiple of this (0: none).
        int pictureEvery = 0;
        // Off: frames are stepped and laid out but not rasterised (and no picture is written).
        bool pixels = true;
        // Off: every frame is drawn whole (SdlRenderer::setReusesFrameStart).
        bool reuseFrameStart = true;
        // On: frames go to a hidden window's renderer (OpenGL, on SDL's offscreen video
        // driver), which redraws only their changed regions as the game's window does; off:
        // SDL's software renderer, whose pictures the tests compare.
        bool window = false;
    };

    static constexpr std::string_view ASSET_GROUP = "battleScene";
    // Every group a battle draws from, loaded into one store.
    static constexpr std::string_view ASSET_GROUPS[] = {"battleScene", "common", "heroSpineScene"};
    static constexpr std::string_view BACKGROUND_TEXTURE = "battleScreenBackgroundDefault";
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 576;
    // Pictures after a cast come this many seconds later, when its visuals are under way; at
    // most this many are written per battle.
    static constexpr double CAST_PICTURE_DELAY = 0.5;
    static constexpr int MAX_CAST_PICTURES = 4;
    // The picture of a swap comes as its gems are on their way; the one of a turn's timer
    // when it runs below 3 s (once a battle); the last one once the result text has grown in.
    static constexpr double SWAP_PICTURE_DELAY = 0.15;
    static constexpr double TIMER_LOW = 3;
    static constexpr double RESULT_PICTURE_DELAY = 0.9;
    // The first gem explosion of the battle is pictured in its flash.
    static constexpr double EXPLOSION_PICTURE_DELAY = 0.08;

    // The build's baked assets and its SD asset list.
    static std::string defaultAssetDir();
    static std::string defaultAssetList();

    // nullptr with the reason in `error` when the renderer, the list or the group is unusable.
    static std::unique_ptr<BattleView> create(const Settings& settings, std::string& error);
    ~BattleView();
    BattleView(const BattleView&) = delete;
    BattleView& operator=(const BattleView&) = delete;

    // Where the battle's board layers go, placed where the battle screen puts the board.
    engine::DisplayObjectContainer* boardContainer() const { return _board.get(); }
    // The battle screen the board, the heroes, the effects and the HUD are drawn on.
    BattleSceneView& scene() const { return *_scene; }
    // The battle's effects controllers; mountEffects puts an initialised one's layers over the
    // board and hands it the layers that shake.
    std::function<std::shared_ptr<IEffectsController>()> effectsControllerFactory();
    void mountEffects(IEffectsController& effects);
    // The fighter's hero animation, standing where the battle screen puts it (the right-hand one
    // mirrored), given to the player through a view that carries only the hero until the battle
    // scene's player views draw the rest. Without the avatar's skeleton the player gets no view.
    void addHero(const std::shared_ptr<Player>& player, const std::string& avatarId, bool rightSide);
    // A floating info text over the board (a spell's name, a notice).
    void showInfoText(std::string_view text, std::uint32_t color);
    // Loads the fighters' own sounds (voice lines, emotes, spell sounds), as a battle loads them
    // with its assets.
    bool loadSounds(const std::vector<std::string>& soundIds, std::string& error);

    // One frame of the stage as it stands; `seconds` of game time have passed since the last.
    void drawFrame(double seconds);
    // The board has settled; the first time, the next frame is the start picture (the board
    // filled, before the first move).
    void noteSettle();
    // A skill was cast: a picture of its visuals follows shortly.
    void noteCast(std::int32_t turn);
    // The first swap of the battle: a picture follows shortly.
    void noteSwap();
    // The running turn's time is low: the first time, the next frame is pictured.
    void noteTimerLow();
    // The battle ended: the last picture.
    void finish();
    // A log line of the battle; a missing picture in it is counted.
    void notice(std::string_view line);
    // A gem on the board shows the frames of its graphic type; a type without any draws
    // nothing, and the board's picture source says nothing of it, so the view counts it here.
    void checkGemPicture(std::string_view graphicType);

    std::int64_t framesDrawn() const { return _frames; }
    // What the rasterised frames cost, as lines of text: the average and the largest frame,
    // then each pictured frame by its moment. Empty when no frame was rasterised.
    std::vector<std::string> frameCostLines() const;
    // Every missing asset or failed draw, once each, with how often it happened.
    const std::map<std::string, int>& missing() const { return _missing; }
    // The PNG files written, in order, and the failures to write one.
    const std::vector<std::string>& pictures() const { return _pictures; }

private:
    BattleView() = default;
    bool build(const Settings& settings, std::string& error);
    bool load(std::string& error);
    // loadQueuedAssets of the asset folder, the pictures uploaded to the renderer.
    bool loadQueued();
    void writePicture(const std::string& moment);
    void noteFrameCost();

    Settings _settings;
    bool _audioStarted = false;
    SDL_Window* _window = nullptr;
    bool _videoStarted = false;
    std::shared_ptr<engine::SdlRenderer> _renderer;
    std::shared_ptr<engine::Stage> _stage;
    std::shared_ptr<BattleSceneView> _scene;
    std::shared_ptr<engine::DisplayObjectContainer> _board;
    std::shared_ptr<CustomAssetManager> _assets;
    std::map<std::string, int> _missing;
    std::set<std::string, std::less<>> _gemPicturesFound;
    std::vector<std::string> _pictures;
    std::int64_t _frames = 0;
    // Sums over the rasterised frames, the largest fill, and each picture's frame.
    std::int64_t _costedFrames = 0;
    double _pixelsFilled = 0;
    double _largestFill = 0;
    std::int64_t _drawCalls = 0;
    std::int64_t _textureSwitches = 0;
    std::vector<std::string> _pictureCosts;
    double _castPictureDue = -1;
    std::int32_t _castTurn = 0;
    int _castPictures = 0;
    double _swapPictureDue = -1;
    bool _swapPictured = false;
    bool _timerLowPictured = false;
    bool _timerLowDue = false;
    bool _settled = false;
    bool _startPictureDue = false;
    bool _finished = false;
    // The battle's, while its effects are mounted.
    std::weak_ptr<ExplosionController> _explosions;
    std::unique_ptr<InfoTextColumn> _infoTexts;
    double _explosionPictureDue = -1;
    bool _explosionPictured = false;
};

}  // namespace vortalis::runner
