/*
 * Reads one request from the front of the bytes a connection holds, and answers that it is
 * complete, refused or still short. Nothing is remembered between calls, so a caller with more
 * bytes passes the whole buffer again and the head is parsed afresh. The order matters: the head's
 * end is found and its bytes are checked first, and the splitting into request line and header
 * lines relies on that. The body comes last, measured by Content-Length alone.
 */
#include "HttpRequestParser.h"

#include <optional>

namespace vortalis::server {

namespace {

constexpr std::string_view LINE_END = "\r\n";
constexpr std::size_t MAX_METHOD = 16;
// Keeps the sum below 9,999,999,999, which a 64-bit size_t holds with ease. Leading zeros count as
// digits too.
constexpr std::size_t MAX_LENGTH_DIGITS = 10;

// Explicit ranges keep the answer independent of the locale, and bytes from 0x80 up fail whether
// char is signed or not.
bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// A blank is no token character, so a header line "Host : x" fails here, as does ": x" with its
// empty name.
bool isToken(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!isTokenChar(c)) return false;
    return true;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower(c);
    return out;
}

// The result is a view into the caller's bytes and lives no longer than they do.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Whether a comma-separated header value lists that token (any case).
bool listsToken(std::string_view value, std::string_view token) {
    // Only the value is lowered, so the token must be passed in lower case. "keep-alive, Close"
    // asked for "close": the first piece differs, 11 characters go, and " Close" is trimmed and
    // lowered to a match.
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        if (lowered(trimmed(value.substr(0, comma))) == token) return true;
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return false;
}

// `consumed` stays 0 and the request empty, so a refusal gives no place to go on reading from.
HttpParse refused(int status, std::string why) {
    HttpParse parse;
    parse.kind = HttpParse::Kind::Refused;
    parse.status = status;
    parse.why = std::move(why);
    return parse;
}

}  // namespace

// The pointer leads into `headers` and holds only while that vector is unchanged.
const std::string* HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (key == name) return &value;
    return nullptr;
}

HttpParse parseHttpRequest(std::string_view bytes, const HttpRequestLimits& limits) {
    const std::size_t headEnd = bytes.find("\r\n\r\n");
    // The four bytes of the blank line count towards the cap. A head found but too long always
    // meets the 431 below, since the buffer is at least as long as the head; what falls through to
    // "more" has no blank line yet.
    if (headEnd == std::string_view::npos || headEnd + 4 > limits.maxHeadBytes) {
        if (bytes.size() >= limits.maxHeadBytes) return refused(431, "the request head is longer than " + std::to_string(limits.maxHeadBytes) + " bytes");
        // A client that ends its lines in bare line feeds never sends the blank line looked for:
        // refused now, not when its time runs out.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return refused(400, "a line ends in a bare line feed");
        return {};
    }
    std::string_view head = bytes.substr(0, headEnd + 2);  // every line with its CRLF
    // After this pass each CR in the head is followed by LF and each LF preceded by CR, so a
    // search for LINE_END cannot skip a stray line end. Through the unsigned cast, bytes from 0x80
    // up pass, as header values may hold them.
    for (std::size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '\n' && (i == 0 || head[i - 1] != '\r')) return refused(400, "a line ends in a bare line feed");
        if (c == '\r' && (i + 1 >= head.size() || head[i + 1] != '\n')) return refused(400, "a bare carriage return");
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f)
            return refused(400, "a control byte in the request head");
    }

    HttpParse parse;
    HttpRequest& request = parse.request;
    // Always found, because the head ends in CRLF. Bytes that begin with a blank line give an
    // empty request line, refused below for want of spaces.
    std::size_t lineEnd = head.find(LINE_END);
    const std::string_view requestLine = head.substr(0, lineEnd);
    head.remove_prefix(lineEnd + 2);

    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t secondSpace = firstSpace == std::string_view::npos ? firstSpace : requestLine.find(' ', firstSpace + 1);
    if (secondSpace == std::string_view::npos || requestLine.find(' ', secondSpace + 1) != std::string_view::npos)
        return refused(400, "the request line is not \"METHOD target HTTP/1.x\"");
    const std::string_view method = requestLine.substr(0, firstSpace);
    const std::string_view target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = requestLine.substr(secondSpace + 1);
    if (!isToken(method) || method.size() > MAX_METHOD) return refused(400, "the method is no token");
    // The size is tested first, which makes the indexes up to 7 valid. "HTTP/2" is malformed and
    // gets 400, while "HTTP/2.0" is well formed and gets 505 below.
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || version[6] != '.' || version[5] < '0' ||
        version[5] > '9' || version[7] < '0' || version[7] > '9')
        return refused(400, "no HTTP version");
    if (version[5] != '1' || (version[7] != '0' && version[7] != '1')) return refused(505, "only HTTP/1.0 and HTTP/1.1");
    if (target.empty() || target.front() != '/') return refused(400, "the target is not a path");
    // Tab is tested again here because the pass over the head lets it through for header values.
    for (char c : target)
        if (c == '#' || c == '\t' || static_cast<unsigned char>(c) >= 0x80) return refused(400, "the target has a byte a path may not carry");
    request.method = std::string(method);
    request.target = std::string(target);
    // Only the first '?' splits: "/a?b?c" gives path "/a" and query "b?c". Without one, substr up
    // to npos takes the whole target.
    const std::size_t question = target.find('?');
    request.path = std::string(target.substr(0, question));
    if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
    request.minorVersion = version[7] - '0';

    std::optional<std::size_t> length;
    bool close = false, keepAlive = false;
    while (!head.empty()) {
        lineEnd = head.find(LINE_END);
        const std::string_view line = head.substr(0, lineEnd);
        head.remove_prefix(lineEnd + 2);
        // front() is valid because no line here is empty: an empty one would have been the blank
        // line that ended the head.
        if (line.front() == ' ' || line.front() == '\t') return refused(400, "a folded header line");
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) return refused(400, "a header line is not \"Name: value\"");
        if (request.headers.size() >= limits.maxHeaders) return refused(431, "more than " + std::to_string(limits.maxHeaders) + " headers");
        std::string name = lowered(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (name == "content-length") {
            if (value.empty() || value.size() > MAX_LENGTH_DIGITS) return refused(400, "the Content-Length is no length");
            std::size_t n = 0;
            for (char c : value) {
                if (c < '0' || c > '9') return refused(400, "the Content-Length is no length");
                // "120" runs through 1, 12 and 120.
                n = n * 10 + static_cast<std::size_t>(c - '0');
            }
            // Numbers are compared, not text, so "5" and "005" agree.
            if (length && *length != n) return refused(400, "two Content-Lengths disagree");
            length = n;
        } else if (name == "transfer-encoding") {
            return refused(501, "a Transfer-Encoding: bodies are taken with a Content-Length only");
        } else if (name == "connection") {
            // Both flags gather over repeated Connection headers, and "close" wins below whatever
            // the order.
            close = close || listsToken(value, "close");
            keepAlive = keepAlive || listsToken(value, "keep-alive");
        }
        request.headers.emplace_back(std::move(name), std::string(value));
    }
    if (request.minorVersion == 1 && !request.header("host")) return refused(400, "an HTTP/1.1 request without Host");
    request.keepAlive = !close && (request.minorVersion == 1 || keepAlive);

    const std::size_t bodyLength = length.value_or(0);
    // Tested before waiting for the body, so an oversized one is refused on its announced length.
    if (bodyLength > limits.maxBodyBytes) return refused(413, "a body of " + std::to_string(bodyLength) + " bytes is past the cap");
    const std::size_t bodyStart = headEnd + 4;
    // The subtraction cannot wrap, since the blank line was found within the bytes. What was
    // parsed so far is dropped and made again on the next call.
    if (bytes.size() - bodyStart < bodyLength) return {};
    request.body = std::string(bytes.substr(bodyStart, bodyLength));
    parse.kind = HttpParse::Kind::Complete;
    // With a 44-byte headEnd and "Content-Length: 5", the body starts at 48 and 53 bytes are
    // consumed.
    parse.consumed = bodyStart + bodyLength;
    return parse;
}

}  // namespace vortalis::server
