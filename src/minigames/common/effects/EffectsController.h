#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Point.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/interfaces/IEffectsController.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Juggler;
class ParticleSystem;
struct ParticlePreset;
class Tween;
}  // namespace engine

namespace vortalis {

class ExplosionController;
class Player;

// The battle's transient effects that belong to no single skill action, drawn on two effect
// layers that the battle scene mounts above the board and the heroes: the burst of a fading gem,
// the fireball along a cleared line, the ring of a blast, the push of the gems around a blast or
// a line, the screen shake, the glow and the orbit of a ready spell, the swirl over a blocked
// spell, the purple cloud of an immune cast, the flicker of hallucinogen gems and the end of the
// battle.
//
// Everything here is cosmetic: no effect changes the board, a player or the turn, and every
// random draw comes from the unseeded generator, never from the board's shared one.
//
// Lifetime: one per board. The board instance calls init, puts the controller on the gameplay
// clock at startGameplay and calls clean when it goes. Recurring effects share one emitter each;
// only the swirls, the immune clouds and the end fade are made per request, and clean removes
// every one of them with the layers. Delayed work (rings, warps, line sweeps) holds the
// controller weakly and does nothing once it is cleaned or gone.
class EffectsController final : public IEffectsController, public std::enable_shared_from_this<EffectsController> {
public:
    // Seconds of delay per display unit of distance, the rate chained gem destruction uses.
    static constexpr double DISTANCE_FACTOR = 0.0013;
    // Half the particle life of the ring preset: a ring lives this long per unit of size.
    static constexpr double CIRCLE_BASE_LIFESPAN = 0.1;
    static constexpr double MAX_SHAKE = 25;
    static constexpr double LINE_LENGTH = 768;
    static constexpr double LINE_TIME = 1024 * DISTANCE_FACTOR;
    static constexpr int LINE_PARTICLES_PER_STEP = 25;
    static constexpr int BURST_PARTICLES = 5;
    static constexpr int READY_GLOW_PARTICLES = 4;
    static constexpr double WARP_LINE_FORCE = 20;
    static constexpr double WARP_CIRCLE_FORCE = 12;
    // A gem this near the warp line's row stands on it: the point's way onto the board and
    // back rounds it by far less, and a falling gem is never this near by chance.
    static constexpr double WARP_ROW_TOLERANCE = 1e-6;
    static constexpr double ORBIT_RADIUS = 27;
    static constexpr int ORBIT_FRAMES = 120;
    static constexpr double SWIRL_OFFSET_X = 30;
    static constexpr double SWIRL_TURN_PER_ADVANCE = 0.01;
    static constexpr double HALLUCINOGEN_CHANCE = 0.01;
    static constexpr double IMMUNE_CLOUD_SECONDS = 3;
    static constexpr double IMMUNE_TRACK_DELAY = 0.75;
    static constexpr double IMMUNE_TRACK_TIME = 2.25;
    static constexpr double END_WARP_POWER = 7;
    static constexpr double END_WARP_DELAY = 1.2;
    static constexpr double END_MUSIC_RETURN_SECONDS = 2.5;
    static constexpr double END_FADE_HEIGHT = 300;
    static constexpr double END_FADE_DELAY = 1.5;
    static constexpr double END_FADE_TIME = 2;
    static constexpr double END_FADE_ALPHA = 0.9;
    // One small shake for every frame in which a gem's explosion began.
    static constexpr double EXPLOSION_SHAKE = 3;

    // Textures of the battle scene, and the end fade's of the common scene.
    static constexpr std::string_view BUBBLE_TEXTURE = "bubble";
    static constexpr std::string_view FIREBALL_TEXTURE = "fireball_Texture";
    static constexpr std::string_view RING_TEXTURE = "explosionRing _Texture";
    static constexpr std::string_view ORBIT_RING_TEXTURE = "manaRingTexturepng";
    static constexpr std::string_view ORBIT_STAR_TEXTURE = "heal_texture";
    static constexpr std::string_view GLOW_TEXTURE = "effectOctoLight";
    static constexpr std::string_view BURST_TEXTURE = "piceTexture";
    static constexpr std::string_view CLOUD_TEXTURE = "smokeTexture";
    static constexpr std::string_view END_FADE_TEXTURE = "overlayGradientBlack";
    static constexpr std::string_view MUSIC = "VRT-music-01";

    static std::shared_ptr<EffectsController> create() { return std::make_shared<EffectsController>(); }
    EffectsController() = default;
    ~EffectsController() override;
    EffectsController(const EffectsController&) = delete;
    EffectsController& operator=(const EffectsController&) = delete;

    void init(MinigameManager* minigame) override;
    void addShake(double power) override;
    void showImune(const Spell& spell) override;
    // The source is in the layers' own coordinates (charge points already are).
    void addSpellReadyNowEffect(const engine::Point& point) override;
    void stopAllEffects() override;
    engine::DisplayObjectContainer* topLayer() const override { return _topLayer.get(); }
    engine::DisplayObjectContainer* bottomLayer() const override { return _bottomLayer.get(); }
    void addDestroyLineEffect(const engine::Point& source, const engine::Point& direction,
                              double speedFactor = std::numeric_limits<double>::quiet_NaN(),
                              double delay = 0) override;
    void addDestroyCircleEffect(const engine::Point& source, int size = 1, double delay = 0) override;
    void addWarpLineEffect(const engine::Point& point, bool vertical, double speedFactor, double delay) override;
    void addWarpCircleEffect(const engine::Point& point, double power, double speedFactor, double delay) override;
    void clean() override;
    void advanceTime(double seconds) override;
    bool isFinished() const override { return _cleaned; }

    // The end of the battle at that stage point: the board's frame opens, the gems drift apart,
    // the sequence sound plays, the music dips and returns, and a dark fade rises from below.
    void endGameEffect(const engine::Point& point) override;

    const std::shared_ptr<engine::DisplayObjectContainer>& topLayerShared() const { return _topLayer; }
    const std::shared_ptr<engine::DisplayObjectContainer>& bottomLayerShared() const { return _bottomLayer; }
    // Held weakly, in the order given: a layer that is gone is skipped.
    void addShakeLayer(const std::shared_ptr<engine::DisplayObject>& layer) override;
    void followStage(std::weak_ptr<StageAnchors> anchors) override;
    void keepOnStage(const std::shared_ptr<engine::DisplayObject>& piece, std::function<double()> anchor) override;
    void followOnStage(std::function<double()> anchor, std::function<bool(double)> move,
                       std::weak_ptr<const void> owner) override;
    double shakePower() const { return _shakePower; }
    // Swirls of blocked spells now shown, by the spell's slot id followed by its player's id.
    std::size_t blockedSpellEffectCount() const { return _blockedSpellsEffects.size(); }
    // The explosions of bombs, amplifiers and power gems, drawn on the bottom layer; none
    // without a board engine.
    ExplosionController* explosions() const { return _explosions.get(); }

private:
    std::shared_ptr<engine::ParticleSystem> makeEmitter(const engine::ParticlePreset& preset, std::string_view texture,
                                                        bool onClock);
    void onBlockDestroyEffect(const engine::Value& data);
    void runWarpLine(const engine::Point& point, bool vertical);
    void runWarpCircle(const engine::Point& point, double power);
    void startRing(const engine::Point& point, int size);
    void updateSpellEffects();
    void updatePlayerSpells(const std::shared_ptr<Player>& player);
    void updateShake(double seconds);
    void placeShakenLayers(double dx, double dy);
    void updateHallucinogens();
    // Runs the call after that many seconds of the gameplay clock (at once for 0 or less), as
    // long as the controller lives and is not cleaned.
    void afterDelay(double seconds, std::function<void(EffectsController&)> call);
    // How far the board's part of the screen moves from now on when the window changes shape
    // ((0, 0) where no stage is followed), for an effect on the board's cells that waits or
    // runs for a while; followed while the effect holds it.
    std::shared_ptr<engine::Point> boardDrift();
    // A stage point kept on the board's own layer, for a warp that waits: whatever moves the
    // board meanwhile (a window reshaped, a layout placing it a fraction of a pixel away), the
    // point is found again where the board has taken it. Without a displayed board nothing
    // moves the gems, and the point is kept as it is.
    struct PinnedPoint {
        engine::Point point;
        bool onLayer = false;
    };
    engine::DisplayObjectContainer* boardLayer() const;
    PinnedPoint pinToBoard(const engine::Point& point) const;
    engine::Point unpinFromBoard(const PinnedPoint& pinned) const;
    // Emitters made per request leave with the top layer; clean also takes them off the clock.
    void keepTrackOf(std::weak_ptr<engine::IAnimatable> made);
    void retireSwirl(const std::shared_ptr<engine::ParticleSystem>& swirl);

    MinigameManager* _minigame = nullptr;
    std::weak_ptr<engine::Juggler> _clock;
    std::shared_ptr<engine::DisplayObjectContainer> _bottomLayer;
    std::shared_ptr<engine::DisplayObjectContainer> _topLayer;
    std::vector<std::weak_ptr<engine::DisplayObject>> _shakeLayer;
    std::weak_ptr<StageAnchors> _stageAnchors;
    std::uint64_t _frame = 0;
    double _shakePower = 0;
    double _shakeDelay = 0;
    double _shakeTS = 0;

    std::shared_ptr<engine::ParticleSystem> _bubbles;
    std::shared_ptr<engine::ParticleSystem> _line;
    std::shared_ptr<engine::ParticleSystem> _ring;
    std::shared_ptr<engine::ParticleSystem> _orbitRing;
    std::shared_ptr<engine::ParticleSystem> _orbitStar;
    std::shared_ptr<engine::ParticleSystem> _glow;
    std::shared_ptr<engine::ParticleSystem> _burst;
    std::shared_ptr<ExplosionController> _explosions;
    std::map<std::string, std::shared_ptr<engine::ParticleSystem>, std::less<>> _blockedSpellsEffects;
    // Everything made per request that still runs on the clock: fading swirls, clouds, tweens.
    std::vector<std::weak_ptr<engine::IAnimatable>> _madeOnClock;
    bool _listening = false;
    bool _cleaned = false;
};

}  // namespace vortalis
