#pragma once

#include <span>

namespace engine {

// Removes the tweens and the delayed calls bound to a target (by its animationTargetKey) from
// every live clock: what a disposed display object leaves behind, so that nothing animates it
// or calls back into it afterwards, whichever clock the animation was put on. Clocks that never
// held anything are not visited.
void removeAnimationsBoundTo(const void* targetKey);
// The same for several targets in one walk of each clock (null keys are skipped): what is left
// equals one call per key, and the clocks release what they drop once, in their own order.
void removeAnimationsBoundTo(std::span<const void* const> targetKeys);

}  // namespace engine
