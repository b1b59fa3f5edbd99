/*
 * Runs AES over whole in-memory buffers through OpenSSL's EVP calls and reports bad arguments and
 * cipher failures as a CodingResult. The public functions end in one shared pass, which checks the
 * arguments, then takes a fresh context through init, update and final, in that order. Nothing is
 * kept between calls. The padded pair hands over its input as it is, while the whole-block pair
 * sends only full blocks and appends the rest itself.
 */
#include "engine/crypto/Aes.h"

#include <climits>
#include <memory>
#include <string>

#include <openssl/evp.h>

namespace engine::Aes {

namespace {

// The EVP interfaces count in int; refusing anything near that keeps every length in range.
constexpr std::size_t LARGEST_INPUT = static_cast<std::size_t>(INT_MAX) - 2 * BLOCK_SIZE;

// Frees the context on each way out of run, the early failures included.
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

const EVP_CIPHER* cipherFor(std::size_t keyLength, Mode mode) {
    const bool ecb = mode == Mode::Ecb;
    switch (keyLength) {
        case 16: return ecb ? EVP_aes_128_ecb() : EVP_aes_128_cbc();
        case 24: return ecb ? EVP_aes_192_ecb() : EVP_aes_192_cbc();
        case 32: return ecb ? EVP_aes_256_ecb() : EVP_aes_256_cbc();
        default: return nullptr;
    }
}

const unsigned char* bytesOf(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

enum class Direction { Encrypt, Decrypt };

// One pass through EVP. `padded` selects PKCS#7; without it the input must be whole blocks.
CodingResult run(Direction direction, std::string_view key, std::string_view input, Mode mode, std::string_view iv,
                 bool padded) {
    // EVP takes the key and vector as bare pointers without lengths, so both sizes must be settled
    // before init reads them.
    const EVP_CIPHER* cipher = cipherFor(key.size(), mode);
    if (!cipher)
        return CodingResult::failure("AES key must be 16, 24 or 32 bytes, not " + std::to_string(key.size()));
    if (mode == Mode::Ecb && !iv.empty()) return CodingResult::failure("AES in ECB mode takes no initialisation vector");
    if (mode == Mode::Cbc && iv.size() != BLOCK_SIZE)
        return CodingResult::failure("AES in CBC mode needs a 16-byte initialisation vector, not " +
                                     std::to_string(iv.size()));
    if (input.size() > LARGEST_INPUT) return CodingResult::failure("AES input too large");

    Context context(EVP_CIPHER_CTX_new());
    if (!context) return CodingResult::failure("AES context could not be created");
    const int encrypting = direction == Direction::Encrypt ? 1 : 0;
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, bytesOf(key), iv.empty() ? nullptr : bytesOf(iv),
                          encrypting) != 1)
        return CodingResult::failure("AES could not be initialised");
    // EVP pads by default, so the whole-block form has to turn it off, and only once init has set
    // up the context.
    EVP_CIPHER_CTX_set_padding(context.get(), padded ? 1 : 0);

    // Padding adds 1 to 16 bytes, so one spare block is enough: 20 bytes become 32.
    std::string out(input.size() + BLOCK_SIZE, '\0');
    auto* target = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(context.get(), target, &written, bytesOf(input), static_cast<int>(input.size())) != 1)
        return CodingResult::failure("AES could not process the data");
    int finalWritten = 0;
    // Update may hold bytes back, so final writes after them: for 20 padded bytes, each writes 16.
    // When decrypting, this step also checks and strips the padding.
    if (EVP_CipherFinal_ex(context.get(), target + written, &finalWritten) != 1)
        return CodingResult::failure("AES padding does not check out (wrong key or damaged data)", input.size());
    out.resize(static_cast<std::size_t>(written + finalWritten));
    return CodingResult::success(std::move(out));
}

CodingResult wholeBlocks(Direction direction, std::string_view key, std::string_view bytes) {
    // Rounds down to full blocks: of 37 bytes, 32 are transformed and 5 appended. Below 16 bytes
    // nothing is transformed, but the key length is still checked.
    const std::size_t whole = bytes.size() / BLOCK_SIZE * BLOCK_SIZE;
    CodingResult result = run(direction, key, bytes.substr(0, whole), Mode::Ecb, {}, false);
    if (result.ok()) result.bytes.append(bytes.substr(whole));
    return result;
}

}  // namespace

CodingResult encrypt(std::string_view key, std::string_view plain, Mode mode, std::string_view iv) {
    return run(Direction::Encrypt, key, plain, mode, iv, true);
}

CodingResult decrypt(std::string_view key, std::string_view cipher, Mode mode, std::string_view iv) {
    // Even an empty text encrypts to one full block of padding, so empty ciphertext cannot be
    // valid.
    if (cipher.empty() || cipher.size() % BLOCK_SIZE != 0)
        return CodingResult::failure("AES ciphertext must be whole 16-byte blocks, not " +
                                         std::to_string(cipher.size()) + " bytes",
                                     cipher.size());
    return run(Direction::Decrypt, key, cipher, mode, iv, true);
}

CodingResult encipherWholeBlocks(std::string_view key, std::string_view bytes) {
    return wholeBlocks(Direction::Encrypt, key, bytes);
}

CodingResult decipherWholeBlocks(std::string_view key, std::string_view bytes) {
    return wholeBlocks(Direction::Decrypt, key, bytes);
}

}  // namespace engine::Aes
