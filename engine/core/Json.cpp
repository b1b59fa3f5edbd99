#include "engine/core/Json.h"

#include <cmath>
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

void writeString(std::string& out, const std::string& s) {
    static const char* HEX = "0123456789abcdef";
    out.reserve(out.size() + s.size() + 2);
    out += '"';
    // Runs of characters that need no escape go in whole: most text has none (a server relays
    // records that are JSON text inside JSON, so this runs for every byte it passes on).
    std::size_t plain = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s, plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out += HEX[c >> 4];
                out += HEX[c & 15];
        }
    }
    out.append(s, plain, s.size() - plain);
    out += '"';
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

std::string stringify(const Value& value, int indent) {
    if (value.isUndefined() || value.isFunction() || value.isNative()) return "";
    Writer writer(indent);
    writer.write(value);
    return writer.take();
}

}  // namespace Json
}  // namespace engine
