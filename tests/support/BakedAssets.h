#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace vortalis::test {

// The folder the running test was built in that holds the baked assets (the one with
// asset_list_sd.json), with a trailing slash; empty when none is found.
inline std::string bakedAssetFolder() {
    std::error_code error;
    auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    while (!error && !folder.empty()) {
        if (std::filesystem::exists(folder / "asset_list_sd.json")) return folder.string() + "/";
        if (folder == folder.root_path()) break;
        folder = folder.parent_path();
    }
    return {};
}

}  // namespace vortalis::test
