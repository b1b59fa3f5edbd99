/*
 * Maps a level to the band that names its picture and leaves the drawing to NumberedPicture.
 */
#include "view/common/LevelBadge.h"

#include <string>

#include "engine/display/Sprite.h"
#include "view/common/NumberedPicture.h"

namespace vortalis {

// Levels of 0 and below also land in band 1.
std::int32_t LevelBadge::badgeBand(std::int32_t level) {
    if (level < 3) return 1;
    if (level < 5) return 3;
    if (level < 20) return 5;
    // Inclusive, unlike the other limits: 50 is still band 20, and 51 opens the next.
    if (level <= 50) return 20;
    if (level < 99) return 51;
    return 99;
}

std::int32_t LevelBadge::frameBand(std::int32_t level) {
    const std::int32_t band = badgeBand(level);
    return band == 51 ? 50 : band;
}

std::shared_ptr<engine::Sprite> LevelBadge::create(std::int32_t level, double scale, std::uint32_t textColor) {
    const NumberedPicture badge{"level" + std::to_string(badgeBand(level)), "icon", FONT_SIZE, 0, TEXT_DROP,
                                FONT_SIZE * 2, FONT_SIZE * 2};
    return badge.create(level, scale, textColor);
}

}  // namespace vortalis
