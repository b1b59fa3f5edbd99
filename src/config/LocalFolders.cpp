/*
 * Finds the build and content folders by walking up from the running program, with no state kept:
 * each call searches the disk again. The content search starts from the build folder's result, so
 * without a build folder there is no content folder either.
 */
#include "config/LocalFolders.h"

#include <fstream>
#include <string_view>
#include <system_error>

namespace vortalis {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view BAKED_ASSET_LIST = "asset_list_sd.json";
constexpr std::string_view CMAKE_CACHE = "CMakeCache.txt";
constexpr std::string_view SOURCE_DIRECTORY_ENTRY = "CMAKE_HOME_DIRECTORY:INTERNAL=";

fs::path runningProgramFolder() {
    // On Linux this link names the running executable, so the result does not depend on the
    // working folder unless reading the link fails.
    std::error_code error;
    auto program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path(error) : program.parent_path();
}

bool holdsContent(const fs::path& folder) {
    std::error_code error;
    return fs::exists(folder / "content" / "descriptions.json", error);
}

}  // namespace

fs::path LocalFolders::findBuildRoot(const fs::path& start) {
    std::error_code error;
    for (fs::path folder = start; !folder.empty(); folder = folder.parent_path()) {
        if (fs::exists(folder / BAKED_ASSET_LIST, error)) return folder;
        // The parent of "/" is "/" itself, so without this stop the loop would never end.
        if (folder == folder.root_path()) break;
    }
    return {};
}

fs::path LocalFolders::findContentRoot(const fs::path& buildRoot) {
    // An empty root would make the cache path below relative to the working folder.
    if (buildRoot.empty()) return {};
    std::error_code error;
    for (fs::path folder = buildRoot; !folder.empty(); folder = folder.parent_path()) {
        if (holdsContent(folder)) return folder / "content";
        if (folder == folder.root_path()) break;
    }
    // A build made outside the repository names its sources in its cache.
    std::ifstream cache(buildRoot / CMAKE_CACHE);
    // A cache that cannot be opened ends this loop at once. A line
    // "CMAKE_HOME_DIRECTORY:INTERNAL=/src/game" gives "/src/game".
    for (std::string line; std::getline(cache, line);) {
        if (!line.starts_with(SOURCE_DIRECTORY_ENTRY)) continue;
        const fs::path source = line.substr(SOURCE_DIRECTORY_ENTRY.size());
        if (holdsContent(source)) return source / "content";
    }
    return {};
}

std::string LocalFolders::buildRoot() {
    const auto found = findBuildRoot(runningProgramFolder());
    return found.empty() ? std::string(".") : found.string();
}

std::string LocalFolders::contentRoot() {
    const auto found = findContentRoot(findBuildRoot(runningProgramFolder()));
    return found.empty() ? std::string("content") : found.string();
}

}  // namespace vortalis
