#pragma once

#include <string>
#include <string_view>

namespace vortalis {

// Text and file-name helpers.
class StringUtil {
public:
    StringUtil() = delete;

    // The last path element of an address without its query. The last "/" is found before the
    // query is cut, so a "/" inside the query still counts ("a/b?x=c/d" gives "d").
    static std::string getFileNameFromURL(std::string_view url);

    // Whether the text ends with the extension, letter case included; an empty extension
    // always matches.
    static bool hasExtensionEqualTo(std::string_view string, std::string_view extension);
};

}  // namespace vortalis
