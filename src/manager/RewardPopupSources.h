#pragma once

namespace vortalis {

// Hands the reward popups what the progression draws and knows: the rank badge and the tier
// name of the player's rating, the player level badge and today's number in the daily
// calendar. The popups stand below the managers, so the game wires them once at start.
void installRewardPopupSources();

}  // namespace vortalis
