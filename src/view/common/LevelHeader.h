#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace vortalis {

// The account header of a level, worn at the top of a player's card: the plate
// "accountHeader_level" + the level's band (asset group "common") with the level's number on
// its light field, scaled and flattened into one cached drawing. The container is placed by
// its top-left corner. The plate carries a crest over its top 7 units, so the number is centred
// in the rest. Without the picture (its group not loaded) only the number is drawn.
class LevelHeader {
public:
    static constexpr double FONT_SIZE = 26;
    // The crest's height above the number's box.
    static constexpr double CREST = 7;

    static std::string pictureName(std::int32_t level);
    static std::shared_ptr<engine::Sprite> create(std::int32_t level, double scale = 1, std::uint32_t textColor = 0);
};

}  // namespace vortalis
