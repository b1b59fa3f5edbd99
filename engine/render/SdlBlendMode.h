#pragma once

#include <optional>

#include <SDL.h>

#include "engine/display/BlendMode.h"

namespace engine {

// How an engine blend mode is drawn by SDL.
//
// The engine states its modes in factors for premultiplied colours (BlendMode::factors), as
// blend data written for GPU engines does. This back end keeps every texture in straight
// alpha instead, because SDL's built-in modes, the only ones every SDL renderer (the software
// one included) supports, are defined for straight alpha. The mapping:
// - normal, add and none, and custom factors equal to theirs, use SDL's blend, add and none,
//   which are exactly their straight-alpha forms in colour; SDL's add keeps the destination's
//   alpha, so in an offscreen picture add is composed (its alpha adds up) where the renderer
//   can, and the software renderer's pictures have their alpha raised afterwards (SdlRenderer);
// - multiply uses SDL's "mul" (exact for opaque pixels; the vertex colour is premultiplied by
//   the vertex alpha so an object's alpha stays exact too), and (DST_COLOR, ZERO) uses "mod";
// - any other pair becomes an SDL custom mode where the renderer supports one: the source
//   factor ONE turns into SRC_ALPHA (so a straight colour enters as a premultiplied one would),
//   the others are used as given; the alpha channel uses the pair unchanged, but for the
//   output (`opaqueOutput`), where it is left as it was: a window has no alpha of its own, so
//   its destination alpha always reads as opaque, and a picture kept in a target texture must
//   read the same, though (1 - destination colour, 1 - source alpha) would lower its alpha and
//   a later (destination alpha, ...) would weigh its colour by it;
// - without custom modes (the software renderer) the nearest built-in is used: a destination
//   factor of ONE or ONE_MINUS_SRC_COLOR draws as add (so screen does, a little brighter where
//   both are bright), a source factor of DST_COLOR
//   as mul, anything else as blend. A source factor of ZERO (erase) has no built-in neighbour
//   at all (drawing it as blend would paint instead of erase), so it is not drawn: `mode` is
//   then empty.
struct SdlBlendChoice {
    std::optional<SDL_BlendMode> mode;
    bool premultiplyVertexColor = false;  // multiply: fold the vertex alpha into its colour
};

// `customSupported`: whether the renderer accepts composed modes; `opaqueOutput`: the drawing is
// for the output, whose alpha composed modes leave alone (not for an offscreen picture, whose
// alpha is its shape).
SdlBlendChoice sdlBlendModeFor(const BlendMode& mode, bool customSupported, bool opaqueOutput = false);

// The SDL factor for a GL-numbered engine factor (unknown values give ZERO).
SDL_BlendFactor sdlBlendFactor(std::uint32_t glFactor);

}  // namespace engine
