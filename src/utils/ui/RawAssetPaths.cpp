/*
 * Compares the asset id of each path, in list order, with the asked id; an empty id gets no result
 * before any path is read.
 */
#include "utils/ui/RawAssetPaths.h"

#include "engine/assets/AssetNaming.h"

namespace vortalis {

std::optional<std::string> findRawAssetPath(const std::vector<std::string>& rawAssetPaths, std::string_view assetId) {
    if (assetId.empty()) {
        return std::nullopt;
    }
    for (const std::string& path : rawAssetPaths) {
        if (engine::AssetNaming::assetId(path) == assetId) {
            return path;
        }
    }
    return std::nullopt;
}

}  // namespace vortalis
