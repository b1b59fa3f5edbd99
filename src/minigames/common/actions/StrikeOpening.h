#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <cstdint>
#include <functional>

#include "engine/animation/DelayedCall.h"
#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "engine/particles/ParticleColor.h"
#include "minigames/common/actions/StrikeRun.h"
#include "minigames/interfaces/ISkillAction.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Image;
class Juggler;
}  // namespace engine

namespace vortalis {

class EndOfTurnHold;
class ICharacterAnimation;
class MinigameManager;
class Player;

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

// The runs of one strike action still in flight, kept only so that the action's clean can drop
// them. Each run is owned here alone; the clock's callbacks hold it weakly, so dropping a run
// ends every pending step of it.
template <class Run>
class StrikeRunList {
public:
    void add(std::shared_ptr<Run> run) { _runs.push_back(std::move(run)); }
    // The run is over. Safe from inside the run's own callbacks: the caller holds the run.
    void finish(const Run& run) {
        std::erase_if(_runs, [&run](const std::shared_ptr<Run>& held) { return held.get() == &run; });
    }
    void cancelAll() {
        // A run's going may reach back into the list; empty it first.
        auto ending = std::move(_runs);
        _runs.clear();
        ending.clear();
    }
    std::size_t size() const { return _runs.size(); }

private:
    std::vector<std::shared_ptr<Run>> _runs;
};

using PlainStrikeRuns = StrikeRunList<PlainStrikeRun>;

// The step that lands a plain run's hit and ends the run; it holds the run weakly, and the list
// belongs to the action, which drops its runs (and so this step's target) before it goes.
std::function<void()> landPlainHit(PlainStrikeRuns& runs, const std::shared_ptr<PlainStrikeRun>& run,
                                   std::string_view useType);

}  // namespace vortalis
