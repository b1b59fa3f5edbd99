#pragma once

#include "utils/sounds/ISoundAssetSource.h"

namespace vortalis {

// The sound manager's door to the loaded scene groups: a sound played by name and scene comes
// from that scene's group of the game asset manager, and is nullptr while the group or the sound
// is not loaded. It holds nothing and reads whichever asset manager is current.
class GameAssetSounds final : public ISoundAssetSource {
public:
    std::shared_ptr<engine::SoundData> getSound(std::string_view assetId, std::string_view groupKey) const override;
};

}  // namespace vortalis
