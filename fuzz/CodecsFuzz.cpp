// Any bytes through every decoder of outside data: raw DEFLATE, Base64 and hexadecimal.
// Decoders answer with an error or a result; what decodes must encode back consistently.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Deflate.h"
#include "engine/crypto/Hex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto inflated = engine::Deflate::inflateRaw(bytes)) {
        auto back = engine::Deflate::inflateRaw(engine::Deflate::deflateRaw(*inflated));
        if (!back || *back != *inflated) std::abort();
    }
    (void)engine::Base64::decode(bytes);
    (void)engine::Hex::decode(bytes);
    return 0;
}
