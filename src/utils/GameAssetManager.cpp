/*
 * Keeps asset stores under group names in one shared instance and looks assets up across them.
 * Lookups walk the stores in the order their groups were first set, and the first match wins. An
 * empty group name searches every group, and null stores are skipped.
 */
#include "utils/GameAssetManager.h"

#include "engine/assets/AssetManager.h"
#include "engine/display/Texture.h"
#include "utils/Debug.h"

namespace vortalis {

std::unique_ptr<GameAssetManager>& GameAssetManager::storage() {
    static std::unique_ptr<GameAssetManager> instance;
    return instance;
}

GameAssetManager& GameAssetManager::instance() {
    auto& held = storage();
    if (!held) held = std::make_unique<GameAssetManager>(ConstructionToken{});
    return *held;
}

// References obtained from instance() dangle after this; the next instance() call builds a new
// manager without stores.
void GameAssetManager::resetInstance() { storage().reset(); }

void GameAssetManager::setAssetManager(std::string_view groupName, std::shared_ptr<engine::AssetManager> store) {
    for (auto& entry : _stores) {
        if (entry.first == groupName) {
            // Replacing in place keeps the group's position, and with it the search order.
            entry.second = std::move(store);
            return;
        }
    }
    _stores.emplace_back(std::string(groupName), std::move(store));
}

std::shared_ptr<engine::AssetManager> GameAssetManager::assetManager(std::string_view groupName) const {
    for (const auto& entry : _stores) {
        if (entry.first == groupName) return entry.second;
    }
    return nullptr;
}

std::shared_ptr<engine::Texture> GameAssetManager::findTexture(std::string_view textureId,
                                                               std::string_view groupName) const {
    for (const auto& [name, store] : _stores) {
        if (!store || (!groupName.empty() && name != groupName)) continue;
        if (auto texture = store->getTexture(textureId)) return texture;
    }
    return nullptr;
}

std::shared_ptr<engine::Texture> GameAssetManager::getTexture(std::string_view textureId,
                                                              std::string_view groupName) const {
    auto texture = findTexture(textureId, groupName);
    // The false keeps this error from throwing even while raise-on-error is on, so callers get a
    // null texture and must check for it.
    if (!texture) Debug::error("Texture is null. " + std::string(textureId), Debug::LOG_LEVEL_CRITICAL, false);
    return texture;
}

bool GameAssetManager::hasTexture(std::string_view textureId, std::string_view groupName) const {
    return findTexture(textureId, groupName) != nullptr;
}

engine::Value GameAssetManager::getJson(std::string_view assetId, std::string_view groupName) const {
    for (const auto& [name, store] : _stores) {
        if (!store || (!groupName.empty() && name != groupName)) continue;
        engine::Value object = store->getObject(assetId);
        // Only undefined moves the search on to the next store; if none has the asset, the default
        // Value is returned.
        if (!object.isUndefined()) return object;
    }
    return {};
}

}  // namespace vortalis
