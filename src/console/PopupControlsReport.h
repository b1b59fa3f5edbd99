#pragma once

#include <memory>
#include <string>

namespace vortalis {

class BasePopup;

// For the developers and the window tests, which click a popup's controls with real input and
// must learn where they are from the game: once the popup stands still (its entry animation
// over), one log line says where its controls are, in window pixels:
//
//   Popup controls: <type id> back:<0|1> easy:<0|1> ok:<x>,<y> cancel:<x>,<y> cross:<x>,<y>
//   outside:<x>,<y> inside:<0|1> escape:<answer> enter:<answer>
//
// "back" says whether the back event closes it, "easy" whether a touch anywhere does; "ok" is its
// first OK button, "cancel" its first labelled cancel button, "cross" its label-less close cross;
// "outside" a point on the popup away from every control (a click there is a click outside);
// "inside" whether every button lies wholly on the screen; "escape" and "enter" what those keys
// answer now ("back", "ok", "cancel" or "none", BasePopup::backKeyAnswer and enterKeyAnswer). A
// missing control reads "none".
class PopupControlsReport {
public:
    // Logs the line once the popup has stood still for a third of a second of the interface's clock
    // showing at least one control to close it by (or after fifteen seconds, whatever it shows);
    // nothing when it closes first.
    static void logWhenStill(const std::shared_ptr<BasePopup>& popup);
    // The line for the popup as it stands now.
    static std::string describe(BasePopup& popup);
};

}  // namespace vortalis
