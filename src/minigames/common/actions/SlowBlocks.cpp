/*
 * Changes the duration factor of the board's drop and swap animation prototypes and later takes
 * the change back. Execute reads the settings and adds the share; remove, suspend and continue
 * reach the same shift with a sign of 1 or -1. A file-wide list remembers the unfloored factor of
 * a prototype held at the floor, so that the shares of several actions still cancel out.
 */
#include "minigames/common/actions/SlowBlocks.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/NumberText.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/match3/animations/Animation.h"
#include "minigames/match3/animations/AnimationController.h"
#include "minigames/match3/animations/AnimationID.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/players/Player.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

// The factor a prototype would have without the floor, for prototypes held at the floor: board
// wide, like the factors themselves.
std::vector<std::pair<std::weak_ptr<Animation>, double>>& nominalFactors() {
    static std::vector<std::pair<std::weak_ptr<Animation>, double>> factors;
    return factors;
}

// With a factor of 1 and a share of -0.95 the sum is 0.05: the prototype shows 0.1 and the list
// keeps 0.05. Adding 0.95 later starts from 0.05 and gives 1 again, where starting from 0.1 would
// give 1.05.
void addToFactor(const std::shared_ptr<Animation>& prototype, double share) {
    auto& factors = nominalFactors();
    std::erase_if(factors, [](const auto& entry) { return entry.first.expired(); });
    const auto entry = std::find_if(factors.begin(), factors.end(),
                                    [&](const auto& held) { return held.first.lock() == prototype; });
    double nominal = prototype->slowModeValue();
    // Someone else may have set the factor since: the remembered value counts only while the
    // prototype still shows the floor it left there.
    if (entry != factors.end() && prototype->slowModeValue() == SlowBlocks::MIN_SLOW_MODE_VALUE) nominal = entry->second;
    nominal += share;
    prototype->setSlowModeValue(std::max(SlowBlocks::MIN_SLOW_MODE_VALUE, nominal));
    // The erase comes before emplace_back, which may move the list's storage and make the iterator
    // invalid.
    if (entry != factors.end()) factors.erase(entry);
    if (nominal < SlowBlocks::MIN_SLOW_MODE_VALUE) factors.emplace_back(prototype, nominal);
}

std::shared_ptr<Animation> prototypeOf(MinigameManager* minigame, std::string_view id) {
    IGameEngine* board = minigame ? minigame->engine() : nullptr;
    IEngineSettings* settings = board ? board->engineSettings() : nullptr;
    if (!settings || !settings->animationController()) return nullptr;
    return settings->animationController()->animationFactory().getAnimationPrototype(id);
}

}  // namespace

void SlowBlocks::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    _percent = ActionSupport::readNumber(data, _params, PERCENT, 0);
    _condition = ActionSupport::read(data, _params, ActionSupport::CONDITION);
    _useOnce = ActionSupport::readFlag(data, _params, ActionSupport::USE_ONCE, false);
    _target = ActionSupport::owner(*_minigame, data, _params);
    _useCounter = 0;
    if (conditionHolds()) shift(1, Logged::Drop);
}

void SlowBlocks::remove(const Callback&, const engine::Value&, bool) {
    if (conditionHolds()) shift(-1, Logged::Drop);
}

void SlowBlocks::suspendEffect() { turnStep(-1, Logged::Drop); }

void SlowBlocks::continueEffect() { turnStep(1, Logged::Swap); }

// No share is taken off here, and with the minigame gone shift finds no prototypes, so remove has
// to run first.
void SlowBlocks::clean() {
    _minigame = nullptr;
    _target.reset();
    _parentAbility.reset();
}

// A step whose condition fails returns before the count, so it does not use up one of the two.
void SlowBlocks::turnStep(double sign, Logged logged) {
    if (_useOnce && _useCounter >= USE_ONCE_STEPS) return;
    if (!conditionHolds()) return;
    shift(sign, logged);
    if (_useOnce) ++_useCounter;
}

// Without a condition no target is needed; with one, a target that no longer exists counts as not
// met.
bool SlowBlocks::conditionHolds() const {
    if (_condition.isNullish()) return true;
    const std::shared_ptr<Player> target = _target.lock();
    return target && PlayerPropertyHelper::checkPlayerCondition(_condition, target.get());
}

void SlowBlocks::shift(double sign, Logged logged) const {
    const std::shared_ptr<Animation> drop = prototypeOf(_minigame, AnimationID::DROP_ANIMATION);
    const std::shared_ptr<Animation> swap = prototypeOf(_minigame, AnimationID::SWAP_ANIMATION);
    // A percent of 50 gives 0.5 for a sign of 1 and -0.5 for -1.
    const double share = sign * _percent / 100;
    if (drop) addToFactor(drop, share);
    if (swap) addToFactor(swap, share);
    const std::shared_ptr<Animation>& shown = logged == Logged::Drop ? drop : swap;
    if (shown) Debug::log("Animation speed: " + engine::NumberText::format(shown->slowModeValue()), Debug::LOG_CHANNEL_MINIGAME);
}

}  // namespace vortalis
