#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace vortalis::test {

// The repository's root folder, with a trailing slash. Found by walking up from the running
// program, which is built inside the repository, rather than from __FILE__: the compiler cache
// writes source paths relative to the build folder, so __FILE__ names no place at run time.
inline const std::string& repositoryRoot() {
    static const std::string root = [] {
        std::error_code error;
        auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
        while (!error && !folder.empty()) {
            // The build folder holds "content" and "tests" of its own: only the root has the presets.
            if (std::filesystem::exists(folder / "CMakePresets.json") &&
                std::filesystem::exists(folder / "tests" / "support")) {
                return folder.string() + "/";
            }
            if (folder == folder.root_path()) break;
            folder = folder.parent_path();
        }
        return std::string();
    }();
    return root;
}

}  // namespace vortalis::test
