/*
 * Defines an event type that passes its type, bubbling flag and data straight to engine::Event.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Value.h"
#include "engine/events/Event.h"

namespace vortalis {

// Raised by the battle scene on itself; no battle rule listens.
class GameInstanceEvent : public engine::Event {
public:
    static constexpr std::string_view READY = "instnace_ready";
    static constexpr std::string_view MULTIPLAYER_MATCH_STARTED = "multiplayerMatchStarted";

    explicit GameInstanceEvent(std::string_view type, bool bubbles = false, engine::Value data = {})
        : engine::Event(type, bubbles, std::move(data)) {}
    // Copies through the concrete type, so a clone held as a plain engine::Event is still a
    // GameInstanceEvent.
    std::unique_ptr<engine::Event> clone() const override { return std::make_unique<GameInstanceEvent>(*this); }
};

}  // namespace vortalis
