/*
 * Answers a request by decoding its path to a relative one, looking that up in the folders in
 * their given order, and reading the file whole into the response. When a name ending in ".gz" is
 * not found, the name without the suffix is looked up and its file is sent compressed. Those
 * compressed bytes are the only file contents kept between requests, and they are made anew when
 * the file's time or size changes.
 */
#include "FileServerRole.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "ServerLog.h"
#include "engine/crypto/Deflate.h"

namespace vortalis::server {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view COMPRESSED_SUFFIX = ".gz";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Whether `path` is `folder` or lies under it; both canonical.
bool inside(const fs::path& path, const fs::path& folder) {
    // Compared component by component, not as text: "/data/content2" shares a text prefix with
    // "/data/content" but is not inside it. A path that runs out before the folder does is outside
    // too.
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    // An empty file inserts nothing, which sets the fail bit of bytes and not the bad bit of in,
    // so it still reads as an empty string rather than as a failure.
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

HttpResponse fileResponse(std::string bytes, std::string contentType) {
    HttpResponse response;
    response.contentType = std::move(contentType);
    response.body = std::move(bytes);
    return response;
}

}  // namespace

FileServerRole::FileServerRole(std::vector<fs::path> folders) {
    for (const auto& folder : folders) {
        std::error_code error;
        // The check in find compares against these paths, so they must have their links resolved
        // as well. A folder missing now stays unserved for the life of this object, even if it
        // appears later.
        const fs::path canonical = fs::canonical(folder, error);
        if (error || !fs::is_directory(canonical, error)) {
            ServerLog::warning("the file server's folder " + folder.string() + " is not a folder; it is not served");
            continue;
        }
        _folders.push_back(canonical);
    }
}

std::optional<std::string> FileServerRole::relativePath(std::string_view path) {
    if (path.empty() || path.front() != '/') return std::nullopt;
    std::string decoded;
    for (std::size_t i = 1; i < path.size(); ++i) {
        char c = path[i];
        if (c == '%') {
            // Both digits must lie within the path: "/%4" fails here, while "/%2F" gives 2 * 16 +
            // 15 = 47, a slash. Decoding happens once, so "%252e" becomes the literal text "%2e".
            const int high = i + 2 < path.size() ? hexValue(path[i + 1]) : -1;
            const int low = high >= 0 ? hexValue(path[i + 2]) : -1;
            if (low < 0) return std::nullopt;
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        // Tested after decoding, so escaped characters are caught too. The cast keeps UTF-8 bytes
        // from 0x80 up from comparing as negative where char is signed.
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
        decoded += c;
    }
    // Every segment decoded: "%2e%2e" and "..%2f" are as unsafe as ".." and "../".
    std::size_t start = 0;
    // Runs once more after the last slash, so "a/" ends in an empty segment and is refused, as is
    // an empty decoded path.
    while (true) {
        const std::size_t slash = decoded.find('/', start);
        const std::string_view segment = std::string_view(decoded).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return decoded;
}

std::string FileServerRole::contentTypeOf(std::string_view fileName) {
    static const std::map<std::string, std::string, std::less<>> types = {
        {".json", "application/json"}, {".xml", "application/xml"},   {".png", "image/png"},
        {".jpg", "image/jpeg"},        {".jpeg", "image/jpeg"},        {".mp3", "audio/mpeg"},
        {".ogg", "audio/ogg"},         {".wav", "audio/wav"},          {".txt", "text/plain; charset=utf-8"},
        {".fnt", "text/plain; charset=utf-8"}, {".atlas", "text/plain; charset=utf-8"}, {".html", "text/html; charset=utf-8"},
        {".css", "text/css"},          {".js", "text/javascript"},     {".svg", "image/svg+xml"},
    };
    // The extension is sought in the last segment only: "v1.2/readme" has none, although its
    // folder has a dot.
    const std::size_t slash = fileName.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return "application/octet-stream";
    std::string extension(name.substr(dot));
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto found = types.find(extension);
    return found == types.end() ? "application/octet-stream" : found->second;
}

std::optional<fs::path> FileServerRole::find(const std::string& relative) const {
    for (const auto& folder : _folders) {
        std::error_code error;
        // Fails when the file does not exist, which simply moves the search to the next folder.
        // Links are resolved here, so the check below sees where the file really lies.
        const fs::path path = fs::canonical(folder / relative, error);
        if (error) continue;
        if (!inside(path, folder)) {
            ServerLog::warning("the file server refused " + relative + ": it leads out of its folder");
            continue;
        }
        if (fs::is_regular_file(path, error)) return path;
    }
    return std::nullopt;
}

std::optional<std::string> FileServerRole::compressed(const fs::path& plain) {
    std::error_code error;
    // Time and size are taken before the contents are read: if the file changes in between, the
    // entry carries the older stamp and the next request compresses again.
    const auto modified = fs::last_write_time(plain, error);
    const auto size = error ? 0 : fs::file_size(plain, error);
    if (error) return std::nullopt;
    // Creates an empty entry on first use. Empty bytes count as not filled, so an entry left by a
    // failed read is tried again next time. Entries are not removed, so the map grows with the
    // number of different files asked for this way.
    auto& cached = _compressed[plain];
    if (cached.bytes.empty() || cached.modified != modified || cached.size != size) {
        const auto bytes = readFile(plain);
        if (!bytes) return std::nullopt;
        cached = {modified, size, engine::Deflate::deflateRaw(*bytes)};
    }
    return cached.bytes;
}

HttpResponse FileServerRole::answer(const HttpRequest& request) {
    if (request.method != "GET" && request.method != "HEAD") {
        HttpResponse response = HttpResponse::text(405, "only GET and HEAD");
        response.headers.emplace_back("Allow", "GET, HEAD");
        return response;
    }
    // Answered before the path is decoded, since relativePath refuses "/" for its empty segment
    // and the reply would be 400 instead of 404.
    if (request.path == "/") return HttpResponse::text(404, "no such file");
    const auto relative = relativePath(request.path);
    if (!relative) {
        ServerLog::warning("the file server refused the path " + request.path);
        return HttpResponse::text(400, "not a path of a file");
    }
    // A file kept under the full name wins, even one ending in ".gz". If it is found but cannot be
    // read the answer is 500, with no fallback to compressing the plain one.
    if (const auto path = find(*relative)) {
        if (auto bytes = readFile(*path)) return fileResponse(std::move(*bytes), contentTypeOf(*relative));
        return HttpResponse::text(500, "the file cannot be read");
    }
    if (endsWith(*relative, COMPRESSED_SUFFIX)) {
        // "data.json.gz" looks up "data.json". A bare ".gz" leaves an empty name, which resolves
        // to the folder itself and is passed over as not a regular file.
        if (const auto plain = find(relative->substr(0, relative->size() - COMPRESSED_SUFFIX.size()))) {
            if (auto bytes = compressed(*plain)) return fileResponse(std::move(*bytes), "application/octet-stream");
            return HttpResponse::text(500, "the file cannot be read");
        }
    }
    return HttpResponse::text(404, "no such file");
}

}  // namespace vortalis::server
