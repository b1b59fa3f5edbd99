/*
 * Checks AES on raw blocks and in padded ECB and CBC modes. The whole-block functions take no
 * vector and add no padding, so they can be compared directly with published vectors; encrypt and
 * decrypt add padding and need a vector for CBC. Each call returns bytes together with an error,
 * and the tests look at both sides of that result. Hex helpers turn the readable constants into
 * bytes and back.
 */
#include "engine/crypto/Aes.h"

#include <gtest/gtest.h>

#include "engine/crypto/Hex.h"

namespace Aes = engine::Aes;

namespace {
// Takes the decoded bytes without looking at the decoder's status, so the constants passed in must
// be well-formed hex.
std::string bytes(std::string_view hex) { return engine::Hex::decode(hex).bytes; }
std::string hex(std::string_view bytes) { return engine::Hex::encode(bytes); }

const std::string KEY_128 = bytes("2b7e151628aed2a6abf7158809cf4f3c");
const std::string IV = bytes("000102030405060708090a0b0c0d0e0f");
}  // namespace

struct BlockCase { const char* name; const char* key; const char* plain; const char* cipher; };

TEST(Aes, WholeBlocksMatchTheStandardVectors) {
    const BlockCase cases[] = {
        {"AES-128", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"AES-192", "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"AES-256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
        {"AES-128, two blocks", "2b7e151628aed2a6abf7158809cf4f3c",
         "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
         "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each vector is run in both directions, so an error that encipher and decipher share
        // can't cancel itself out.
        EXPECT_EQ(hex(Aes::encipherWholeBlocks(bytes(c.key), bytes(c.plain)).bytes), c.cipher);
        EXPECT_EQ(hex(Aes::decipherWholeBlocks(bytes(c.key), bytes(c.cipher)).bytes), c.plain);
    }
}

TEST(Aes, WholeBlocksLeaveATrailingPartialBlockAsItIs) {
    // One whole block plus five bytes: only the first 16 are deciphered, and the rest is appended
    // unchanged.
    const std::string cipher = bytes("3ad77bb40d7a3660a89ecaf32466ef97") + "tail!";
    auto plain = Aes::decipherWholeBlocks(KEY_128, cipher);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(hex(plain.bytes), "6bc1bee22e409f96e93d7e117393172a" + hex("tail!"));
    EXPECT_EQ(Aes::decipherWholeBlocks(KEY_128, "short").bytes, "short");  // no whole block at all
    // The data is a full block here, so the two-byte key is the only reason to fail.
    EXPECT_FALSE(Aes::decipherWholeBlocks(bytes("0011"), "0123456789abcdef").ok());
}

TEST(Aes, CbcMatchesTheStandardVectorAndPadsToWholeBlocks) {
    auto cipher = Aes::encrypt(KEY_128, bytes("6bc1bee22e409f96e93d7e117393172a"), Aes::Mode::Cbc, IV);
    ASSERT_TRUE(cipher.ok()) << cipher.error;
    ASSERT_EQ(cipher.bytes.size(), 32u);  // a whole block of padding follows a whole block of data
    // Only the first block is compared with the vector, since the second comes from the padding.
    EXPECT_EQ(hex(cipher.bytes.substr(0, 16)), "7649abac8119b246cee98e9b12e9197d");
    EXPECT_EQ(hex(Aes::decrypt(KEY_128, cipher.bytes, Aes::Mode::Cbc, IV).bytes), "6bc1bee22e409f96e93d7e117393172a");
}

struct RoundTripCase { const char* name; std::size_t keyLength; Aes::Mode mode; std::size_t plainLength; };

TEST(Aes, EncryptThenDecryptGivesThePlainTextBack) {
    const RoundTripCase cases[] = {
        {"ECB 128, empty", 16, Aes::Mode::Ecb, 0},
        {"ECB 192, partial block", 24, Aes::Mode::Ecb, 5},
        {"CBC 256, several blocks", 32, Aes::Mode::Cbc, 100},
        {"CBC 128, exact blocks", 16, Aes::Mode::Cbc, 48},
    };
    // Key lengths of 16, 24 and 32 bytes select AES-128, AES-192 and AES-256.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key(c.keyLength, '\x42');
        std::string plain;
        // Steps of 7 give varied bytes, including zero and values above 127; at i = 37 the product
        // 259 wraps to 3.
        for (std::size_t i = 0; i < c.plainLength; ++i) plain.push_back(static_cast<char>(i * 7));
        // ECB refuses a vector, so it has to be given an empty one.
        const std::string iv = c.mode == Aes::Mode::Cbc ? IV : "";
        auto cipher = Aes::encrypt(key, plain, c.mode, iv);
        ASSERT_TRUE(cipher.ok()) << cipher.error;
        // Padding adds 1 to 16 bytes: lengths 0 and 5 give 16, 100 gives 112, and the exact 48
        // grows to 64.
        EXPECT_EQ(cipher.bytes.size(), (c.plainLength / 16 + 1) * 16);
        auto back = Aes::decrypt(key, cipher.bytes, c.mode, iv);
        ASSERT_TRUE(back.ok()) << back.error;
        EXPECT_EQ(back.bytes, plain);
    }
}

struct BadUseCase { const char* name; std::string key; std::string data; Aes::Mode mode; std::string iv; };

TEST(Aes, RefusesBadKeysVectorsAndCiphertext) {
    // A ciphertext of valid length, so that the rows using it fail for the reason they name and
    // not for their size.
    const std::string block(16, 'b');
    // The last row has a good key, mode and length; it fails only after deciphering, when the
    // final bytes turn out not to be valid padding.
    const BadUseCase cases[] = {
        {"key of 15 bytes", std::string(15, 'k'), block, Aes::Mode::Ecb, ""},
        {"empty key", "", block, Aes::Mode::Ecb, ""},
        {"ECB given a vector", KEY_128, block, Aes::Mode::Ecb, IV},
        {"CBC without a vector", KEY_128, block, Aes::Mode::Cbc, ""},
        {"CBC with a short vector", KEY_128, block, Aes::Mode::Cbc, "short"},
        {"ciphertext not whole blocks", KEY_128, "0123456789", Aes::Mode::Ecb, ""},
        {"empty ciphertext", KEY_128, "", Aes::Mode::Ecb, ""},
        {"padding that does not check out", KEY_128, block, Aes::Mode::Ecb, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Aes::decrypt(c.key, c.data, c.mode, c.iv);
        EXPECT_FALSE(result.ok());
        // On failure no bytes come back, so a caller can't mistake partly deciphered data for a
        // result.
        EXPECT_TRUE(result.bytes.empty());
        EXPECT_FALSE(result.error.empty());
    }
}
