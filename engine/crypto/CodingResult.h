#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace engine {

// What a decoder or cipher hands back: the bytes, or an error naming what was wrong and where.
// Decoders take any input, hostile or truncated, and answer with an error, never a crash.
struct CodingResult {
    std::string bytes;        // empty when there is an error
    std::string error;        // empty on success
    std::size_t offset = 0;   // byte offset in the input the error refers to
    bool ok() const noexcept { return error.empty(); }

    static CodingResult success(std::string bytes) { return {std::move(bytes), {}, 0}; }
    static CodingResult failure(std::string error, std::size_t offset = 0) { return {{}, std::move(error), offset}; }
};

}  // namespace engine
