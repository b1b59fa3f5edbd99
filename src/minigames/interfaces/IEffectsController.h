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
    virtual void clean() = 0;
};

}  // namespace vortalis
