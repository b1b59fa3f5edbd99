#include "engine/crypto/Base64.h"

#include <algorithm>

#include <openssl/evp.h>

namespace engine::Base64 {

namespace {
// Multiples of 3 input bytes and 4 text characters, so chunks join without padding between
// them and every length fits the library's int arguments.
constexpr std::size_t ENCODE_CHUNK = 3 * 16 * 1024;
constexpr std::size_t DECODE_CHUNK = 4 * 16 * 1024;

bool inAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::string describe(char c) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x21 && code < 0x7f) return std::string("'") + c + "'";
    static constexpr char DIGITS[] = "0123456789abcdef";
    return std::string("byte 0x") + DIGITS[code >> 4] + DIGITS[code & 0x0f];
}
}  // namespace

std::string encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::string buffer((ENCODE_CHUNK / 3) * 4 + 1, '\0');
    for (std::size_t at = 0; at < bytes.size(); at += ENCODE_CHUNK) {
        const std::size_t piece = std::min(ENCODE_CHUNK, bytes.size() - at);
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(buffer.data()),
                                            reinterpret_cast<const unsigned char*>(bytes.data() + at),
                                            static_cast<int>(piece));
        out.append(buffer.data(), static_cast<std::size_t>(written));
    }
    return out;
}

CodingResult decode(std::string_view text) {
    // Validate first: the library's block decoder skips blanks and does not say where input
    // went wrong, and callers need both to be refused with a place.
    std::size_t padding = 0;
    if (!text.empty() && text.size() % 4 == 0) {
        if (text.back() == '=') padding = 1;
        if (padding == 1 && text[text.size() - 2] == '=') padding = 2;
    }
    const std::size_t dataLength = text.size() - padding;
    for (std::size_t i = 0; i < dataLength; ++i) {
        const char c = text[i];
        if (inAlphabet(c)) continue;
        if (c == '=') return CodingResult::failure("misplaced Base64 padding '=' at offset " + std::to_string(i), i);
        return CodingResult::failure("not a Base64 character (" + describe(c) + ") at offset " + std::to_string(i), i);
    }
    if (dataLength % 4 == 1)
        return CodingResult::failure("Base64 text of " + std::to_string(text.size()) + " characters is cut short",
                                     text.size());

    std::string padded(text.substr(0, dataLength));
    padded.append((4 - dataLength % 4) % 4, '=');
    const std::size_t trailing = (4 - dataLength % 4) % 4;  // bytes the padding stands for

    std::string out;
    out.reserve(padded.size() / 4 * 3);
    std::string buffer(DECODE_CHUNK / 4 * 3, '\0');
    for (std::size_t at = 0; at < padded.size(); at += DECODE_CHUNK) {
        const std::size_t piece = std::min(DECODE_CHUNK, padded.size() - at);
        const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(buffer.data()),
                                            reinterpret_cast<const unsigned char*>(padded.data() + at),
                                            static_cast<int>(piece));
        if (written < 0) return CodingResult::failure("Base64 text does not decode", at);
        out.append(buffer.data(), static_cast<std::size_t>(written));
    }
    // The block decoder writes whole groups of three, padding included.
    out.resize(out.size() - trailing);
    return CodingResult::success(std::move(out));
}

}  // namespace engine::Base64
