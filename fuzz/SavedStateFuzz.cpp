// Any text as the login reply's enciphered saved state: decoding gives a state object or the
// logged refusal, never a crash, an unbounded allocation or a state that did not come from the
// text. A state that decodes encodes again and comes back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "command/SavedStateRestorer.h"
#include "engine/core/Json.h"
#include "utils/Debug.h"

namespace {
constexpr const char* KEY = "000102030405060708090a0b0c0d0e0f";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        vortalis::Debug::logLevel(vortalis::Debug::LOG_DISABLE_ALL);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto decoded = vortalis::SavedStateRestorer::decodeData(engine::Value(text), KEY);
    if (!decoded) return 0;
    const std::string json = engine::Json::stringify(*decoded);
    if (json.size() > 65535) return 0;
    const auto again = vortalis::SavedStateRestorer::decodeData(
        engine::Value(vortalis::SavedStateRestorer::encodeData(*decoded, KEY)), KEY);
    if (!again || engine::Json::stringify(*again) != json) __builtin_trap();
    return 0;
}
