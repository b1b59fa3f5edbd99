/*
 * Translates a pair of blend factors into an SDL blend mode. sdlBlendModeFor looks for a built-in
 * equivalent, then composes a custom mode if the renderer accepts one, and otherwise settles for a
 * similar built-in or none; add in an offscreen picture is composed before that lookup where
 * possible. sdlBlendFactor supplies single factors for the composed modes.
 */
#include "engine/render/SdlBlendMode.h"

namespace engine {

SDL_BlendFactor sdlBlendFactor(std::uint32_t glFactor) {
    using namespace BlendFactor;
    switch (glFactor) {
        case ONE: return SDL_BLENDFACTOR_ONE;
        case SRC_COLOR: return SDL_BLENDFACTOR_SRC_COLOR;
        case ONE_MINUS_SRC_COLOR: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case SRC_ALPHA: return SDL_BLENDFACTOR_SRC_ALPHA;
        case ONE_MINUS_SRC_ALPHA: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case DST_ALPHA: return SDL_BLENDFACTOR_DST_ALPHA;
        case ONE_MINUS_DST_ALPHA: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case DST_COLOR: return SDL_BLENDFACTOR_DST_COLOR;
        case ONE_MINUS_DST_COLOR: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        default: return SDL_BLENDFACTOR_ZERO;
    }
}

SdlBlendChoice sdlBlendModeFor(const BlendMode& mode, bool customSupported, bool opaqueOutput) {
    using namespace BlendFactor;
    const BlendMode::Factors f = mode.factors(true);
    // SDL's add leaves the destination's alpha alone: in a picture that starts transparent an
    // added glow would stay invisible. Where composed modes exist its alpha adds up as well.
    if (f == BlendMode::Factors{ONE, ONE} && !opaqueOutput && customSupported) {
        return {SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                           SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD)};
    }
    // The two arrays are matched by index, so an entry added to one needs its partner in the
    // other. Only mul asks for the vertex colour to be premultiplied.
    const BlendMode::Factors builtIn[] = {{ONE, ONE_MINUS_SRC_ALPHA}, {ONE, ONE}, {ONE, ZERO},
                                          {DST_COLOR, ONE_MINUS_SRC_ALPHA}, {DST_COLOR, ZERO}};
    const SDL_BlendMode sdlBuiltIn[] = {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_NONE, SDL_BLENDMODE_MUL,
                                        SDL_BLENDMODE_MOD};
    for (std::size_t i = 0; i < std::size(builtIn); ++i) {
        if (f == builtIn[i]) return {sdlBuiltIn[i], sdlBuiltIn[i] == SDL_BLENDMODE_MUL};
    }
    if (customSupported) {
        // Textures hold straight colours, so ONE becomes SRC_ALPHA: 200 at alpha 128 then adds
        // about 100, as its premultiplied form would.
        const SDL_BlendFactor colorSource = f.source == ONE ? SDL_BLENDFACTOR_SRC_ALPHA : sdlBlendFactor(f.source);
        const SDL_BlendFactor alphaSource = opaqueOutput ? SDL_BLENDFACTOR_ZERO : sdlBlendFactor(f.source);
        const SDL_BlendFactor alphaDestination = opaqueOutput ? SDL_BLENDFACTOR_ONE : sdlBlendFactor(f.destination);
        return {SDL_ComposeCustomBlendMode(colorSource, sdlBlendFactor(f.destination), SDL_BLENDOPERATION_ADD,
                                           alphaSource, alphaDestination, SDL_BLENDOPERATION_ADD)};
    }
    // The order matters: a ZERO source with a ONE destination would otherwise pass for add, and
    // (DST_COLOR, ONE) is drawn as add because the destination is tested before the DST_COLOR
    // source.
    if (f.source == ZERO) return {};
    if (f.destination == ONE || f.destination == ONE_MINUS_SRC_COLOR) return {SDL_BLENDMODE_ADD};
    if (f.source == DST_COLOR) return {SDL_BLENDMODE_MUL, true};
    return {SDL_BLENDMODE_BLEND};
}

}  // namespace engine
