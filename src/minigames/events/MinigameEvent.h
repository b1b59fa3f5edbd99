#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Value.h"
#include "engine/events/Event.h"

namespace vortalis {

// The board instance's own events, raised on itself without data.
class MinigameEvent : public engine::Event {
public:
    static constexpr std::string_view INIT_COMPLETE = "INIT_COMPLETE";
    // The first fill of the board has dropped in.
    static constexpr std::string_view HUDS_READY = "hudsReady";
    // A swap, a cascade or a board-changing action has come to rest on a full board without
    // groups. It does not mean the turn is over: listeners test anyActionsInProgress.
    static constexpr std::string_view ALL_ACTIONS_COMPLETE = "allActionsComplete";
    // The board settled without a move once more after MinigameManager::SHUFFLES_WITHOUT_MATCH
    // shuffles in a row without a matching swap, and is left unshuffled: the battle must end.
    static constexpr std::string_view BOARD_STUCK = "boardStuck";

    explicit MinigameEvent(std::string_view type, bool bubbles = false, engine::Value data = {})
        : engine::Event(type, bubbles, std::move(data)) {}
    std::unique_ptr<engine::Event> clone() const override { return std::make_unique<MinigameEvent>(*this); }
};

}  // namespace vortalis
