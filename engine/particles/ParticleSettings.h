#pragma once

#include "engine/particles/ParticleColor.h"
#include "engine/particles/ParticlePreset.h"

namespace engine {

// What an emitter draws each new particle from, in run-time units: seconds, pixels of the
// emitter's own space, and radians (0 points along +x, pi/2 along +y, which is down the
// screen). Every "...Variance" is a ± half-range: a particle takes a value drawn uniformly
// between value - variance and value + variance, so a negative variance spreads like its
// absolute value. Users read and overwrite these freely; a change reaches the particles born
// after it (gravity also moves the living ones).
struct ParticleSettings {
    EmitterType emitterType = EmitterType::Gravity;
    double lifespan = 0, lifespanVariance = 0;
    double emitAngle = 0, emitAngleVariance = 0;
    // Spawn spread: gravity particles are born this far (±) from the emitter position.
    double emitterXVariance = 0, emitterYVariance = 0;

    // Gravity emitters.
    double speed = 0, speedVariance = 0;
    double gravityX = 0, gravityY = 0;
    // Radial: along the line from the emitter position at the particle's birth to the
    // particle, positive outwards; tangential: at right angles to that line, positive turning
    // clockwise on screen.
    double radialAcceleration = 0, radialAccelerationVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

    // Radial emitters: a particle circles the emitter position, starting at its emission
    // direction, its distance going from the birth radius to the death radius over its life.
    double maxRadius = 0, maxRadiusVariance = 0;  // birth radius
    double minRadius = 0, minRadiusVariance = 0;  // death radius
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;

    // Width of a particle's picture (its height follows the texture's proportions), colour and
    // own rotation, each changing linearly from birth to death. Drawn sizes below 0 count as 0.
    double startSize = 0, startSizeVariance = 0;
    double endSize = 0, endSizeVariance = 0;
    ParticleColor startColor, startColorVariance;
    ParticleColor endColor, endColorVariance;
    double startRotation = 0, startRotationVariance = 0;
    double endRotation = 0, endRotationVariance = 0;

    // The settings a description asks for, its degrees turned into radians. The description's
    // texture name, canvas position and duration are not settings: an emitter draws the
    // texture it is given, emits at its own origin until moved, and for as long as it is told.
    static ParticleSettings fromPreset(const ParticlePreset& preset);
};

}  // namespace engine
