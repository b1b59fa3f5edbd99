#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Point.h"
#include "engine/display/Rectangle.h"

namespace engine {
class DisplayObject;
}

namespace vortalis {

class ICharacterAnimation;

// A hero's health bar and skeleton as the player drives them.
class IPlayerView {
public:
    virtual ~IPlayerView() = default;

    virtual void updateHealth(double health, double maxHealth, double shield) = 0;
    virtual void showAbsorbedDamage() = 0;
    virtual void showBlockedDamage() = 0;
    virtual void playAnim(std::string_view animationName) = 0;
    virtual void defenseMode(bool on) = 0;
    // The hero's turn flag: the idle animation dims while it is off.
    virtual void setMyTurn(bool myTurn) = 0;
    virtual void freeze() = 0;
    virtual void unfreeze() = 0;
    // Opens a tooltip with the title and message after 0.75 s of touch or hover on the object;
    // direction "horizontal" or "vertical".
    virtual void hookUpTooltip(engine::DisplayObject& target, std::string_view title, std::string_view message,
                               std::string_view direction) = 0;
    // Removes what hookUpTooltip added to the object.
    virtual void unhookTooltip(engine::DisplayObject& target) = 0;
    // Where the hero's skeleton stands, for effects that follow the hero; none without one.
    struct HeroFrame {
        engine::Point position;
        double width = 0;
        double height = 0;
    };
    virtual std::optional<HeroFrame> heroFrame() const = 0;
    // The world position, relative to the hero's position and in the skeleton's unmirrored
    // space, of the bone the hero settings name "attachmentBone"; none when there is none.
    virtual std::optional<engine::Point> attachmentBonePosition() const = 0;
    // The hero's skeleton animation; nullptr when no skeleton was loaded for the hero.
    virtual ICharacterAnimation* getAnim() const = 0;
    // Where the full health bar is drawn, in the space's coordinates (whatever health is left);
    // none when no bar is drawn.
    virtual std::optional<engine::Rectangle> healthBarArea(const engine::DisplayObject& space) const {
        (void)space;
        return std::nullopt;
    }
    virtual void clean() = 0;
};

}  // namespace vortalis
