/*
 * Starting an animation fills a queue of timed events, and advancing the clock drains that queue
 * into the event listeners before calling the update listeners. Time moves only through
 * advanceTime, so nothing falls due until the clock holding the animation, or the test itself,
 * calls it. Both kinds of listener take their ids from one counter and may be added or removed
 * during a call. The player view passes animation names and the turn flag on to its animation, if
 * it has one, and keeps what it was told in public members for a test to read.
 */
#pragma once

// A hero animation and a player view without a skeleton or a display, for the skill-action
// tests. The animation lives on the gameplay clock: each advance raises the events that have
// come due (in time order), then the "UPDATE" notification. Playing an attack animation raises
// "customEvent" once its attack.eventAtTime has passed; every animation may also be given its
// own events. Header-only.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controller/JugglerController.h"
#include "engine/animation/IAnimatable.h"
#include "engine/animation/Juggler.h"
#include "minigames/interfaces/ICharacterAnimation.h"
#include "minigames/interfaces/IPlayerView.h"

namespace vortalis::test {

// Must be owned by a shared_ptr: advanceTime calls shared_from_this, which throws
// std::bad_weak_ptr on an object held any other way.
class CharacterAnimationDouble : public ICharacterAnimation,
                                 public engine::IAnimatable,
                                 public std::enable_shared_from_this<CharacterAnimationDouble> {
public:
    static constexpr std::string_view IDLE = "idle";

    // On the gameplay clock at once (when there is one).
    static std::shared_ptr<CharacterAnimationDouble> create(engine::Point position = {100, 400}, bool mirrored = false,
                                                            double width = 200, double height = 300) {
        auto made = std::make_shared<CharacterAnimationDouble>(position, mirrored, width, height);
        // Without a clock the animation is still returned, but its time stands still until a test
        // calls advanceTime.
        if (const auto& clock = JugglerController::instance().gameplay()) clock->add(made);
        return made;
    }

    // Public because make_shared has to reach it; an object built directly is not put on a clock.
    CharacterAnimationDouble(engine::Point position, bool mirrored, double width, double height)
        : _position(position), _mirrored(mirrored), _width(width), _height(height) {}

    // ---- Test set-up --------------------------------------------------------------------------
    void setPosition(engine::Point position) { _position = position; }
    void setBone(std::string name, engine::Point worldPosition) { _bones[std::move(name)] = worldPosition; }
    void removeBone(const std::string& name) { _bones.erase(name); }
    void setAttachmentBone(std::string name) { _attachmentBone = std::move(name); }
    void setTargetBone(std::string name) { _targetBone = std::move(name); }
    void setHeadBone(std::string name) { _headBone = std::move(name); }
    // Read when an animation starts, so a change made afterwards does not move an event already
    // queued.
    void setAttackEventAtTime(double seconds) { _attackEventAtTime = seconds; }
    // Names that count as attack animations; by default every name but the idle and the
    // flinches.
    void setAttackAnimations(std::set<std::string> names) { _attackAnimations = std::move(names); }
    // Events an animation raises, at seconds from its start.
    void setAnimationEvents(std::string animation, std::vector<std::pair<double, std::string>> events) {
        // Replaces the whole list kept for that name; an animation already playing keeps the
        // events it queued at its start.
        _animationEvents[std::move(animation)] = std::move(events);
    }
    // Raises an event to the listeners now.
    void raiseEvent(std::string_view eventName) { notifyEvent(eventName); }

    // ---- What happened ------------------------------------------------------------------------
    const std::vector<std::string>& played() const { return _played; }
    // Holds every event name notified, even when no listener was there to hear it.
    const std::vector<std::string>& raised() const { return _raised; }
    std::size_t updateListenerCount() const { return _updateListeners.size(); }
    std::size_t eventListenerCount() const { return _eventListeners.size(); }

    // ---- ICharacterAnimation ------------------------------------------------------------------
    engine::Point position() const override { return _position; }
    double width() const override { return _width; }
    double height() const override { return _height; }
    bool mirrored() const override { return _mirrored; }
    // Empty until a test has placed the bone with setBone, and again after removeBone.
    std::optional<engine::Point> boneWorldPosition(std::string_view boneName) const override {
        auto found = _bones.find(std::string(boneName));
        if (found == _bones.end()) return std::nullopt;
        return found->second;
    }
    std::string attachmentBone() const override { return _attachmentBone; }
    std::string targetBone() const override { return _targetBone; }
    std::string headBone() const override { return _headBone; }
    double attackEventAtTime() const override { return _attackEventAtTime; }
    void setMyTurn(bool myTurn) override { _myTurn = myTurn; }
    bool isMyTurn() const override { return _myTurn; }
    void tint(const engine::SkeletonColor& colour) override { tinted = colour; }
    // Unset until the first tint, then the latest colour.
    std::optional<engine::SkeletonColor> tinted;

    void playAnim(std::string_view animationName) override {
        const std::string name(animationName);
        _played.push_back(name);
        // A new animation replaces the events still due from the previous one.
        _due.clear();
        // Idle only empties the queue: it returns before the attack event or an event list is
        // looked at.
        if (name == IDLE) return;
        // Due times are absolute: an attack started at time 2 with the default 0.5 is due at 2.5.
        if (isAttack(name)) _due.push_back({_time + _attackEventAtTime, std::string(CUSTOM_EVENT)});
        if (auto found = _animationEvents.find(name); found != _animationEvents.end())
            for (const auto& [at, event] : found->second) _due.push_back({_time + at, event});
        // The stable sort keeps queue order for equal times, so the attack event comes before a
        // listed event due at the same moment.
        std::stable_sort(_due.begin(), _due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    }

    ListenerId addUpdateListener(UpdateListener listener) override {
        // Ids start at 1 and are not reused, so an old id cannot remove a later listener.
        const ListenerId id = ++_lastId;
        _updateListeners.emplace_back(id, std::move(listener));
        return id;
    }
    void removeUpdateListener(ListenerId id) override { eraseId(_updateListeners, id); }
    ListenerId addEventListener(EventListener listener) override {
        const ListenerId id = ++_lastId;
        _eventListeners.emplace_back(id, std::move(listener));
        return id;
    }
    void removeEventListener(ListenerId id) override { eraseId(_eventListeners, id); }
    engine::DisplayObject* displayObject() const override { return nullptr; }

    // ---- IAnimatable --------------------------------------------------------------------------
    void advanceTime(double seconds) override {
        // A listener may drop the last outside reference to this object; the local one keeps it
        // alive until the method returns.
        auto keep = shared_from_this();
        // The whole step is added before events are raised. If a step from 0 to 1 raises an event
        // due at 0.5 and its listener starts another attack, that attack is due at 1.5, not 1.0.
        _time += seconds;
        // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0 and
        // must still reach an event due at 1.0. The queue is read afresh each round because a
        // listener may have replaced it.
        while (!_due.empty() && _due.front().at <= _time + 1e-9) {
            // Copied and erased before the call, since a listener that plays an animation clears
            // the queue, which would leave a reference into it dangling.
            const std::string event = _due.front().event;
            _due.erase(_due.begin());
            notifyEvent(event);
        }
        // Listeners may remove themselves or others while being called.
        const auto listeners = _updateListeners;
        // The id check skips a listener removed earlier in this round; one added during the round
        // is first called on the next advance.
        for (const auto& [id, listener] : listeners)
            if (hasId(_updateListeners, id) && listener) listener();
    }
    bool isFinished() const override { return false; }

private:
    struct Due {
        double at;
        std::string event;
    };

    // Once a set is given it alone decides, so an empty set means no attacks at all, and a flinch
    // named in it counts as one.
    bool isAttack(const std::string& name) const {
        if (_attackAnimations) return _attackAnimations->count(name) > 0;
        return name != "flinch_heavy" && name != "flinch_light";
    }
    void notifyEvent(std::string_view eventName) {
        // Recorded before the listeners run, so an event raised from inside a listener lands after
        // the one that caused it.
        _raised.emplace_back(eventName);
        const std::string event(eventName);
        const auto listeners = _eventListeners;
        for (const auto& [id, listener] : listeners)
            if (hasId(_eventListeners, id) && listener) listener(0, event);
    }
    // An id that is not in the list leaves it unchanged.
    template <class L>
    static void eraseId(std::vector<std::pair<ListenerId, L>>& list, ListenerId id) {
        list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& entry) { return entry.first == id; }),
                   list.end());
    }
    template <class L>
    static bool hasId(const std::vector<std::pair<ListenerId, L>>& list, ListenerId id) {
        return std::any_of(list.begin(), list.end(), [id](const auto& entry) { return entry.first == id; });
    }

    engine::Point _position;
    bool _mirrored;
    double _width;
    double _height;
    std::map<std::string, engine::Point> _bones;
    std::string _attachmentBone = "attachment";
    std::string _targetBone = "target";
    std::string _headBone;
    double _attackEventAtTime = 0.5;
    std::optional<std::set<std::string>> _attackAnimations;
    std::map<std::string, std::vector<std::pair<double, std::string>>> _animationEvents;
    std::vector<Due> _due;
    std::vector<std::string> _played;
    std::vector<std::string> _raised;
    std::vector<std::pair<ListenerId, UpdateListener>> _updateListeners;
    std::vector<std::pair<ListenerId, EventListener>> _eventListeners;
    ListenerId _lastId = 0;
    // Total seconds advanced since creation; starting an animation does not reset it.
    double _time = 0;
    bool _myTurn = false;
};

// A player view that records what it is asked and hands out an optional animation double.
class PlayerViewDouble : public IPlayerView {
public:
    explicit PlayerViewDouble(std::shared_ptr<CharacterAnimationDouble> anim = nullptr) : anim(std::move(anim)) {}

    void updateHealth(double health, double maxHealth, double shield) override {
        healthUpdates.push_back({health, maxHealth, shield});
    }
    void showAbsorbedDamage() override { ++absorbedShown; }
    void showBlockedDamage() override { ++blockedShown; }
    void playAnim(std::string_view animationName) override {
        played.emplace_back(animationName);
        // The name is recorded in both objects when there is an animation, and in the view alone
        // otherwise.
        if (anim) anim->playAnim(animationName);
    }
    void defenseMode(bool on) override { defense = on; }
    void setMyTurn(bool myTurn) override {
        // The parameter hides the member of the same name, so this-> is needed to reach the field.
        this->myTurn = myTurn;
        if (anim) anim->setMyTurn(myTurn);
    }
    void freeze() override { frozen = true; }
    void unfreeze() override { frozen = false; }
    void hookUpTooltip(engine::DisplayObject&, std::string_view, std::string_view, std::string_view) override {}
    void unhookTooltip(engine::DisplayObject&) override {}
    std::optional<HeroFrame> heroFrame() const override {
        if (!anim) return std::nullopt;
        return HeroFrame{anim->position(), anim->width(), anim->height()};
    }
    std::optional<engine::Point> attachmentBonePosition() const override {
        if (!anim) return std::nullopt;
        // Empty without an animation, and also while the bone it names has no position: by default
        // a test must first place "attachment".
        return anim->boneWorldPosition(anim->attachmentBone());
    }
    // Borrowed pointer, null without an animation; the view keeps its shared ownership.
    ICharacterAnimation* getAnim() const override { return anim.get(); }
    // Only counts the call; the animation and the records stay as they were.
    void clean() override { ++cleaned; }

    struct HealthUpdate {
        double health, maxHealth, shield;
    };
    std::shared_ptr<CharacterAnimationDouble> anim;
    std::vector<HealthUpdate> healthUpdates;
    std::vector<std::string> played;
    int absorbedShown = 0;
    int blockedShown = 0;
    int cleaned = 0;
    bool defense = false;
    bool myTurn = false;
    bool frozen = false;
};

}  // namespace vortalis::test
