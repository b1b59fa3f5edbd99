/*
 * Adds up values over a cycle and turns the total into one strike at the end. The first execute of
 * a cycle fixes the percentage and the gatherer; later ones only add to the sum. remove closes the
 * cycle and hands the amount to a DamageReflectStrike, and the next execute opens a new cycle from
 * zero.
 */
#include "minigames/common/actions/GatherDamageAndReturn.h"

#include "engine/core/NumberText.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/DamageReflectStrike.h"
#include "minigames/players/Player.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
constexpr std::string_view PERCENTS = "percents";
constexpr std::string_view LOG_CHANNEL = "minigame";
constexpr std::string_view RETURNED_TYPE = "fire";
constexpr std::string_view RETURNED_USE_TYPE = "defensive";
}  // namespace

GatherDamageAndReturn::GatherDamageAndReturn(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

void GatherDamageAndReturn::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    // A run without a value counts as 1.
    const double value = ActionSupport::readNumber(data, _params, ActionSupport::VALUE, 1);
    // Percents or an owner given in later runs of the same cycle are ignored.
    if (!_cycleOpen) {
        const engine::Value percents = ActionSupport::read(data, _params, PERCENTS);
        _percents = percents.isNullish() ? std::nullopt : std::optional<double>(percents.toNumber());
        _gatherer = ActionSupport::owner(*_minigame, data, _params);
        _sum = 0;
        _cycleOpen = true;
    }
    Debug::log("Gather +" + engine::NumberText::format(value), LOG_CHANNEL);
    _sum += value;
}

void GatherDamageAndReturn::remove(const Callback&, const engine::Value&, bool) {
    // With 40 gathered and percents at 25 the strike is 10; without percents it is the full 40.
    const double amount = _percents ? _sum * *_percents / 100 : _sum;
    Debug::log("Return Gathered " + engine::NumberText::format(amount) + "/" + engine::NumberText::format(_sum),
               LOG_CHANNEL);
    const bool open = _cycleOpen;
    // Closed before the checks below, so a second remove without a new execute strikes nothing.
    // The sum itself stays readable through gathered() until the next cycle opens.
    _cycleOpen = false;
    // The gatherer is held weakly, so a player that no longer exists ends the cycle without a
    // strike.
    const std::shared_ptr<Player> gatherer = _gatherer.lock();
    if (!open || !_minigame || !gatherer) return;
    // The strike keeps itself alive until its comet has arrived.
    auto strike = std::make_shared<DamageReflectStrike>(engine::Value::object(), _minigame);
    strike->execute(nullptr, engine::Value::object({{"owner", ActionSupport::playerValue(gatherer)},
                                                    {"value", amount},
                                                    {"reflect", true},
                                                    {"type", RETURNED_TYPE},
                                                    {"useType", RETURNED_USE_TYPE}}));
}

void GatherDamageAndReturn::clean() {
    _gatherer.reset();
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
