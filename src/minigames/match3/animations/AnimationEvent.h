#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/events/Event.h"

namespace vortalis {

class Animation;

// The notices of the board animations. "animationBatchComplete" carries the finished
// animations of one id; their targets can be read during the dispatch only, since the
// controller cleans the animations right after it.
class AnimationEvent : public engine::Event {
public:
    static constexpr std::string_view ANIMATION_COMPLETE = "animationComplete";
    static constexpr std::string_view ANIMATION_BATCH_COMPLETE = "animationBatchComplete";
    static constexpr std::string_view ALL_ANIMATIONS_COMPLETE = "allAnimationsComplete";
    // Raised on the global bus for the hint action.
    static constexpr std::string_view RESET_HINT = "resetHint";
    static constexpr std::string_view REMOVE_HINT = "removeHint";
    static constexpr std::string_view PAUSE_HINT = "PAUSE_HINT";
    static constexpr std::string_view RESUME_HINT = "RESUME_HINT";
    // Raised on the global bus by the battle HUD; releases the initial drop.
    static constexpr std::string_view INITIAL_DROP_ANIMATION = "initialDropAnimation";

    explicit AnimationEvent(std::string_view type, std::vector<std::shared_ptr<Animation>> animations = {})
        : engine::Event(type), _animations(std::move(animations)) {}

    std::unique_ptr<engine::Event> clone() const override { return std::make_unique<AnimationEvent>(*this); }

    const std::vector<std::shared_ptr<Animation>>& animations() const { return _animations; }
    // The list, taken back by its sender once the dispatch is over; the event is left empty.
    std::vector<std::shared_ptr<Animation>> takeAnimations() { return std::move(_animations); }

private:
    std::vector<std::shared_ptr<Animation>> _animations;
};

}  // namespace vortalis
