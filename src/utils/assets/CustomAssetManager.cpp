/*
 * Manages the asset lists of one scene and loads them in stages on top of the engine's asset
 * manager. initAssetList reads the loose lists and prefixes their paths; the preload methods then
 * enqueue paths from them and start a load, whose progress comes back through startLoad to a
 * handler for its kind. All stages share _queued, which keeps a path from being enqueued twice
 * until clean empties it. Raw assets are not enqueued here; their paths are just looked up.
 */
#include "utils/assets/CustomAssetManager.h"

#include <utility>

#include "config/AppConstants.h"
#include "engine/assets/AssetNaming.h"
#include "events/CustomEventDispatcher.h"
#include "utils/Debug.h"
#include "utils/ui/RawAssetPaths.h"

namespace vortalis {

namespace {

// A value that is not an array gives an empty list, so a scene may leave a list out. Entries that
// are not text are skipped, and the warning gives their index in the original list.
std::vector<std::string> pathsOf(const engine::Value& list, const std::string& where) {
    std::vector<std::string> paths;
    if (!list.isArray()) return paths;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const engine::Value entry = list.at(i);
        if (entry.isString())
            paths.push_back(entry.string());
        else
            Debug::warning("Asset list " + where + ": entry " + std::to_string(i) + " is not a path; skipped");
    }
    return paths;
}

// An entry is one path or an array from which the first two texts are taken: ["a", 5, "b", "c"]
// gives a and b. Entries without a path are dropped, so preloadLazyAsset can call front() on each
// one unchecked.
std::vector<CustomAssetManager::LazyEntry> lazyEntriesOf(const engine::Value& list, const std::string& where) {
    std::vector<CustomAssetManager::LazyEntry> entries;
    if (!list.isArray()) return entries;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const engine::Value entry = list.at(i);
        CustomAssetManager::LazyEntry paths;
        if (entry.isString()) {
            paths.push_back(entry.string());
        } else if (entry.isArray()) {
            for (std::size_t j = 0; j < entry.size() && paths.size() < 2; ++j)
                if (entry.at(j).isString()) paths.push_back(entry.at(j).string());
        }
        if (paths.empty())
            Debug::warning("Asset list " + where + ": lazy entry " + std::to_string(i) + " names no path; skipped");
        else
            entries.push_back(std::move(paths));
    }
    return entries;
}

}  // namespace

CustomAssetManager::CustomAssetManager(ConstructionToken, double textureScale, bool useMipmaps)
    : engine::AssetManager(textureScale, useMipmaps) {
    setLogHook([](std::string_view message) { Debug::log(message, LOG_CHANNEL, Debug::LOG_LEVEL_NORMAL); });
}

// The manager has to be owned by a shared_ptr, because startLoad obtains its weak reference
// through weak_from_this.
std::shared_ptr<CustomAssetManager> CustomAssetManager::create(double textureScale, bool useMipmaps) {
    return std::make_shared<CustomAssetManager>(ConstructionToken{}, textureScale, useMipmaps);
}

void CustomAssetManager::initAssetList(std::string sceneName, const engine::Value& mainList,
                                       const engine::Value& optionalList, const engine::Value& lazyList,
                                       const engine::Value& rawList) {
    // Built before sceneName is moved from on the next line.
    const std::string where = "\"" + sceneName + "\"";
    _sceneName = std::move(sceneName);
    _mainAssetList = pathsOf(mainList, where);
    _optionalAssetList = pathsOf(optionalList, where);
    _lazyAssets = lazyEntriesOf(lazyList, where);
    _rawAssets = pathsOf(rawList, where);
    rewritePaths([folder = AppConstants::assetPath](const std::string& path) { return folder + path; });
}

// Works on the paths as they stand, so a rewrite after initAssetList sees the asset folder already
// in front. _queued is not rewritten: a path changed after it was queued counts as new.
void CustomAssetManager::rewritePaths(const std::function<std::string(const std::string&)>& rewrite) {
    for (std::string& path : _mainAssetList) path = rewrite(path);
    for (std::string& path : _optionalAssetList) path = rewrite(path);
    for (LazyEntry& entry : _lazyAssets)
        for (std::string& path : entry) path = rewrite(path);
    for (std::string& path : _rawAssets) path = rewrite(path);
    updateNameMapping();
}

// When two optional paths share an asset id, the later one in the list wins.
void CustomAssetManager::updateNameMapping() {
    for (const std::string& path : _optionalAssetList) _optionalAssetName[engine::AssetNaming::assetId(path)] = path;
}

// insert reports false for a path already known, whether from an earlier stage or from a duplicate
// in the same list. The result holds just the newly enqueued paths, and callers start a load when
// it is not empty.
std::vector<std::string> CustomAssetManager::queueNew(const std::vector<std::string>& candidates) {
    std::vector<std::string> queued;
    for (const std::string& path : candidates) {
        if (!_queued.insert(path).second) continue;
        enqueue(path);
        queued.push_back(path);
    }
    return queued;
}

void CustomAssetManager::startLoad(LoadKind kind) {
    // The callback holds a weak reference so that a pending load does not keep the manager alive;
    // if the manager is gone, the report is ignored.
    const std::weak_ptr<CustomAssetManager> weak = weak_from_this();
    loadQueue([weak, kind](double ratio) {
        // Held for the whole handler: a listener it calls may drop the group.
        const auto self = weak.lock();
        if (!self) return;
        switch (kind) {
            case LoadKind::Main: self->loadMainProgress(ratio); break;
            case LoadKind::Optional: self->loadOptionalProgress(ratio); break;
            case LoadKind::Lazy: self->loadLazyProgress(ratio); break;
        }
    });
}

std::vector<std::string> CustomAssetManager::preloadMainAssets() {
    std::vector<std::string> queued = queueNew(_mainAssetList);
    if (!queued.empty()) startLoad(LoadKind::Main);
    return queued;
}

// No value means the whole optional list, whereas an empty vector selects nothing. Ids without a
// mapped path are passed over silently.
std::vector<std::string> CustomAssetManager::preloadOptionalAssets(const std::optional<std::vector<std::string>>& assetIds) {
    std::vector<std::string> candidates;
    if (!assetIds) {
        candidates = _optionalAssetList;
    } else {
        for (const std::string& id : *assetIds)
            if (auto found = _optionalAssetName.find(id); found != _optionalAssetName.end())
                candidates.push_back(found->second);
    }
    std::vector<std::string> queued = queueNew(candidates);
    if (!queued.empty()) startLoad(LoadKind::Optional);
    return queued;
}

// Starts at most one entry per call and removes it from the list, so repeated calls work through
// the list from the front. False means that the list ran out without starting a load.
bool CustomAssetManager::preloadLazyAsset() {
    while (!_lazyAssets.empty()) {
        LazyEntry entry = std::move(_lazyAssets.front());
        _lazyAssets.erase(_lazyAssets.begin());
        // The first path decides for the whole entry: if it was queued before, the entry is
        // dropped and the loop tries the next.
        if (_queued.contains(entry.front())) continue;
        const std::string second = entry.size() > 1 ? entry[1] : std::string();
        Debug::log("lazy " + _sceneName.value_or("") + ": " + entry.front() + " " + second, LOG_CHANNEL);
        // The second path may already have been queued by another stage, so each path is checked
        // again here.
        for (const std::string& path : entry)
            if (_queued.insert(path).second) enqueue(path);
        startLoad(LoadKind::Lazy);
        return true;
    }
    return false;
}

// Goes out through the shared dispatcher as a percentage: a ratio of 0.5 is sent as 50.
void CustomAssetManager::announceProgress(double ratio) const {
    CustomEventDispatcher::instance().dispatchEventWith(PRELOAD_PROGRESS, false,
                                                        engine::Value::object({{std::string(PROGRESS), ratio * 100}}));
}

// When main and optional loads overlap, the first to reach 1 still sees the other loading and
// stays quiet; the last one dispatches the completion.
void CustomAssetManager::loadMainProgress(double ratio) {
    announceProgress(ratio);
    _progress = ratio;
    // The engine reports 1 once this load no longer counts, so isLoading() sees only the others.
    if (ratio >= 1 && !isLoading()) dispatchEventWith(PRELOAD_COMPLETE);
}

void CustomAssetManager::loadOptionalProgress(double ratio) { loadMainProgress(ratio); }

// Lazy loads do not announce progress, and they dispatch completion at 1 without asking whether
// other loads are running.
void CustomAssetManager::loadLazyProgress(double ratio) {
    _progress = ratio;
    if (ratio >= 1) dispatchEventWith(PRELOAD_COMPLETE);
}

// Emptying _queued lets the same paths be enqueued again. The qualified call bypasses this class's
// own purge, so the raw asset paths survive.
void CustomAssetManager::clean() {
    _queued.clear();
    purgeQueue();
    engine::AssetManager::purge();
}

// Also forgets the raw paths, after which findRawAssetPath searches an empty list; _queued stays
// as it is.
void CustomAssetManager::purge() {
    _rawAssets.clear();
    engine::AssetManager::purge();
}

std::optional<std::string> CustomAssetManager::findRawAssetPath(std::string_view assetId) const {
    // The namespace qualifier selects the free function; the bare name would find this member
    // instead.
    return vortalis::findRawAssetPath(_rawAssets, assetId);
}

}  // namespace vortalis
