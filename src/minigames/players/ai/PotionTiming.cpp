/*
 * Decides from a potion's outcome data whether drinking it now pays. helpsNow walks the actions of
 * the outcome entries in order and hands each to judge, which picks a test by action name. The
 * first action that helps, or that has no test, settles the answer as yes. The tests read only the
 * player's health, the spells' mana bars and the Turn passed in, and keep nothing between calls.
 */
#include "minigames/players/ai/PotionTiming.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "minigames/consts/ActionNames.h"
#include "minigames/consts/UseTypeNames.h"
#include "minigames/interfaces/ITurnTimer.h"
#include "minigames/players/Player.h"
#include "minigames/players/spells/Spell.h"

namespace vortalis {

namespace {
constexpr std::string_view ACTIONS = "actions";
constexpr std::string_view ACTION_NAME = "actionName";
constexpr std::string_view ACTION_PARAMS = "actionParams";
constexpr std::string_view VALUE = "value";
constexpr std::string_view PERCENT_OF_MAX = "percentOfMax";
constexpr std::string_view TIME_VALUE = "timeValue";
constexpr std::string_view TURN_VALUE = "turnValue";
// Mana bars hold whole and fractional points: a bar this close to full counts as filled.
constexpr double FULL_EPSILON = 1e-9;

// An absent key gives NaN, which fails the greater-than tests below, so a missing parameter reads
// as no help unless the caller checks for it.
double number(const engine::Value& params, std::string_view key) {
    const engine::Value* value = params.find(key);
    if (!value) return std::nan("");
    return value->toNumber();
}

bool healHelps(const engine::Value& params, const Player& drinker) {
    const double maxHealth = drinker.maxHealth();
    const double missing = maxHealth - drinker.health();
    // Written as a negation so that a NaN health value is refused along with full health.
    if (!(missing > 0)) return false;
    double amount = number(params, PERCENT_OF_MAX);
    // The percentage wins over the flat value. With 20 percent of a maximum of 150 the heal is 30:
    // it helps once 30 is missing, or at 52.5 health or below.
    amount = std::isnan(amount) ? number(params, VALUE) : amount / 100 * maxHealth;
    if (std::isnan(amount)) amount = 1;
    return missing >= amount || drinker.health() <= PotionTiming::LOW_HEALTH * maxHealth;
}

bool chargeHelps(const engine::Value& params, const Player& drinker) {
    const double share = number(params, PERCENT_OF_MAX) / 100;
    if (!(share > 0)) return false;
    for (const SpellPtr& spell : drinker.spells()) {
        if (!spell || spell->abilityUseType() == UseTypeNames::POTION || spell->mana().empty()) continue;
        if (spell->isReady() || spell->isLocked()) continue;
        const auto& bars = spell->mana();
        // Every bar must fill from the one charge. A share of 0.25 readies bars at 0.8 and 0.75,
        // but not bars at 0.8 and 0.7.
        if (std::all_of(bars.begin(), bars.end(),
                        [share](const ManaLevel& bar) { return bar.ratio() + share >= 1 - FULL_EPSILON; }))
            return true;
    }
    return false;
}

bool addedTurnHelps(const engine::Value& params, const PotionTiming::Turn& turn) {
    // An unknown count is negative and must not pass for the last move, hence the lower bound.
    if (turn.movesBattle) return number(params, TURN_VALUE) > 0 && turn.movesLeft >= 0 && turn.movesLeft <= 1;
    // The time left is a count of clock readings, whose last bits depend on when the turn began
    // on this device: a count within rounding of the mark has not yet fallen to it, as the
    // timer's count within rounding of zero is not out, on every device alike.
    return number(params, TIME_VALUE) > 0 && turn.timeLeft <= PotionTiming::LOW_TURN_TIME - ITurnTimer::READING_ROUNDING;
}
}  // namespace

PotionTiming::Judged PotionTiming::judge(const engine::Value& action, const Player& drinker, const Turn& turn) {
    const std::string name = action.get(ACTION_NAME).toText();
    const engine::Value params = action.get(ACTION_PARAMS);
    auto verdict = [](bool helps) { return helps ? Judged::Helps : Judged::DoesNotHelp; };
    if (name == ActionNames::ACTION_HEAL) return verdict(healHelps(params, drinker));
    if (name == ActionNames::ACTION_CHARGE_SPELL_WITH_MANA) return verdict(chargeHelps(params, drinker));
    if (name == ActionNames::ACTION_ADD_TURN_TIME) return verdict(addedTurnHelps(params, turn));
    return Judged::Unknown;
}

bool PotionTiming::helpsNow(const engine::Value& outcome, const Player& drinker, const Turn& turn) {
    bool judgedAny = false;
    for (std::size_t entry = 0; entry < outcome.size(); ++entry) {
        const engine::Value actions = outcome.at(entry).get(ACTIONS);
        for (std::size_t index = 0; index < actions.size(); ++index) {
            switch (judge(actions.at(index), drinker, turn)) {
                case Judged::Helps: return true;
                case Judged::Unknown: return true;
                case Judged::DoesNotHelp: judgedAny = true; break;
            }
        }
    }
    // With no actions at all nothing was judged, and the potion is drunk.
    return !judgedAny;
}

}  // namespace vortalis
