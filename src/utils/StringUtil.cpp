/*
 * Cuts file names out of addresses and tests how a text ends.
 */
#include "utils/StringUtil.h"

namespace vortalis {

std::string StringUtil::getFileNameFromURL(std::string_view url) {
    std::string_view name = url;
    // An address ending in a slash leaves an empty name.
    if (auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (auto query = name.find('?'); query != std::string_view::npos) name = name.substr(0, query);
    return std::string(name);
}

bool StringUtil::hasExtensionEqualTo(std::string_view string, std::string_view extension) {
    return string.ends_with(extension);
}

}  // namespace vortalis
