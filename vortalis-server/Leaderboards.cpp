// The leaderboards of the ranked ladder's current season: the players near the caller, the
// caller's friends, and the best from a place on. Only players with a ranked match in the
// season are listed; the client adds its own row when it is not among them.
#include <algorithm>

#include "Connection.h"
#include "Progression.h"
#include "Storage.h"

namespace vortalis::server {

using engine::Value;
using engine::net::ServerMessage;

namespace {

Value rowsOf(const std::vector<RankingRow>& standings) {
    Value rows = Value::array();
    for (const auto& row : standings)
        rows.push(Value::object({{"id", row.uid}, {"username", row.username}, {"ti_rating", row.rating}}));
    return rows;
}

}  // namespace

void Progression::listRankings(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::uint32_t uid = connection->userId;
    const std::int32_t current = season();
    const std::int64_t top = _tables ? _tables->topRows : 100;
    const std::int64_t near = _tables ? _tables->nearRows : 5;
    if (message.function == "ListRankings") {
        const std::int64_t start = std::max<std::int64_t>(0, message.args.get("start").toInt32());
        const std::int64_t end = std::min<std::int64_t>(start + top, std::max<std::int64_t>(start, message.args.get("end").toInt32()));
        const Value rows = rowsOf(_storage.standings(current, start, end - start));
        connection->reply(message, Value::object({{"rankings", Value::array({Value::array({rows})})}}));
        return;
    }
    // One ladder only: the ranked one of timed battles.
    const bool ladder = message.args.get("type").toInt32() == RANKED_BATTLE_TYPE && message.args.get("mode").toInt32() == 0;
    Value rows = Value::array();
    if (ladder && message.function == "ListNearRankings") {
        if (const auto place = _storage.standingPlace(current, uid)) {
            const std::int64_t offset = std::max<std::int64_t>(0, *place - near);
            rows = rowsOf(_storage.standings(current, offset, 2 * near + 1));
            if (rows.size() > 0) rows.at(0).set("index", offset + 1);
        }
    } else if (ladder) {
        std::vector<std::uint32_t> uids{uid};
        for (const auto& link : _storage.friendsOf(uid)) uids.push_back(link.uid);
        rows = rowsOf(_storage.standingsOf(current, uids));
    }
    connection->reply(message, Value::object({{"rankings", rows}}));
}

}  // namespace vortalis::server
