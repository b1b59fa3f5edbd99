#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

class GameConfig;
class HeroBehavior;

// The optional assets one battle needs beyond the battle scene's own: the sounds of both
// heroes' spells, auras, voice lines and emotes, and the skeleton files of both avatars. The
// scene change to the battle preloads them (sounds into "battleScene", animations into
// "heroSpineScene") before it builds the battle; the preparation screen plays and loads a
// chosen hero's the same way.
class BattleSceneAssetsHelper {
public:
    BattleSceneAssetsHelper() = delete;

    // Each sound once, in the order: side 1 (aura, skills, voice lines, emotes), then side 2.
    // Empty without a configuration.
    static std::vector<std::string> getDynamicSoundAssets(const std::shared_ptr<GameConfig>& config);
    // The four animation ids of side 1's avatar, then side 2's (not de-duplicated).
    static std::vector<std::string> getDynamicAvatarAssets(const std::shared_ptr<GameConfig>& config);
    // avatar + "-texture", "-json", "-atlas", "-settings".
    static std::vector<std::string> getHeroAnim(const std::string& avatarId);
    // The skin's voice data when a skin is given and has some, else the hero's.
    static engine::Value getSoundsBySkinId(const HeroBehavior& hero, const engine::Value& skinTypeId);
    // The sounds named by an ability's outcome data: per outcome, each action's "sound", then
    // "castSound", "triggerSound" and "removeSound".
    static std::vector<std::string> outcomeSounds(const engine::Value& outcomeData);
};

}  // namespace vortalis
