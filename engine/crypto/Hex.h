#pragma once

#include <string>
#include <string_view>

#include "engine/crypto/CodingResult.h"

namespace engine::Hex {

// The value of one hexadecimal digit of either case, or -1 for any other character.
int digitValue(char c);
// Two lower-case hexadecimal digits per byte.
std::string encode(std::string_view bytes);
// Digits of either case, two per byte; an odd count or any other character is an error.
CodingResult decode(std::string_view text);

}  // namespace engine::Hex
