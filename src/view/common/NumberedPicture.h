#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace vortalis {

// What the level badge and the account header share: a picture of the asset group "common"
// centred on the container's origin with a number written over it (font "Lora-Bold-Numerals",
// centred both ways in a box as wide as the picture and `boxTrim` units shorter, the box's
// centre `drop` units below the picture's), scaled and flattened into one cached drawing.
// Without the picture (its group not loaded) only the number is drawn, in a box of the
// fallback size.
struct NumberedPicture {
    std::string picture;
    std::string pictureChild;  // the picture's name in the container; the number's is "level"
    double fontSize = 0;
    double boxTrim = 0;
    double drop = 0;
    double fallbackWidth = 0;
    double fallbackHeight = 0;

    static constexpr const char* FONT = "Lora-Bold-Numerals";

    // The container; `width` and `height` (when given) get the picture's size before scaling.
    std::shared_ptr<engine::Sprite> create(std::int32_t number, double scale, std::uint32_t textColor,
                                           double* width = nullptr, double* height = nullptr) const;
};

}  // namespace vortalis
