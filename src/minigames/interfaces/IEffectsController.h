#pragma once

#include <memory>

#include "engine/animation/IAnimatable.h"
#include "engine/core/Point.h"

namespace engine {
class DisplayObjectContainer;
}

namespace vortalis {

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
    // After `delay` seconds of the gameplay clock, every gem gets a push away from the stage
    // point of strength 12 x power, each delayed by 0.0013 / 3 s per unit of distance. The speed
    // factor is accepted for the callers' sake and has no effect.
    virtual void addWarpCircleEffect(const engine::Point& point, double power, double speedFactor, double delay) = 0;
    virtual void clean() = 0;
};

}  // namespace vortalis
