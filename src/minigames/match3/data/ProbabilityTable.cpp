#include "minigames/match3/data/ProbabilityTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/UnseededRandom.h"
#include "engine/core/Value.h"
#include "utils/Debug.h"
#include "utils/Random.h"

namespace vortalis {

std::optional<double> ProbabilityTable::cutToMillionths(double x) {
    const double scaled = std::trunc(x * 1000000.0);
    // Converting a double outside the int32 range is undefined behaviour: refuse it instead.
    if (!std::isfinite(scaled) || scaled > 2147483647.0 || scaled < -2147483648.0) return std::nullopt;
    return static_cast<double>(static_cast<std::int32_t>(scaled)) / 1000000.0;
}

void ProbabilityTable::addType(std::string_view typeId, double weight) {
    const auto cut = cutToMillionths(weight);
    if (!cut) {
        Debug::error("ProbabilityTable: the weight of " + std::string(typeId) + " (" + engine::Value(weight).toText() +
                         ") cannot be held in whole millionths; the type is not drawn at random",
                     Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        return;
    }
    if (*cut <= 0) return;
    _rawTotal += *cut;
    _rawEntries.push_back({_rawTotal, std::string(typeId), 1.0, *cut});
}

void ProbabilityTable::normalize() {
    _entries.clear();
    _entries.reserve(_rawEntries.size());
    for (const RawEntry& raw : _rawEntries) {
        // A share is at most 1, so the cut always fits.
        _entries.push_back({cutToMillionths(raw.cumulativeWeight / _rawTotal).value_or(0), raw.typeId});
    }
    _validitySum = 1;
}

bool ProbabilityTable::validate() const { return _validitySum == 1; }

std::string ProbabilityTable::drawType(Random* generator) const {
    const double value = generator ? generator->nextNumber() : engine::UnseededRandom::next();
    return getType(value);
}

std::string ProbabilityTable::getType(double value) const {
    for (const Entry& entry : _entries)
        if (entry.share >= value) return entry.typeId;
    return _entries.empty() ? std::string() : _entries.back().typeId;
}

void ProbabilityTable::changeProbability(double percents, std::string_view typeId) {
    _entries.clear();
    double total = 0;
    for (RawEntry& raw : _rawEntries) {
        if (raw.typeId == typeId) raw.multiplier = percents;
        total += raw.weight * std::max(0.0, raw.multiplier);
    }
    double running = 0;
    for (const RawEntry& raw : _rawEntries) {
        running += raw.weight * std::max(0.0, raw.multiplier);
        // With every multiplier at 0 or below the total is 0; every share is then 0 too.
        const double share = total > 0 ? cutToMillionths(running / total).value_or(0) : 0;
        _entries.push_back({share, raw.typeId});
    }
    Debug::log(std::string(typeId) + " probability multiplied by " + engine::Value(percents).toText());
}

void ProbabilityTable::stackChangeProbabilityActions(double value, std::string_view typeId, Owner owner,
                                                     Owner currentPlayer) {
    _currentPlayer = currentPlayer;
    _pending.push_back({value, std::string(typeId), owner});
    applyPendingWhenComplete();
}

void ProbabilityTable::increaseChangeActionsCounter() { ++_changeCounter; }

void ProbabilityTable::decreaseChangeActionsCounter() {
    --_changeCounter;
    applyPendingWhenComplete();
}

// The reports of one turn change are applied together once there are as many as live effects.
// "As many or more": an effect withdrawn while others wait lowers the count below the queue,
// and waiting for an exact match would then hold the queue (and every later report) for ever.
// The current player's change is applied last, so it holds for that player's turn.
void ProbabilityTable::applyPendingWhenComplete() {
    if (_pending.empty() || static_cast<long long>(_pending.size()) < _changeCounter) return;
    std::vector<PendingChange> pending;
    pending.swap(_pending);
    if (pending.size() > 1 && pending.front().owner == _currentPlayer) std::reverse(pending.begin(), pending.end());
    for (const PendingChange& change : pending) changeProbability(change.value, change.typeId);
}

void ProbabilityTable::renameFirstEntry(std::string_view from, std::string_view to) {
    for (Entry& entry : _entries) {
        if (entry.typeId == from) {
            entry.typeId = std::string(to);
            return;
        }
    }
}

void ProbabilityTable::clean() { _entries.clear(); }

}  // namespace vortalis
