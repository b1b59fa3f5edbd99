#include "engine/crypto/Md5.h"

#include <stdexcept>

#include <openssl/evp.h>

#include "engine/crypto/Hex.h"

namespace engine::Md5 {

std::string digest(std::string_view bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 is not available from the crypto library");
    return std::string(reinterpret_cast<const char*>(out), length);
}

std::string hexDigest(std::string_view bytes) { return Hex::encode(digest(bytes)); }

}  // namespace engine::Md5
