#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vortalis {

// Asset ids to preload, by scene name. The game manager makes one empty table at start and hands
// it along as "preloadTables" to the start-up commands and the scene controller.
class PreloadTables {
public:
    // Appends the id to the scene's list, making the list on first use.
    void addAssetToPreloadTable(const std::string& sceneName, std::string assetId);
    // The ids of the named scenes, scene after scene in the given order (scenes without a list
    // are skipped); nothing when none of them has a list.
    std::optional<std::vector<std::string>> getPreloadTableForScenes(const std::vector<std::string>& sceneNames) const;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> _tables;
};

}  // namespace vortalis
