/*
 * Keeps two maps of named numbers and picks one of them by player id for each read or write. Every
 * public operation goes through valuesOf, so the choice of side is made in one place. The maximum
 * and minimum setters share keep and differ just in the comparison they pass.
 */
#include "utils/Stats.h"

#include <utility>

namespace vortalis {

Stats::Stats(std::string playerA, std::string playerB) : _playerA(std::move(playerA)), _playerB(std::move(playerB)) {}

// Player A is tested first, so if both players were given the same id, all values go to A's set.
Stats::Values& Stats::valuesOf(std::string_view playerId) { return playerId == _playerA ? _valuesA : _valuesB; }

const Stats::Values& Stats::valuesOf(std::string_view playerId) const {
    return playerId == _playerA ? _valuesA : _valuesB;
}

double Stats::addStatValue(std::string_view name, double value, std::string_view playerId) {
    auto& values = valuesOf(playerId);
    // The map's transparent hash and comparison let find take the view directly; a string is built
    // just when a new name is inserted.
    if (auto it = values.find(name); it != values.end()) return it->second += value;
    return values.emplace(std::string(name), value).first->second;
}

double Stats::setStatValue(std::string_view name, double value, std::string_view playerId) {
    auto& values = valuesOf(playerId);
    if (auto it = values.find(name); it != values.end()) it->second = value;
    else values.emplace(std::string(name), value);
    return value;
}

// The first value for a name is stored without consulting storedWins. With 5 stored and 3 given,
// the maximum test keeps 5, while the minimum test lets 3 replace it.
template <class Keep>
double Stats::keep(std::string_view name, double value, std::string_view playerId, Keep storedWins) {
    auto& values = valuesOf(playerId);
    auto it = values.find(name);
    if (it == values.end()) return values.emplace(std::string(name), value).first->second;
    if (!storedWins(it->second, value)) it->second = value;
    return it->second;
}

double Stats::setMaxStatValue(std::string_view name, double value, std::string_view playerId) {
    // Only a smaller stored value gives way, so a NaN on either side keeps what is stored.
    return keep(name, value, playerId, [](double stored, double given) { return !(stored < given); });
}

double Stats::setMinStatValue(std::string_view name, double value, std::string_view playerId) {
    return keep(name, value, playerId, [](double stored, double given) { return !(stored > given); });
}

double Stats::getStatValue(std::string_view name, std::string_view playerId) const {
    const auto& values = valuesOf(playerId);
    auto it = values.find(name);
    return it == values.end() ? 0 : it->second;
}

}  // namespace vortalis
