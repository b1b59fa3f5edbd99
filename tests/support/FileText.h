#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace vortalis::test {

// A file's bytes, or none when it cannot be opened.
inline std::optional<std::string> readFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}

}  // namespace vortalis::test
