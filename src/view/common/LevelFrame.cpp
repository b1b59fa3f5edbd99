/*
 * Builds the card frame picture's name from the level's band and cuts the texture into a tiled
 * nine-slice.
 */
#include "view/common/LevelFrame.h"

#include "utils/assets/GameAssetManager.h"
#include "utils/ui/Scale9LayoutedImage.h"
#include "view/common/LevelBadge.h"

namespace vortalis {

// Level 60 is badge band 51 but frame band 50, giving "cardFrame_level50".
std::string LevelFrame::pictureName(std::int32_t level) {
    return "cardFrame_level" + std::to_string(LevelBadge::frameBand(level));
}

std::shared_ptr<Scale9LayoutedImage> LevelFrame::create(std::int32_t level) {
    auto texture = GameAssetManager::instance().getTexture(pictureName(level));
    if (!texture) return nullptr;
    auto frame = Scale9LayoutedImage::create(texture, GRID);
    frame->setTiled(true);
    frame->setName("frame");
    return frame;
}

}  // namespace vortalis
