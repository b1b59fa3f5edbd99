#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vortalis {

// The numeric statistics of one battle, one set of named values per combatant. Any id other
// than player A's addresses player B's set ("none" in a one-combatant battle, or an id of
// neither), so a write is never lost. Names are free text; the board engine's table of
// statistic names is the convention its writers and readers share.
class Stats {
public:
    Stats(std::string playerA, std::string playerB);

    const std::string& playerA() const { return _playerA; }
    const std::string& playerB() const { return _playerB; }

    // The stored value plus value, or value itself when the name was never written.
    double addStatValue(std::string_view name, double value, std::string_view playerId);
    double setStatValue(std::string_view name, double value, std::string_view playerId);
    // Keep the larger (smaller) of the stored and the given value; answer the stored one.
    double setMaxStatValue(std::string_view name, double value, std::string_view playerId);
    double setMinStatValue(std::string_view name, double value, std::string_view playerId);
    // 0 for a name never written.
    double getStatValue(std::string_view name, std::string_view playerId) const;

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Values = std::unordered_map<std::string, double, NameHash, std::equal_to<>>;

    Values& valuesOf(std::string_view playerId);
    const Values& valuesOf(std::string_view playerId) const;
    template <class Keep>
    double keep(std::string_view name, double value, std::string_view playerId, Keep storedWins);

    std::string _playerA;
    std::string _playerB;
    Values _valuesA;
    Values _valuesB;
};

}  // namespace vortalis
