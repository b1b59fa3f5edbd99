#pragma once

#include <filesystem>
#include <string>

namespace vortalis {

// Where the "local" environment finds the game's own files when no setting names them: the
// build folder is the nearest folder above the running program that holds the baked asset
// list ("asset_list_sd.json"); the content folder is the repository's "content", found above
// the build folder or through the build's CMake cache. Every program of the build (the game,
// its tests, its benchmarks) finds the same two, wherever the build was made.
struct LocalFolders {
    // Without a slash at the end; "." and "content" (from the working folder) when not found.
    static std::string buildRoot();
    static std::string contentRoot();
    // The same search from any folder (tests).
    static std::filesystem::path findBuildRoot(const std::filesystem::path& start);
    static std::filesystem::path findContentRoot(const std::filesystem::path& buildRoot);
};

}  // namespace vortalis
