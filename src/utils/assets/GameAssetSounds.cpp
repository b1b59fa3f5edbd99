/*
 * Forwards a sound look-up with its id and group key unchanged, leaving the choice of group to the
 * asset manager.
 */
#include "utils/assets/GameAssetSounds.h"

#include "utils/assets/GameAssetManager.h"

namespace vortalis {

std::shared_ptr<engine::SoundData> GameAssetSounds::getSound(std::string_view assetId, std::string_view groupKey) const {
    return GameAssetManager::instance().getSound(assetId, groupKey);
}

}  // namespace vortalis
