// Any bytes as JSON text: the parser reports an error or yields a value that writes back out
// and parses again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = engine::Json::parse(text);
    if (!parsed.ok()) return 0;
    std::string once = engine::Json::stringify(parsed.value);
    auto again = engine::Json::parse(once);
    if (!again.ok() || engine::Json::stringify(again.value) != once) std::abort();
    return 0;
}
