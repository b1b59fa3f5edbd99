#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/display/Sprite.h"

namespace engine {
class Button;
class TextField;
class Tween;
}  // namespace engine

namespace vortalis {

// The overlay that ends every tutorial battle: the screen dimmed (and closed to touches), the
// merchant's round portrait at the top, a header and a text, and one or two big buttons at the
// bottom edge that lead on to the next tutorial battle or to the play screen. Not a queued
// popup: the end of the battle lays it over everything. Made once per battle; the first tap on
// one of its buttons acts and empties it (it stays where it was put and shows nothing).
//
// Data: "shortTutorial" (the battle was the short tutorial) and "levelTypeId" (the level just
// played). The variant follows from them once, at construction: short; complete (the last of
// the tutorial's levels); else a level.
class MerchantFacePopup : public engine::Sprite {
public:
    enum class Variant { Short, Complete, Level };

    static constexpr std::string_view LAST_TUTORIAL_LEVEL = "level-tutorial-06";
    static constexpr std::string_view PORTRAIT = "gemMerchantCircle";
    static constexpr std::string_view TUTORIAL_COMMAND = "TUTORIAL_COMMAND";
    static constexpr std::string_view MAIN_MENU = "Main Menu";
    static constexpr std::string_view CONTINUE = "Continue";
    static constexpr std::string_view LETS_GO = "Let's Go!";
    static constexpr double DIM_ALPHA = 0.5;
    static constexpr double FADE_TIME = 0.4;
    static constexpr double PORTRAIT_RISE = 50;
    static constexpr double BUTTON_WIDTH = 320;
    static constexpr double BUTTON_HEIGHT = 60;

    // The level the tutorial progress names now ("" when it names none); the tutorial progress
    // installs it.
    using CurrentLevel = std::function<std::string()>;
    static void setCurrentLevel(CurrentLevel currentLevel);

    explicit MerchantFacePopup(const engine::Value& data);
    static std::shared_ptr<MerchantFacePopup> create(const engine::Value& data);
    ~MerchantFacePopup() override;

    Variant variant() const { return _variant; }
    const std::string& headerKey() const { return _headerKey; }
    const std::string& bodyKey() const { return _bodyKey; }
    const std::shared_ptr<engine::TextField>& header() const { return _header; }
    const std::shared_ptr<engine::TextField>& body() const { return _body; }
    // Left to right; one for the complete variant, two otherwise; empty once cleared.
    const std::vector<std::shared_ptr<engine::Button>>& buttons() const { return _buttons; }
    bool isCleared() const { return _cleared; }

    // Removes and disposes everything it holds.
    void clear();

private:
    enum class Action { PlayScreen, NextBattle };
    void build();
    void addButton(std::string_view label, double centreX, Action action);
    void act(Action action);

    Variant _variant = Variant::Level;
    std::string _headerKey;
    std::string _bodyKey;
    std::shared_ptr<engine::Sprite> _backdrop;
    std::shared_ptr<engine::Sprite> _front;
    std::shared_ptr<engine::TextField> _header;
    std::shared_ptr<engine::TextField> _body;
    std::vector<std::shared_ptr<engine::Button>> _buttons;
    std::vector<std::shared_ptr<engine::Tween>> _fades;
    bool _cleared = false;
};

}  // namespace vortalis
