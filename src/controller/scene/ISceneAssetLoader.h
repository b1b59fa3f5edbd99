#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class EventDispatcher;
}

namespace vortalis {

// What the scene controller needs of the asset store: start a group's loads, ask whether groups
// are still loading, and hear when a group's load ends. The game asset manager answers these
// for the running program; tests put in a loader whose loads they finish by hand.
class ISceneAssetLoader {
public:
    static constexpr std::string_view PRELOAD_COMPLETE = "preloadComplete";
    static constexpr std::string_view SCENE_NAME = "sceneName";

    virtual ~ISceneAssetLoader() = default;

    // Starting a load of what is already loaded or queued starts nothing.
    virtual void preloadMainAssetsForScene(std::string_view groupName) = 0;
    // No list: the group's whole optional list; a list: only those asset ids (none when empty).
    virtual void preloadOptionalAssetsForScene(std::string_view groupName,
                                               const std::optional<std::vector<std::string>>& assetIds) = 0;
    // Whether a listed group other than "notCached" and "additinalAssets" has a load running.
    virtual bool isLoadingForScenes(const std::vector<std::string>& groupNames) = 0;
    virtual void startLazyLoad() = 0;
    // Empties the group: its assets are released and its lists load again on the next request.
    virtual void disposeSceneAssets(std::string_view groupName) = 0;
    // Where the group's optional asset of that id is read from; empty when the group lists none.
    virtual std::string optionalAssetLocation(std::string_view groupName, std::string_view assetId) const = 0;

    // Announces PRELOAD_COMPLETE with {"sceneName": group} whenever a group's load ends.
    virtual engine::EventDispatcher& dispatcher() = 0;
};

}  // namespace vortalis
