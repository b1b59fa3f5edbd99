/*
 * Turns passwords, external sign-ins and link secrets into values that can be stored or compared,
 * and draws the random credentials. hashPasswordDigest writes its salt and scrypt costs into the
 * text it returns, and verifyPasswordDigest reads them back from there to repeat the derivation.
 * The two must therefore agree on the order of the fields. Failures of the random source, scrypt
 * or HMAC throw, but verification turns its own into a plain false.
 */
#include "Credentials.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/crypto/Hex.h"

namespace vortalis::server {

namespace {

// Costs for new hashes only; stored ones carry their own. scrypt needs about 128 * N * r bytes,
// here 16 MiB, under the 64 MiB cap passed below. With r at 8, an N of 65536 would need just over
// that cap and fail.
constexpr std::uint64_t SCRYPT_N = 16384;
constexpr std::uint64_t SCRYPT_R = 8;
constexpr std::uint64_t SCRYPT_P = 1;
constexpr std::size_t HASH_BYTES = 32;

std::string hex(const unsigned char* bytes, std::size_t size) {
    return engine::Hex::encode(std::string_view(reinterpret_cast<const char*>(bytes), size));
}

bool unhex(const std::string& text, std::vector<unsigned char>& out) {
    const auto decoded = engine::Hex::decode(text);
    if (!decoded.ok()) return false;
    out.assign(decoded.bytes.begin(), decoded.bytes.end());
    return true;
}

std::vector<unsigned char> scrypt(const std::string& secret, const std::vector<unsigned char>& salt, std::uint64_t n,
                                  std::uint64_t r, std::uint64_t p, std::size_t size) {
    std::vector<unsigned char> out(size);
    if (EVP_PBE_scrypt(secret.data(), secret.size(), salt.data(), salt.size(), n, r, p, 64ull * 1024 * 1024, out.data(),
                       out.size()) != 1)
        throw std::runtime_error("scrypt failed");
    return out;
}

}  // namespace

std::string hashPasswordDigest(const std::string& digest) {
    std::vector<unsigned char> salt(16);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) throw std::runtime_error("no random salt");
    const auto hash = scrypt(digest, salt, SCRYPT_N, SCRYPT_R, SCRYPT_P, HASH_BYTES);
    return "scrypt$" + std::to_string(SCRYPT_N) + "$" + std::to_string(SCRYPT_R) + "$" + std::to_string(SCRYPT_P) + "$" +
           hex(salt.data(), salt.size()) + "$" + hex(hash.data(), hash.size());
}

bool verifyPasswordDigest(const std::string& digest, const std::string& stored) {
    std::vector<std::string> parts;
    std::stringstream in(stored);
    for (std::string part; std::getline(in, part, '$');) parts.push_back(part);
    // Six parts, as in "scrypt$16384$8$1$salt$hash". A text that ends in '$' gives only five,
    // since getline yields no empty last part.
    if (parts.size() != 6 || parts[0] != "scrypt") return false;
    std::vector<unsigned char> salt, expected;
    // An empty hash must not get through: comparing zero bytes counts as equal.
    if (!unhex(parts[4], salt) || !unhex(parts[5], expected) || expected.empty()) return false;
    // stoull throws on text that is no number, and scrypt on costs it cannot run with; either way
    // the digest does not match.
    try {
        const std::uint64_t n = std::stoull(parts[1]), r = std::stoull(parts[2]), p = std::stoull(parts[3]);
        if (n > (1u << 20) || r > 32 || p > 16) return false;
        const auto hash = scrypt(digest, salt, n, r, p, expected.size());
        return CRYPTO_memcmp(hash.data(), expected.data(), hash.size()) == 0;
    } catch (...) {
        return false;
    }
}

std::string serviceKey(const std::string& service, const std::string& serviceId) {
    // The separator keeps pairs apart: without it "ab" with "c" and "a" with "bc" would share a
    // key.
    const std::string text = service + '\n' + serviceId;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return hex(digest, sizeof digest);
}

namespace {

std::string randomHex128() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) throw std::runtime_error("no random credential");
    return hex(bytes.data(), bytes.size());
}

}  // namespace

std::string newGuestCredential() { return randomHex128(); }

std::string newSeatTicket() { return randomHex128(); }

std::string newTakeId() { return randomHex128(); }

std::string linkProof(const std::string& secret, const std::string& challenge) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // Both ends must build this exact text, prefix included, or their proofs differ.
    const std::string message = "vortalis-link:" + challenge;
    if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()), reinterpret_cast<const unsigned char*>(message.data()),
              message.size(), mac, &size))
        throw std::runtime_error("HMAC-SHA256 failed");
    return hex(mac, size);
}

bool sameSecret(const std::string& sent, const std::string& kept) {
    // An empty kept secret matches nothing, not even an empty sent one. The sizes must agree
    // first, as CRYPTO_memcmp reads the same count from both.
    return !kept.empty() && sent.size() == kept.size() && CRYPTO_memcmp(sent.data(), kept.data(), kept.size()) == 0;
}

}  // namespace vortalis::server
