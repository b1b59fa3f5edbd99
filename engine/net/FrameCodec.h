#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine::net {

// The frames of the game's server sockets, the same in both directions: a 4-byte unsigned
// little-endian length, then that many bytes of body (one JSON object as UTF-8 text).
//
// FrameDecoder reassembles frames from whatever pieces the socket delivers: a length header
// split over reads, several frames in one read, empty bodies. A length above the cap is a
// broken or hostile peer: the decoder stops for good (failed()) rather than buffer it, and
// whoever owns the socket closes it. Bodies are handed out whole and never interpreted here.
class FrameDecoder {
public:
    static constexpr std::uint32_t DEFAULT_MAX_BODY = 256 * 1024;

    explicit FrameDecoder(std::uint32_t maxBody = DEFAULT_MAX_BODY) : _maxBody(maxBody) {}

    // Takes the bytes of one read; the frames they complete are appended to `bodies` in order.
    // Returns false once an oversized length has been seen (also on every later call).
    bool feed(std::string_view bytes, std::vector<std::string>& bodies);
    // The same without copying: each body is a view into `bytes` where its frame lies whole in
    // them, else into the decoder's own copy of the one frame that spanned earlier reads. The
    // views stay valid until the next feed or reset, and while `bytes` does.
    bool feed(std::string_view bytes, std::vector<std::string_view>& bodies);

    bool failed() const { return _failed; }
    // The length that made the decoder fail.
    std::uint32_t refusedLength() const { return _refusedLength; }
    // Bytes held for a frame not yet complete (header bytes included).
    std::size_t pending() const { return _header.size() + _body.size(); }
    void reset();

private:
    std::uint32_t _maxBody;
    std::string _header;
    std::string _body;
    // The last frame completed from pieces, which a view of the latest feed may show.
    std::string _completed;
    std::uint32_t _expected = 0;
    bool _inBody = false;
    bool _failed = false;
    std::uint32_t _refusedLength = 0;
};

// The frame of one body: its length header followed by the body.
std::string encodeFrame(std::string_view body);
// The length header alone, for a writer that sends the body from where it lies.
std::array<char, 4> frameHeader(std::size_t bodySize);
void appendFrame(std::string& out, std::string_view body);

// One message as both ends read it: "f" the function, "args" its arguments, "id" the echoed
// request id (text "cmd:N"; optional), "s" the sender's stamp (optional). All other keys of the
// object stay in `whole`.
struct ServerMessage {
    std::string function;
    Value args;
    std::optional<std::string> id;
    std::optional<double> stamp;
    Value whole;
};

struct MessageParseResult {
    std::optional<ServerMessage> message;
    // Empty on success; else what is wrong, for the log (never the body itself).
    std::string error;
    bool ok() const { return message.has_value(); }
};

// A body is a message when it is a JSON object whose "f" is a non-empty text and whose "args"
// is truthy: an object or list, a non-empty text, a non-zero number or true.
MessageParseResult parseMessage(std::string_view body);

// The JSON text of a message with "f", "args" and, when given, "id" and "s".
std::string messageText(std::string_view function, const Value& args, const std::optional<std::string>& id = {},
                        std::optional<std::uint32_t> stamp = {});

// The same text as messageText(function, {key: record, "r": 0}) for a key other than "r", written straight from the
// record: a game server relays every record of every match this way, and building the values
// only to write them out again cost more than the rest of the relay.
std::string recordMessageText(std::string_view function, std::string_view key, std::string_view record);

// A message that carries one record as text, read without building its values: an object of
// "f" (a name of letters, digits and "_"), "args" holding one key (such a name) whose value is
// the record's JSON string, and at most an "id" text and an "s" whole number beside them, each
// key once, no white space, ASCII only, and the record escaped as messageText writes it. Such a
// body is a message parseMessage reads with the same function and record. Any other body
// gives nothing, and is for parseMessage to read or refuse.
struct RecordMessage {
    std::string_view function;
    std::string_view key;
    // The record's JSON string as it came, quotes included: as it stands in a message that
    // carries the record on.
    std::string_view quoted;
    // The length of the record's text itself.
    std::size_t textSize = 0;
};
std::optional<RecordMessage> readRecordMessage(std::string_view body);

// recordMessageText for a record given as its JSON string.
std::string quotedRecordMessageText(std::string_view function, std::string_view key, std::string_view quoted);
// The same text appended to `out`, for a writer that reuses one buffer for every record.
void appendQuotedRecordMessageText(std::string& out, std::string_view function, std::string_view key, std::string_view quoted);

// A copy of the value for a log line, with the values of every "password", "serviceid",
// "token" and "ticket" key (at any depth) replaced by "***", and every "email" address
// cut to its first character and its domain ("a***@example.org"; "<hidden>" when it is no
// address).
Value maskedForLog(const Value& value);

}  // namespace engine::net
