/*
 * Turns nested loose values into indented text, or into a copied tree, with credentials masked on
 * the way. Both walks recurse depth first and keep the containers they are currently inside on a
 * path, which is how they stop at cycles. Both ask isSecretKey about each object key before
 * descending, so a masked value is never visited. The text walk appends to one string shared with
 * argumentsText, which writes the index in front of each argument.
 */
#include "utils/ObjectTracer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/core/NumberText.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
using engine::Value;

constexpr std::string_view INDENT_STEP = "    ";

// Searched for anywhere in the normalized name, so entries must be lower case without separators:
// "API_Key" becomes "apikey" and matches, while an entry spelled "api_key" never could.
constexpr std::array<std::string_view, 16> SECRET_PARTS = {
    "password", "passwd",     "passphrase", "secret",    "token",   "credential",
    "signature", "receipt",   "apikey",     "privatekey", "accesskey", "sessionkey",
    "authkey",  "remotekey", "encryptionkey", "cipherkey"};
// Matched only at the end, because "pass" anywhere would also mask "passenger".
constexpr std::array<std::string_view, 2> SECRET_ENDINGS = {"pass", "pwd"};
// Matched against the whole name, because "auth" anywhere would also mask "author".
constexpr std::array<std::string_view, 5> SECRET_NAMES = {"auth", "authorization", "cookie", "sig", "serviceid"};

// The shared instance behind an array or object, nullptr for anything else.
const void* containerIdentity(const Value& value) {
    // The address serves only for comparison; it takes no ownership, so the value must stay alive
    // during the walk.
    if (value.isArray()) return value.arrayRef().get();
    if (value.isObject()) return value.objectRef().get();
    return nullptr;
}

// The range check keeps the caller's cast defined, since converting an out-of-range double to an
// integer is undefined. 2147483647.0 passes; 2147483648.0, 2.5 and NaN do not.
bool fitsInt32(double n) {
    return std::isfinite(n) && std::trunc(n) == n && n >= -2147483648.0 && n <= 2147483647.0;
}

// The runtime's name of a scalar's type, as the structure text shows it.
std::string scalarText(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Undefined: return "undefined (void)";
        case Value::Kind::Null: return "null (null)";
        case Value::Kind::Boolean: return value.toText() + " (Boolean)";
        case Value::Kind::Number: {
            const double n = value.number();
            // A whole number prints as an int even though it is held as a double: 3.0 gives "3
            // (int)", 2.5 goes to the line below.
            if (fitsInt32(n)) return std::to_string(static_cast<std::int32_t>(n)) + " (int)";
            return engine::NumberText::format(n) + " (Number)";
        }
        case Value::Kind::String: return value.string() + " (String)";
        case Value::Kind::Function: return value.toText() + " (Function)";
        default: return value.toText() + " (Native)";
    }
}

class StructureWriter {
public:
    explicit StructureWriter(std::string& out) : _out(out) {}

    // Appends one value and its line break. The caller has already written the index or key, and
    // indent comes back as it was passed in, so siblings line up.
    void write(const Value& value, std::string& indent) {
        const void* container = containerIdentity(value);
        if (!container) {
            _out += scalarText(value);
            _out += '\n';
            return;
        }
        // Only enclosing containers count as circular. One that appears twice side by side is
        // printed in full both times, because its entry is popped when it closes.
        if (std::find(_path.begin(), _path.end(), container) != _path.end()) {
            _out += value.isArray() ? "[circular reference] (Array)\n" : "[circular reference] (Object)\n";
            return;
        }
        _path.push_back(container);
        indent += INDENT_STEP;
        if (value.isArray()) {
            _out += " (Array) [ \n";
            const auto& entries = value.asArray().entries;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                _out += indent;
                _out += std::to_string(i);
                _out += ": ";
                write(entries[i], indent);
            }
        } else {
            _out += " (Object) { \n";
            for (const auto& [key, item] : value.asObject()) {
                _out += indent;
                _out += key;
                _out += " => ";
                // The test comes before the recursion, so a whole object or array under a secret
                // key collapses to the mask and not even its structure shows.
                if (ObjectTracer::isSecretKey(key)) {
                    _out += ObjectTracer::REDACTED;
                    _out += '\n';
                } else {
                    write(item, indent);
                }
            }
        }
        // Undone before the closing bracket is written, so the bracket lines up with the line that
        // opened the container.
        indent.resize(indent.size() - INDENT_STEP.size());
        _out += indent;
        _out += value.isArray() ? "]\n" : "}\n";
        _path.pop_back();
    }

private:
    std::string& _out;
    std::vector<const void*> _path;  // the containers being printed, outermost first
};

// Rebuilds containers and hands back other values as they are. The path holds the source's
// containers, not the copies; a container reached by two separate routes is copied twice.
Value redactedCopy(const Value& value, std::vector<const void*>& path) {
    const void* container = containerIdentity(value);
    if (!container) return value;
    // A cycle cannot be copied as a tree; its back edge becomes null.
    if (std::find(path.begin(), path.end(), container) != path.end()) return nullptr;
    path.push_back(container);
    Value copy;
    if (value.isArray()) {
        std::vector<Value> entries;
        entries.reserve(value.size());
        for (const auto& item : value.asArray().entries) entries.push_back(redactedCopy(item, path));
        copy = Value::array(std::move(entries));
    } else {
        copy = Value::object();
        for (const auto& [key, item] : value.asObject())
            copy.set(key, ObjectTracer::isSecretKey(key) ? Value(ObjectTracer::REDACTED) : redactedCopy(item, path));
    }
    // Must match the push above, or a later sibling sharing this container would be taken for a
    // cycle and become null.
    path.pop_back();
    return copy;
}
}  // namespace

bool ObjectTracer::isSecretKey(std::string_view key) {
    std::string name;
    name.reserve(key.size());
    for (char c : key) {
        if (c == '_' || c == '-' || c == '.' || c == ' ') continue;
        // The cast to unsigned char matters: tolower is undefined for negative values other than
        // EOF, which a signed char yields for non-ASCII bytes.
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string_view view = name;
    for (auto part : SECRET_PARTS)
        if (view.find(part) != std::string_view::npos) return true;
    for (auto ending : SECRET_ENDINGS)
        if (view.ends_with(ending)) return true;
    return std::find(SECRET_NAMES.begin(), SECRET_NAMES.end(), view) != SECRET_NAMES.end();
}

Value ObjectTracer::redactSecrets(const Value& value) {
    std::vector<const void*> path;
    return redactedCopy(value, path);
}

std::string ObjectTracer::argumentsText(const std::vector<Value>& values) {
    std::string out;
    StructureWriter writer(out);
    std::string indent;
    // Each argument starts at column zero, as write() restores the indent. No arguments give an
    // empty string.
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += std::to_string(i);
        out += ": ";
        writer.write(values[i], indent);
    }
    return out;
}

void ObjectTracer::traceText(const std::string& text) { Debug::writeToDebugOutput(text); }

}  // namespace vortalis
