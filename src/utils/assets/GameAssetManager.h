#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Singleton.h"
#include "engine/core/Value.h"
#include "engine/display/PixelBuffer.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class SoundData;
class Texture;
class TextureAtlas;
}  // namespace engine

namespace vortalis {

class CustomAssetManager;
class DynamicLoader;

// The one asset store of the program: six asset groups under fixed keys, filled from the asset
// list of the chosen resolution ("asset_list_hd.json" or "asset_list_sd.json" in
// AppConstants::assetListPath), and the look-ups by asset id across them.
//
// The first instance() decides between HD (texture scale 2) and SD (AppConstants::usingHDAssets)
// and makes the download manager of the mobile edition. init() rebuilds the groups, reads the
// list as the single load "assetList" into "notCached" and announces "INIT_COMPLETE"; a list
// that cannot be read or is not a list of scenes is logged as an error and announced as
// "INIT_FAILED" with {"error": text}, so start-up can show it instead of waiting for ever.
//
// A look-up without a group key asks the groups in the order of GROUP_KEYS and takes the first
// that holds the id; a key that names no group finds nothing. Everything handed out stays owned
// by its group and dies when the group is cleaned or purged.
class GameAssetManager : public engine::Singleton<GameAssetManager>, public engine::EventDispatcher {
public:
    static constexpr std::string_view COMMON = "common";
    static constexpr std::string_view MAIN_MENU_SCENE = "mainMenuScene";
    static constexpr std::string_view BATTLE_SCENE = "battleScene";
    static constexpr std::string_view HERO_SPINE_SCENE = "heroSpineScene";
    static constexpr std::string_view NOT_CACHED = "notCached";
    // Spelt so by every caller and by the asset lists.
    static constexpr std::string_view ADDITIONAL_ASSETS = "additinalAssets";
    static constexpr std::array<std::string_view, 6> GROUP_KEYS{COMMON,           MAIN_MENU_SCENE, BATTLE_SCENE,
                                                                HERO_SPINE_SCENE, NOT_CACHED,      ADDITIONAL_ASSETS};

    static constexpr std::string_view INIT_COMPLETE = "INIT_COMPLETE";
    static constexpr std::string_view INIT_FAILED = "INIT_FAILED";
    static constexpr std::string_view PRELOAD_COMPLETE = "preloadComplete";
    static constexpr std::string_view LOAD_RAW_ASSET_COMPLETE = "loadRawAssetComplete";
    static constexpr std::string_view ASSET_LIST = "assetList";
    static constexpr std::string_view HD_ASSET_LIST = "asset_list_hd.json";
    static constexpr std::string_view SD_ASSET_LIST = "asset_list_sd.json";

    using Groups = std::vector<std::pair<std::string, std::shared_ptr<CustomAssetManager>>>;

    explicit GameAssetManager(Token);
    ~GameAssetManager() override;

    // Expires when this asset manager goes, so an object that outlives it (one destroyed at exit,
    // or across a reset in tests) can tell before it touches it.
    std::weak_ptr<const void> lifetime() const { return _lifetime; }

    void init();
    // Purges every group, moves to texture scale 2 and runs init() again.
    void switchToHD();
    bool isHD() const { return _textureScale == 2; }
    double textureScale() const { return _textureScale; }

    const Groups& assetManagersDictionary() const { return _groups; }
    std::shared_ptr<CustomAssetManager> assetManager(std::string_view groupKey) const;
    // Puts a group made elsewhere under a key, replacing the one there (tests and tools that fill
    // a group by hand).
    void setAssetManager(std::string_view groupKey, std::shared_ptr<CustomAssetManager> group);

    std::vector<std::string> preloadMainAssetsForScene(std::string_view groupKey);
    std::vector<std::string> preloadOptionalAssetsForScene(
        std::string_view groupKey, const std::optional<std::vector<std::string>>& assetIds = std::nullopt);
    void disposeSceneAssets(std::string_view groupKey);

    // Logs the error "Texture is null. " and the id when no group holds it.
    std::shared_ptr<engine::Texture> getTexture(std::string_view textureId, std::string_view groupKey = {}) const;
    // The same search, without logging.
    bool hasTexture(std::string_view textureId, std::string_view groupKey = {}) const;
    // Sorted by id; without a key, those of the first group that has any.
    std::vector<std::shared_ptr<engine::Texture>> getTextures(std::string_view prefix, std::string_view groupKey = {}) const;
    std::shared_ptr<engine::TextureAtlas> getTextureAtlas(std::string_view atlasId, std::string_view groupKey = {}) const;
    // The parsed JSON object stored under the id (a layout, a settings file); undefined when none.
    engine::Value getJson(std::string_view assetId, std::string_view groupKey = {}) const;
    engine::Value getOtherObject(std::string_view assetId, std::string_view groupKey = {}) const {
        return getJson(assetId, groupKey);
    }
    std::shared_ptr<pugi::xml_document> getXML(std::string_view assetId, std::string_view groupKey = {}) const;
    std::shared_ptr<const std::vector<std::uint8_t>> getByteArray(std::string_view assetId,
                                                                  std::string_view groupKey = {}) const;
    // Only in the named group: without a key there is no sound.
    std::shared_ptr<engine::SoundData> getSound(std::string_view assetId, std::string_view groupKey) const;
    // A new picture of a texture built into the program ("splash", "progressBarBG", ...: see
    // EmbeddedTextures), drawn as init() draws it, so a view can upload it again after the
    // graphics context was lost; nothing for any other id.
    std::optional<engine::PixelBuffer> getBitmapDataByTextureName(std::string_view textureId) const;
    // The texture built into the program of that id (see EmbeddedTextures), decoded once for
    // the texture scale and put on the graphics side as it is made (the loader shows it in the
    // same frame): the same texture on every call, so the splash shown before any asset list
    // and the copies each reading of the list adds to "common" are one picture, decoded and
    // uploaded once. Nothing for any other id, or a picture that cannot be drawn (logged once).
    std::shared_ptr<engine::Texture> builtInTexture(std::string_view textureId);
    // Logs "No dictionary for scene " and the key, and stores nothing, for a key of no group.
    void addTexture(std::shared_ptr<engine::Texture> texture, const std::string& assetId, std::string_view groupKey);

    // Loads one file under `name` into the group (none: "notCached"); "loadRawAssetComplete" when
    // it has ended, well or not. With the repeat check a name the group's raw list holds already
    // is announced at once and not loaded again. No location: nothing happens.
    // `onEnd`, when given, is called after that announcement of this load only (the announcement
    // itself does not say which load ended).
    void loadRawAsset(const std::string& name, const std::string& location, std::string_view groupKey = {},
                      bool repeatCheck = false, std::function<void()> onEnd = {});
    // True outside the mobile edition; there, whether the group (none: "common") lists a raw file
    // of that id that is present on this device.
    bool rawAssetExists(std::string_view assetId, std::string_view groupKey = {}) const;

    // The mean of the groups' last progress ratios; 1 when nothing has loaded.
    double progress() const;
    bool isLoading() const;
    // Single pictures ("notCached", "additinalAssets") never count.
    bool isLoadingForScenes(const std::vector<std::string>& groupKeys) const;
    // Lazy lists are never asked for.
    void startLazyLoad() {}

    DynamicLoader& dynamicLoader() { return *_dynamicLoader; }
    bool dynamicAssetsReady() const { return _dynamicAssetsReady; }
    void dynamicAssetsReady(bool ready) { _dynamicAssetsReady = ready; }
    void startDownloadDynamicAssets();

private:
    void dropGroups(bool purge);
    void listenTo(const std::string& key, const std::shared_ptr<CustomAssetManager>& group);
    void onGroupPreloadComplete(const std::shared_ptr<CustomAssetManager>& group);
    void startSingleLoad(const std::shared_ptr<CustomAssetManager>& group, const std::string& name,
                         const std::string& location, std::function<void()> onEnd);
    void onAssetListLoaded(const std::string& location);
    std::shared_ptr<engine::Texture> findTexture(std::string_view textureId, std::string_view groupKey) const;
    template <class F>
    auto firstFound(std::string_view groupKey, F&& find) const -> decltype(find(std::declval<CustomAssetManager&>()));

    double _textureScale = 1;
    // The built-in textures made so far, for the texture scale they were made at.
    std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> _builtIns;
    double _builtInsScale = 0;
    Groups _groups;
    std::vector<std::pair<std::weak_ptr<CustomAssetManager>, engine::ListenerId>> _groupListeners;
    std::unique_ptr<DynamicLoader> _dynamicLoader;
    bool _dynamicAssetsReady = true;
    std::shared_ptr<const void> _lifetime = std::make_shared<int>(0);
    // Bumped by every init(), so the list load of an earlier one is ignored.
    std::uint64_t _initRound = 0;
};

}  // namespace vortalis
