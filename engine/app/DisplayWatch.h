#pragma once

#include <SDL.h>

namespace engine {

// The window system's connection, watched for its loss.
//
// On X11, Xlib ends the process with status 1 the moment its connection to the X server breaks
// (the window destroyed from outside with no window manager to ask it to close, as
// `xdotool windowkill` or XKillClient do; the server gone). watch() asks Xlib instead to mark
// the display dead and go on: every later Xlib call on it returns at once, and lost() turns
// true, so the frame loop can end as it does for a closed window and the program exits through
// its own clean-up. A window on another video driver, or an Xlib without the exit-handler call
// (before 1.7), is left as it was: lost() stays false.
class DisplayWatch {
public:
    DisplayWatch() = delete;

    // Installs the watch for the window's display; true when it is installed. Idempotent.
    static bool watch(SDL_Window* window);
    // Whether a watched display's connection broke.
    static bool lost();
    // Forgets a loss (tests run several apps in one process).
    static void reset();
};

}  // namespace engine
