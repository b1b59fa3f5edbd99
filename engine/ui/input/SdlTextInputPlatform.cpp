#include "engine/ui/input/SdlTextInputPlatform.h"

#include <cmath>
#include <string>

#include <SDL.h>

namespace engine {

namespace {

bool hasVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

SdlTextInputPlatform::SdlTextInputPlatform() {
    if (hasVideo()) SDL_StopTextInput();
}

void SdlTextInputPlatform::startTextInput(const Rectangle& stageArea) {
    if (!hasVideo()) return;
    SDL_Rect rect{static_cast<int>(std::lround(stageArea.x * _pixelsPerUnit)),
                  static_cast<int>(std::lround(stageArea.y * _pixelsPerUnit)),
                  static_cast<int>(std::lround(stageArea.width * _pixelsPerUnit)),
                  static_cast<int>(std::lround(stageArea.height * _pixelsPerUnit))};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void SdlTextInputPlatform::stopTextInput() {
    if (hasVideo()) SDL_StopTextInput();
}

std::string SdlTextInputPlatform::clipboardText() const {
    if (!hasVideo() || !SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string copy(text);
    SDL_free(text);
    return copy;
}

void SdlTextInputPlatform::setClipboardText(std::string_view text) {
    if (!hasVideo()) return;
    const std::string copy(text);
    SDL_SetClipboardText(copy.c_str());
}

}  // namespace engine
