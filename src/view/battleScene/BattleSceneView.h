#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/StageAnchors.h"
#include "minigames/interfaces/IBattleSceneGraphics.h"
#include "view/base/BaseView.h"

namespace engine {
class Button;
class Callout;
class DisplayObject;
class DisplayObjectContainer;
class Image;
class KeyboardEvent;
class Quad;
class Sprite;
}  // namespace engine

namespace vortalis {

class ICharacterAnimation;
class IEffectsController;
class Player;
class Spell;

// The screen of one battle: ten fixed layers, bottom to top, and the builders of every battle
// graphic that is not the board itself (background, board shade, heroes, headers, health bars,
// aura frames, names, spell buttons, timer graphics, settings button). The view keeps the static
// pieces and hands the changing ones back to the HUD, the player and spell views and the timer,
// which animate them; it never decides anything about the battle.
//
// Layers 3 and 5 (and 0) receive only pieces that never change after the start: `flattenOnStart`
// freezes them, so a later change to their children does not show. Everything that moves,
// changes or takes touches goes on the dynamic layers 4 and 6.
//
// When the window changes shape the screen follows the stage's new height as the menus do: the
// background and the board's shade fill it again, the board and the heroes follow its middle,
// the spell buttons its bottom edge, the headers, timer and settings stay at the top; the HUD
// keeps its own pieces on the same anchors.
//
// Key releases on the stage come back as "triggerAbility" on the view with the key code as data,
// while the view is on the stage and the keyboard is enabled. Tooltips are asked for on the bus
// ("addtooltip" with {origin, title, message, iconId, direction}) and closed by "cleantooltip",
// or by "CHECK_TOOLTIP" naming their origin.
class BattleSceneView : public BaseView, public IBattleSceneGraphics {
public:
    static constexpr std::string_view BACK_TO_MENU = "backToMenu";
    static constexpr std::string_view POPUP_HIDDEN = "popupHidden";
    static constexpr std::string_view TRIGGER_ABILITY = "triggerAbility";
    static constexpr std::string_view ENABLE_KEYBOARD = "enableKeyboard";
    static constexpr std::string_view ADD_TOOLTIP = "addtooltip";
    static constexpr std::string_view CLEAN_TOOLTIP = "cleantooltip";
    static constexpr std::string_view CHECK_TOOLTIP = "CHECK_TOOLTIP";
    static constexpr std::string_view DEFAULT_BACKGROUND = "battleScreenBackgroundDefault";
    static constexpr std::string_view GAMEPLAY_FONT = "vozEzEvoGameplay";
    static constexpr std::string_view TOOLTIP_FONT = "OpenSans-Small";

    static constexpr int LAYER_COUNT = 11;
    static constexpr double BOARD_SHADE_ALPHA = 0.2;
    static constexpr double FADE_DELAY = 0.6;
    static constexpr double FADE_TIME = 1;
    static constexpr double TOOLTIP_FADE_TIME = 0.2;
    static constexpr double LIFEBAR_WIDTH = 216;
    // The gold rim at the outer end of a header picture, which no name may reach.
    static constexpr double HEADER_BORDER = 6;
    static constexpr std::array<std::uint32_t, 5> LIFEBAR_COLOURS = {0x000000, 0xFFF000, 0x22D100, 0xFF0000, 0x269DF9};

    // Builds a player's hero animation from an avatar id (its "-json", "-texture", "-atlas" and
    // "-settings" assets); nullptr when the hero cannot be built.
    using AvatarBuilder = std::function<std::shared_ptr<ICharacterAnimation>(const Player& player, const std::string& avatarId)>;
    // The aura's level in its upgrade chain plus 1 (frames are drawn for 1 to 3).
    using AuraLevelQuery = std::function<int(std::string_view auraTypeId)>;

    explicit BattleSceneView(std::string backgroundTextureId = std::string(DEFAULT_BACKGROUND));
    static std::shared_ptr<BattleSceneView> create(std::string backgroundTextureId = std::string(DEFAULT_BACKGROUND));
    ~BattleSceneView() override;

    void setAvatarBuilder(AvatarBuilder builder) { _avatarBuilder = std::move(builder); }
    void setAuraLevelQuery(AuraLevelQuery query) { _auraLevel = std::move(query); }

    // Starts listening for being added to the stage (layers stacked, keys and tooltips heard).
    void createView();
    void updateToScreenRatio(bool fullScreenChange = true) override;
    void createBackground();
    // The shade behind the board: black at 0.2, from (x - 5, y), on layer 0.
    void createBoard(const engine::Point& position, double width, double height);
    // The hero of the avatar id on layer 2 (mirrored on the right); no hero when the skeleton
    // is missing or no builder was given.
    void createAvatar(const Player& player, bool leftSide, bool soloMode, const std::string& avatarId);
    PlayerPieces createPlayerView(const Player& player, bool soloMode) override;
    void createPlayerName(const Player& player) override;
    // The spell's charge point must be set first; solo and brawl modes change nothing.
    SpellPieces createSpellView(const Spell& spell, const Player& player, bool soloMode, bool brawlMode) override;
    // The pizza when `moves` is not 0, else the hourglass.
    TimerPieces createTimer(std::int32_t moves, std::int32_t time, bool soloMode);
    std::shared_ptr<engine::Button> createSettings();
    // Mounts the effect layers on layers 7 and 8 and hands the controller the layers that shake.
    void addEffectLayers(IEffectsController& effects);
    void flattenOnStart();
    void fadeOut();
    void switchToEndGameView();
    void hideAvatar(bool /*isPlayer*/) {}
    void clean() override;

    const std::shared_ptr<engine::Sprite>& flatBackgroundContainer() const { return _layers[0]; }
    const std::shared_ptr<engine::Sprite>& boardContainer() const { return _layers[1]; }
    const std::shared_ptr<engine::Sprite>& heroContainer() const { return _layers[2]; }
    const std::shared_ptr<engine::Sprite>& flatBottomContainer() const { return _layers[3]; }
    const std::shared_ptr<engine::Sprite>& dynamicBottomContainer() const { return _layers[4]; }
    const std::shared_ptr<engine::Sprite>& flatTopContainer() const { return _layers[5]; }
    const std::shared_ptr<engine::Sprite>& dynamicTopContainer() const override { return _layers[6]; }
    StageAnchors& anchors() override { return *_anchors; }
    const std::shared_ptr<StageAnchors>& anchorsShared() const { return _anchors; }
    const std::shared_ptr<engine::Sprite>& effectBottomContainer() const { return _layers[7]; }
    const std::shared_ptr<engine::Sprite>& effectTopContainer() const { return _layers[8]; }
    // The tutorial's coach: above the battle's effects (a blast held by the coach's pause stays
    // under its dim and cards), below the fade cover.
    const std::shared_ptr<engine::Sprite>& tutorialContainer() const { return _layers[9]; }
    const std::shared_ptr<engine::Sprite>& fadeTopContainer() const { return _layers[10]; }
    const std::shared_ptr<engine::Sprite>& layer(int index) const { return _layers.at(static_cast<std::size_t>(index)); }
    // The layers that shake, in the order the effects controller is given them.
    std::vector<std::shared_ptr<engine::DisplayObject>> shakingLayers() const;
    const std::shared_ptr<ICharacterAnimation>& leftSideAnim() const override { return _leftAvatar; }
    const std::shared_ptr<ICharacterAnimation>& rightSideAnim() const override { return _rightAvatar; }
    const std::shared_ptr<engine::Quad>& fadeCover() const { return _fadeCover; }
    const std::shared_ptr<engine::Callout>& tooltip() const { return _tooltip; }
    bool keyboardActive() const { return _keyboardActive && _keyboardEnabled; }

private:
    SpellPieces buildSpellView(const Spell& spell, const Player& player, bool soloMode, bool brawlMode);
    void onAddedToStage();
    void rebuildBackground();
    void onKeyUp(engine::KeyboardEvent& event);
    void onAddTooltip(const engine::Value& request);
    void closeTooltip();
    void checkTooltip(const engine::Value& data);
    void stopListening();

    std::string _backgroundId;
    std::array<std::shared_ptr<engine::Sprite>, LAYER_COUNT> _layers;
    std::shared_ptr<engine::Quad> _fadeCover;
    std::shared_ptr<engine::Quad> _boardShadeQuad;
    std::shared_ptr<engine::Callout> _tooltip;
    std::shared_ptr<ICharacterAnimation> _leftAvatar;
    std::shared_ptr<ICharacterAnimation> _rightAvatar;
    AvatarBuilder _avatarBuilder;
    AuraLevelQuery _auraLevel;
    bool _keyboardActive = false;
    bool _keyboardEnabled = false;
    engine::ListenerId _addedListener = 0;
    engine::ListenerId _keyListener = 0;
    std::weak_ptr<engine::DisplayObject> _keyStage;
    std::vector<engine::ListenerId> _busListeners;
    // Shared with the effects controller, which may outlive the view's clean.
    std::shared_ptr<StageAnchors> _anchors = std::make_shared<StageAnchors>();
};

}  // namespace vortalis
