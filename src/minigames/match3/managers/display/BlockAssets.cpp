/*
 * Looks up the board's pictures in the asset manager it was given and builds gem images from them;
 * without a manager, lookups come back empty.
 */
#include "minigames/match3/managers/display/BlockAssets.h"

#include <string>

#include "engine/assets/AssetManager.h"
#include "minigames/match3/managers/display/BlockImage.h"
#include "utils/Debug.h"

namespace vortalis {

std::shared_ptr<engine::Texture> BlockAssets::getTexture(std::string_view id) const {
    std::shared_ptr<engine::Texture> texture = _assets ? _assets->getTexture(id) : nullptr;
    if (!texture) Debug::error(std::string(MISSING_TEXTURE) + std::string(id), Debug::LOG_LEVEL_CRITICAL, false);
    return texture;
}

std::vector<std::shared_ptr<engine::Texture>> BlockAssets::getTextures(std::string_view prefix) const {
    return _assets ? _assets->getTextures(prefix) : std::vector<std::shared_ptr<engine::Texture>>();
}

std::shared_ptr<engine::DisplayObject> BlockAssets::createImage(std::string_view graphicType) const {
    // An empty prefix would take every texture of the group as frames.
    if (graphicType.empty()) return nullptr;
    // Matching is by the start of the name, so a graphic type that begins another type's name also
    // picks up that type's frames.
    const auto frames = getTextures(graphicType);
    if (frames.empty()) return nullptr;
    return BlockImage::create(frames);
}

AtlasBlockFactory::ImageSource BlockAssets::imageSource() {
    // Captures nothing and asks the instance on each call, so an asset manager set later is used.
    return [](std::string_view graphicType) { return instance().createImage(graphicType); };
}

}  // namespace vortalis
