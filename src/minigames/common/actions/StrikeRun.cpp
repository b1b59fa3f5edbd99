/*
 * Collects what one run of a strike shows and waits on, and ends all of it when the run is
 * destroyed. The keep overloads hand over shared ownership, and the destructor cancels flights and
 * delayed calls before it removes emitters and images, so nothing still pending acts on a picture
 * already taken away.
 */
#include "minigames/common/actions/StrikeRun.h"

#include <utility>

#include "engine/display/DisplayObject.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/EndOfTurnHold.h"

namespace vortalis {

StrikeRun::StrikeRun(std::shared_ptr<EndOfTurnHold> hold) : _hold(std::move(hold)) {}

StrikeRun::~StrikeRun() {
    for (const auto& flight : _flights) flight->cancel();
    for (const auto& call : _calls) ActionVisuals::cancelDelayedCall(call);
    retireEmitters();
    for (const auto& image : _images) image->removeFromParent(true);
}

void StrikeRun::release() {
    if (_hold) _hold->release();
}

bool StrikeRun::held() const { return _hold && _hold->held(); }

void StrikeRun::keep(std::shared_ptr<ActionVisuals::CurveFlight> flight) {
    // A null flight is dropped here, which lets the destructor call cancel on each entry without a
    // check.
    if (flight) _flights.push_back(std::move(flight));
}

void StrikeRun::keep(std::shared_ptr<engine::ParticleSystem> emitter) {
    if (emitter) _emitters.push_back(std::move(emitter));
}

void StrikeRun::keep(engine::DelayedCallHandle call) { _calls.push_back(std::move(call)); }

void StrikeRun::keep(std::shared_ptr<engine::DisplayObject> image) {
    if (image) _images.push_back(std::move(image));
}

void StrikeRun::retireEmitters() const {
    for (const auto& emitter : _emitters) ActionVisuals::retireEmitter(emitter);
}

}  // namespace vortalis
