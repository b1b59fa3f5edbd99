// Any bytes as JSON text: the parser reports an error or yields a value that writes back out
// and parses again to the same text, and it agrees with the JSON library's own parser (which
// it leaves the unusual text to) on the value or on the error and its place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = engine::Json::parse(text);
    const auto library = engine::Json::parseThroughLibrary(text);
    if (parsed.error != library.error || parsed.offset != library.offset ||
        engine::Json::stringify(parsed.value) != engine::Json::stringify(library.value))
        std::abort();
    if (!parsed.ok()) return 0;
    std::string once = engine::Json::stringify(parsed.value);
    auto again = engine::Json::parse(once);
    if (!again.ok() || engine::Json::stringify(again.value) != once) std::abort();
    return 0;
}
