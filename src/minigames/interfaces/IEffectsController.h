#pragma once

#include <functional>
#include <limits>
#include <memory>

#include "engine/animation/IAnimatable.h"
#include "engine/core/Point.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
}

namespace vortalis {

class StageAnchors;

class MinigameManager;
class Spell;

// The board's effect layers as the battle rules use them. The board instance creates one in
// init and puts it on the gameplay clock at startGameplay.
class IEffectsController : public engine::IAnimatable {
public:
    ~IEffectsController() override = default;

    virtual void init(MinigameManager* minigame) = 0;
    // The shake power becomes min(current + power, 25) and the shake restarts.
    virtual void addShake(double power) = 0;
    // The immunity smoke at the spell's charge point.
    virtual void showImune(const Spell& spell) = 0;
    // The ready burst at a spell's charge point, with "SPELL_READY_SOUND".
    virtual void addSpellReadyNowEffect(const engine::Point& point) = 0;
    virtual void stopAllEffects() = 0;
    // The layer above the board and the heroes; nullptr without a display.
    virtual engine::DisplayObjectContainer* topLayer() const = 0;
    // The layer below the heroes; nullptr without a display.
    virtual engine::DisplayObjectContainer* bottomLayer() const = 0;
    // A layer of the battle screen that moves with the shake, appended to the shaken ones; a
    // controller without a shake on screen keeps none.
    virtual void addShakeLayer(const std::shared_ptr<engine::DisplayObject>& /*layer*/) {}
    // Where the controller keeps what it lays against the stage's bottom edge for the rest of
    // the battle (the end sequence's shade), to follow a change of the window's shape.
    virtual void followStage(std::weak_ptr<StageAnchors> /*anchors*/) {}
    // A piece an effect shows on the stage, kept against a height of the layout (one of
    // StageAnchors' anchors: where the piece is going) so that it follows a change of the
    // window's shape, and its tweens with it. Nothing without a stage followed.
    virtual void keepOnStage(const std::shared_ptr<engine::DisplayObject>& /*piece*/,
                             std::function<double()> /*anchor*/) {}
    // What an effect shows that is not one display object (a flight's course): `move` is
    // handed how far the anchor moved when the window changes shape and returns false once it
    // has nothing left to move; forgotten once the owner has gone. Nothing without a stage
    // followed.
    virtual void followOnStage(std::function<double()> /*anchor*/, std::function<bool(double)> /*move*/,
                               std::weak_ptr<const void> /*owner*/) {}
    // The end-of-battle sequence at a stage point, under the result text.
    virtual void endGameEffect(const engine::Point& /*point*/) {}
    // A fireball from the stage point along the direction (taken as a unit vector), 768 units in
    // 1.3312 s, starting after `delay` seconds of the gameplay clock. The speed factor is accepted
    // for the callers' sake and has no effect.
    virtual void addDestroyLineEffect(const engine::Point& source, const engine::Point& direction,
                                      double speedFactor = std::numeric_limits<double>::quiet_NaN(),
                                      double delay = 0) = 0;
    // A blast ring at the stage point, living 0.1 s per unit of size, after `delay` seconds.
    virtual void addDestroyCircleEffect(const engine::Point& source, int size = 1, double delay = 0) = 0;
    // After `delay` seconds, the gems on either side of the line through the stage point are
    // pushed away from it: up and down for a `vertical` warp (the row through the point stays),
    // left and right otherwise (the column through the point stays). The speed factor has no
    // effect.
    virtual void addWarpLineEffect(const engine::Point& point, bool vertical, double speedFactor, double delay) = 0;
    // After `delay` seconds of the gameplay clock, every gem gets a push away from the stage
    // point of strength 12 x power, each delayed by 0.0013 / 3 s per unit of distance. The speed
    // factor is accepted for the callers' sake and has no effect.
    virtual void addWarpCircleEffect(const engine::Point& point, double power, double speedFactor, double delay) = 0;
    virtual void clean() = 0;
};

}  // namespace vortalis
