#pragma once

#include <span>

#include <SDL.h>

namespace engine {

// Shows only some rectangles of a window's back buffer, leaving the back buffer as it is.
//
// A swap leaves the back buffer's content undefined (this GLX offers no buffer age to say
// otherwise), so a renderer that swaps must fill every pixel each frame. A sub-buffer copy
// (GLX_MESA_copy_sub_buffer) swaps nothing: the back buffer keeps the last frame, and the next
// frame need only draw and show what changed. It is used only where the window is drawn by
// Mesa's software rasterisers through GLX, whose present is itself a copy of the image to the
// X server; there the copy of a rectangle costs its share of that. On a graphics card the swap
// keeps its synchronisation with the display, so such a renderer reports it unavailable.
//
// The window's content outside the rectangles shown stays what the X server holds, so an area
// the server lost (exposed after being covered) must be shown again whole: see `SdlRenderer`.
class PartialPresent {
public:
    // Null function pointers when the renderer's window cannot be shown this way; the
    // renderer's context must be current (it is, right after SDL_RenderFlush).
    static PartialPresent probe(SDL_Renderer* renderer);

    bool available() const { return _copySubBuffer != nullptr; }
    // Flushes the renderer's drawing and shows the given rectangles (the output's rows, top
    // down) of a back buffer `outputHeight` rows high, in one copy of their bounds: the back
    // buffer between them must hold what the window shows. False when nothing could be shown:
    // the caller then presents by a swap.
    bool show(SDL_Renderer* renderer, std::span<const SDL_Rect> rectangles, int outputHeight) const;

private:
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    CurrentDisplay _currentDisplay = nullptr;
    CurrentDrawable _currentDrawable = nullptr;
    CopySubBuffer _copySubBuffer = nullptr;
};

}  // namespace engine
