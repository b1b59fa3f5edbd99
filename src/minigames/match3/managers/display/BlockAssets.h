#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Texture.h"
#include "minigames/match3/managers/objects/BlockFactory.h"

namespace engine {
class AssetManager;
}

namespace vortalis {

// Where the board's pictures come from: the textures of the battle scene's asset group (gem
// frames, the gems' particle textures), plain or from its atlases. One instance for the whole
// run, reached through `instance()`; the battle scene hands it the group's asset manager.
class BlockAssets : public engine::Singleton<BlockAssets> {
public:
    static constexpr std::string_view ASSET_GROUP = "battleScene";
    // The start of the error line for a texture the group lacks.
    static constexpr std::string_view MISSING_TEXTURE = "Texture is null. ";

    void setAssetManager(std::shared_ptr<engine::AssetManager> assets) { _assets = std::move(assets); }
    const std::shared_ptr<engine::AssetManager>& assetManager() const { return _assets; }

    // The texture of that id; a missing one (or no asset manager) logs the error
    // "Texture is null. " followed by the id and gives nullptr.
    std::shared_ptr<engine::Texture> getTexture(std::string_view id) const;
    // The textures whose names begin with the prefix, in name order: the frames of an animated
    // image, frame 0 first. Empty when there are none.
    std::vector<std::shared_ptr<engine::Texture>> getTextures(std::string_view prefix) const;
    // A gem image of the frames of a graphic type (a BlockImage), or nullptr when the group
    // has no frame of it. This is the gem factory's image source.
    std::shared_ptr<engine::DisplayObject> createImage(std::string_view graphicType) const;
    // The gem factory's image source: createImage of the single instance at the time of asking.
    static AtlasBlockFactory::ImageSource imageSource();

private:
    std::shared_ptr<engine::AssetManager> _assets;
};

}  // namespace vortalis
