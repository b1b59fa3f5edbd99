#include "engine/net/FrameCodec.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Json.h"

namespace engine::net {

namespace {

constexpr std::size_t HEADER_SIZE = 4;

std::uint32_t readLength(std::string_view header) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(header[i])); };
    return byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
}

bool truthy(const Value& value) {
    if (value.isObject() || value.isArray()) return true;
    if (value.isString()) return !value.string().empty();
    if (value.isNumber()) return value.number() != 0 && !std::isnan(value.number());
    if (value.isBoolean()) return value.toBoolean();
    return false;
}

// A bare "key" is no credential in any message: the quest pushes name their quest by it, and a
// log that hid it could not tell which quest moved. A room's seat tickets go from its game
// server to its master together, as "tickets": either one seats whoever brings it.
constexpr std::array<std::string_view, 5> SECRET_KEYS = {"password", "serviceid", "token", "ticket", "tickets"};

bool isSecretKey(std::string_view key) {
    for (const std::string_view secret : SECRET_KEYS)
        if (key == secret) return true;
    return false;
}

// An e-mail address is personal data, yet a log reader still wants to tell two accounts apart
// and see which provider refused: the first character of the name and the domain are kept
// ("a***@example.org"). Anything that is not an address is hidden whole.
Value maskedAddress(const Value& email) {
    if (!email.isString() || email.string().empty()) return email;
    const std::string& address = email.string();
    const auto at = address.rfind('@');
    if (at == std::string::npos || at == 0) return Value("<hidden>");
    // The whole first character, even when it takes several bytes.
    std::size_t first = 1;
    while (first < at && (static_cast<unsigned char>(address[first]) & 0xC0) == 0x80) ++first;
    return Value(address.substr(0, first) + "***" + address.substr(at));
}

// A name of letters, digits and "_", which JSON writes as it is.
bool plainNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Every record a game relays names its function and key plainly: they skip the escaping pass,
// which cost more than the rest of the message's text.
void appendName(std::string& out, std::string_view name) {
    if (!std::all_of(name.begin(), name.end(), plainNameByte)) return Json::appendQuoted(out, name);
    out += '"';
    out += name;
    out += '"';
}

}  // namespace

bool FrameDecoder::feed(std::string_view bytes, std::vector<std::string>& bodies) {
    std::vector<std::string_view> views;
    const bool sane = feed(bytes, views);
    for (const std::string_view view : views) bodies.emplace_back(view);
    return sane;
}

bool FrameDecoder::feed(std::string_view bytes, std::vector<std::string_view>& bodies) {
    if (_failed) return false;
    while (!bytes.empty()) {
        if (!_inBody) {
            if (_header.empty() && bytes.size() >= HEADER_SIZE) {
                _expected = readLength(bytes);
                bytes.remove_prefix(HEADER_SIZE);
            } else {
                const std::size_t take = std::min(HEADER_SIZE - _header.size(), bytes.size());
                _header.append(bytes.substr(0, take));
                bytes.remove_prefix(take);
                if (_header.size() < HEADER_SIZE) return true;
                _expected = readLength(_header);
                _header.clear();
            }
            if (_expected > _maxBody) {
                _failed = true;
                _refusedLength = _expected;
                _body.clear();
                return false;
            }
            // A frame whole in this read is handed out where it lies: the usual case, one
            // message a read, costs no copy.
            if (bytes.size() >= _expected) {
                bodies.push_back(bytes.substr(0, _expected));
                bytes.remove_prefix(_expected);
                continue;
            }
            _inBody = true;
            _body.clear();
            _body.reserve(_expected);
        }
        const std::size_t take = std::min<std::size_t>(_expected - _body.size(), bytes.size());
        _body.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (_body.size() == _expected) {
            // Only a frame begun in an earlier read completes here, and only the first of a read
            // can be one: a single copy kept for the view is enough.
            _completed.swap(_body);
            _body.clear();
            bodies.push_back(_completed);
            _inBody = false;
        }
    }
    return true;
}

void FrameDecoder::reset() {
    _header.clear();
    _body.clear();
    _completed.clear();
    _expected = 0;
    _inBody = false;
    _failed = false;
    _refusedLength = 0;
}

std::array<char, 4> frameHeader(std::size_t bodySize) {
    const auto length = static_cast<std::uint32_t>(bodySize);
    std::array<char, 4> header{};
    for (std::size_t i = 0; i < header.size(); ++i) header[i] = static_cast<char>((length >> (8 * i)) & 0xff);
    return header;
}

void appendFrame(std::string& out, std::string_view body) {
    const std::array<char, 4> header = frameHeader(body.size());
    out.append(header.data(), header.size());
    out.append(body);
}

std::string encodeFrame(std::string_view body) {
    std::string out;
    out.reserve(HEADER_SIZE + body.size());
    appendFrame(out, body);
    return out;
}

MessageParseResult parseMessage(std::string_view body) {
    MessageParseResult result;
    if (body.empty()) {
        result.error = "empty body";
        return result;
    }
    JsonParseResult parsed = Json::parse(body);
    if (!parsed.ok()) {
        result.error = "not JSON: " + parsed.error;
        return result;
    }
    if (!parsed.value.isObject()) {
        result.error = "not a JSON object";
        return result;
    }
    const Value* function = parsed.value.find("f");
    if (!function || !function->isString() || function->string().empty()) {
        result.error = "no function name under \"f\"";
        return result;
    }
    const Value* args = parsed.value.find("args");
    if (!args || !truthy(*args)) {
        result.error = "no arguments under \"args\"";
        return result;
    }
    ServerMessage message;
    message.function = function->string();
    message.args = *args;
    if (const Value* id = parsed.value.find("id"); id && id->isString()) message.id = id->string();
    if (const Value* stamp = parsed.value.find("s"); stamp && stamp->isNumber()) message.stamp = stamp->number();
    message.whole = std::move(parsed.value);
    result.message = std::move(message);
    return result;
}

std::string messageText(std::string_view function, const Value& args, const std::optional<std::string>& id,
                        std::optional<std::uint32_t> stamp) {
    Value message = Value::object({{"f", std::string(function)}, {"args", args}});
    if (id) message.set("id", *id);
    if (stamp) message.set("s", static_cast<double>(*stamp));
    return Json::stringify(message);
}

void appendQuotedRecordMessageText(std::string& out, std::string_view function, std::string_view key, std::string_view quoted) {
    out.reserve(out.size() + function.size() + key.size() + quoted.size() + 32);
    out += "{\"f\":";
    appendName(out, function);
    out += ",\"args\":{";
    appendName(out, key);
    out += ':';
    out += quoted;
    out += ",\"r\":0}}";
}

std::string quotedRecordMessageText(std::string_view function, std::string_view key, std::string_view quoted) {
    std::string text;
    appendQuotedRecordMessageText(text, function, key, quoted);
    return text;
}

std::string recordMessageText(std::string_view function, std::string_view key, std::string_view record) {
    std::string quoted;
    quoted.reserve(record.size() + record.size() / 4 + 2);
    Json::appendQuoted(quoted, record);
    return quotedRecordMessageText(function, key, quoted);
}

namespace {

enum class ByteKind : std::uint8_t { Plain, Quote, Escape, Other };
// In a record's string, printable ASCII stands for itself; control bytes and bytes above ASCII
// are left to the whole reading.
constexpr std::array<ByteKind, 256> byteKinds() {
    std::array<ByteKind, 256> kinds{};
    for (std::size_t c = 0; c < kinds.size(); ++c) kinds[c] = c < 0x20 || c > 0x7F ? ByteKind::Other : ByteKind::Plain;
    kinds['"'] = ByteKind::Quote;
    kinds['\\'] = ByteKind::Escape;
    return kinds;
}

// Reads the body from its front, only in the plain form readRecordMessage takes.
class RecordScanner {
public:
    explicit RecordScanner(std::string_view body) : _rest(body) {}

    bool take(char c) {
        if (_rest.empty() || _rest.front() != c) return false;
        _rest.remove_prefix(1);
        return true;
    }
    bool done() const { return _rest.empty(); }

    // A quoted name of letters, digits and "_"; the name without its quotes.
    std::optional<std::string_view> name() {
        if (!take('"')) return std::nullopt;
        std::size_t length = 0;
        while (length < _rest.size() && plainNameByte(_rest[length])) ++length;
        if (length == 0 || length == _rest.size() || _rest[length] != '"') return std::nullopt;
        const std::string_view found = _rest.substr(0, length);
        _rest.remove_prefix(length + 1);
        return found;
    }
    // A JSON string whose escapes are only those the writer makes for its own characters, and
    // whose other bytes are printable ASCII: its text, quotes included, and the length of what
    // it stands for.
    std::optional<std::pair<std::string_view, std::size_t>> plainString() {
        if (_rest.empty() || _rest.front() != '"') return std::nullopt;
        static constexpr std::array<ByteKind, 256> KINDS = byteKinds();
        std::size_t at = 1, escapes = 0;
        for (;; ++at) {
            // A record runs some bytes between escapes: the plain ones are passed in a tight loop.
            while (at < _rest.size() && KINDS[static_cast<unsigned char>(_rest[at])] == ByteKind::Plain) ++at;
            if (at >= _rest.size()) return std::nullopt;
            const ByteKind kind = KINDS[static_cast<unsigned char>(_rest[at])];
            if (kind == ByteKind::Quote) break;
            if (kind != ByteKind::Escape || ++at >= _rest.size()) return std::nullopt;
            switch (_rest[at]) {
                case '"': case '\\': case 'b': case 'f': case 'n': case 'r': case 't': ++escapes; break;
                default: return std::nullopt;
            }
        }
        const std::string_view quoted = _rest.substr(0, at + 1);
        _rest.remove_prefix(at + 1);
        return std::pair{quoted, quoted.size() - 2 - escapes};
    }
    // Digits only, as a stamp is written: no sign, fraction or exponent, no leading zero.
    bool wholeNumber() {
        std::size_t length = 0;
        while (length < _rest.size() && _rest[length] >= '0' && _rest[length] <= '9') ++length;
        if (length == 0 || length > 15 || (length > 1 && _rest.front() == '0')) return false;
        _rest.remove_prefix(length);
        return true;
    }

private:
    std::string_view _rest;
};

}  // namespace

std::optional<RecordMessage> readRecordMessage(std::string_view body) {
    RecordScanner scan(body);
    if (!scan.take('{')) return std::nullopt;
    RecordMessage message;
    bool function = false, args = false, id = false, stamp = false;
    do {
        const auto key = scan.name();
        if (!key || !scan.take(':')) return std::nullopt;
        if (*key == "f" && !function) {
            const auto name = scan.name();
            if (!name) return std::nullopt;
            message.function = *name;
            function = true;
        } else if (*key == "args" && !args) {
            const auto recordKey = scan.take('{') ? scan.name() : std::nullopt;
            if (!recordKey || !scan.take(':')) return std::nullopt;
            const auto record = scan.plainString();
            if (!record || !scan.take('}')) return std::nullopt;
            message.key = *recordKey;
            message.quoted = record->first;
            message.textSize = record->second;
            args = true;
        } else if (*key == "id" && !id) {
            if (!scan.plainString()) return std::nullopt;
            id = true;
        } else if (*key == "s" && !stamp) {
            if (!scan.wholeNumber()) return std::nullopt;
            stamp = true;
        } else {
            return std::nullopt;
        }
    } while (scan.take(','));
    if (!scan.take('}') || !scan.done() || !function || !args) return std::nullopt;
    return message;
}

Value maskedForLog(const Value& value) {
    if (value.isArray()) {
        std::vector<Value> entries;
        entries.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) entries.push_back(maskedForLog(value.at(i)));
        return Value::array(std::move(entries));
    }
    if (!value.isObject()) return value;
    Value copy = Value::object();
    for (const auto& [key, entry] : value.asObject())
        copy.set(key, isSecretKey(key) ? Value("***") : key == "email" ? maskedAddress(entry) : maskedForLog(entry));
    return copy;
}

}  // namespace engine::net
