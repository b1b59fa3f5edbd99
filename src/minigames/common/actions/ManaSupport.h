#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Point.h"
#include "engine/particles/ParticleColor.h"

namespace engine {
class ParticleSystem;
}

namespace vortalis {

class ManaLevel;
class MinigameManager;
class Spell;

// What the mana actions share: direct access to a spell's bars, the redraw after a change, and
// the small drain puff shown where mana leaves or is lost.
namespace ManaSupport {

// The spell's bars, to change directly. Direct changes run alike on both devices of a PvP
// battle (every device replays the action), so they bypass the charge records of Spell::charge.
std::vector<ManaLevel>& bars(Spell& spell);
// Redraws the bars when the spell has a view.
void redraw(Spell& spell);

// The mana type's tint with that alpha.
engine::ParticleColor manaColor(std::string_view type, double alpha = 1);

// Emits for that many seconds, then retires the emitter once its last particle has died.
void emitThenRetire(const std::shared_ptr<engine::ParticleSystem>& emitter, double seconds);

// The puff of preset DRAIN with "heal_texture" at the point, in the mana colour from start to
// end (the end with that alpha), emitting for 0.5 s.
void showDrainPuff(MinigameManager& minigame, const engine::Point& point, std::string_view type, double endAlpha);

}  // namespace ManaSupport

}  // namespace vortalis
