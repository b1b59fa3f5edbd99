#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "view/base/BaseView.h"

namespace engine {
class Button;
class DisplayObjectContainer;
class Image;
class LayoutGroup;
}  // namespace engine

namespace vortalis {

class HeroPortrait;

// The screen after a battle in the lobby: the player's hero or skin picture behind up to three
// ways on, stacked upwards from the bottom right: the main menu, a change of hero (or, after a
// tutorial battle, the tutorial again) and a new match or, against a friend in a battle that
// was not ranked, a rematch in the change of hero's place. The view only shows and reports the
// choice, raising it on itself: "next", "REMATCH" {"ranked"} (the button hides itself first),
// "PREPARE" or "playTutorialAgain".
//
// The background is the raw picture of the skin's generic view, else the scene data's avatar,
// else the hero's generic view; it is loaded into the single-picture group (what earlier
// screens left there is released first), placed at x 0, centred vertically and faded in.
// Without such a picture (the game's heroes are baked as skeletons only) the hero itself stands
// left of the buttons in the skin's look, idling on the menu clock, in front of the heroes'
// group shot, dimmed as behind the preparation screen; both fade in the same way. A hero
// without a skeleton leaves the screen without a background, and the buttons work.
class BattleResultView : public BaseView {
public:
    static constexpr std::string_view NEXT = "next";
    static constexpr std::string_view REMATCH = "REMATCH";
    static constexpr std::string_view PREPARE = "PREPARE";
    static constexpr std::string_view PLAY_TUTORIAL_AGAIN = "playTutorialAgain";
    static constexpr std::string_view PROCEED_TO_MAIN_SCENE = "proceedToMainScene";
    static constexpr std::string_view LAYOUT_ID = "battleResult";
    static constexpr double BACKGROUND_FADE_TIME = 0.3;
    // The hero drawn from its skeleton: its feet this far right and this far above the bottom.
    static constexpr double HERO_SCALE = 1.9;
    static constexpr double HERO_X = 210;
    static constexpr double HERO_BOTTOM_MARGIN = 40;
    // The backdrop behind the drawn hero, and how much of it shows over black.
    static constexpr std::string_view BACKDROP_PICTURE = "splashArtGroupShot";
    static constexpr double BACKDROP_ALPHA = 0.35;

    // Whether a user id is a friend of the player.
    using FriendQuery = std::function<bool(std::string_view userId)>;

    BattleResultView() = default;
    ~BattleResultView() override;
    static std::shared_ptr<BattleResultView> create() { return std::make_shared<BattleResultView>(); }

    void setFriendQuery(FriendQuery query) { _isFriend = std::move(query); }

    void createView(const engine::Value& sceneData);
    void updateToScreenRatio(bool fullScreenChange = true) override;
    void clean() override;

    const std::shared_ptr<engine::DisplayObjectContainer>& endGameContainer() const { return _endGameContainer; }
    void setEndGameContainer(std::shared_ptr<engine::DisplayObjectContainer> container) {
        _endGameContainer = std::move(container);
    }
    const std::shared_ptr<engine::Image>& backgroundImage() const { return _backgroundImage; }
    bool fromTutorial() const { return _fromTutorial; }
    // The three buttons, once built (the change-hero one is not shown against a friend).
    const std::shared_ptr<engine::Button>& mainMenuButton() const { return _mainMenuButton; }
    const std::shared_ptr<engine::Button>& rematchButton() const { return _rematchButton; }
    const std::shared_ptr<engine::Button>& changeHeroButton() const { return _changeHeroButton; }
    // The picture the background asks for, empty when none is named.
    const std::string& backgroundName() const { return _pictureName; }
    // The hero drawn from its skeleton when there is no background picture, else nullptr.
    const std::shared_ptr<HeroPortrait>& hero() const { return _hero; }
    // The backdrop behind the drawn hero, else nullptr.
    const std::shared_ptr<engine::Image>& backdrop() const { return _backdrop; }

private:
    std::shared_ptr<engine::Button> makeButton(std::string_view labelKey) const;
    std::shared_ptr<engine::DisplayObject> place(std::string_view name) const;
    void loadBackground(const engine::Value& sceneData);
    void onPictureLoaded();
    void showHero(const engine::Value& sceneData);
    void showBackdrop();
    void placeBackdrop();
    void stopListening();

    FriendQuery _isFriend;
    std::shared_ptr<engine::LayoutGroup> _layout;
    std::shared_ptr<engine::DisplayObjectContainer> _endGameContainer;
    std::shared_ptr<engine::DisplayObjectContainer> _bg;
    std::shared_ptr<engine::Image> _backgroundImage;
    std::shared_ptr<HeroPortrait> _hero;
    std::shared_ptr<engine::Image> _backdrop;
    std::shared_ptr<engine::Button> _mainMenuButton;
    std::shared_ptr<engine::Button> _rematchButton;
    std::shared_ptr<engine::Button> _changeHeroButton;
    std::string _pictureName;
    bool _fromTutorial = false;
    bool _ranked = false;
    engine::ListenerId _loadListener = 0;
    std::weak_ptr<const void> _assetsAlive;
};

}  // namespace vortalis
