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
// fades in when its step starts it, on the tutorial clock. The short tutorial's cards of the move
// and the spell ("tut-07-03", "tut-07-04") have no OK: the step they ask for takes them away;
// its cards of the foe's bar and of the clock ("tut-07-05", "tut-07-06") also close on a tap
// anywhere on the screen. The welcome cards ("tut-07-01", "tut-01-01") carry a close button at
// the screen's top left that asks to leave the tutorial.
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
    // The OK button; none on the cards only the step they ask for takes away.
    const std::shared_ptr<engine::Button>& okButton() const { return _ok; }
    // The screen-wide area whose tap closes the card as OK does; none on most cards.
    const std::shared_ptr<engine::DisplayObject>& tapArea() const { return _tapArea; }
    static bool hasCloseButton(std::string_view variant);
    static bool playerCloses(std::string_view variant);
    static bool tapAnywhere(std::string_view variant);

private:
    TutorialCard(std::string_view variant, std::string text);
    void build();
    void place(bool wide, double width, double height, double stageWidth, double stageHeight);
    void fade(double to, bool removeAfter);

    std::string _variant;
    std::string _text;
    std::shared_ptr<engine::Tween> _tween;
    std::shared_ptr<engine::Button> _close;
    std::shared_ptr<engine::Button> _ok;
    std::shared_ptr<engine::DisplayObject> _tapArea;
    bool _closed = false;
};

}  // namespace vortalis
