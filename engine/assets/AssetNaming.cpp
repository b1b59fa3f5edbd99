/*
 * Derives the names files are known by from their locations, without keeping any state. Both the
 * id and the extension are taken from the bare file name, so dots and underscores in folders or in
 * a query play no part.
 */
#include "engine/assets/AssetNaming.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
constexpr std::size_t HASH_DIGITS = 32;

// The file name without folders and query.
std::string_view fileName(std::string_view location) {
    // Cutting the query first keeps a slash inside it from being taken for a folder separator.
    // Without a '?', find gives npos and the whole location stays.
    location = location.substr(0, location.find('?'));
    const std::size_t slash = location.find_last_of("/\\");
    return slash == std::string_view::npos ? location : location.substr(slash + 1);
}

bool isHashDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
}  // namespace

std::size_t AssetNaming::findVersionHash(std::string_view name) {
    for (std::size_t at = name.find('_'); at != std::string_view::npos; at = name.find('_', at + 1)) {
        // Later underscores leave even fewer characters, so the search can end here.
        if (name.size() - at - 1 < HASH_DIGITS) return std::string_view::npos;
        const std::string_view digits = name.substr(at + 1, HASH_DIGITS);
        if (std::all_of(digits.begin(), digits.end(), isHashDigit)) return at;
    }
    return std::string_view::npos;
}

std::string AssetNaming::assetId(std::string_view location) {
    std::string_view name = fileName(location);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    // With no hash, npos keeps the whole name: "a/b_c.tar.gz" gives "b_c.tar".
    return std::string(name.substr(0, findVersionHash(name)));
}

std::string AssetNaming::extension(std::string_view location) {
    const std::string_view name = fileName(location);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string result(name.substr(dot + 1));
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace engine
