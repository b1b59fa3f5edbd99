#pragma once

#include <string_view>

#include "engine/events/EventDispatcher.h"
#include "minigames/interfaces/ITurnTimer.h"

namespace vortalis {

// The battle HUD as the battle rules use it. It raises "turnSignalAnimationEnd" on itself when
// a banner ends (data false) or the start sequence ends (data true), and "textHidden" when the
// no-moves text has gone.
class IHud : public engine::EventDispatcher {
public:
    static constexpr std::string_view TEXT_HIDDEN = "textHidden";
    // Raised on the global bus when the start sequence shows its turn text; the board's first
    // drop waits for it.
    static constexpr std::string_view INITIAL_DROP_ANIMATION = "initialDropAnimation";

    ~IHud() override = default;

    // After the delay: the countdown, then the turn banner (the opponent's variant dims the
    // board), raising "initialDropAnimation" on the global bus once when the turn text shows and
    // "turnSignalAnimationEnd" with data true at the end. On the gameplay clock.
    virtual void showStartSequence(bool opponent, double delay) = 0;
    // The banner of the user's turn or the opponent's, then "turnSignalAnimationEnd" (false).
    virtual void showTurnSignal(bool opponent) = 0;
    // Shows "GAME-NO-MORE-MOVES", then raises "textHidden".
    virtual void showNoMovesText() = 0;
    virtual void updatePlayerPropertyIcons() = 0;
    virtual ITurnTimer* timer() = 0;
};

}  // namespace vortalis
