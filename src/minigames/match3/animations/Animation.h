#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/ITweenTarget.h"
#include "engine/animation/TransitionLookup.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/animation/TweenWave.h"
#include "engine/core/Point.h"
#include "engine/display/DisplayObject.h"
#include "engine/events/EventDispatcher.h"
#include "utils/LineChain.h"

namespace vortalis {

class IBlock;
class Node;

// What one queued board animation moves its target to. "time", when a number, replaces the
// prototype's duration; via-points make the target travel a chain of straight pieces instead.
struct AnimationProperties {
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> alpha;
    std::optional<double> time;
    std::optional<std::vector<engine::Point>> viaPoints;
};

// A board animation: both the prototype registered under an id (duration, delay, easing,
// callback, slow factor) and every running instance made from it (tween, target, properties).
//
// An instance's tween is keyed by the instance, not by its target: a gem that stops its own
// tweens when it starts to vanish cannot cancel the board animation it is part of, so the
// batch still ends on time. Once the gem has left the cell it stood in when the animation
// began (destroyed, or taken elsewhere), the animation stops moving it and just runs out.
class Animation final : public engine::EventDispatcher,
                        public engine::ITweenTarget,
                        public std::enable_shared_from_this<Animation> {
    struct ConstructionToken {
        explicit ConstructionToken() = default;
    };

public:
    static constexpr int MAX_LOOKUP = 7;
    // The vertical distance of one cell, by which a drop's time is scaled.
    static constexpr double DROP_CELL_SIZE = 64;

    static std::shared_ptr<Animation> create(std::string_view id = {}, double duration = 0, double delay = 0,
                                             std::string_view easing = engine::Transitions::LINEAR,
                                             std::function<void()> callback = nullptr);
    Animation(ConstructionToken, std::string_view id, double duration, double delay, std::string_view easing,
              std::function<void()> callback);
    // An instance of a prototype: its id, times and callback, and its easing as the prototype
    // looked it up.
    Animation(ConstructionToken, const Animation& prototype);
    ~Animation() override;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // 0 below 1, else the square root of n capped at MAX_LOOKUP.
    static double lookupSqrt(int n);

    // A new instance of this prototype for the target, its way worked out but not on a clock.
    std::shared_ptr<Animation> getAnimation(std::shared_ptr<engine::DisplayObject> target,
                                            AnimationProperties properties, const std::shared_ptr<engine::Juggler>& clock);

    // Put the tween on the clock (built at the first start), take it off, put it back. An
    // instance moved by a wave is on the clock with it; taken off, it leaves the wave as a tween
    // of its own.
    void start();
    void pause();
    void resume();
    // Takes the tween off the clock, or the instance out of its wave, and drops it: the
    // instance never completes.
    void kill();
    // Moved by the wave instead of a tween of its own, from the wave's first step: the wave must
    // have this instance's easing and delay. False, with nothing changed, when it cannot join.
    bool joinWave(const std::shared_ptr<engine::TweenWave>& wave);
    // The end of a member of a wave of board animations.
    static void completeInWave(engine::ITweenTarget& member);
    // The tween, once built, writes only at its ends (Tween::setEndsOnly).
    void setEndsOnly(bool endsOnly);
    // kill, and drops target, properties, easing and callback.
    void clean();

    const std::string& id() const { return _id; }
    double duration() const { return _duration; }
    void setDuration(double seconds) { _duration = seconds; }
    double delay() const { return _delay; }
    void setDelay(double seconds) { _delay = seconds; }
    const std::string& easing() const { return _easing.name(); }
    const engine::TransitionLookup& easingLookup() const { return _easing; }
    void setEasing(std::string_view easing) { _easing = engine::TransitionLookup(easing); }
    double slowModeValue() const { return _slowModeValue; }
    void setSlowModeValue(double factor) { _slowModeValue = factor; }
    const std::shared_ptr<engine::DisplayObject>& target() const { return _target; }
    void setTarget(std::shared_ptr<engine::DisplayObject> target) { _target = std::move(target); }
    const AnimationProperties& properties() const { return _properties; }
    void setProperties(AnimationProperties properties) { _properties = std::move(properties); }
    // Sends an instance that is not on its clock yet to another end point: its way is worked
    // out again, as it was first.
    void retarget(const engine::Point& position);
    // The via-point list, moved out (empty without one); the tween has its own copy of the path.
    std::vector<engine::Point> takeViaPoints() {
        std::vector<engine::Point> points;
        if (_properties.viaPoints) points = std::move(*_properties.viaPoints);
        _properties.viaPoints.reset();
        return points;
    }
    // None before the first start, and none while a wave moves the instance.
    const std::shared_ptr<engine::Tween>& tween() const { return _tween; }
    void setTween(std::shared_ptr<engine::Tween> tween) { _tween = std::move(tween); }
    // The seconds the instance's tween runs (without its delay).
    double time() const { return _time; }

    // The controller's ear for this instance's end, heard before "animationComplete" goes to any
    // other listener. A plain slot instead of a registration: the board makes dozens of
    // instances a move, and their ends come in the middle of clock steps.
    using CompletionListener = std::function<void(Animation&)>;
    void setCompletionListener(CompletionListener listener) { _completionListener = std::move(listener); }

    int tweenPropertyId(std::string_view name) const override;
    double tweenProperty(int id) const override;
    void setTweenProperty(int id, double value) override;
    // A step's writes, checked against the gem's cell once and passed on together.
    bool setTweenProperties(const int* ids, const double* values, std::size_t count) override;

private:
    // The distance travelled along the via-point chain; the other ids are the target's own,
    // shifted by one.
    static constexpr int PROPERTY_DISTANCE = 0;

    // The via-point chain from where the target is now, when it travels one.
    void buildPath();
    void buildTween();
    // What the tween moves: ids (this instance's) and end values; at most three.
    std::size_t plannedProperties(int* ids, double* ends) const;
    void leaveWave();
    void onTweenComplete();
    // False once a gem target has left the cell it stood in at the animation's first step.
    bool targetStillPlaced();

    std::string _id;
    // The id is the drop's, told once: every drop's time is scaled by the cells it falls.
    bool _drop;
    double _duration;
    double _delay;
    // Looked up once by the prototype: every drop and swap of a gem builds a tween with it.
    engine::TransitionLookup _easing;
    std::function<void()> _callback;
    CompletionListener _completionListener;
    double _slowModeValue = 1;

    std::shared_ptr<engine::DisplayObject> _target;
    AnimationProperties _properties;
    std::shared_ptr<engine::Tween> _tween;
    std::weak_ptr<engine::TweenWave> _wave;
    std::size_t _waveMember = engine::TweenWave::NO_MEMBER;
    std::weak_ptr<engine::Juggler> _clock;
    bool _endsOnly = false;
    double _time = 0;
    std::optional<LineChain> _chain;
    double _distance = 0;
    // The target as a gem (none for other display objects) and its cell when the animation
    // first moved it (see targetStillPlaced).
    IBlock* _targetBlock = nullptr;
    const Node* _placedCell = nullptr;
    bool _placedChecked = false;
};

}  // namespace vortalis
