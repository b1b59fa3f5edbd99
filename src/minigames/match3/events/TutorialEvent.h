#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Value.h"
#include "engine/events/Event.h"

namespace vortalis {

// A milestone the battle tutorial waits on. Every milestone travels as the one event type
// "TUTORIAL_EVENT" on the board engine's dispatcher; its name is in gameplayEventName.
class TutorialEvent : public engine::Event {
public:
    static constexpr std::string_view TUTORIAL_EVENT = "TUTORIAL_EVENT";

    explicit TutorialEvent(std::string_view gameplayEventName, engine::Value data = {})
        : engine::Event(TUTORIAL_EVENT, false, std::move(data)), _gameplayEventName(gameplayEventName) {}

    std::unique_ptr<engine::Event> clone() const override { return std::make_unique<TutorialEvent>(*this); }

    const std::string& gameplayEventName() const { return _gameplayEventName; }

private:
    std::string _gameplayEventName;
};

}  // namespace vortalis
