#pragma once

#include <cstddef>
#include <string_view>

#include "engine/crypto/CodingResult.h"

namespace engine::Aes {

inline constexpr std::size_t BLOCK_SIZE = 16;

enum class Mode {
    Ecb,  // each block on its own; no initialisation vector
    Cbc,  // chained blocks; a 16-byte initialisation vector
};

// AES with a 16-, 24- or 32-byte key (AES-128/192/256), PKCS#7 padding.
// A key of another length, an initialisation vector that does not fit the mode (ECB takes
// none, CBC takes 16 bytes), ciphertext that is not whole blocks, or padding that does not
// check out (a wrong key or damaged data) give an error, never a crash.
CodingResult encrypt(std::string_view key, std::string_view plain, Mode mode, std::string_view iv = {});
CodingResult decrypt(std::string_view key, std::string_view cipher, Mode mode, std::string_view iv = {});

// ECB without any padding rule, the form the servers use for the saved player state: every
// whole 16-byte block is transformed in place and the bytes of a trailing partial block are
// passed through unchanged. Only the key length can be wrong.
CodingResult encipherWholeBlocks(std::string_view key, std::string_view bytes);
CodingResult decipherWholeBlocks(std::string_view key, std::string_view bytes);

}  // namespace engine::Aes
