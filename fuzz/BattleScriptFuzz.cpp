// Any text as a battle runner script: it reads as steps or is refused with the line it names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BattleScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto steps = vortalis::runner::parseScript(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!steps && error.rfind("script line ", 0) != 0) std::abort();
    return 0;
}
