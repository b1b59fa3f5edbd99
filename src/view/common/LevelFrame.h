#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Rectangle.h"

namespace vortalis {

class Scale9LayoutedImage;

// The frame of a player's card by level: the picture "cardFrame_level" + the level's frame band
// cut as a nine-slice whose edges and centre repeat at their own size (the rim's pattern keeps
// its pitch on a card of any size). Named "frame"; size it to the card. Null, after the asset
// manager's log line, when the picture is not loaded.
class LevelFrame {
public:
    static constexpr engine::Rectangle GRID{24, 19, 16, 16};

    static std::string pictureName(std::int32_t level);
    static std::shared_ptr<Scale9LayoutedImage> create(std::int32_t level);
};

}  // namespace vortalis
