#pragma once

#include <string>
#include <string_view>

namespace engine::Md5 {

// The MD5 digest (RFC 1321) of the bytes: 16 raw bytes.
std::string digest(std::string_view bytes);
// The same digest as 32 lower-case hexadecimal digits, the form the servers and the asset
// names use.
std::string hexDigest(std::string_view bytes);

}  // namespace engine::Md5
