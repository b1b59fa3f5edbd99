#include "engine/app/DisplayWatch.h"

#include <atomic>

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace engine {

namespace {

std::atomic<bool>& lostFlag() {
    static std::atomic<bool> lost{false};
    return lost;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's own handler for a broken connection ends the process; this one notes the loss and
// returns, and so does the exit handler Xlib calls after it in place of exit(1). The display
// stays marked dead; the frame loop sees the flag on its next turn.
int onConnectionBroken(Display*) {
    lostFlag() = true;
    return 0;
}
void onConnectionLost(Display*, void*) { lostFlag() = true; }

using IoErrorHandler = int (*)(Display*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using ExitHandler = void (*)(Display*, void*);
using SetExitHandler = void (*)(Display*, ExitHandler, void*);
#endif

}  // namespace

bool DisplayWatch::watch(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return false;
    // SDL loads Xlib by itself, privately: the call is looked up in the copy already loaded.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return false;
    // Both or neither: an Xlib without the exit handler ends the process after any error handler.
    const auto setExitHandler = reinterpret_cast<SetExitHandler>(dlsym(xlib, "XSetIOErrorExitHandler"));
    const auto setIoErrorHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    const bool installed = setExitHandler && setIoErrorHandler;
    if (installed) {
        setIoErrorHandler(onConnectionBroken);
        setExitHandler(info.info.x11.display, onConnectionLost, nullptr);
    }
    dlclose(xlib);  // the no-load open only counted one more use of the loaded library
    return installed;
#else
    (void)window;
    return false;
#endif
}

bool DisplayWatch::lost() { return lostFlag(); }

void DisplayWatch::reset() { lostFlag() = false; }

}  // namespace engine
