#pragma once

namespace engine {

// A particle colour as emitter descriptions state it: straight components, 0 to 1 each. Values
// outside that range are kept (a spread may push a component past either end) and only cut
// when a particle is drawn.
struct ParticleColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    friend bool operator==(const ParticleColor&, const ParticleColor&) = default;
};

}  // namespace engine
