#include "view/common/LevelHeader.h"

#include "engine/display/Sprite.h"
#include "view/common/LevelBadge.h"
#include "view/common/NumberedPicture.h"

namespace vortalis {

std::string LevelHeader::pictureName(std::int32_t level) {
    return "accountHeader_level" + std::to_string(LevelBadge::badgeBand(level));
}

std::shared_ptr<engine::Sprite> LevelHeader::create(std::int32_t level, double scale, std::uint32_t textColor) {
    // The number's box spans the plate below its crest: its centre half the crest below the
    // plate's.
    const NumberedPicture plate{pictureName(level), "levelHeader", FONT_SIZE, CREST, CREST / 2, FONT_SIZE * 4, FONT_SIZE * 2};
    double width = 0;
    double height = 0;
    auto header = plate.create(level, scale, textColor, &width, &height);
    // Both pieces are drawn around the origin; the header is placed by its top-left corner.
    header->setPivot(-width / 2, -height / 2);
    return header;
}

}  // namespace vortalis
