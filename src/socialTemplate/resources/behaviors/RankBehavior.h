#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

// "Rank": a league table, league name and health by number of wins.
class RankBehavior {
public:
    struct League {
        std::int32_t minimumWins;
        std::string name;
        std::int32_t hp;
    };

    // "leagueTable": {minimum wins as text: {"name", "hp"}}; sorted highest minimum first.
    explicit RankBehavior(const engine::Value& settings = {}, std::string_view typeId = {});

    const std::vector<League>& leagueTable() const noexcept { return _leagueTable; }

    // The first league (highest minimum down) whose minimum is at most wins; below every
    // minimum, the first league of the table, the one with the highest minimum. Empty
    // table: "" and 200.
    std::string getLeagueNameForWinsCount(std::int32_t wins) const;
    std::int32_t getHpScaleForWinsCount(std::int32_t wins) const;

private:
    const League* leagueFor(std::int32_t wins) const;

    std::vector<League> _leagueTable;
};

}  // namespace vortalis
