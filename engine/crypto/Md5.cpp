#include "engine/crypto/Md5.h"

#include <memory>
#include <stdexcept>

#include <openssl/evp.h>

#include "engine/crypto/Hex.h"

namespace engine::Md5 {

namespace {

// The algorithm is looked up once: a lookup on every digest costs more than hashing the short
// texts the battle hashes after every settle. The context is reused by its thread.
const EVP_MD* algorithm() {
    static const EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return md5;
}

EVP_MD_CTX* context() {
    thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> held(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    return held.get();
}

}  // namespace

std::string digest(std::string_view bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const EVP_MD* md5 = algorithm();
    EVP_MD_CTX* ctx = context();
    if (!md5 || !ctx || EVP_DigestInit_ex(ctx, md5, nullptr) != 1 ||
        EVP_DigestUpdate(ctx, bytes.data(), bytes.size()) != 1 || EVP_DigestFinal_ex(ctx, out, &length) != 1)
        throw std::runtime_error("MD5 is not available from the crypto library");
    return std::string(reinterpret_cast<const char*>(out), length);
}

std::string hexDigest(std::string_view bytes) { return Hex::encode(digest(bytes)); }

}  // namespace engine::Md5
