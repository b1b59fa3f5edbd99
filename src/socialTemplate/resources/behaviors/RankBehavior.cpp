#include "socialTemplate/resources/behaviors/RankBehavior.h"

#include <algorithm>

#include "engine/core/NumberText.h"

namespace vortalis {

using engine::Value;

RankBehavior::RankBehavior(const Value& settings, std::string_view /*typeId*/) {
    const Value* table = settings.find("leagueTable");
    if (!table || !table->isObject()) return;
    for (const auto& [minimum, league] : table->asObject()) {
        const Value* name = league.find("name");
        const Value* hp = league.find("hp");
        _leagueTable.push_back({engine::NumberText::parseLeadingInt(minimum), name ? name->toText() : std::string(),
                                hp ? hp->toInt32() : 0});
    }
    std::stable_sort(_leagueTable.begin(), _leagueTable.end(),
                     [](const League& a, const League& b) { return a.minimumWins > b.minimumWins; });
}

const RankBehavior::League* RankBehavior::leagueFor(std::int32_t wins) const {
    if (_leagueTable.empty()) return nullptr;
    for (const auto& league : _leagueTable)
        if (league.minimumWins <= wins) return &league;
    // Fewer wins than every league asks for: the first entry, the league with the highest
    // minimum. A table whose lowest minimum is 0 never gets here; the server's tables may
    // rely on this for the ones that start higher.
    return &_leagueTable.front();
}

std::string RankBehavior::getLeagueNameForWinsCount(std::int32_t wins) const {
    const auto* league = leagueFor(wins);
    return league ? league->name : std::string();
}

std::int32_t RankBehavior::getHpScaleForWinsCount(std::int32_t wins) const {
    const auto* league = leagueFor(wins);
    return league ? league->hp : 200;
}

}  // namespace vortalis
