#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/Rectangle.h"
#include "engine/display/Sprite.h"

namespace engine {
class Button;
class Image;
class TextField;
class Tween;
}  // namespace engine

namespace vortalis {

// A coach's card over the battle, drawn in the screen's own units from its top-left corner.
// Four kinds, chosen by the card's name:
// - merchant ("upper", "lower", "swap", "swapbigface", "tut-01-01" … "tut-01-07"): the
//   merchant's face beside or above one text, on dark gradients at the screen's top and bottom
//   for some names, with an OK at the bottom right (the first lesson's welcome also a close
//   button at the top left);
// - welcome ("tut-07-01"): the game's logo over its text, the gradients, an OK, a close button
//   and a screen-wide tap area;
// - skills ("tut-07-02"): the layout "tut-07-02" with the title and the player's skills of the
//   short tutorial's level, each with its mana, an OK and a screen-wide tap area;
// - text ("tut-07-03" … "tut-07-06"): a text alone; the move and spell cards ("tut-07-03",
//   "tut-07-04") cannot be closed (the move or cast their step waits for takes them away), the
//   bar and clock cards also close on a tap anywhere.
//
// Closing (OK, or the tap area where the kind has one) makes both untouchable, fades every
// layer out and, when the fade has ended, raises "CONTINUE" on the card, drops its listeners
// and children and leaves its parent: a closed card is gone for good, and a second tap does
// nothing. The close button asks to leave the tutorial ("skipTutorialCommand") and leaves the
// card in place. Every tween runs on the tutorial clock, so a card fades while the battle is
// held; without that clock it changes at once.
class TutorialCard : public engine::Sprite {
public:
    static constexpr std::string_view CONTINUE = "CONTINUE";
    static constexpr double FADE_TIME = 0.4;
    static constexpr double TEXT_WIDTH = 420;
    static constexpr double MERCHANT_TEXT_HEIGHT = 150;
    static constexpr double BUTTON_WIDTH = 180;
    static constexpr double BUTTON_HEIGHT = 60;

    enum class Kind { Welcome, Skills, Text, Merchant };

    // None for a name that is no card.
    static std::shared_ptr<TutorialCard> create(std::string_view variant, std::string text);
    static bool isCard(std::string_view variant);
    ~TutorialCard() override;

    void startAnims();
    // What plays the coach's text sound as the card comes in (the welcome and skills cards at
    // each of their stages, a merchant's as it starts); none plays without one.
    void setTextSound(std::function<void()> play) { _textSound = std::move(play); }
    Kind kind() const { return _kind; }
    const std::string& text() const { return _text; }
    const std::string& variant() const { return _variant; }
    // The OK button's action (as a tap does).
    // Also what Enter or Space does while a card with an OK button is on the stage.
    void pressOk();
    // A card never covers what the spotlight lights (the health bars at the top, the cells at
    // the bottom): a gradient over a lit area is hidden, the others shown; a merchant's text or
    // face over one moves down, with the other, until clear of it.
    void keepClear(const std::vector<engine::Rectangle>& litAreas);

    // The card's text field (the skills card's title).
    const std::shared_ptr<engine::TextField>& textField() const { return _textField; }
    // The merchant's face, the game's logo; none on the kinds without.
    const std::shared_ptr<engine::Image>& face() const { return _face; }
    const std::shared_ptr<engine::Image>& logo() const { return _logo; }
    // The top and the bottom gradient, on the kinds that have them.
    const std::vector<std::shared_ptr<engine::Image>>& gradients() const { return _gradients; }
    // The skills card's layout and its container of skills; none on the others.
    const std::shared_ptr<engine::DisplayObject>& layout() const { return _layout; }
    const std::shared_ptr<engine::DisplayObject>& spells() const { return _spells; }
    // The skills card's labels of the skills it shows.
    const std::vector<std::shared_ptr<engine::DisplayObject>>& skillLabels() const { return _skillLabels; }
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
    TutorialCard(Kind kind, std::string_view variant, std::string text);
    void buildMerchant();
    void buildText();
    void buildWelcome();
    void buildSkills();
    struct SkillOnCard {
        std::string useType;
        std::string view;
        std::vector<std::string> costTypes;
    };
    static std::vector<SkillOnCard> skillsShown();
    void addMana(const std::vector<std::string>& types, engine::Point centre, engine::DisplayObjectContainer* icons,
                 engine::DisplayObjectContainer* mana);
    std::shared_ptr<engine::TextField> addText(double x, double y, double width, double height, std::string_view font,
                                                int horizontalAlign);
    void addGradients(engine::DisplayObjectContainer& layer);
    std::shared_ptr<engine::Image> addFace();
    void addOkButton(double bottomMargin, bool fullScreen);
    void addCloseButton();
    // Fades `target` to `to` after `delay`; `then` runs when it has ended (at once without the
    // tutorial clock).
    void fade(const std::shared_ptr<engine::DisplayObject>& target, double to, double delay,
              std::function<void()> then = {});
    void finishClosing();
    void listenForKeys();
    void stopListeningForKeys();

    Kind _kind;
    std::string _variant;
    std::string _text;
    std::shared_ptr<engine::Sprite> _fadeLayer;
    std::shared_ptr<engine::Sprite> _textLayer;
    std::shared_ptr<engine::Sprite> _buttonsLayer;
    std::shared_ptr<engine::DisplayObject> _layout;
    std::shared_ptr<engine::DisplayObject> _spells;
    std::vector<std::shared_ptr<engine::DisplayObject>> _skillLabels;
    std::shared_ptr<engine::TextField> _textField;
    std::shared_ptr<engine::Image> _face;
    std::shared_ptr<engine::Image> _logo;
    std::vector<std::shared_ptr<engine::Image>> _gradients;
    std::vector<std::shared_ptr<engine::Tween>> _tweens;
    std::shared_ptr<engine::Button> _close;
    std::shared_ptr<engine::Button> _ok;
    std::shared_ptr<engine::DisplayObject> _tapArea;
    std::function<void()> _textSound;
    bool _closed = false;
    std::weak_ptr<engine::DisplayObject> _keyStage;
    engine::ListenerId _keyListener = 0;
    int _fadesLeft = 0;
    // Where the layout put the merchant's text and face, before any move clear of a spotlight.
    bool _placed = false;
    engine::Point _textAt;
    engine::Point _faceAt;
};

}  // namespace vortalis
