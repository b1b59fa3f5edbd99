#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class ParticleSystem;
class Shape;
class Sprite;
class Tween;
}  // namespace engine

namespace vortalis {

class MinigameManager;

// The swaying liquid of the bottom-row hazards: a wavy filled shape with rising bubbles,
// clipped to the board's width and growing up from the board's bottom edge, on the effects top
// layer. Purely a picture: the wave shapes use the unseeded random.
class LiquidPicture {
public:
    struct Look {
        double height = 0;         // H in pixels
        std::uint32_t colour = 0;  // fill
        double fillAlpha = 1;
        bool riseFadesIn = true;  // the rising tween also takes the opacity from 0.1 to 1
    };

    static constexpr double RISE_TIME = 3.5;
    static constexpr double SWAY_TIME = 4;
    static constexpr int SWAY_REPEATS = 9999;
    static constexpr double DRAIN_TIME = 0.5;

    LiquidPicture(MinigameManager& minigame, const Look& look);
    ~LiquidPicture();
    LiquidPicture(const LiquidPicture&) = delete;
    LiquidPicture& operator=(const LiquidPicture&) = delete;

    void startBubbles();
    void stopBubbles();
    // The container's opacity to the value over the time ("easeIn").
    void fadeTo(double alpha, double seconds);
    // Vertical scale and opacity to 0 over DRAIN_TIME, then the picture clears itself.
    void drain();
    // Everything off the clock, off the display and disposed, at once. Safe to call twice.
    void clear();

    const std::shared_ptr<engine::Sprite>& container() const { return _container; }
    const std::shared_ptr<engine::ParticleSystem>& bubbles() const { return _bubbles; }

private:
    std::shared_ptr<engine::Sprite> _container;
    std::shared_ptr<engine::Shape> _waves;
    std::shared_ptr<engine::ParticleSystem> _bubbles;
    std::shared_ptr<engine::Tween> _sway;
    std::weak_ptr<engine::Tween> _fade;
    // Dropped by clear, so a drain finishing after a clear (or the picture's end) does nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vortalis
