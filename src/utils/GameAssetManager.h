#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Value.h"

namespace engine {
class AssetManager;
class Texture;
}  // namespace engine

namespace vortalis {

// The asset facade: the asset stores by group name ("common", "mainMenuScene", "battleScene",
// "heroSpineScene", "notCached", "additinalAssets") and the look-ups that search them. A
// look-up that names no group searches the stores in the order they were added and takes the
// first that holds the name.
class GameAssetManager {
    struct ConstructionToken {
        explicit ConstructionToken() = default;
    };

public:
    static constexpr std::string_view COMMON = "common";
    static constexpr std::string_view MAIN_MENU_SCENE = "mainMenuScene";
    static constexpr std::string_view BATTLE_SCENE = "battleScene";
    static constexpr std::string_view HERO_SPINE_SCENE = "heroSpineScene";
    static constexpr std::string_view NOT_CACHED = "notCached";
    static constexpr std::string_view ADDITIONAL_ASSETS = "additinalAssets";

    explicit GameAssetManager(ConstructionToken) {}

    static GameAssetManager& instance();
    // Drops the facade and its stores (tests).
    static void resetInstance();

    // Adds or replaces the store of a group; a replaced store keeps its place in the order.
    void setAssetManager(std::string_view groupName, std::shared_ptr<engine::AssetManager> store);
    std::shared_ptr<engine::AssetManager> assetManager(std::string_view groupName) const;
    const std::vector<std::pair<std::string, std::shared_ptr<engine::AssetManager>>>& assetManagersDictionary() const {
        return _stores;
    }

    // Logs the error "Texture is null. " and the id when no store holds it.
    std::shared_ptr<engine::Texture> getTexture(std::string_view textureId, std::string_view groupName = {}) const;
    // The same search, without logging.
    bool hasTexture(std::string_view textureId, std::string_view groupName = {}) const;
    // The parsed JSON object stored under the id (a layout, a settings file); undefined when none.
    engine::Value getJson(std::string_view assetId, std::string_view groupName = {}) const;

private:
    static std::unique_ptr<GameAssetManager>& storage();
    std::shared_ptr<engine::Texture> findTexture(std::string_view textureId, std::string_view groupName) const;

    std::vector<std::pair<std::string, std::shared_ptr<engine::AssetManager>>> _stores;
};

}  // namespace vortalis
