#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "HttpServer.h"
#include "engine/core/Value.h"

namespace vortalis::server {

// The analytics sink: the event-collection service the game's tracking posts to. Each event is
// one POST to "/collect/api/<environment key>/" with one JSON document: an object with the
// texts "eventName" (not empty), "userID" and "sessionID" and the object "eventParams" (a
// purchase is the same document with the name "transaction").
//
// An accepted event is appended to the events file as one line of JSON, {"received": ms since
// 1970, "environment": a digest of the key, "event": the document}, and synced before the
// answer, 204 with no body: an answered event is never lost. One write per line on a file
// opened for appending, so several server processes can share the file. The key itself is
// kept nowhere (it is a setting of the game's build), only its digest, which still tells the
// environments apart.
//
// Refused, with a line in the log and nothing stored: 404 for another path, 405 for another
// method, 400 for a body that is not JSON or no event document, 413 for a body past the HTTP
// server's cap, 503 when the file cannot take the line.
//
// Events are kept in a file of their own, not in the game's database: they are written once
// and never read by any role, come at many times the rate of the game's own writes, and a
// deployment hands them to its analysis tools as they are.
class AnalyticsRole {
public:
    static constexpr std::string_view PATH_PREFIX = "/collect/api/";

    // Null, with the reason in `error`, when the file cannot be opened for appending.
    static std::unique_ptr<AnalyticsRole> open(const std::string& eventsPath, std::string& error);
    ~AnalyticsRole();
    AnalyticsRole(const AnalyticsRole&) = delete;
    AnalyticsRole& operator=(const AnalyticsRole&) = delete;

    HttpResponse answer(const HttpRequest& request);

    // What makes a document no event; nothing when it is one.
    static std::optional<std::string> eventProblem(const engine::Value& document);
    // Beside the SQLite file; in the default data folder for the default database or PostgreSQL.
    static std::string defaultEventsPath(const std::string& database, std::string& error);

private:
    AnalyticsRole(int file, std::string path) : _file(file), _path(std::move(path)) {}
    bool append(const std::string& line);

    int _file = -1;
    std::string _path;
};

}  // namespace vortalis::server
