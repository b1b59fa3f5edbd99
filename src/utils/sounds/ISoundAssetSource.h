#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/SoundData.h"

namespace vortalis {

// Where the sound manager finds the loaded sound of an asset id: the game asset manager's
// scene groups.
class ISoundAssetSource {
public:
    virtual ~ISoundAssetSource() = default;
    // The sound loaded under that id in that asset group only; nullptr when absent or when the
    // group key is empty.
    virtual std::shared_ptr<engine::SoundData> getSound(std::string_view assetId, std::string_view groupKey) const = 0;
};

}  // namespace vortalis
