#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

// One asset group: the files of one scene entry of the asset list, loaded on request and kept by
// asset id (AssetNaming::assetId: the file's base name without folders, extension and version
// hash, so a downloaded copy keeps the id of the packaged file).
//
// A path is queued at most once between two cleans, whichever list asks for it first; a list
// whose paths are all queued already starts no load and brings no "preloadComplete". Main and
// optional loads report their progress on the global bus ("preloadProgress", 0 to 100) and the
// group dispatches "preloadComplete" once the last of its overlapping main and optional loads
// ends. Files that fail are reported on the log channel "assets" and left out.
//
// Made only through create(): its load handlers hold it weakly, so a group dropped while a
// load runs hears nothing more of it.
class CustomAssetManager : public engine::AssetManager,
                           public engine::EventDispatcher,
                           public std::enable_shared_from_this<CustomAssetManager> {
    struct ConstructionToken {
        explicit ConstructionToken() = default;
    };

public:
    static constexpr std::string_view PRELOAD_COMPLETE = "preloadComplete";
    // The global bus event of load progress, and its key.
    static constexpr std::string_view PRELOAD_PROGRESS = "preloadProgress";
    static constexpr std::string_view PROGRESS = "progress";
    static constexpr std::string_view LOG_CHANNEL = "assets";

    // One lazy entry: a path, or a pair of paths loaded together.
    using LazyEntry = std::vector<std::string>;

    CustomAssetManager(ConstructionToken, double textureScale, bool useMipmaps);
    static std::shared_ptr<CustomAssetManager> create(double textureScale = 1, bool useMipmaps = false);

    // Fills the group from one scene entry. Lists are JSON arrays of paths (relative to the asset
    // folder, AppConstants::assetPath, which is put in front); lazy entries may be two-path
    // arrays. Anything that is not an array counts as empty, and entries that are not paths are
    // skipped with a warning.
    void initAssetList(std::string sceneName, const engine::Value& mainList, const engine::Value& optionalList = {},
                       const engine::Value& lazyList = {}, const engine::Value& rawList = {});

    // Each returns the paths newly queued.
    std::vector<std::string> preloadMainAssets();
    // Nothing: the whole optional list; else the listed ids, through the optional id map (an
    // unknown id is skipped).
    std::vector<std::string> preloadOptionalAssets(const std::optional<std::vector<std::string>>& assetIds = std::nullopt);
    // The next lazy entry that is not queued yet; false when none is left.
    bool preloadLazyAsset();

    void loadMainProgress(double ratio);
    void loadOptionalProgress(double ratio);
    void loadLazyProgress(double ratio);

    // Forgets what was queued, stops the running loads (they report nothing more) and drops every
    // asset; the raw list stays.
    void clean();
    // Forgets the names of single loads (the raw list) and drops every asset; what was queued
    // stays queued.
    void purge();
    void updateNameMapping();

    // The first raw entry whose file is the picture of that id (its asset id, never a part of
    // one: "hero" does not find "superhero.png"); nothing when none is.
    std::optional<std::string> findRawAssetPath(std::string_view assetId) const;

    // Every path of the four lists, lazy pairs included, replaced by `rewrite` of it; then the
    // optional id map is rebuilt, so it names the paths that are loaded.
    void rewritePaths(const std::function<std::string(const std::string&)>& rewrite);

    const std::optional<std::string>& sceneName() const { return _sceneName; }
    double progress() const { return _progress; }
    double textureScale() const { return scaleFactor(); }
    std::vector<std::string>& mainAssetList() { return _mainAssetList; }
    const std::vector<std::string>& mainAssetList() const { return _mainAssetList; }
    std::vector<std::string>& optionalAssetList() { return _optionalAssetList; }
    const std::vector<std::string>& optionalAssetList() const { return _optionalAssetList; }
    std::vector<LazyEntry>& lazyAssets() { return _lazyAssets; }
    const std::vector<LazyEntry>& lazyAssets() const { return _lazyAssets; }
    std::vector<std::string>& rawAssets() { return _rawAssets; }
    const std::vector<std::string>& rawAssets() const { return _rawAssets; }
    const std::map<std::string, std::string, std::less<>>& optionalAssetName() const { return _optionalAssetName; }
    bool isQueued(std::string_view path) const { return _queued.contains(path); }

private:
    enum class LoadKind { Main, Optional, Lazy };
    std::vector<std::string> queueNew(const std::vector<std::string>& candidates);
    void startLoad(LoadKind kind);
    void announceProgress(double ratio) const;

    std::optional<std::string> _sceneName;
    double _progress = 1;
    std::vector<std::string> _mainAssetList;
    std::vector<std::string> _optionalAssetList;
    std::map<std::string, std::string, std::less<>> _optionalAssetName;
    std::set<std::string, std::less<>> _queued;
    std::vector<LazyEntry> _lazyAssets;
    std::vector<std::string> _rawAssets;
};

}  // namespace vortalis
