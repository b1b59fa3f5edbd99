/*
 * Takes tracking events over HTTP and appends them to a file of JSON lines. A request passes
 * through answer in a fixed order: path, method, JSON, event shape, then the write, and the first
 * check that fails decides the status. The role owns one file descriptor, opened in open and
 * closed by the destructor, and append uses it for every line. The environment key is cut from the
 * path and goes into the line as a digest.
 */
#include "AnalyticsRole.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "ServerLog.h"
#include "Storage.h"
#include "engine/core/Json.h"

namespace vortalis::server {

using engine::Value;

namespace {

constexpr std::size_t MAX_KEY_LENGTH = 64;
constexpr std::size_t MAX_EVENT_NAME = 128;
// 16 hex digits are the first 8 of the 32 bytes of a SHA-256 digest. Changing this gives the same
// key another name in the lines written from then on.
constexpr std::size_t DIGEST_HEX = 16;

// "<key>/" with a key of letters and digits.
bool isKeyPath(std::string_view rest) {
    // The bounds include the closing slash: at least one character and the slash, at most 64 and
    // the slash. "ab1/" passes, "/" is too short.
    if (rest.size() < 2 || rest.size() > MAX_KEY_LENGTH + 1 || rest.back() != '/') return false;
    rest.remove_suffix(1);
    // The ranges are spelled out so that the locale has no say. A slash inside fails here too, so
    // "a/b/" is no key.
    for (char c : rest)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

std::string keyDigest(std::string_view key) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(key.data(), key.size(), digest, &size, EVP_sha256(), nullptr);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    // Each byte gives two digits, high half first: 0xAF becomes "af". The loop stops at DIGEST_HEX
    // digits, after 8 bytes.
    for (unsigned int i = 0; i < size && text.size() < DIGEST_HEX; ++i) {
        text += HEX[digest[i] >> 4];
        text += HEX[digest[i] & 15];
    }
    return text;
}

bool isText(const Value& object, const char* key) { return object.get(key).isString(); }

}  // namespace

std::unique_ptr<AnalyticsRole> AnalyticsRole::open(const std::string& eventsPath, std::string& error) {
    // O_APPEND puts each write at the current end of the file, also when another process has
    // written since. Mode 0600 applies when the file is created here; an existing file keeps its
    // own mode.
    const int file = ::open(eventsPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) {
        error = "cannot open the analytics events file " + eventsPath + ": " + std::strerror(errno);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<AnalyticsRole>(new AnalyticsRole(file, eventsPath));
}

AnalyticsRole::~AnalyticsRole() {
    if (_file >= 0) ::close(_file);
}

std::string AnalyticsRole::defaultEventsPath(const std::string& database, std::string& error) {
    namespace fs = std::filesystem;
    // A PostgreSQL location has no folder to put a file beside, so it is treated like an empty
    // one.
    const std::string file = database.empty() || isPostgresLocation(database) ? defaultDatabasePath(error) : database;
    if (file.empty()) return {};
    // "data/game.db" gives "data/analytics-events.jsonl"; a bare "game.db" gives a path relative
    // to the working directory.
    return (fs::path(file).parent_path() / "analytics-events.jsonl").string();
}

std::optional<std::string> AnalyticsRole::eventProblem(const Value& document) {
    if (!document.isObject()) return "the event is no object";
    const Value name = document.get("eventName");
    if (!name.isString() || name.toText().empty()) return "the event has no \"eventName\"";
    if (name.toText().size() > MAX_EVENT_NAME) return "the \"eventName\" is longer than " + std::to_string(MAX_EVENT_NAME);
    // The type alone is checked for the two ids, so an empty text passes, unlike for "eventName".
    if (!isText(document, "userID")) return "the event has no text \"userID\"";
    if (!isText(document, "sessionID")) return "the event has no text \"sessionID\"";
    if (!document.get("eventParams").isObject()) return "the event has no object \"eventParams\"";
    return std::nullopt;
}

// True means that the whole line was written and synced. A write may take less than it was given,
// so the loop goes on from what was taken, and a signal's interruption is tried again.
bool AnalyticsRole::append(const std::string& line) {
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(_file, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return ::fdatasync(_file) == 0;
}

HttpResponse AnalyticsRole::answer(const HttpRequest& request) {
    const std::string_view path = request.path;
    // The prefix is compared first because substr throws when its start lies past the end of the
    // path; a path shorter than the prefix never gets to the second test.
    if (path.substr(0, PATH_PREFIX.size()) != PATH_PREFIX || !isKeyPath(path.substr(PATH_PREFIX.size()))) {
        return HttpResponse::text(404, "events are posted to /collect/api/<environment key>/");
    }
    if (request.method != "POST") {
        HttpResponse response = HttpResponse::text(405, "events are posted");
        response.headers.emplace_back("Allow", "POST");
        return response;
    }
    const auto parsed = engine::Json::parse(request.body);
    const std::optional<std::string> problem = parsed.ok() ? eventProblem(parsed.value) : "the body is not JSON: " + parsed.error;
    if (problem) {
        ServerLog::warning("analytics event refused: " + *problem);
        return HttpResponse::text(400, *problem);
    }
    // Drops the prefix and the closing slash: "/collect/api/abc/" has 17 characters, the prefix
    // 13, which leaves 17 - 13 - 1 = 3, "abc". isKeyPath has already made sure that the slash is
    // there.
    const std::string_view key = path.substr(PATH_PREFIX.size(), path.size() - PATH_PREFIX.size() - 1);
    const auto received = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    const std::string line = engine::Json::stringify(Value::object({{"received", static_cast<double>(received.count())},
                                                                    {"environment", keyDigest(key)},
                                                                    {"event", parsed.value}})) +
                             "\n";
    if (!append(line)) {
        ServerLog::error("analytics event lost: " + _path + " cannot take it: " + std::strerror(errno));
        return HttpResponse::text(503, "the event cannot be stored now");
    }
    ServerLog::debug("analytics event " + parsed.value.get("eventName").toText());
    HttpResponse accepted;
    accepted.status = 204;
    return accepted;
}

}  // namespace vortalis::server
