/*
 * Drives parseHttpRequest with literal bytes and checks which of three results comes back: More
 * while bytes are lacking, Complete with the request and the count consumed, or Refused with a
 * status. The caller keeps the stream, so a following request is parsed from the offset that
 * consumed gives. No sockets are involved.
 */
#include "HttpRequestParser.h"

#include <gtest/gtest.h>

#include <string>

namespace vortalis::server {
namespace {

// Two requests sent back to back, the second with a body: read from any cut of the stream, the
// first is whole only once its head has come, and the bytes after it are the second's.
TEST(HttpRequestParser, PipelinedRequestsComeOutWholeFromEveryCut) {
    const std::string first = "GET /strings/lang_en-US.json?v=r9 HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n";
    // The blanks around 7 must be trimmed before the length is read; the body is exactly 7 bytes.
    // Being HTTP/1.0, this request passes without a Host header.
    const std::string second =
        "POST /collect/api/1/ HTTP/1.0\r\nContent-type: application/json\r\nContent-Length:  7 \r\n\r\n{\"a\":1}";
    const std::string stream = first + second;
    const HttpRequestLimits limits;
    // The bound is inclusive so that the last pass sees the whole stream. At cut == first.size()
    // the second parse gets an empty view, which must give More, not Refused.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        const HttpParse parse = parseHttpRequest(std::string_view(stream).substr(0, cut), limits);
        if (cut < first.size()) {
            ASSERT_EQ(parse.kind, HttpParse::Kind::More);
            continue;
        }
        ASSERT_EQ(parse.kind, HttpParse::Kind::Complete);
        // Must stay first.size() even when bytes of the second request are already in the view.
        ASSERT_EQ(parse.consumed, first.size());
        EXPECT_EQ(parse.request.path, "/strings/lang_en-US.json");
        EXPECT_EQ(parse.request.query, "v=r9");
        EXPECT_TRUE(parse.request.keepAlive);
        const HttpParse next = parseHttpRequest(std::string_view(stream).substr(first.size(), cut - first.size()), limits);
        if (cut < stream.size()) {
            ASSERT_EQ(next.kind, HttpParse::Kind::More);
            continue;
        }
        ASSERT_EQ(next.kind, HttpParse::Kind::Complete);
        EXPECT_EQ(next.request.body, "{\"a\":1}");
        // Sent as Content-type and looked up in lower case, so header names have to match
        // regardless of case.
        EXPECT_EQ(*next.request.header("content-type"), "application/json");
        EXPECT_FALSE(next.request.keepAlive) << "HTTP/1.0 closes unless asked";
    }
}

TEST(HttpRequestParser, ConnectionChoices) {
    struct Case {
        const char* head;
        bool keepAlive;
    };
    // The version sets the default and Connection overrides it; names and tokens ignore case, and
    // close wins when both tokens are listed.
    const Case cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", true},
        {"GET / HTTP/1.1\r\nHost: x\r\nConnection: Keep-Alive, CLOSE\r\n\r\n", false},
        {"GET / HTTP/1.0\r\n\r\n", false},
        {"GET / HTTP/1.0\r\nconnection: keep-alive\r\n\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        const HttpParse parse = parseHttpRequest(c.head, {});
        ASSERT_EQ(parse.kind, HttpParse::Kind::Complete) << parse.why;
        EXPECT_EQ(parse.request.keepAlive, c.keepAlive);
    }
}

TEST(HttpRequestParser, MalformedHeadsAreRefusedWithTheirStatus) {
    struct Case {
        const char* name;
        // A std::string rather than a pointer, because one case holds a NUL: its explicit length
        // of 28 keeps the bytes after it.
        std::string bytes;
        int status;
    };
    // The eleven-digit length has the value 1, so digits are counted, leading zeros included. The
    // line-feed case has no CRLF at all, yet must be refused rather than wait for More.
    const Case cases[] = {
        {"a folded header", "GET / HTTP/1.1\r\nHost: x\r\n  folded\r\n\r\n", 400},
        {"a header without colon", "GET / HTTP/1.1\r\nHost x\r\n\r\n", 400},
        {"a blank in a header name", "GET / HTTP/1.1\r\nHost : x\r\n\r\n", 400},
        {"a signed length", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: +5\r\n\r\n", 400},
        {"a length past ten digits", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 00000000001\r\n\r\n", 400},
        {"a space too many", "GET  / HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"a lower-case version", "GET / http/1.1\r\nHost: x\r\n\r\n", 400},
        {"a NUL in the head", std::string("GET / HTTP/1.1\r\nHost: \0x\r\n\r\n", 28), 400},
        {"a bare carriage return", "GET / HTTP/1.1\r\nHost: x\ry\r\n\r\n", 400},
        {"lines that all end in bare line feeds", "GET / HTTP/1.1\nHost: x\n\n", 400},
        {"HTTP/1.2", "GET / HTTP/1.2\r\nHost: x\r\n\r\n", 505},
        {"too many headers", "GET / HTTP/1.1\r\n" + [] {
             std::string many;
             // With Host added after the loop, the head carries 66 headers.
             for (int i = 0; i < 65; ++i) many += "X-" + std::to_string(i) + ": 1\r\n";
             return many;
         }() + "Host: x\r\n\r\n", 431},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpParse parse = parseHttpRequest(c.bytes, {});
        ASSERT_EQ(parse.kind, HttpParse::Kind::Refused);
        EXPECT_EQ(parse.status, c.status) << parse.why;
    }
}

}  // namespace
}  // namespace vortalis::server
