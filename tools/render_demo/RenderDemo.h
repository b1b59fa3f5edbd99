#pragma once

#include <string>

#include "engine/core/Point.h"

namespace engine::demo {

// The demo scene: everything the renderer does, in one 1024 x 576 frame drawn without a
// display. The atlas, its XML, the bitmap font and its glyphs are all made by the demo itself,
// so it needs no files; the atlas still goes through PNG bytes, as loaded pictures do.
//
// Where things are, in stage units (one pixel each in the demo's output):
namespace DemoLayout {
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 576;
constexpr unsigned BACKGROUND = 0x1E2433;
// An opaque red square from the atlas, 64 x 64, turned 45 degrees about its centre.
constexpr Point ROTATED_GEM{160, 160};
// A green square from the atlas, tinted 0x8080FF, with a glow filter halo of GLOW_COLOR.
constexpr Point TINTED_GEM{320, 160};
constexpr unsigned GLOW_COLOR = 0xFF40C0;
// A scale-9 frame: gold border 12 wide, dark brown centre, stretched to 320 x 140.
constexpr Point FRAME_TOP_LEFT{460, 90};
constexpr double FRAME_WIDTH = 320;
constexpr double FRAME_HEIGHT = 140;
constexpr double FRAME_BORDER = 12;
constexpr unsigned FRAME_GOLD = 0xE0B040;
constexpr unsigned FRAME_CENTRE = 0x402010;
// "VORTALIS" in the demo's bitmap font (glyphs of 5 x 7 dots of two pixels, 12 apart, at size
// 16), drawn at size 32 in TEXT_COLOR, left and top aligned at TEXT_TOP_LEFT inside the frame:
// each dot shows as a square of TEXT_DOT.
constexpr Point TEXT_TOP_LEFT{490, 120};
constexpr unsigned TEXT_COLOR = 0x40E0FF;
constexpr int GLYPH_DOT = 2;
constexpr double TEXT_SIZE = 32;
constexpr int TEXT_DOT = 4;
constexpr int TEXT_ADVANCE = 24;
// An orange radial glow drawn with the additive blend mode over a blue square.
constexpr Point ADDITIVE_GLOW{160, 420};
constexpr unsigned GLOW_UNDERLAY = 0x2040A0;
// A 128 x 128 render texture (white square with a red one over its top-left quarter), shown
// as an image with its top-left corner here.
constexpr Point RENDER_TEXTURE_TOP_LEFT{480, 330};
}  // namespace DemoLayout

// Builds the scene, draws one frame headless and writes it to `pngPath`. False, and why in
// `error`, when something cannot be made or written.
bool renderDemo(const std::string& pngPath, std::string* error = nullptr);

}  // namespace engine::demo
