#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vortalis {

// The picture files built into the program (PNG bytes), by "<resolution>/<art name>", such as
// "sd/splash" and "hd/splash"; empty for a key it does not hold.
struct EmbeddedPictures {
    static std::span<const std::uint8_t> file(std::string_view key);
};

}  // namespace vortalis
