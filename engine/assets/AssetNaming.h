#pragma once

#include <string>
#include <string_view>

namespace engine {

// How a file is named once loaded.
class AssetNaming {
public:
    // The asset id of a location: the last path segment (after the last '/' or '\'), without a
    // "?query" and without its last extension, cut before the first version hash (an
    // underscore and 32 lower-case hexadecimal digits) when it holds one. So a downloaded
    // "GemSwap_<hash>.mp3" keeps the id "GemSwap"; a hash in upper case is not a hash.
    static std::string assetId(std::string_view location);
    // The last extension of the location's file name, lower-cased, without the dot; empty
    // when the name has none.
    static std::string extension(std::string_view location);
    // Where the version hash starts in a name, or npos.
    static std::size_t findVersionHash(std::string_view name);
};

}  // namespace engine
