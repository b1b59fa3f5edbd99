/*
 * Runs the asset start-up step: it initialises the asset manager, on mobile may read a version map
 * and start file checks, then rewrites asset paths, sets up the UI and sound sources and calls the
 * caller's callback. Control moves by events, from execute to onInitComplete or onInitFailed, and
 * both endings go through clean before calling back. Downloads are not waited for: finish runs as
 * soon as the checks have been started, and dynamicAssetsReady tells later whether the files are
 * there.
 */
#include "command/InitAssetsCommand.h"

#include <pugixml.hpp>

#include "config/AppConstants.h"
#include "utils/Debug.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/DynamicLoader.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/assets/GameAssetSounds.h"
#include "utils/sounds/SoundManager.h"
#include "utils/ui/UiBuilder.h"

namespace vortalis {

namespace {
constexpr std::string_view LIGHT_FONT = "OpenSans-Light";
constexpr std::string_view SMALL_FONT = "OpenSans-Small";
constexpr int SMALL_FONT_MAX_SIZE = 13;
constexpr std::string_view ANDROID_FOLDER = "android/";
constexpr std::string_view IOS_FOLDER = "ios/";
}  // namespace

InitAssetsCommand::~InitAssetsCommand() { stopListening(); }

void InitAssetsCommand::initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) {
    _controllerFactory = std::move(controllerFactory);
}

// The command must be owned by a shared_ptr: otherwise weak_from_this is empty, the listeners do
// nothing and neither callback is reached.
void InitAssetsCommand::execute(const engine::Value& args) {
    _callback = args.get(CALLBACK);
    _callbackParam = args.get(CALLBACK_PARAM);
    _failCallback = args.get(FAIL_CALLBACK);
    // Drops listeners from an earlier run, whose ids would be overwritten below and could no
    // longer be removed.
    stopListening();
    auto& assets = GameAssetManager::instance();
    _assets = &assets;
    _assetsLifetime = assets.lifetime();
    const std::weak_ptr<InitAssetsCommand> weak = weak_from_this();
    // The weak pointer keeps the manager's listener from holding the command alive.
    _initComplete = assets.addEventListener(GameAssetManager::INIT_COMPLETE, [weak] {
        if (auto self = weak.lock()) self->onInitComplete();
    });
    _initFailed = assets.addEventListener(GameAssetManager::INIT_FAILED, [weak](engine::Event& event) {
        if (auto self = weak.lock()) self->onInitFailed(event.data());
    });
    // Called after both listeners are in place, so that an event raised during init itself is not
    // missed.
    assets.init();
}

// _assets is a raw pointer and is only followed while the lifetime token holds. The ids are reset
// to 0 so that a repeated call does not use old ones.
void InitAssetsCommand::stopListening() {
    // The asset manager may be gone already (the command dropped at exit during the step).
    if (!_assetsLifetime.expired()) {
        _assets->removeEventListener(_initComplete);
        _assets->removeEventListener(_initFailed);
    }
    _initComplete = _initFailed = 0;
}

void InitAssetsCommand::onInitComplete() {
    stopListening();
    if (AppConstants::isMobile() && !AppConstants::assetVersionMapPath.empty())
        readVersionMap();
    else
        finish();
}

void InitAssetsCommand::onInitFailed(const engine::Value& data) {
    stopListening();
    // Copied because clean empties the member. The callback runs last, when the command holds no
    // more state, so it may start the command again or drop it.
    const engine::Value failCallback = _failCallback;
    const engine::Value error = data.get("error");
    clean();
    if (failCallback.isFunction()) failCallback.call({error});
}

// Loaded into the NOT_CACHED group, the same one onVersionMapLoaded reads from and finish leaves
// out of its path rewriting.
void InitAssetsCommand::readVersionMap() {
    const std::string& location = AppConstants::assetVersionMapPath;
    Debug::log("VERSION MAP URL: " + location);
    const std::weak_ptr<InitAssetsCommand> weak = weak_from_this();
    GameAssetManager::instance().loadRawAsset(std::string(VERSION_MAP), location, GameAssetManager::NOT_CACHED, false,
                                              [weak] {
                                                  if (auto self = weak.lock()) self->onVersionMapLoaded();
                                              });
}

void InitAssetsCommand::onVersionMapLoaded() {
    auto& assets = GameAssetManager::instance();
    const auto versionMap = assets.getXML(VERSION_MAP, GameAssetManager::NOT_CACHED);
    // The string_view makes this compare text rather than two char pointers. An unreadable map or
    // another root is logged and marks the downloadable assets as not ready, but the step still
    // finishes.
    if (versionMap && std::string_view(versionMap->document_element().name()) == "list") {
        checkFiles(*versionMap);
    } else {
        Debug::error("The version map " + AppConstants::assetVersionMapPath +
                         (versionMap ? " has no root \"list\"" : " cannot be read") +
                         "; the downloadable assets stay missing in this run",
                     Debug::LOG_LEVEL_CRITICAL, false);
        assets.dynamicAssetsReady(false);
    }
    finish();
}

// The order here matters: the listener and the expected count must be set before the first check,
// since files already present may complete the count during the loop.
void InitAssetsCommand::checkFiles(const pugi::xml_document& versionMap) {
    auto& assets = GameAssetManager::instance();
    DynamicLoader& loader = assets.dynamicLoader();
    // Outlives this command: the downloads end long after the step.
    auto listener = std::make_shared<engine::ListenerId>(0);
    *listener = loader.addEventListener(DynamicLoader::DOWNLOAD_COMPLETE, [listener] {
        auto& current = GameAssetManager::instance();
        current.dynamicLoader().removeEventListener(*listener);
        current.dynamicAssetsReady(true);
    });
    const pugi::xml_node root = versionMap.document_element();
    // Only element nodes count, so a root holding three elements and some text gives 3. With none
    // there is nothing to download, and the assets are declared ready at once.
    std::int32_t expected = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) ++expected;
    loader.setFilesNum(expected);
    const std::string prefix =
        AppConstants::assetBundlePath + std::string(AppConstants::isAndroid() ? ANDROID_FOLDER : IOS_FOLDER);
    // Files found present during the check below may complete the count and turn it true again.
    assets.dynamicAssetsReady(expected == 0);
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const pugi::xml_attribute path = child.attribute("path");
        if (path) loader.checkIfFileIsUpToDate(prefix, path.value(), true);
    }
}

// Paths are rewritten before the caller's callback, so that whatever it loads next uses the new
// ones.
void InitAssetsCommand::finish() {
    auto& assets = GameAssetManager::instance();
    const bool mobile = AppConstants::isMobile();
    DynamicLoader& loader = assets.dynamicLoader();
    const std::string versionQuery = "?" + AppConstants::versiontag;
    for (const auto& [key, group] : assets.assetManagersDictionary()) {
        if (!group || key == GameAssetManager::NOT_CACHED) continue;
        // On mobile each path becomes the loader's downloaded-file URL. Elsewhere the version is
        // appended as a query: "ui/a.png" with versiontag "12" becomes "ui/a.png?12", so a new
        // version gives a new address.
        group->rewritePaths([&](const std::string& path) {
            return mobile ? loader.getDownloadedFileUrl(path) : path + versionQuery;
        });
    }
    // The manager is looked up at each request rather than captured, so the factory does not
    // depend on this command.
    UiBuilder::setTextureFactory([](std::string_view textureId) { return GameAssetManager::instance().getTexture(textureId); });
    // Sounds played by name and scene come from the scene groups as they load.
    SoundManager::instance().setAssetSource(std::make_shared<GameAssetSounds>());
    UiBuilder::registerFontForOverride(std::string(LIGHT_FONT));
    UiBuilder::registerFontForOverride(std::string(SMALL_FONT), SMALL_FONT_MAX_SIZE);
    // Both values are copied before clean empties the members, and the call comes last for the
    // same reason as in onInitFailed.
    const engine::Value callback = _callback;
    const engine::Value callbackParam = _callbackParam;
    clean();
    if (callback.isFunction()) callback.call({callbackParam});
}

// Releasing the callbacks also frees whatever they hold on to. Repeating the call changes nothing
// further.
void InitAssetsCommand::clean() {
    stopListening();
    _callback = {};
    _callbackParam = {};
    _failCallback = {};
    _controllerFactory.reset();
}

}  // namespace vortalis
