#include "engine/render/PartialPresent.h"

#include <string_view>

namespace engine {

namespace {

constexpr int GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER, without including the GL headers

bool softwareRasteriser(std::string_view name) {
    return name.find("llvmpipe") != std::string_view::npos || name.find("softpipe") != std::string_view::npos ||
           name.find("swrast") != std::string_view::npos;
}

bool hasWord(const char* list, std::string_view word) {
    if (!list) return false;
    const std::string_view all(list);
    for (std::size_t at = all.find(word); at != std::string_view::npos; at = all.find(word, at + 1)) {
        const bool starts = at == 0 || all[at - 1] == ' ';
        const bool ends = at + word.size() == all.size() || all[at + word.size()] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

}  // namespace

PartialPresent PartialPresent::probe(SDL_Renderer* renderer) {
    PartialPresent present;
    SDL_RendererInfo info{};
    // Only SDL's desktop OpenGL renderer on X11 draws through GLX; anywhere else the names
    // looked up below could resolve to something else or nothing.
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string_view(info.name) != "opengl")
        return present;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11" || SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE))
        return present;
    using GetString = const unsigned char* (*)(int);
    using CurrentContext = void* (*)();
    using ExtensionsOf = const char* (*)(void* display, int screen);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    auto currentContext = reinterpret_cast<CurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    auto extensionsOf = reinterpret_cast<ExtensionsOf>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto currentDisplay = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto currentDrawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto copySubBuffer = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!getString || !currentContext || !extensionsOf || !currentDisplay || !currentDrawable || !copySubBuffer)
        return present;
    SDL_RenderFlush(renderer);  // makes the renderer's context current
    if (!currentContext() || !currentDisplay()) return present;
    const auto* rendererName = reinterpret_cast<const char*>(getString(GL_RENDERER_NAME));
    if (!rendererName || !softwareRasteriser(rendererName)) return present;
    if (!hasWord(extensionsOf(currentDisplay(), 0), "GLX_MESA_copy_sub_buffer")) return present;
    present._currentDisplay = currentDisplay;
    present._currentDrawable = currentDrawable;
    present._copySubBuffer = copySubBuffer;
    return present;
}

bool PartialPresent::show(SDL_Renderer* renderer, std::span<const SDL_Rect> rectangles, int outputHeight) const {
    if (!available()) return false;
    SDL_RenderFlush(renderer);
    void* display = _currentDisplay();
    const unsigned long drawable = _currentDrawable();
    if (!display || drawable == 0) return false;
    // GLX counts rows from the bottom; the copy flushes the context's drawing first.
    // One copy of the rectangles' bounds: each copy flushes the rasteriser and puts an image
    // to the X server, which costs more than the pixels between the rectangles, and those hold
    // what the window shows already.
    SDL_Rect bounds{0, 0, 0, 0};
    for (const SDL_Rect& r : rectangles) {
        if (r.w <= 0 || r.h <= 0) continue;
        if (bounds.w == 0) bounds = r;
        else SDL_UnionRect(&bounds, &r, &bounds);
    }
    if (bounds.w > 0) _copySubBuffer(display, drawable, bounds.x, outputHeight - bounds.y - bounds.h, bounds.w, bounds.h);
    return true;
}

}  // namespace engine
