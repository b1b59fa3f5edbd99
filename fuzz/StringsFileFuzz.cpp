// Any bytes as a strings file, plain and compressed: loading refuses or succeeds, and texts
// resolve (parameters, references) without a crash whatever the table holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "socialTemplate/localization/Text.h"
#include "utils/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vortalis::Text;
    vortalis::Debug::logToConsole(false);  // refusals are expected; keep the run fast
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        Text::init(bytes);
    } catch (const vortalis::TextInitError&) {
    }
    try {
        Text::init(Text::Bytes{bytes});
    } catch (const vortalis::TextInitError&) {
    }
    (void)Text::byKey("A-KEY", engine::Value::array({"x", 1}));
    return 0;
}
