#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Deflate {

// The largest output inflateRaw will produce: 64 MiB. The game's compressed data files
// (descriptions, strings, saved state) inflate to a few megabytes at most, so anything past
// this is a malformed or hostile stream ("decompression bomb") and is refused rather than
// allowed to exhaust memory.
inline constexpr std::size_t MAX_INFLATED_BYTES = std::size_t{64} * 1024 * 1024;

// Raw DEFLATE (RFC 1951: no zlib or gzip header, no checksum). Bytes travel in std::string.
//
// inflateRaw gives the inflated bytes of the one stream at the start of `bytes`, or nullopt
// when the input is empty, corrupt, truncated (the final block never arrives) or would inflate
// past MAX_INFLATED_BYTES. Bytes after the end of the stream are ignored: enciphered streams
// arrive padded to a whole cipher block.
std::optional<std::string> inflateRaw(std::string_view bytes);
// level 0 (stored) to 9 (smallest); out-of-range levels are clamped.
std::string deflateRaw(std::string_view bytes, int level = 9);

}  // namespace engine::Deflate
