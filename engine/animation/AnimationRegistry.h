#pragma once

namespace engine {

// Removes the tweens and the delayed calls bound to a target (by its animationTargetKey) from
// every live clock: what a disposed display object leaves behind, so that nothing animates it
// or calls back into it afterwards, whichever clock the animation was put on. Clocks that never
// held anything are not visited.
void removeAnimationsBoundTo(const void* targetKey);

}  // namespace engine
