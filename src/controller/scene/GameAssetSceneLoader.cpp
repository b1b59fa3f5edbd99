/*
 * Hands scene load requests to the shared asset manager and re-announces that manager's finished
 * loads from its own dispatcher. Listeners therefore subscribe to the loader and need not know the
 * manager. The subscription made in the constructor lasts until the destructor, which first checks
 * that the manager still exists.
 */
#include "controller/scene/GameAssetSceneLoader.h"

#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis {

GameAssetSceneLoader::GameAssetSceneLoader()
    : _assets(&GameAssetManager::instance()), _assetsLifetime(_assets->lifetime()) {
    _forwarding = _assets->addEventListener(
        GameAssetManager::PRELOAD_COMPLETE, [this](engine::Event& event) {
            // The event data goes through unchanged, so listeners can still read which group
            // ended.
            _events.dispatchEventWith(PRELOAD_COMPLETE, false, event.data());
        });
}

GameAssetSceneLoader::~GameAssetSceneLoader() {
    // The lifetime token is checked because the raw pointer alone cannot tell whether the manager
    // has already been destroyed.
    if (!_assetsLifetime.expired()) _assets->removeEventListener(_forwarding);
}

void GameAssetSceneLoader::preloadMainAssetsForScene(std::string_view groupName) {
    GameAssetManager::instance().preloadMainAssetsForScene(groupName);
}

void GameAssetSceneLoader::preloadOptionalAssetsForScene(std::string_view groupName,
                                                         const std::optional<std::vector<std::string>>& assetIds) {
    GameAssetManager::instance().preloadOptionalAssetsForScene(groupName, assetIds);
}

bool GameAssetSceneLoader::isLoadingForScenes(const std::vector<std::string>& groupNames) {
    return GameAssetManager::instance().isLoadingForScenes(groupNames);
}

void GameAssetSceneLoader::startLazyLoad() { GameAssetManager::instance().startLazyLoad(); }

void GameAssetSceneLoader::disposeSceneAssets(std::string_view groupName) {
    GameAssetManager::instance().disposeSceneAssets(groupName);
}

std::string GameAssetSceneLoader::optionalAssetLocation(std::string_view groupName, std::string_view assetId) const {
    const auto group = GameAssetManager::instance().assetManager(groupName);
    // An unknown group and an unlisted asset id both give an empty string.
    if (!group) return {};
    const auto& names = group->optionalAssetName();
    const auto found = names.find(assetId);
    return found == names.end() ? std::string() : found->second;
}

}  // namespace vortalis
