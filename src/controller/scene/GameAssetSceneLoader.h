#pragma once

#include <memory>

#include "controller/scene/ISceneAssetLoader.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

class GameAssetManager;

// The scene controller's view of the program's asset store: every request goes to
// GameAssetManager::instance(), and its "preloadComplete" announcements are passed on from the
// loader's own dispatcher for as long as the loader lives.
class GameAssetSceneLoader final : public ISceneAssetLoader {
public:
    GameAssetSceneLoader();
    ~GameAssetSceneLoader() override;
    GameAssetSceneLoader(const GameAssetSceneLoader&) = delete;
    GameAssetSceneLoader& operator=(const GameAssetSceneLoader&) = delete;

    void preloadMainAssetsForScene(std::string_view groupName) override;
    void preloadOptionalAssetsForScene(std::string_view groupName,
                                       const std::optional<std::vector<std::string>>& assetIds) override;
    bool isLoadingForScenes(const std::vector<std::string>& groupNames) override;
    void startLazyLoad() override;
    void disposeSceneAssets(std::string_view groupName) override;
    std::string optionalAssetLocation(std::string_view groupName, std::string_view assetId) const override;
    engine::EventDispatcher& dispatcher() override { return _events; }

private:
    engine::EventDispatcher _events;
    // The asset manager listened to, and whether it is still there.
    GameAssetManager* _assets = nullptr;
    std::weak_ptr<const void> _assetsLifetime;
    engine::ListenerId _forwarding = 0;
};

}  // namespace vortalis
