/*
 * Collects asset ids per scene in the order they are added and joins the lists of several scenes
 * on request, keeping duplicates.
 */
#include "utils/assets/PreloadTables.h"

namespace vortalis {

void PreloadTables::addAssetToPreloadTable(const std::string& sceneName, std::string assetId) {
    _tables[sceneName].push_back(std::move(assetId));
}

std::optional<std::vector<std::string>> PreloadTables::getPreloadTableForScenes(
    const std::vector<std::string>& sceneNames) const {
    std::optional<std::vector<std::string>> ids;
    for (const std::string& scene : sceneNames) {
        const auto found = _tables.find(scene);
        if (found == _tables.end()) continue;
        if (!ids) ids.emplace();
        // With lists a = {p, q} and b = {q}, asking for b, x, a gives q, p, q.
        ids->insert(ids->end(), found->second.begin(), found->second.end());
    }
    return ids;
}

}  // namespace vortalis
