#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vortalis::server {

// One HTTP/1.0 or HTTP/1.1 request as the server's HTTP roles see it.
struct HttpRequest {
    std::string method;
    std::string target;  // as sent: "/strings/lang_en-US.json?v=r12"
    std::string path;    // the target up to '?', still percent-encoded
    std::string query;   // after '?', without it
    int minorVersion = 1;
    // Names in lower case, values without the blanks around them, in the order sent.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Whether the client keeps the connection after the answer: HTTP/1.1 unless it says
    // "close", HTTP/1.0 only when it says "keep-alive".
    bool keepAlive = true;

    // The first header of that lower-case name; nullptr when there is none.
    const std::string* header(std::string_view name) const;
};

struct HttpRequestLimits {
    // The request line and every header line together, with their line ends.
    std::size_t maxHeadBytes = 8 * 1024;
    std::size_t maxHeaders = 64;
    std::size_t maxBodyBytes = 64 * 1024;
};

// What the bytes received so far on a connection make of its next request. Nothing is read past
// the request: the bytes after `consumed` belong to the next one (pipelining).
//
// Refused, with the status to answer and close on: 400 for anything malformed (request line,
// header syntax, folded lines, a bare line feed, control bytes, a Content-Length that is not
// digits or disagrees with another, an HTTP/1.1 request without Host, a target that is not a
// path), 413 for a body past the cap, 431 for a head past the cap or too many headers, 501 for a
// Transfer-Encoding (bodies come with a length only), 505 for another HTTP version. A head
// past the cap is refused as soon as the cap is passed, whatever else arrives.
struct HttpParse {
    enum class Kind { More, Refused, Complete } kind = Kind::More;
    int status = 0;
    std::string why;
    std::size_t consumed = 0;
    HttpRequest request;
};

HttpParse parseHttpRequest(std::string_view bytes, const HttpRequestLimits& limits);

}  // namespace vortalis::server
