#include "engine/core/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/NumberText.h"

namespace engine {

namespace {

// Deeper nesting than any game file has; a limit keeps hostile input from exhausting the stack
// when the parsed value is later walked or destroyed recursively.
constexpr std::size_t MAX_DEPTH = 512;

// Builds Values straight from the parser's events, without an intermediate DOM.
class ValueBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    Value result;
    std::string error;
    std::size_t errorOffset = 0;

    bool null() override { return add(Value(nullptr)); }
    bool boolean(bool b) override { return add(Value(b)); }
    bool number_integer(number_integer_t n) override { return add(Value(static_cast<double>(n))); }
    bool number_unsigned(number_unsigned_t n) override { return add(Value(static_cast<double>(n))); }
    bool number_float(number_float_t n, const string_t&) override { return add(Value(n)); }
    bool string(string_t& s) override { return add(Value(std::move(s))); }
    bool binary(binary_t&) override { return add(Value(nullptr)); }

    bool start_object(std::size_t) override {
        auto object = std::make_shared<ValueObject>();
        ValueObject* raw = object.get();
        if (!add(Value(std::move(object)))) return false;
        _stack.push_back({raw, nullptr});
        return checkDepth();
    }
    bool key(string_t& k) override {
        _pendingKey = std::move(k);
        return true;
    }
    bool end_object() override {
        _stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        auto array = std::make_shared<ValueArray>();
        ValueArray* raw = array.get();
        if (!add(Value(std::move(array)))) return false;
        _stack.push_back({nullptr, raw});
        return checkDepth();
    }
    bool end_array() override {
        _stack.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        std::string what = ex.what();
        // The library prefixes its own error id; the rest already names line, column and cause.
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        fail(position, what);
        return false;
    }

private:
    struct Frame {
        ValueObject* object;
        ValueArray* array;
    };

    bool add(Value v) {
        if (_stack.empty()) {
            result = std::move(v);
            return true;
        }
        Frame& top = _stack.back();
        if (top.object) top.object->set(std::move(_pendingKey), std::move(v));
        else top.array->entries.push_back(std::move(v));
        return true;
    }
    bool checkDepth() {
        if (_stack.size() <= MAX_DEPTH) return true;
        fail(0, "nesting deeper than " + std::to_string(MAX_DEPTH) + " levels");
        return false;
    }
    void fail(std::size_t position, std::string message) {
        if (!error.empty()) return;
        error = std::move(message);
        errorOffset = position;
    }

    std::vector<Frame> _stack;
    std::string _pendingKey;
};

// The common text (plain ASCII, numbers of ordinary size, no Unicode escapes) read in one pass
// straight into Values: the library's lexer costs some eighty instructions a byte, and a game
// server parses every record it relays. Anything else (a byte above 0x7F, a Unicode escape, a
// long integer, a number out of range, deep nesting, and every error) is left to the library,
// so the refusals and their messages are exactly the library's, and what this reads, it reads
// to the Value the library would give.
class QuickReader {
public:
    explicit QuickReader(std::string_view text) : _at(text.data()), _end(text.data() + text.size()) {}

    std::optional<Value> read() {
        skipSpace();
        Value value;
        if (!readValue(value, 0)) return std::nullopt;
        skipSpace();
        if (_at != _end) return std::nullopt;
        return value;
    }

private:
    // Below the library's own limit, so that nesting near it is judged by the library.
    static constexpr std::size_t MOST_DEPTH = MAX_DEPTH / 2;

    void skipSpace() {
        while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t')) ++_at;
    }

    bool literal(std::string_view word) {
        if (static_cast<std::size_t>(_end - _at) < word.size() || std::string_view(_at, word.size()) != word) return false;
        _at += word.size();
        return true;
    }

    bool readValue(Value& out, std::size_t depth) {
        if (_at == _end) return false;
        switch (*_at) {
            case '{': return readObject(out, depth + 1);
            case '[': return readArray(out, depth + 1);
            case '"': {
                std::string text;
                if (!readString(text)) return false;
                out = Value(std::move(text));
                return true;
            }
            case 't': out = Value(true); return literal("true");
            case 'f': out = Value(false); return literal("false");
            case 'n': out = Value(nullptr); return literal("null");
            default: return readNumber(out);
        }
    }

    // The entries of an object or a list, the opening bracket read, up to and with `closer`.
    template <class ReadEntry>
    bool readEntries(char closer, ReadEntry readEntry) {
        skipSpace();
        if (_at != _end && *_at == closer) {
            ++_at;
            return true;
        }
        while (true) {
            skipSpace();
            if (!readEntry()) return false;
            skipSpace();
            if (_at == _end) return false;
            if (*_at == closer) {
                ++_at;
                return true;
            }
            if (*_at != ',') return false;
            ++_at;
        }
    }

    bool readObject(Value& out, std::size_t depth) {
        if (depth > MOST_DEPTH) return false;
        ++_at;
        auto object = std::make_shared<ValueObject>();
        const bool read = readEntries('}', [&] {
            if (_at == _end || *_at != '"') return false;
            std::string key;
            if (!readString(key)) return false;
            skipSpace();
            if (_at == _end || *_at != ':') return false;
            ++_at;
            skipSpace();
            Value value;
            if (!readValue(value, depth)) return false;
            object->set(std::move(key), std::move(value));
            return true;
        });
        if (!read) return false;
        out = Value(std::move(object));
        return true;
    }

    bool readArray(Value& out, std::size_t depth) {
        if (depth > MOST_DEPTH) return false;
        ++_at;
        auto array = std::make_shared<ValueArray>();
        const bool read = readEntries(']', [&] {
            Value value;
            if (!readValue(value, depth)) return false;
            array->entries.push_back(std::move(value));
            return true;
        });
        if (!read) return false;
        out = Value(std::move(array));
        return true;
    }

    // At the opening quote. The text is written in place: a record relayed as JSON text inside
    // JSON has an escaped quote every few characters.
    bool readString(std::string& out) {
        ++_at;
        const char* close = _at;
        while (close != _end && *close != '"') close += *close == '\\' && close + 1 != _end ? 2 : 1;
        if (close == _end) return false;
        // Never longer than its escaped form.
        out.resize(static_cast<std::size_t>(close - _at));
        char* into = out.data();
        for (; _at != close; ++_at) {
            const auto c = static_cast<unsigned char>(*_at);
            if (c < 0x20 || c > 0x7F) return false;
            if (c != '\\') {
                *into++ = static_cast<char>(c);
                continue;
            }
            switch (*++_at) {
                case '"': *into++ = '"'; break;
                case '\\': *into++ = '\\'; break;
                case '/': *into++ = '/'; break;
                case 'b': *into++ = '\b'; break;
                case 'f': *into++ = '\f'; break;
                case 'n': *into++ = '\n'; break;
                case 'r': *into++ = '\r'; break;
                case 't': *into++ = '\t'; break;
                default: return false;
            }
        }
        out.resize(static_cast<std::size_t>(into - out.data()));
        ++_at;
        return true;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    bool readNumber(Value& out) {
        const char* start = _at;
        const char* at = _at;
        const bool negative = at != _end && *at == '-';
        if (negative) ++at;
        if (at == _end || !digit(*at)) return false;
        const char* digits = at;
        if (*at == '0') ++at;
        else
            while (at != _end && digit(*at)) ++at;
        const std::size_t integerDigits = static_cast<std::size_t>(at - digits);
        bool whole = true;
        if (at != _end && *at == '.') {
            whole = false;
            ++at;
            if (at == _end || !digit(*at)) return false;
            while (at != _end && digit(*at)) ++at;
        }
        if (at != _end && (*at == 'e' || *at == 'E')) {
            whole = false;
            ++at;
            if (at != _end && (*at == '+' || *at == '-')) ++at;
            if (at == _end || !digit(*at)) return false;
            while (at != _end && digit(*at)) ++at;
        }
        if (whole) {
            // The library reads an integer as one and converts it: "-0" is 0, not -0.
            if (integerDigits > 18) return false;
            std::int64_t value = 0;
            for (const char* d = digits; d != at; ++d) value = value * 10 + (*d - '0');
            out = Value(static_cast<double>(negative ? -value : value));
        } else {
            double value = 0;
            const auto [end, failure] = std::from_chars(start, at, value);
            // Out of range either way (the library refuses an overflow): the library decides.
            if (failure != std::errc() || end != at || !std::isfinite(value)) return false;
            out = Value(value);
        }
        _at = at;
        return true;
    }

    const char* _at;
    const char* _end;
};

// The escape of each character below 0x20, and of the quote and the backslash; 0 for the rest.
constexpr std::array<char, 128> shortEscapes() {
    std::array<char, 128> escapes{};
    escapes['"'] = '"';
    escapes['\\'] = '\\';
    escapes['\b'] = 'b';
    escapes['\f'] = 'f';
    escapes['\n'] = 'n';
    escapes['\r'] = 'r';
    escapes['\t'] = 't';
    return escapes;
}

void writeString(std::string& out, std::string_view s) {
    static constexpr char HEX[] = "0123456789abcdef";
    static constexpr std::array<char, 128> SHORT = shortEscapes();
    // Sized first and written in place: a server relays records that are JSON text inside JSON,
    // with an escaped quote every few characters, and this runs for every byte it passes on.
    std::size_t length = s.size() + 2;
    for (const char byte : s) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20) length += SHORT[c] ? 1 : 5;
        else if (c == '"' || c == '\\') length += 1;
    }
    const std::size_t start = out.size();
    out.resize(start + length);
    char* into = out.data() + start;
    *into++ = '"';
    for (const char byte : s) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x20 && c != '"' && c != '\\') {
            *into++ = byte;
        } else if (SHORT[c]) {
            *into++ = '\\';
            *into++ = SHORT[c];
        } else {
            *into++ = '\\';
            *into++ = 'u';
            *into++ = '0';
            *into++ = '0';
            *into++ = HEX[c >> 4];
            *into++ = HEX[c & 15];
        }
    }
    *into = '"';
}

class Writer {
public:
    explicit Writer(int indent) : _indent(indent) {}

    void write(const Value& v) {
        switch (v.kind()) {
            case Value::Kind::Null: _out += "null"; return;
            case Value::Kind::Boolean: _out += v.boolean() ? "true" : "false"; return;
            case Value::Kind::Number:
                _out += std::isfinite(v.number()) ? NumberText::format(v.number()) : "null";
                return;
            case Value::Kind::String: writeString(_out, v.string()); return;
            case Value::Kind::Array: writeArray(v); return;
            case Value::Kind::Object: writeObject(v); return;
            default: _out += "null"; return;  // only reached inside arrays
        }
    }

    std::string take() { return std::move(_out); }

private:
    static bool skipped(const Value& v) { return v.isUndefined() || v.isFunction() || v.isNative(); }

    void enter(const void* container) {
        for (const void* open : _open)
            if (open == container) throw std::invalid_argument("Converting circular structure to JSON");
        if (_open.size() >= MAX_DEPTH) throw std::invalid_argument("JSON nesting too deep to write");
        _open.push_back(container);
    }

    void newline() {
        if (_indent < 0) return;
        _out += '\n';
        _out.append(_open.size() * static_cast<std::size_t>(_indent), ' ');
    }

    void writeArray(const Value& v) {
        const auto& entries = v.asArray().entries;
        if (entries.empty()) {
            _out += "[]";
            return;
        }
        enter(&v.asArray());
        _out += '[';
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i) _out += ',';
            newline();
            write(entries[i]);
        }
        _open.pop_back();
        newline();
        _out += ']';
    }

    void writeObject(const Value& v) {
        const ValueObject& object = v.asObject();
        enter(&object);
        _out += '{';
        bool first = true;
        for (const auto& [key, value] : object) {
            if (skipped(value)) continue;
            if (!first) _out += ',';
            first = false;
            newline();
            writeString(_out, key);
            _out += _indent < 0 ? ":" : ": ";
            write(value);
        }
        _open.pop_back();
        if (!first) newline();
        _out += '}';
    }

    int _indent;
    std::string _out;
    std::vector<const void*> _open;
};

}  // namespace

namespace Json {

JsonParseResult parse(std::string_view text) {
    if (std::optional<Value> quick = QuickReader(text).read()) {
        JsonParseResult result;
        result.value = std::move(*quick);
        return result;
    }
    return parseThroughLibrary(text);
}

JsonParseResult parseThroughLibrary(std::string_view text) {
    ValueBuilder builder;
    JsonParseResult result;
    // The parser takes a NUL byte for the end of its input, so "123" followed by a NUL and
    // anything at all would pass as 123: a record or frame could hide bytes behind one. A NUL
    // is never valid in JSON text (inside a string it must be escaped), so it is refused here.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        result.error = "NUL byte at offset " + std::to_string(nul) + "; JSON text cannot hold one";
        result.offset = nul;
        return result;
    }
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
    if (!ok || !builder.error.empty()) {
        result.error = builder.error.empty() ? std::string("malformed JSON") : builder.error;
        result.offset = builder.errorOffset;
        return result;
    }
    result.value = std::move(builder.result);
    return result;
}

void appendQuoted(std::string& out, std::string_view text) { writeString(out, text); }

std::string stringify(const Value& value, int indent) {
    if (value.isUndefined() || value.isFunction() || value.isNative()) return "";
    Writer writer(indent);
    writer.write(value);
    return writer.take();
}

}  // namespace Json
}  // namespace engine
