#pragma once

#include <cstdint>
#include <string>

#include "engine/particles/ParticleColor.h"

namespace engine {

enum class EmitterType : std::uint8_t {
    Gravity = 0,  // speed, direction, gravity, radial and tangential acceleration
    Radial = 1,   // circles around the emitter from the birth radius to the death radius
};

// An emitter description of the particle-designer format (.pex), as its document states it:
// degrees, seconds and pixels, fields named after their elements. Every spread ("...Variance")
// is a ± half-range. An element the document lacks reads as 0 (its text as empty).
struct ParticlePreset {
    // Limit on `maxParticles`: a description asking for more is refused, so no document can make
    // an emitter reserve unbounded memory.
    static constexpr double MAX_PARTICLES_LIMIT = 65536;

    std::string textureName;  // the image the effect was designed with; empty when absent
    double sourcePositionX = 0, sourcePositionY = 0;
    double sourcePositionVarianceX = 0, sourcePositionVarianceY = 0;
    double speed = 0, speedVariance = 0;
    double particleLifeSpan = 0, particleLifespanVariance = 0;
    double angle = 0, angleVariance = 0;
    double gravityX = 0, gravityY = 0;
    double radialAcceleration = 0, tangentialAcceleration = 0;
    double radialAccelVariance = 0, tangentialAccelVariance = 0;
    ParticleColor startColor, startColorVariance;
    ParticleColor finishColor, finishColorVariance;
    double maxParticles = 0;  // as written: a fraction is kept here, emitters take its whole part
    double startParticleSize = 0, startParticleSizeVariance = 0;
    double finishParticleSize = 0, finishParticleSizeVariance = 0;
    double duration = 0;  // -1: endless
    EmitterType emitterType = EmitterType::Gravity;
    double maxRadius = 0, maxRadiusVariance = 0;
    double minRadius = 0, minRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;
    std::uint32_t blendFuncSource = 0, blendFuncDestination = 0;  // OpenGL blend-factor numbers
    double rotationStart = 0, rotationStartVariance = 0;
    double rotationEnd = 0, rotationEndVariance = 0;

    friend bool operator==(const ParticlePreset&, const ParticlePreset&) = default;
};

}  // namespace engine
