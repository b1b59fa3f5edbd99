#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeOpening.h"

namespace engine {
class DisplayObjectContainer;
class ParticleSystem;
}  // namespace engine

namespace vortalis {

class MinigameManager;

// The ink look shared by the ink stream, the slash and the ink blast: their emitters and the
// blots that drip and fade where the ink passes. All of it is cosmetic and draws only from the
// unseeded random.
namespace InkShow {

// An ink colour of 0 to 255 channels.
struct InkColor {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// "ink_01" or "ink_02", one unseeded draw.
std::string inkTextureName();

// The preset's emitter turned to ink: all directions around pi, the capacity, speed and
// vertical gravity scaled, blended one over one-minus-source-alpha, with the colours given
// (red and blue varying by 0.1).
void setupInkEmitter(engine::ParticleSystem& emitter, double capacityFactor, double speedFactor, double gravityFactor,
                     InkColor start, InkColor end);

// Where and how a blot falls.
struct BlotStyle {
    InkColor tint;            // blue grows by the whole part of 15 r
    engine::Point spreadMin;  // offset from the point: min + span x r on each axis
    engine::Point spreadSpan;
    double fadeDelay = 0;        // fixed part of the wait before the fade
    double fadeDelaySpread = 0;  // plus this x r
    double fadeTime = 0.6;
};

// One blot at the point on the layer: it waits, then fades, drips 100 down and stretches
// (vertical scale 2.5, horizontal 0.35) with an ease-in, and goes. Nothing without a layer or
// a texture.
void dropBlot(engine::DisplayObjectContainer* layer, const engine::Point& point, const BlotStyle& style);

// The ink stream of the ink strike and the slash: an emitter that runs along a curve from the
// source to the target bending round (stage centre x +/- 700, stage centre y), dropping a blot
// with an unseeded chance of one half per update. The flight is an ease-in bounce over
// `time`, advanced by `advance` at once; `arrive` is called when it ends (at once without a
// gameplay clock). The emitter is kept by the run, so the run's end retires it.
struct InkPathStyle {
    std::string texture;
    double capacityFactor = 1;
    InkColor start;
    InkColor end;
    double time = 0;
    double advance = 0;
    BlotStyle blot;
};
// The whole run of the ink strike and the slash: the strike's opening, then the stream from
// "sourcePoint" (else beside the attacker's bar at height 360) to the enemy's bar, and the
// offensive hit of the whole value on arrival.
void runInkPath(MinigameManager& minigame, const engine::Value& runData, const engine::Value& params,
                const std::shared_ptr<ISkillAction>& dealDamage, PlainStrikeRuns& runs, const InkPathStyle& style);

}  // namespace InkShow

}  // namespace vortalis
