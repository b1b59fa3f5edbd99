#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Point.h"
#include "engine/skeleton/SkeletonColor.h"

namespace engine {
class DisplayObject;
}

namespace vortalis {

// A hero's skeleton animation as the effects see it: where it stands, where its bones are, the
// bones its hero settings name, and its notifications.
//
// The right-side hero is mirrored by a horizontal scale of -1, so the world x of its bones counts
// leftward from its x; boneWorldPosition always answers in the skeleton's unmirrored space and
// callers flip x for a mirrored hero.
class ICharacterAnimation {
public:
    // Identifies one added listener; 0 is never handed out.
    using ListenerId = std::uint64_t;
    // Called after every advance of the animation (every frame of the gameplay clock).
    using UpdateListener = std::function<void()>;
    // Called with the track index (0) and the event name: "customEvent" once when the playing
    // attack animation passes attack.eventAtTime, and each event of a playing non-idle animation.
    using EventListener = std::function<void(int trackIndex, std::string_view eventName)>;

    // Texts of the hero settings and events.
    static constexpr std::string_view CUSTOM_EVENT = "customEvent";
    static constexpr std::string_view UPDATE = "UPDATE";

    virtual ~ICharacterAnimation() = default;

    // Position of the animation in the heroes' layer, and its size.
    virtual engine::Point position() const = 0;
    virtual double width() const = 0;
    virtual double height() const = 0;
    // True for the right-side hero (horizontal scale -1).
    virtual bool mirrored() const = 0;
    // The bone's world position relative to the animation's position, in the skeleton's own
    // unmirrored space; none when the skeleton has no such bone.
    virtual std::optional<engine::Point> boneWorldPosition(std::string_view boneName) const = 0;

    // The hero settings: the bone where projectiles and attachments start, the bone projectiles
    // aim at (empty when the settings name none), and the moment of the attack's hit in seconds.
    virtual std::string attachmentBone() const = 0;
    virtual std::string targetBone() const = 0;
    virtual double attackEventAtTime() const = 0;
    // The bone of the hero's head (where the emote wheel opens); empty when the settings name
    // none.
    virtual std::string headBone() const { return {}; }

    // The hero's turn flag; the idle animation dims while it is off.
    virtual void setMyTurn(bool myTurn) = 0;
    virtual bool isMyTurn() const = 0;

    // A colour that replaces white as the base of the turn colour (a level tints a side's hero).
    virtual void tint(const engine::SkeletonColor& colour) = 0;

    // Plays a named animation of the skeleton (the attack, a hit, ...).
    virtual void playAnim(std::string_view animationName) = 0;

    // Listeners are removed by the id their add returned; removing an unknown id does nothing.
    virtual ListenerId addUpdateListener(UpdateListener listener) = 0;
    virtual void removeUpdateListener(ListenerId id) = 0;
    virtual ListenerId addEventListener(EventListener listener) = 0;
    virtual void removeEventListener(ListenerId id) = 0;

    // The display object of the animation; nullptr when there is no display.
    virtual engine::DisplayObject* displayObject() const = 0;
};

}  // namespace vortalis
