/*
 * Translates a parsed description into the settings an emitter draws its particles from, field by
 * field. Angles, turning speeds and their variances go from degrees to radians; everything else is
 * copied unchanged, with no clamping or checking. The particle limit and the blend factors are not
 * carried over, so whoever builds an emitter has to take those from the preset itself.
 */
#include "engine/particles/ParticleSettings.h"

#include <numbers>

namespace engine {

namespace {
// A description's 90 becomes about 1.5708.
constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;
}

ParticleSettings ParticleSettings::fromPreset(const ParticlePreset& preset) {
    ParticleSettings s;
    s.emitterType = preset.emitterType;
    s.lifespan = preset.particleLifeSpan;
    s.lifespanVariance = preset.particleLifespanVariance;
    s.emitAngle = preset.angle * RADIANS_PER_DEGREE;
    // A variance is a width around a value, and degrees to radians is a pure scaling, so the same
    // factor serves both: 90 ± 45 degrees becomes about 1.571 ± 0.785.
    s.emitAngleVariance = preset.angleVariance * RADIANS_PER_DEGREE;
    s.emitterXVariance = preset.sourcePositionVarianceX;
    s.emitterYVariance = preset.sourcePositionVarianceY;
    s.speed = preset.speed;
    s.speedVariance = preset.speedVariance;
    s.gravityX = preset.gravityX;
    s.gravityY = preset.gravityY;
    s.radialAcceleration = preset.radialAcceleration;
    s.radialAccelerationVariance = preset.radialAccelVariance;
    s.tangentialAcceleration = preset.tangentialAcceleration;
    s.tangentialAccelerationVariance = preset.tangentialAccelVariance;
    s.maxRadius = preset.maxRadius;
    s.maxRadiusVariance = preset.maxRadiusVariance;
    s.minRadius = preset.minRadius;
    s.minRadiusVariance = preset.minRadiusVariance;
    s.rotatePerSecond = preset.rotatePerSecond * RADIANS_PER_DEGREE;
    s.rotatePerSecondVariance = preset.rotatePerSecondVariance * RADIANS_PER_DEGREE;
    s.startSize = preset.startParticleSize;
    s.startSizeVariance = preset.startParticleSizeVariance;
    // What the description calls finish is called end here, for size and colour alike.
    s.endSize = preset.finishParticleSize;
    s.endSizeVariance = preset.finishParticleSizeVariance;
    s.startColor = preset.startColor;
    s.startColorVariance = preset.startColorVariance;
    s.endColor = preset.finishColor;
    s.endColorVariance = preset.finishColorVariance;
    s.startRotation = preset.rotationStart * RADIANS_PER_DEGREE;
    s.startRotationVariance = preset.rotationStartVariance * RADIANS_PER_DEGREE;
    s.endRotation = preset.rotationEnd * RADIANS_PER_DEGREE;
    s.endRotationVariance = preset.rotationEndVariance * RADIANS_PER_DEGREE;
    return s;
}

}  // namespace engine
