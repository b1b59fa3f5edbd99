#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"

namespace engine {
class Button;
class Tween;
}  // namespace engine

namespace vortalis {

// A coach's card: the merchant's portrait and one text on a dark panel, with an OK button. The
// welcome cards ("swapbigface", the first cards of a level) stand wide in the middle of the
// screen; the others stand narrow beside the board on the right, "upper" ones near the top,
// so the gems and spells they talk about stay in view. OK raises
// "CONTINUE" on the card (the runner listens when the step says so) and fades it out; a card
// fades in when its step starts it, on the tutorial clock.
class TutorialCard : public engine::Sprite {
public:
    static constexpr std::string_view CONTINUE = "CONTINUE";
    static constexpr double WIDTH = 560;
    static constexpr double HEIGHT = 180;
    static constexpr double SIDE_WIDTH = 250;
    static constexpr double SIDE_HEIGHT = 300;
    static constexpr double FADE_TIME = 0.3;

    static std::shared_ptr<TutorialCard> create(std::string_view variant, std::string text);
    ~TutorialCard() override;

    void startAnims();
    const std::string& text() const { return _text; }
    const std::string& variant() const { return _variant; }
    // The OK button's action (as a tap does).
    void pressOk();
    // The welcome cards' close button ("skipTutorialCommand"); none on the others.
    const std::shared_ptr<engine::Button>& closeButton() const { return _close; }
    static bool hasCloseButton(std::string_view variant);

private:
    TutorialCard(std::string_view variant, std::string text);
    void build();
    void fade(double to, bool removeAfter);

    std::string _variant;
    std::string _text;
    std::shared_ptr<engine::Tween> _tween;
    std::shared_ptr<engine::Button> _close;
    bool _closed = false;
};

}  // namespace vortalis
