/*
 * Keeps a decaying shake level and a record of the effects requested; the only one it passes on is
 * the ready sound.
 */
#include "minigames/headless/HeadlessEffectsController.h"

#include <algorithm>

#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"

namespace vortalis {

// The list keeps the power as asked while the running level is capped: at 20, a shake of 10
// records 10 and leaves 25, not 30.
void HeadlessEffectsController::addShake(double power) {
    _shakes.push_back(power);
    _shakePower = std::min(_shakePower + power, MAX_SHAKE);
}

void HeadlessEffectsController::showImune(const Spell&) { ++_immunityEffects; }

// Counts even before init or after clean; only the sound needs the minigame and its sound proxy.
void HeadlessEffectsController::addSpellReadyNowEffect(const engine::Point&) {
    ++_readyEffects;
    if (_minigame && _minigame->soundProxy()) _minigame->soundProxy()->playSound(SoundProxy::SPELL_READY_SOUND);
}

void HeadlessEffectsController::addDestroyLineEffect(const engine::Point& source, const engine::Point& direction,
                                                     double, double delay) {
    _destroyLines.push_back({source, direction, delay});
}

void HeadlessEffectsController::addDestroyCircleEffect(const engine::Point& source, int size, double delay) {
    _destroyCircles.push_back({source, size, delay});
}

void HeadlessEffectsController::addWarpLineEffect(const engine::Point& point, bool vertical, double, double delay) {
    _warpLines.push_back({point, vertical, delay});
}

void HeadlessEffectsController::addWarpCircleEffect(const engine::Point& point, double power, double, double delay) {
    _warpCircles.push_back({point, power, delay});
}

// Stops at zero: a level of 25 falls to 20 in 10 seconds and is gone after 50.
void HeadlessEffectsController::advanceTime(double seconds) {
    _shakePower = std::max(0.0, _shakePower - SHAKE_DECAY_PER_SECOND * seconds);
}

// Makes isFinished true; the shake level and the records stay readable.
void HeadlessEffectsController::clean() {
    _cleaned = true;
    _minigame = nullptr;
}

}  // namespace vortalis
