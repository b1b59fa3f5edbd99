#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <cstdint>
#include <cstddef>
#include <functional>

#include "engine/animation/DelayedCall.h"
#include "engine/animation/Transitions.h"
#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "engine/particles/ParticleColor.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/StrikeRun.h"
#include "minigames/interfaces/ISkillAction.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Image;
class Juggler;
class ParticleSystem;
struct ParticlePreset;
struct ParticleSettings;
class Tween;
}  // namespace engine

namespace vortalis {

class EndOfTurnHold;
class ICharacterAnimation;
class MinigameManager;
class Player;
class SoundProxy;

// The opening every burst, bolt, knife, ink and cannon strike shares: one end-of-turn hold,
// the run's keys, the attacker and the enemy, the property rule on the value, the condition
// on the enemy and the percentage of the enemy's maximum health.
//
// The hold is taken before anything else is looked at, and a run that cannot go on (failed
// condition, no attacker, no enemy) gives it back before `open` returns, so a failed execute
// leaves the lock count where it was.
struct StrikeOpening {
    // Which of the shared keys the strike reads.
    struct Keys {
        bool condition = true;
        bool percentOfMax = true;
        bool sourcePoint = true;
    };

    std::shared_ptr<Player> owner;
    std::shared_ptr<Player> opponent;
    double value = 1;
    // The damage type as read: a text, a list of texts or none, handed on unchanged.
    engine::Value type;
    std::optional<engine::Point> sourcePoint;
    std::shared_ptr<EndOfTurnHold> hold;

    // Nothing (and the hold already released) when the strike must not fly.
    static std::optional<StrikeOpening> open(MinigameManager& minigame, const engine::Value& runData,
                                             const engine::Value& params, Keys keys);
    // The damage call every strike makes: exactly {"value", "type", "useType"} and no owner.
    engine::Value damageData(std::string_view useType) const;
    engine::Value damageData(double share, std::string_view useType) const;
};

// Small helpers of the strikes' show.
namespace StrikeShow {

// A point given in data: a native engine::Point, an object {"x", "y"} or an array [x, y].
std::optional<engine::Point> pointOf(const engine::Value& value);

// The player's hero animation; nullptr without a view or a skeleton.
ICharacterAnimation* heroOf(const std::shared_ptr<Player>& player);

// The point of a bone of the hero in the heroes' space: the animation's position plus the
// bone's world position, x mirrored for the right-side hero. None without the bone.
std::optional<engine::Point> bonePoint(const ICharacterAnimation& hero, std::string_view boneName);

// A colour of the particle settings from 0xRRGGBB, or from 0 to 255 channels.
engine::ParticleColor colorOf(std::uint32_t rgb, double alpha = 1);
engine::ParticleColor colorOf(int red, int green, int blue, double alpha = 1);

// The gameplay clock; nullptr before the clocks are made.
engine::Juggler* gameplayClock();

// A step of a run after that many seconds of the gameplay clock; without a clock at once, so
// that no run keeps its hold for ever.
engine::DelayedCallHandle after(double seconds, std::function<void()> step);

// The effects top layer; nullptr without a display.
engine::DisplayObjectContainer* topLayer(MinigameManager& minigame);

// An image of the battle scene's texture, added to the layer; nullptr (and nothing added)
// without a layer or without the texture, so a headless run shows nothing and goes on.
std::shared_ptr<engine::Image> addImage(engine::DisplayObjectContainer* layer, std::string_view textureId);

}  // namespace StrikeShow

// The run of a strike whose state is its opening and one hit of the whole value.
struct PlainStrikeRun : StrikeRun {
    PlainStrikeRun(StrikeOpening opened, std::shared_ptr<ISkillAction> damage);

    // The damage call of the whole value with the use type; then the hold goes back.
    void hit(std::string_view useType);

    StrikeOpening opening;
    std::shared_ptr<ISkillAction> dealDamage;
};

using PlainStrikeRuns = StrikeRunList<PlainStrikeRun>;

// The run of a strike whose streams, each tweened on the gameplay clock, all feed one emitter by
// hand: the streams not yet landed and the sound each landing hit plays.
struct StreamStrikeRun : PlainStrikeRun {
    // Reads the impact sound of the run data or the parameters; the sounds are the board's.
    StreamStrikeRun(MinigameManager& minigame, StrikeOpening opened, std::shared_ptr<ISkillAction> damage,
                    const engine::Value& runData, const engine::Value& params);

    // The shared emitter, kept by the run and never started: the strike preset with
    // `capacityFactor` times its capacity, its particles thrown from the target back toward the
    // start, without gravity. Its settings come back for the strike's own touches.
    engine::ParticleSettings& buildEmitter(MinigameManager& minigame, const engine::Point& start,
                                           const engine::Point& target, int capacityFactor);
    // Hands one stream to the gameplay clock with `land` for its end; without a clock it lands
    // at once.
    static void launch(const std::shared_ptr<engine::Tween>& stream, std::function<void()> land);
    // The impact sound, when there is one and the board's sounds still live.
    void playImpact() const;

    std::weak_ptr<SoundProxy> sounds;
    std::shared_ptr<engine::ParticleSystem> emitter;
    std::string impactSound;
    int counter = 0;
};

// A comet-like strike: emitters started at the launch and steered together along one path from
// the launch through the controls to the target; when the flight arrives the hit lands, the hold
// goes back and the emitters fade out (StrikeSupport::landing). The run joins `runs`.
struct CurveStrike {
    struct Emitter {
        const engine::ParticlePreset* preset;
        std::string_view texture;
        // Shapes the emitter's settings as soon as it is built, before it is placed.
        std::function<void(engine::ParticleSystem&)> shape = {};
    };

    // Built in this order (each later one lies above the earlier), all placed and started at the
    // launch.
    std::vector<Emitter> emitters;
    ActionVisuals::FlightStepForm form = ActionVisuals::FlightStepForm::EmitterOnly;
    engine::Point launch;
    engine::Point target;
    std::vector<engine::Point> controls;
    // How many of the first controls are laid about the screen's centre: they follow it when
    // the window changes shape; the others, the launch and the target (beside and on the bars)
    // stand against the top edge and stay.
    std::size_t centredControls = ActionVisuals::CurveFlight::ALL_CONTROLS;
    double seconds = 0;
    std::string_view easing = engine::Transitions::LINEAR;
    double delay = 0;
    double headStart = 0;
};

void flyCurveStrike(MinigameManager& minigame, StrikeRunList<>& runs, std::shared_ptr<EndOfTurnHold> hold,
                    const std::shared_ptr<ISkillAction>& dealDamage, engine::Value hit, const CurveStrike& strike);

// The step that lands a plain run's hit and ends the run; it holds the run weakly, and the list
// belongs to the action, which drops its runs (and so this step's target) before it goes.
std::function<void()> landPlainHit(PlainStrikeRuns& runs, const std::shared_ptr<PlainStrikeRun>& run,
                                   std::string_view useType);

}  // namespace vortalis
