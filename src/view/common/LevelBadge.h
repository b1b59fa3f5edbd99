#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class Sprite;
}

namespace vortalis {

// The level badge of the player card and the level-up popup: the picture "level" + the level's
// band (asset group "common") with the level's number written over it, centred on the
// container's origin, scaled, and flattened into one cached drawing. Without the picture (its
// group not loaded) only the number is drawn.
class LevelBadge {
public:
    static constexpr double FONT_SIZE = 72;
    // The number sits this far below the picture's centre.
    static constexpr double TEXT_DROP = 10;

    // The band a level's pictures are drawn for: 1, 3, 5, 20, 51 or 99; the card frame has 50
    // in place of 51.
    static std::int32_t badgeBand(std::int32_t level);
    static std::int32_t frameBand(std::int32_t level);

    static std::shared_ptr<engine::Sprite> create(std::int32_t level, double scale = 0.5, std::uint32_t textColor = 0);
};

}  // namespace vortalis
