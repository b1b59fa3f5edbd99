#pragma once

#include <string>

#include "engine/display/PixelBuffer.h"

namespace engine {

// PNG files of straight-alpha RGBA pictures (screenshots, render texture dumps), through
// SDL_image; no display needed.
namespace PngFile {

// Refuses (false, and why in `error`) an empty picture or an unwritable path.
bool save(const PixelBuffer& straightRgba, const std::string& path, std::string* error = nullptr);
// The picture in straight RGBA; empty (and why) when the file cannot be read.
PixelBuffer load(const std::string& path, std::string* error = nullptr);

}  // namespace PngFile

}  // namespace engine
