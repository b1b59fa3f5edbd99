// The platform's game service, as this server plays it: leaderboards that a signed-in client
// reports scores to ("SubmitScore") and reads ("GetScores"), each keeping an account's best.
// A phone's game service takes a report at its word; this one knows what each board counts, so
// a score above the server's own figure for the account (its wins, its rating) is refused and
// logged, and a board it does not count is refused.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Connection.h"
#include "Progression.h"
#include "ServerLog.h"
#include "Storage.h"

namespace vortalis::server {

using engine::Value;
using engine::net::ServerMessage;

std::optional<std::int64_t> Progression::boardFigure(std::uint32_t uid, const std::string& board) {
    const Value held = record(uid);
    if (board == WINS_BOARD) return integerOf(held, "totalwins");
    if (board == std::string(RATINGS_BOARD) + std::to_string(RANKED_BATTLE_TYPE)) return integerOf(held, "rating");
    return std::nullopt;
}

void Progression::submitScore(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::uint32_t uid = connection->userId;
    const Value boardArg = message.args.get("leaderboard");
    const std::string board = boardArg.isString() ? boardArg.string() : std::string();
    const Value scoreArg = message.args.get("score");
    const auto figure = board.size() <= 64 ? boardFigure(uid, board) : std::nullopt;
    const bool whole = scoreArg.isNumber() && std::isfinite(scoreArg.number()) && scoreArg.number() >= 0 &&
                       scoreArg.number() <= std::numeric_limits<std::int32_t>::max() &&
                       std::floor(scoreArg.number()) == scoreArg.number();
    if (!figure || !whole) {
        connection->reply(message, Value::object(), ResultCode::FAILED);
        ServerLog::warning(connection->describe() + " account " + std::to_string(uid) +
                           " SubmitScore refused: no such leaderboard or no whole score");
        return;
    }
    const auto score = static_cast<std::int64_t>(scoreArg.number());
    const std::int64_t counted = figure.value_or(0);
    if (score > counted) {
        connection->reply(message, Value::object(), ResultCode::FAILED);
        ServerLog::warning(connection->describe() + " account " + std::to_string(uid) + " reports " + std::to_string(score) +
                           " on " + board + ", where the server counts " + std::to_string(counted) + ": refused");
        return;
    }
    if (!_storage.setServiceScore(board, uid, score)) {
        connection->reply(message, Value::object(), ResultCode::DB);
        return;
    }
    connection->reply(message, Value::object({{"leaderboard", board}, {"score", _storage.serviceScore(board, uid).value_or(score)}}));
}

void Progression::getScores(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const Value boardArg = message.args.get("leaderboard");
    const std::string board = boardArg.isString() ? boardArg.string() : std::string();
    if (!boardFigure(connection->userId, board)) {
        connection->refuse(message, ResultCode::FAILED, "GetScores of no leaderboard");
        return;
    }
    const std::int64_t top = _tables ? _tables->topRows : 100;
    const std::int64_t start = std::max<std::int64_t>(0, message.args.get("start").toInt32());
    const std::int64_t end = std::min<std::int64_t>(start + top, std::max<std::int64_t>(start, message.args.get("end").toInt32()));
    Value rows = Value::array();
    std::int64_t index = start;
    for (const auto& row : _storage.serviceScores(board, start, end - start))
        rows.push(Value::object({{"index", ++index}, {"id", row.uid}, {"username", row.username}, {"score", row.score}}));
    connection->reply(message, Value::object({{"leaderboard", board}, {"scores", rows}}));
}

}  // namespace vortalis::server
