#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/assets/AssetManager.h"
#include "engine/core/Json.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/Http.h"
#include "support/BakedAssets.h"
#include "support/RepositoryRoot.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"
#include "view/common/LoaderSpinner.h"
#include "view/common/VortalisTheme.h"

namespace vortalis::test {

// Loads the baked SD pictures and fonts (not the sounds) of an asset group of the list into
// the asset facade's store of the same name, and with `withOptional` its optional assets of
// every kind too (the heroes' skeletons). Gives an empty text or what went wrong.
inline std::string loadBakedGroup(std::string_view groupName, bool withOptional = false) {
    const std::string baked = bakedAssetFolder();
    if (baked.empty()) return "no baked assets beside the test";
    std::ifstream listFile(baked + "asset_list_sd.json");
    std::stringstream listText;
    listText << listFile.rdbuf();
    const engine::Value list = engine::Json::parse(listText.str()).value;
    engine::Value group;
    const engine::Value scenes = list.get("scenes");
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes.at(i).get("sceneName").toText() == groupName) group = scenes.at(i);
    }
    if (!group.isObject()) return "the asset list has no group \"" + std::string(groupName) + "\"";
    auto client = std::make_shared<engine::CurlHttpClient>(baked + "content");
    engine::Http::setClient(client);
    auto store = CustomAssetManager::create(1.0);
    std::string failures;
    store->setLogHook([&failures](std::string_view message) { failures += std::string(message) + "\n"; });
    const engine::Value paths = group.get("assets");
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string path = paths.at(i).toText();
        if (path.ends_with(".png") || path.ends_with(".xml") || path.ends_with(".fnt")) store->enqueue(path);
    }
    // The raw pictures too: screens that show one on demand find it loaded.
    const engine::Value raw = group.get("raw");
    for (std::size_t i = 0; raw.isArray() && i < raw.size(); ++i) {
        const std::string path = raw.at(i).isString() ? raw.at(i).toText() : std::string();
        if (path.ends_with(".png")) store->enqueue(path);
    }
    const engine::Value optional = withOptional ? group.get("optional") : engine::Value();
    for (std::size_t i = 0; optional.isArray() && i < optional.size(); ++i) {
        const std::string path = optional.at(i).toText();
        if (!path.ends_with(".wav")) store->enqueue(path);
    }
    bool loaded = false;
    store->loadQueue([&loaded](double ratio) { loaded = ratio == 1; });
    for (int polls = 0; polls < 100000 && !loaded; ++polls) client->poll();
    engine::Http::setClient(nullptr);
    if (!loaded) return "the group \"" + std::string(groupName) + "\" did not load";
    if (!failures.empty()) return failures;
    GameAssetManager::instance().setAssetManager(groupName, store);
    return {};
}

// One layout file into the loaded group "common", under its file name; an empty text or what
// went wrong.
inline std::string loadLayout(const std::filesystem::path& file) {
    auto store = GameAssetManager::instance().assetManager(GameAssetManager::COMMON);
    if (!store) return "the group \"common\" is not loaded";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = UiBuilder::parseLayout(text.str(), file.string());
    if (!parsed.ok()) return parsed.error;
    store->addObject(file.stem().string(), parsed.root);
    return {};
}

// Loads the group "common" (see loadBakedGroup), with the game's layouts from content/layouts
// under their file names (hud/hudMobile.json is "hudMobile"). Gives an empty text or what went
// wrong.
inline std::string loadScreenAssets() {
    if (std::string failed = loadBakedGroup(GameAssetManager::COMMON); !failed.empty()) return failed;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(repositoryRoot() + "content/layouts")) {
        if (entry.path().extension() != ".json") continue;
        if (std::string failed = loadLayout(entry.path()); !failed.empty()) return failed;
    }
    return {};
}

// What the game's start-up sets up around the loaded assets for its screens: the layouts'
// pictures from the asset facade, the two font overrides, fresh named clocks, the loaders' root
// clock and the theme.
inline void setUpScreenKit(std::shared_ptr<engine::Juggler> rootClock) {
    UiBuilder::setTextureFactory([](std::string_view id) { return GameAssetManager::instance().getTexture(id); });
    UiBuilder::registerFontForOverride("OpenSans-Light");
    UiBuilder::registerFontForOverride("OpenSans-Small", 13);
    JugglerController::instance().init();
    LoaderSpinner::setRootClock(std::move(rootClock));
    VortalisTheme::create();
}

}  // namespace vortalis::test
