#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Image;
class Juggler;
class Tween;
}  // namespace engine

namespace vortalis {

// The turning pictures of the loading screens. They turn on the display framework's root clock
// (set once at start-up), so they keep turning whatever the named clocks do.
class LoaderSpinner {
public:
    LoaderSpinner() = delete;

    static void setRootClock(std::shared_ptr<engine::Juggler> clock);
    static const std::shared_ptr<engine::Juggler>& rootClock();

    // An image of the texture (from group "common") with its pivot at its centre (whole parts
    // of half its size); null when the texture is missing (the asset facade has said so).
    static std::shared_ptr<engine::Image> makeImage(std::string_view textureId);
    // Turns the image to `degrees` in `seconds`, `repeats` times (0: without end), on the clock
    // (the root clock when none is given); null when there is no clock.
    static std::shared_ptr<engine::Tween> spin(const std::shared_ptr<engine::Image>& image, double degrees,
                                               double seconds, int repeats,
                                               std::shared_ptr<engine::Juggler> clock = nullptr);
};

}  // namespace vortalis
