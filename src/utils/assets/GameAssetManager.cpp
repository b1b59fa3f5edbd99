/*
 * Keeps the asset groups in one ordered list and answers every asset lookup from it. init() builds
 * the groups and loads the asset list into one of them; onAssetListLoaded() then hands each scene
 * entry to its group, adds the built-in textures to the common group and reports success or
 * failure. After that, scenes preload and dispose their groups by key, and the getters search one
 * named group or, in most cases, all of them in list order. Each group's completion event is
 * passed on with its scene name and followed by lazy loading.
 */
#include "utils/assets/GameAssetManager.h"

#include <algorithm>
#include <numeric>

#include "config/AppConstants.h"
#include "engine/assets/TextureAtlas.h"
#include "engine/audio/SoundData.h"
#include "engine/display/Texture.h"
#include "engine/display/TextureUploader.h"
#include "events/CustomEventDispatcher.h"
#include "utils/Debug.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/DynamicLoader.h"
#include "utils/assets/EmbeddedTextures.h"

namespace vortalis {

GameAssetManager::GameAssetManager(Token)
    : _textureScale(AppConstants::usingHDAssets() ? 2 : 1), _dynamicLoader(DynamicLoader::createDefault()) {}

// Others may still hold a group, and its listener captures this manager, so the listeners have to
// be removed before the manager goes.
GameAssetManager::~GameAssetManager() { dropGroups(false); }

// Listeners go first, so nothing the purge does can call back here. They are held weakly because a
// group may already be gone, and purging empties even a group that somebody else keeps alive.
void GameAssetManager::dropGroups(bool purge) {
    for (const auto& [weak, id] : _groupListeners)
        if (auto group = weak.lock()) group->removeEventListener(id);
    _groupListeners.clear();
    if (purge)
        for (const auto& [key, group] : _groups)
            if (group) group->purge();
    _groups.clear();
}

void GameAssetManager::listenTo(const std::string& key, const std::shared_ptr<CustomAssetManager>& group) {
    (void)key;
    // The listener is stored in the group itself; capturing a shared pointer would make the group
    // own itself, and it would never be freed.
    const std::weak_ptr<CustomAssetManager> weak = group;
    const engine::ListenerId id = group->addEventListener(CustomAssetManager::PRELOAD_COMPLETE, [this, weak] {
        if (auto alive = weak.lock()) onGroupPreloadComplete(alive);
    });
    _groupListeners.emplace_back(group, id);
}

void GameAssetManager::onGroupPreloadComplete(const std::shared_ptr<CustomAssetManager>& group) {
    engine::Value data = engine::Value::object();
    // A group has no scene name until initAssetList() gave it one; the event then carries an empty
    // object.
    if (group->sceneName()) data.set(std::string(CustomEventDispatcher::SCENE_NAME), *group->sceneName());
    dispatchEventWith(PRELOAD_COMPLETE, false, data);
    startLazyLoad();
}

void GameAssetManager::init() {
    dropGroups(false);
    for (std::string_view key : GROUP_KEYS) {
        // This one group is created at scale 1 in HD as well.
        auto group = CustomAssetManager::create(key == HERO_SPINE_SCENE ? 1.0 : _textureScale);
        listenTo(std::string(key), group);
        // The order of this list is the search order of every lookup that names no group.
        _groups.emplace_back(std::string(key), std::move(group));
    }
    const std::string location =
        AppConstants::assetListPath + std::string(isHD() ? HD_ASSET_LIST : SD_ASSET_LIST);
    // Each init() takes a new number. When a second one, such as that of switchToHD(), starts
    // while an older list is still loading, the older load still sends its event but no longer
    // matches the round, so it cannot fill the new groups.
    const std::uint64_t round = ++_initRound;
    startSingleLoad(assetManager(NOT_CACHED), std::string(ASSET_LIST), location, [this, round, location] {
        dispatchEventWith(LOAD_RAW_ASSET_COMPLETE);
        if (round == _initRound) onAssetListLoaded(location);
    });
}

void GameAssetManager::onAssetListLoaded(const std::string& location) {
    const engine::Value list = getJson(ASSET_LIST, NOT_CACHED);
    const engine::Value scenes = list.get("scenes");
    if (!scenes.isArray()) {
        // An undefined list means that nothing was stored under its name; any other value was
        // loaded but lacks the array. Either way the groups stay without lists and INIT_COMPLETE
        // is not sent.
        const std::string error = list.isUndefined()
                                      ? "The asset list " + location + " cannot be read"
                                      : "The asset list " + location + " holds no \"scenes\" array";
        Debug::error(error, Debug::LOG_LEVEL_CRITICAL, false);
        dispatchEventWith(INIT_FAILED, false, engine::Value::object({{"error", error}}));
        return;
    }
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const engine::Value entry = scenes.at(i);
        const engine::Value sceneName = entry.get("sceneName");
        auto group = sceneName.isString() ? assetManager(sceneName.string()) : nullptr;
        // An entry without a usable name or group costs only itself; the remaining scenes are
        // still filled.
        if (!group) {
            Debug::warning("The asset list " + location + " names no group " +
                           (sceneName.isString() ? "\"" + sceneName.string() + "\"" : "in entry " + std::to_string(i)) +
                           "; skipped");
            continue;
        }
        group->initAssetList(sceneName.string(), entry.get("assets"), entry.get("optional"), entry.get("lazy"),
                             entry.get("raw"));
    }
    // Added before INIT_COMPLETE, so its listeners find the built-in textures through the ordinary
    // lookups.
    if (auto common = assetManager(COMMON))
        for (std::string_view id : EmbeddedTextures::IDS)
            if (auto texture = builtInTexture(id)) common->addTexture(std::string(id), texture);
    dispatchEventWith(INIT_COMPLETE);
}

void GameAssetManager::switchToHD() {
    // The scale has to change before init(), which creates the new groups with it.
    _textureScale = 2;
    dropGroups(true);
    init();
}

// Null stands both for an unknown key and for a key whose group was set to null, so callers test
// only the pointer.
std::shared_ptr<CustomAssetManager> GameAssetManager::assetManager(std::string_view groupKey) const {
    for (const auto& [key, group] : _groups)
        if (key == groupKey) return group;
    return nullptr;
}

void GameAssetManager::setAssetManager(std::string_view groupKey, std::shared_ptr<CustomAssetManager> group) {
    for (auto& entry : _groups) {
        if (entry.first != groupKey) continue;
        // Replaced in place, so the key keeps its rank in the search order. A null group is stored
        // as well and is passed over by the lookups.
        entry.second = group;
        if (group) listenTo(entry.first, group);
        return;
    }
    // Has to come before the move below, which empties the pointer.
    if (group) listenTo(std::string(groupKey), group);
    _groups.emplace_back(std::string(groupKey), std::move(group));
}

// An unknown group gives an empty list, the same answer as a group with nothing new to queue.
std::vector<std::string> GameAssetManager::preloadMainAssetsForScene(std::string_view groupKey) {
    auto group = assetManager(groupKey);
    return group ? group->preloadMainAssets() : std::vector<std::string>{};
}

std::vector<std::string> GameAssetManager::preloadOptionalAssetsForScene(
    std::string_view groupKey, const std::optional<std::vector<std::string>>& assetIds) {
    auto group = assetManager(groupKey);
    return group ? group->preloadOptionalAssets(assetIds) : std::vector<std::string>{};
}

void GameAssetManager::disposeSceneAssets(std::string_view groupKey) {
    // The group stays in the list with its paths, so the scene can be preloaded again later.
    if (auto group = assetManager(groupKey)) group->clean();
}

// Calls find on the groups in list order and returns the first result that tests true. An empty
// key searches all groups, any other only the group of that name; a miss gives a default value,
// which is null for the pointers used here.
template <class F>
auto GameAssetManager::firstFound(std::string_view groupKey, F&& find) const
    -> decltype(find(std::declval<CustomAssetManager&>())) {
    for (const auto& [key, group] : _groups) {
        if (!group || (!groupKey.empty() && key != groupKey)) continue;
        if (auto found = find(*group)) return found;
    }
    return {};
}

std::shared_ptr<engine::Texture> GameAssetManager::findTexture(std::string_view textureId,
                                                               std::string_view groupKey) const {
    return firstFound(groupKey, [&](CustomAssetManager& group) { return group.getTexture(textureId); });
}

std::shared_ptr<engine::Texture> GameAssetManager::getTexture(std::string_view textureId,
                                                              std::string_view groupKey) const {
    auto texture = findTexture(textureId, groupKey);
    if (texture) return texture;
    Debug::error("Texture is null. " + std::string(textureId), Debug::LOG_LEVEL_CRITICAL, false);
    // Looked up with findTexture(), so a missing placeholder ends in null instead of a second
    // error and another round through here.
    if (AppConstants::putPlacehoder()) return findTexture("legacyOrMissing", COMMON);
    return nullptr;
}

bool GameAssetManager::hasTexture(std::string_view textureId, std::string_view groupKey) const {
    // Asks findTexture() rather than getTexture(), so probing for a texture logs no error and a
    // placeholder never counts as a hit.
    return findTexture(textureId, groupKey) != nullptr;
}

std::vector<std::shared_ptr<engine::Texture>> GameAssetManager::getTextures(std::string_view prefix,
                                                                            std::string_view groupKey) const {
    for (const auto& [key, group] : _groups) {
        if (!group || (!groupKey.empty() && key != groupKey)) continue;
        auto textures = group->getTextures(prefix);
        // Results of several groups are not merged: if two groups hold textures with the prefix,
        // only those of the earlier one come back. A named group's list is returned even when
        // empty.
        if (!textures.empty() || !groupKey.empty()) return textures;
    }
    return {};
}

std::shared_ptr<engine::TextureAtlas> GameAssetManager::getTextureAtlas(std::string_view atlasId,
                                                                        std::string_view groupKey) const {
    return firstFound(groupKey, [&](CustomAssetManager& group) { return group.getTextureAtlas(atlasId); });
}

engine::Value GameAssetManager::getJson(std::string_view assetId, std::string_view groupKey) const {
    for (const auto& [key, group] : _groups) {
        if (!group || (!groupKey.empty() && key != groupKey)) continue;
        engine::Value object = group->getObject(assetId);
        // A miss is an undefined value here, not a false one, which is why this loop stands apart
        // from firstFound(): a stored value such as 0 or false is still a find.
        if (!object.isUndefined()) return object;
    }
    return {};
}

std::shared_ptr<pugi::xml_document> GameAssetManager::getXML(std::string_view assetId, std::string_view groupKey) const {
    return firstFound(groupKey, [&](CustomAssetManager& group) { return group.getXml(assetId); });
}

std::shared_ptr<const std::vector<std::uint8_t>> GameAssetManager::getByteArray(std::string_view assetId,
                                                                                std::string_view groupKey) const {
    return firstFound(groupKey, [&](CustomAssetManager& group) { return group.getByteArray(assetId); });
}

std::shared_ptr<engine::SoundData> GameAssetManager::getSound(std::string_view assetId, std::string_view groupKey) const {
    // Sounds are not searched across groups; without a key the answer is null.
    if (groupKey.empty()) return nullptr;
    auto group = assetManager(groupKey);
    return group ? group->getSound(assetId) : nullptr;
}

void GameAssetManager::addTexture(std::shared_ptr<engine::Texture> texture, const std::string& assetId,
                                  std::string_view groupKey) {
    auto group = assetManager(groupKey);
    if (!group) {
        Debug::error("No dictionary for scene " + std::string(groupKey), Debug::LOG_LEVEL_CRITICAL, false);
        return;
    }
    group->addTexture(assetId, std::move(texture));
}

// The ratio runs to 1 and is announced in percent, so 0.25 goes out as 25. The last progress event
// is sent before onEnd runs.
void GameAssetManager::startSingleLoad(const std::shared_ptr<CustomAssetManager>& group, const std::string& name,
                                       const std::string& location, std::function<void()> onEnd) {
    group->enqueueWithName(location, name);
    group->loadQueue([onEnd = std::move(onEnd)](double ratio) {
        CustomEventDispatcher::instance().dispatchEventWith(
            CustomAssetManager::PRELOAD_PROGRESS, false,
            engine::Value::object({{std::string(CustomAssetManager::PROGRESS), ratio * 100}}));
        if (ratio >= 1 && onEnd) onEnd();
    });
}

void GameAssetManager::loadRawAsset(const std::string& name, const std::string& location, std::string_view groupKey,
                                    bool repeatCheck, std::function<void()> onEnd) {
    // onEnd is not called for an empty location, nor for an unknown group below.
    if (location.empty()) return;
    auto group = assetManager(groupKey.empty() ? NOT_CACHED : groupKey);
    if (!group) {
        Debug::error("No dictionary for scene " + std::string(groupKey), Debug::LOG_LEVEL_CRITICAL, false);
        return;
    }
    // The group's raw list doubles as the record of names asked for. A repeated name loads nothing
    // and reports its end at once. The name is entered when the load starts, and the group's
    // purge() clears it.
    if (repeatCheck) {
        auto& raw = group->rawAssets();
        if (std::find(raw.begin(), raw.end(), name) != raw.end()) {
            dispatchEventWith(LOAD_RAW_ASSET_COMPLETE);
            if (onEnd) onEnd();
            return;
        }
        raw.push_back(name);
    }
    startSingleLoad(group, name, location, [this, onEnd = std::move(onEnd)] {
        dispatchEventWith(LOAD_RAW_ASSET_COMPLETE);
        if (onEnd) onEnd();
    });
}

bool GameAssetManager::rawAssetExists(std::string_view assetId, std::string_view groupKey) const {
    // Off mobile the answer is true without a look at the list or the disk.
    if (!AppConstants::isMobile()) return true;
    auto group = assetManager(groupKey.empty() ? COMMON : groupKey);
    if (!group) return false;
    const auto path = group->findRawAssetPath(assetId);
    return path && _dynamicLoader->localFileExists(*path);
}

// The plain mean over the groups, with a null group counted as finished: 0.4, a null group and 1
// give 2.4 / 3 = 0.8. An empty list returns 1 before the division.
double GameAssetManager::progress() const {
    if (_groups.empty()) return 1;
    double sum = 0;
    for (const auto& [key, group] : _groups) sum += group ? group->progress() : 1;
    return sum / double(_groups.size());
}

bool GameAssetManager::isLoading() const {
    return std::any_of(_groups.begin(), _groups.end(), [](const auto& entry) { return entry.second && entry.second->isLoading(); });
}

bool GameAssetManager::isLoadingForScenes(const std::vector<std::string>& groupKeys) const {
    for (const std::string& key : groupKeys) {
        // These two groups never hold a scene back, even when named; isLoading() does count them.
        if (key == NOT_CACHED || key == ADDITIONAL_ASSETS) continue;
        auto group = assetManager(key);
        if (group && group->isLoading()) {
            Debug::log("loading for scene " + key);
            return true;
        }
    }
    return false;
}

// Decodes a new picture on each call, so the caller may change it without touching the cached
// textures.
std::optional<engine::PixelBuffer> GameAssetManager::getBitmapDataByTextureName(std::string_view textureId) const {
    return EmbeddedTextures::draw(textureId, _textureScale);
}

std::shared_ptr<engine::Texture> GameAssetManager::builtInTexture(std::string_view textureId) {
    // The cache holds textures of one scale only; the first request after a scale change empties
    // it. Textures already handed out live on with their holders.
    if (_builtInsScale != _textureScale) {
        _builtIns.clear();
        _builtInsScale = _textureScale;
    }
    if (const auto made = _builtIns.find(textureId); made != _builtIns.end()) return made->second;
    if (std::find(EmbeddedTextures::IDS.begin(), EmbeddedTextures::IDS.end(), textureId) == EmbeddedTextures::IDS.end())
        return nullptr;
    auto texture = EmbeddedTextures::texture(textureId, _textureScale);
    engine::ITextureUploader::uploadAtOnce(texture);
    _builtIns.emplace(std::string(textureId), texture);
    return texture;
}

// Sends only what was prepared up to now; files prepared later need another call.
void GameAssetManager::startDownloadDynamicAssets() { _dynamicLoader->startDownload(); }

}  // namespace vortalis
