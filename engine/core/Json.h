#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {

struct JsonParseResult {
    Value value;          // undefined when parsing failed
    std::string error;    // empty on success; else names the place and what was expected
    std::size_t offset = 0;  // byte offset of the error
    bool ok() const noexcept { return error.empty(); }
};

// JSON text to and from loose values. Parsing goes straight into Value (no intermediate tree);
// numbers print in the runtime's shortest round-trip form. Stringify follows the usual rules of
// a script runtime: undefined, functions and native references are left out of objects and
// become null in arrays; NaN and the infinities become null.
namespace Json {
JsonParseResult parse(std::string_view text);
// The same, always through the JSON library's own parser, which `parse` leaves the unusual text
// and every error to: the reference that `parse` must agree with (its tests and fuzz target
// compare the two).
JsonParseResult parseThroughLibrary(std::string_view text);
// indent < 0: compact; otherwise pretty-printed with that many spaces per level.
std::string stringify(const Value& value, int indent = -1);
// Appends `text` as stringify writes a string: quoted, escaped.
void appendQuoted(std::string& out, std::string_view text);
}  // namespace Json

}  // namespace engine
