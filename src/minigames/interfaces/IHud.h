#pragma once

#include <string_view>

#include "engine/events/EventDispatcher.h"
#include "minigames/interfaces/ITurnTimer.h"

namespace vortalis {

// The battle waits for the HUD's texts, so their moments are rules of play: every HUD, drawn
// or not, raises its events at these times on the gameplay clock, whatever its pictures do.
// Both devices of a match and the server's replay must reach the turn start at the same point
// of the board's opening cascade.
//
// A text grows in for 0.8 s and shrinks away for 0.5 s, both scaled by its speed; the next text
// of a sequence follows 0.2 s after. The countdown runs at half speed.
namespace HudMoments {
inline constexpr double TEXT_GROW_TIME = 0.8;
inline constexpr double TEXT_SHRINK_TIME = 0.5;
inline constexpr double NEXT_TEXT_DELAY = 0.2;
inline constexpr double COUNTDOWN_SPEED = 0.5;
constexpr double textTime(double speed) { return (TEXT_GROW_TIME + TEXT_SHRINK_TIME) * speed; }
// After the start sequence's delay: "3 ", "2 ", "1 ", then "initialDropAnimation".
inline constexpr double COUNTDOWN_TIME = 3 * textTime(COUNTDOWN_SPEED) + 2 * NEXT_TEXT_DELAY;
// From "initialDropAnimation" to the end of the start sequence: the turn text.
inline constexpr double START_TURN_TEXT_TIME = NEXT_TEXT_DELAY + textTime(1);
// A turn banner, the no-moves text and the result text, from the call to their event.
inline constexpr double BANNER_TIME = textTime(1);
inline constexpr double NO_MOVES_TEXT_TIME = textTime(1);
}  // namespace HudMoments

// The battle HUD as the battle rules use it. It raises "turnSignalAnimationEnd" on itself when
// a banner ends (data false) or the start sequence ends (data true), and "textHidden" when the
// no-moves text has gone.
class IHud : public engine::EventDispatcher {
public:
    static constexpr std::string_view TEXT_HIDDEN = "textHidden";
    // Raised on the global bus when the start sequence shows its turn text; the board's first
    // drop waits for it.
    static constexpr std::string_view INITIAL_DROP_ANIMATION = "initialDropAnimation";
    // Raised on the global bus by the back key (Escape) in a battle while no popup is shown: the
    // HUD presses its settings button then, when the button takes a press, as a desktop player
    // expects of the key.
    static constexpr std::string_view SETTINGS_KEY = "battleSettingsKey";

    ~IHud() override = default;

    // After the delay: the countdown, then the turn banner (the opponent's variant dims the
    // board), raising "initialDropAnimation" on the global bus once when the turn text shows and
    // "turnSignalAnimationEnd" with data true at the end, at the moments above.
    virtual void showStartSequence(bool opponent, double delay) = 0;
    // The banner of the user's turn or the opponent's, then "turnSignalAnimationEnd" (false).
    virtual void showTurnSignal(bool opponent) = 0;
    // Shows "GAME-NO-MORE-MOVES", then raises "textHidden".
    virtual void showNoMovesText() = 0;
    virtual void updatePlayerPropertyIcons() = 0;
    virtual ITurnTimer* timer() = 0;
};

}  // namespace vortalis
