#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/particles/ParticlePreset.h"

namespace engine {

struct ParticlePresetParseResult {
    std::optional<ParticlePreset> preset;
    std::string error;  // empty on success; names the source and the line otherwise
    bool ok() const { return preset.has_value(); }
};

// Reads an emitter description: one <particleEmitterConfig> element whose children are the
// settings, found by element name (the first of a name counts; order and unknown elements do
// not matter). Scalars sit in `value`, vectors in `x`/`y`, colours in `red`/`green`/`blue`/
// `alpha`; numbers may carry blanks around them, a fraction or a signed zero. Names are the
// format's own, odd cases included: `particleLifeSpan` but `particleLifespanVariance`,
// `radialAccelVariance`, `FinishParticleSizeVariance`.
//
// Refused, with the source and line named: text that is not XML, another root element, a
// number that is not a finite decimal, `maxParticles` outside 0 to MAX_PARTICLES_LIMIT, an
// `emitterType` other than 0 or 1, and a blend factor outside the OpenGL numbers 0, 1 and
// 768 to 775. Never throws.
class ParticlePresetParser {
public:
    static ParticlePresetParseResult parse(std::string_view document, std::string_view source);
};

}  // namespace engine
