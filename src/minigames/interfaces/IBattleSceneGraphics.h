#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Image;
class Quad;
class Sprite;
}  // namespace engine

namespace vortalis {

class ICharacterAnimation;
class Player;
class Spell;
class StageAnchors;

// The battle screen as the HUD builds on it: the builders of each player's header and spell
// buttons (which the screen places on its layers and hands back for the player and spell views
// to animate), the heroes it made, and its dynamic top layer.
class IBattleSceneGraphics {
public:
    // What a spell button is made of, for the spell view to animate.
    struct SpellPieces {
        // One mana fill for the normal button, one per mana type for the ultimate ring.
        std::vector<std::shared_ptr<engine::DisplayObjectContainer>> bars;
        std::shared_ptr<engine::Image> background;
        std::shared_ptr<engine::Image> touchMask;
        std::shared_ptr<engine::Image> body;
        std::shared_ptr<engine::Image> icon;             // spells without mana only
        std::shared_ptr<engine::DisplayObject> keyHint;  // left-hand player off mobile only
    };
    // A health-bar header: the header picture and the four bars the player view resizes (all in
    // one container, mirrored for the right-hand player).
    struct PlayerPieces {
        std::shared_ptr<engine::Image> header;
        std::shared_ptr<engine::Image> hit;
        std::shared_ptr<engine::Image> heal;
        std::shared_ptr<engine::Image> main;
        std::shared_ptr<engine::Image> shield;
    };
    // The timer graphics: the five pizza slices, or the hourglass's two covers and drip.
    struct TimerPieces {
        std::vector<std::shared_ptr<engine::DisplayObject>> slices;
        std::shared_ptr<engine::Quad> topCover;
        std::shared_ptr<engine::Quad> bottomCover;
        std::shared_ptr<engine::Image> drip;
    };

    virtual ~IBattleSceneGraphics() = default;

    virtual PlayerPieces createPlayerView(const Player& player, bool soloMode) = 0;
    virtual void createPlayerName(const Player& player) = 0;
    // The spell's charge point must be set first.
    virtual SpellPieces createSpellView(const Spell& spell, const Player& player, bool soloMode, bool brawlMode) = 0;
    // The heroes; nullptr for a side without one.
    virtual const std::shared_ptr<ICharacterAnimation>& leftSideAnim() const = 0;
    virtual const std::shared_ptr<ICharacterAnimation>& rightSideAnim() const = 0;
    virtual const std::shared_ptr<engine::Sprite>& dynamicTopContainer() const = 0;
    // Where the HUD keeps the pieces it places below the top, to follow a change of the
    // window's shape.
    virtual StageAnchors& anchors() = 0;
};

}  // namespace vortalis
