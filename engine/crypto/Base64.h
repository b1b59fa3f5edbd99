#pragma once

#include <string>
#include <string_view>

#include "engine/crypto/CodingResult.h"

namespace engine::Base64 {

// Standard alphabet (RFC 4648: A-Z a-z 0-9 + /) with "=" padding.
std::string encode(std::string_view bytes);
// Accepts the standard alphabet, padded or with the padding left off. Anything else is an
// error naming the offset: a character outside the alphabet (blanks and line breaks included),
// padding anywhere but the end, or a length no encoder produces.
CodingResult decode(std::string_view text);

}  // namespace engine::Base64
