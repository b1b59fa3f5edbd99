#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/IAnimatable.h"
#include "engine/core/Value.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/skeleton/SkeletonColor.h"
#include "minigames/interfaces/ICharacterAnimation.h"

namespace engine {
class Animation;
class Skeleton;
class SkeletonAtlas;
class SkeletonData;
class SkeletonView;
struct SkeletonEvent;
}  // namespace engine

namespace vortalis {

class Player;

// One side's animated hero: a skeleton read from the hero's assets, a looping idle blended with
// at most one action (a spell, a flinch, the victory or the defeat), dimmed and calmed while it is
// not the hero's turn, passing its animation events on and keeping its player's head point on
// the head bone.
//
// Assets, all of the scene "heroSpineScene": the avatar id followed by "-json" (the skeleton),
// "-texture" (the one picture the atlas pages use), "-atlas" (the atlas text) and "-settings"
// (the hero's animation settings). A missing settings file gives every default; a missing
// skeleton or atlas leaves a hero that draws nothing, has no bones and never raises an event
// (logged once). Each hero works on its own copy of the settings, so two heroes of one avatar
// start from the same file.
//
// Runs on the gameplay clock from construction to clean, so it stands still while a battle is
// paused. Listeners run inside the advance and may remove themselves while called. The player is
// held weakly: it owns the view that owns the hero.
class CharacterAnimation final : public engine::DisplayObjectContainer,
                                 public ICharacterAnimation,
                                 public engine::IAnimatable {
public:
    static constexpr double CROSSFADE_SECONDS = 0.2;
    static constexpr double DEFAULT_DIM_AMOUNT = 0.6;
    static constexpr double NOT_MY_TURN_DAMPING = 0.4;
    static constexpr std::string_view SCENE = "heroSpineScene";
    static constexpr std::string_view IDLE = "idle";
    static constexpr std::string_view ATTACK = "attack";
    static constexpr std::string_view DEFENSE = "defense";
    static constexpr std::string_view CONTROL = "control";
    static constexpr std::string_view ULTIMATE = "ultimate";
    static constexpr std::string_view VICTORY = "victory";
    static constexpr std::string_view DEFEAT = "defeat";
    static constexpr std::string_view FLINCH_HEAVY = "flinch_heavy";
    static constexpr std::string_view FLINCH_LIGHT = "flinch_light";
    // Request names beside the animation names: the spells' use types.
    static constexpr std::string_view OFFENSIVE = "offensive";
    static constexpr std::string_view DEFENSIVE = "defensive";

    // The hero of an avatar id, on the gameplay clock.
    static std::shared_ptr<CharacterAnimation> create(const std::shared_ptr<Player>& player, std::string_view avatarId);
    // With the four asset ids named one by one.
    static std::shared_ptr<CharacterAnimation> create(const std::shared_ptr<Player>& player, std::string_view skeletonId,
                                                      std::string_view textureId, std::string_view atlasId,
                                                      std::string_view settingsId);
    CharacterAnimation();
    ~CharacterAnimation() override;

    // Requests an animation by name (the spells' use types stand for their animations); every
    // call restarts the action clock.
    void playAnim(std::string_view animationName) override;
    void advanceTime(double seconds) override;
    bool isFinished() const override { return _cleaned; }

    // A colour that replaces white as the base of the turn colour, from the next frame on.
    void tint(const engine::SkeletonColor& colour) override;
    void setMyTurn(bool myTurn) override;
    bool isMyTurn() const override { return _myTurn; }

    // The settings after the defaults and the aspect blend ("settings" holds them).
    const engine::Value& animSettings() const { return _settings; }
    // nullptr when the skeleton could not be read.
    engine::SkeletonView* skeletonView() const { return _view.get(); }
    engine::Skeleton* skeleton() const { return _skeleton.get(); }
    // The skeleton scale the file was read at (half the blended "globalScale").
    double skeletonScale() const { return _skeletonScale; }

    // ICharacterAnimation.
    engine::Point position() const override { return {x(), y()}; }
    double width() const override;
    double height() const override;
    bool mirrored() const override { return scaleX() < 0; }
    std::optional<engine::Point> boneWorldPosition(std::string_view boneName) const override;
    std::string attachmentBone() const override;
    std::string targetBone() const override;
    double attackEventAtTime() const override;
    std::string headBone() const override;
    ListenerId addUpdateListener(UpdateListener listener) override;
    void removeUpdateListener(ListenerId id) override;
    ListenerId addEventListener(EventListener listener) override;
    void removeEventListener(ListenerId id) override;
    engine::DisplayObject* displayObject() const override { return const_cast<CharacterAnimation*>(this); }

    // Leaves the clock, drops the skeleton, the listeners and the player; never called again.
    void clean();

private:
    struct Action {
        const engine::Animation* animation = nullptr;
        std::string settingsName;
    };

    void build(const std::shared_ptr<Player>& player, std::string_view skeletonId, std::string_view textureId,
               std::string_view atlasId, std::string_view settingsId);
    void readSettings(std::string_view settingsId);
    void blendAspect();
    double block(std::string_view name, std::string_view key, double fallback) const;
    void applyTurnColour();
    void applyTint();
    void raise(std::string_view eventName);

    std::weak_ptr<Player> _player;
    engine::Value _settings;
    std::shared_ptr<const engine::SkeletonAtlas> _atlas;
    std::shared_ptr<const engine::SkeletonData> _data;
    std::shared_ptr<engine::Skeleton> _skeleton;
    std::shared_ptr<engine::SkeletonView> _view;
    double _skeletonScale = 0.5;
    double _dimAmount = DEFAULT_DIM_AMOUNT;
    bool _notEased = false;
    std::vector<std::string> _removedSlots;

    // The nine animations after substitution, by name.
    std::map<std::string, const engine::Animation*, std::less<>> _animations;
    const engine::Animation* _current = nullptr;
    const engine::Animation* _final = nullptr;
    double _speed = 1;
    double _mix = 1;
    double _actionClock = 0;
    bool _actionStarted = false;
    double _idleClock = 0;
    double _finalEndTime = -1;
    double _customEventTime = 0;
    bool _customEventFired = false;

    bool _myTurn = false;
    bool _dimmed = false;
    double _turnWeight = 0;
    double _dampingTarget = NOT_MY_TURN_DAMPING;
    std::optional<engine::SkeletonColor> _tint;
    bool _tintPending = false;

    std::map<ListenerId, UpdateListener> _updateListeners;
    std::map<ListenerId, EventListener> _eventListeners;
    ListenerId _nextListener = 1;
    std::vector<const engine::SkeletonEvent*> _frameEvents;
    bool _cleaned = false;
};

}  // namespace vortalis
