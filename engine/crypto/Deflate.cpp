#include "engine/crypto/Deflate.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include <zlib.h>

namespace engine::Deflate {

namespace {
// Negative window bits select a raw stream; 15 is the largest window DEFLATE allows.
constexpr int RAW_WINDOW_BITS = -15;
constexpr std::size_t CHUNK = 64 * 1024;

// Hands zlib the next piece of `rest` once it has used up the last one; zlib counts in uInt,
// so a very large input goes in several pieces.
void feed(z_stream& stream, std::string_view& rest) {
    if (stream.avail_in != 0 || rest.empty()) return;
    const auto piece = static_cast<uInt>(std::min<std::size_t>(rest.size(), UINT_MAX));
    // zlib never writes through next_in; its API is simply not const-correct.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rest.data()));
    stream.avail_in = piece;
    rest.remove_prefix(piece);
}
}  // namespace

std::optional<std::string> inflateRaw(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    z_stream stream{};
    if (inflateInit2(&stream, RAW_WINDOW_BITS) != Z_OK) return std::nullopt;

    std::string out;
    std::string_view rest = bytes;
    int status = Z_OK;
    for (;;) {
        feed(stream, rest);
        // Room for one byte past the cap, so a stream of exactly the cap still ends cleanly
        // and only a longer one is refused.
        const std::size_t produced = out.size();
        if (produced > MAX_INFLATED_BYTES) break;
        const std::size_t room = std::min(CHUNK, MAX_INFLATED_BYTES + 1 - produced);
        out.resize(produced + room);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(produced + (room - stream.avail_out));
        // Z_BUF_ERROR with output room left means the input ran out before the final block.
        if (status != Z_OK) break;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || out.size() > MAX_INFLATED_BYTES) return std::nullopt;
    return out;
}

std::string deflateRaw(std::string_view bytes, int level) {
    z_stream stream{};
    level = std::clamp(level, 0, 9);
    if (deflateInit2(&stream, level, Z_DEFLATED, RAW_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();

    std::string out;
    std::string_view rest = bytes;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        feed(stream, rest);
        const std::size_t produced = out.size();
        out.resize(produced + CHUNK);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(CHUNK);
        status = deflate(&stream, rest.empty() ? Z_FINISH : Z_NO_FLUSH);
        out.resize(produced + (CHUNK - stream.avail_out));
        if (status == Z_STREAM_ERROR) {
            deflateEnd(&stream);
            throw std::logic_error("Deflate: inconsistent stream state");
        }
    }
    deflateEnd(&stream);
    return out;
}

}  // namespace engine::Deflate
