#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Value.h"

namespace vortalis::server {

// A user id as a client may send it: a whole number from 1 to 2^32 - 1, or its decimal digits
// as text; none for anything else.
inline std::optional<std::uint32_t> userIdOf(const engine::Value& value) {
    double number = -1;
    if (value.isNumber()) {
        number = value.number();
    } else if (value.isString() && !value.string().empty() && value.string().size() < 11 &&
               value.string().find_first_not_of("0123456789") == std::string::npos) {
        number = std::stod(value.string());
    }
    if (!(number >= 1 && number <= 4294967295.0) || number != std::trunc(number)) return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

}  // namespace vortalis::server
