// Any bytes as what clients send the HTTP roles, under limits the first bytes choose: requests
// come out one after another, each whole and within the limits, or the stream is refused with
// one of the documented statuses; a prefix of a request never reads as another request; and
// no path the file server accepts can name anything outside its folders.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FileServerRole.h"
#include "HttpRequestParser.h"

namespace {

bool documentedRefusal(int status) {
    return status == 400 || status == 413 || status == 431 || status == 501 || status == 505;
}

void checkPath(const std::string& path) {
    const auto relative = vortalis::server::FileServerRole::relativePath(path);
    if (!relative) return;
    if (relative->empty() || relative->front() == '/' || relative->find('\\') != std::string::npos ||
        relative->find('\0') != std::string::npos)
        __builtin_trap();
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = relative->find('/', start);
        const std::string segment = relative->substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") __builtin_trap();
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    vortalis::server::HttpRequestLimits limits;
    limits.maxHeadBytes = 16 + static_cast<std::size_t>(data[0]) * 8;
    limits.maxHeaders = 1 + data[1] % 16;
    limits.maxBodyBytes = static_cast<std::size_t>(data[1]) * 4;
    std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);
    using Kind = vortalis::server::HttpParse::Kind;
    while (!stream.empty()) {
        const auto parse = vortalis::server::parseHttpRequest(stream, limits);
        if (parse.kind == Kind::More) {
            if (stream.size() >= limits.maxHeadBytes + limits.maxBodyBytes) __builtin_trap();
            break;
        }
        if (parse.kind == Kind::Refused) {
            if (!documentedRefusal(parse.status) || parse.why.empty()) __builtin_trap();
            break;
        }
        const auto& request = parse.request;
        if (parse.consumed == 0 || parse.consumed > stream.size()) __builtin_trap();
        if (request.body.size() > limits.maxBodyBytes || request.headers.size() > limits.maxHeaders) __builtin_trap();
        if (parse.consumed - request.body.size() > limits.maxHeadBytes) __builtin_trap();
        if (request.path.empty() || request.path.front() != '/') __builtin_trap();
        checkPath(request.path);
        // Every shorter prefix of this request is still waiting for more of it.
        const auto shorter = vortalis::server::parseHttpRequest(stream.substr(0, parse.consumed - 1), limits);
        if (shorter.kind == Kind::Complete) __builtin_trap();
        stream.remove_prefix(parse.consumed);
    }
    checkPath(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
