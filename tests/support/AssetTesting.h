#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/AppConstants.h"
#include "config/AppSettings.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/Http.h"
#include "engine/storage/LocalStorage.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "events/CustomEventDispatcher.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"
#include "utils/FlashCookies.h"
#include "utils/assets/DynamicLoader.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"

namespace vortalis::test {

// A fresh asset manager over two temporary folders: the application folder (where the HTTP
// client reads plain paths, and packaged files lie) and the application's storage (where
// downloads go). Local storage is in memory, the asset folder is "assets/" and the asset lists
// are read from the application folder itself.
class AssetFixture {
public:
    explicit AssetFixture(engine::HttpLimits limits = {}) {
        resetAll();
        engine::LocalStorage::setProvider(std::make_shared<engine::MemoryLocalStorage>());
        client = std::make_shared<engine::CurlHttpClient>(app.path(), limits);
        engine::Http::setClient(client);
        AppConstants::assetPath = "assets/";
        AppConstants::assetListPath = "";
        AppConstants::versiontag = "v=6830";
        GameAssetManager::instance().dynamicLoader().setFolders(app.path(), storage.path());
    }
    ~AssetFixture() {
        resetAll();
        engine::Http::setClient(nullptr);
        engine::LocalStorage::setProvider(nullptr);
    }
    AssetFixture(const AssetFixture&) = delete;
    AssetFixture& operator=(const AssetFixture&) = delete;

    static GameAssetManager& assets() { return GameAssetManager::instance(); }

    // Writes a file under the application folder (or the storage folder), folders as needed.
    void write(const std::filesystem::path& relative, const std::string& content, bool inStorage = false) const {
        const auto path = (inStorage ? storage.path() : app.path()) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // Polls the client (and pumps the server, when there is one) until `done` holds; false when
    // it did not within the bound, which only keeps a broken test from hanging.
    bool pumpUntil(const std::function<bool()>& done, LoopbackHttpServer* server = nullptr, int timeoutMs = 5000) {
        if (server) return server->runUntil([this] { client->poll(); }, done, timeoutMs);
        for (int polls = 0; polls < 200000; ++polls) {
            if (done()) return true;
            client->poll();
        }
        return done();
    }

    // Runs init() and waits for its end; true when "INIT_COMPLETE" came.
    bool initAssets() {
        bool complete = false, failed = false;
        const auto onComplete = assets().addEventListener(GameAssetManager::INIT_COMPLETE, [&] { complete = true; });
        const auto onFailed = assets().addEventListener(GameAssetManager::INIT_FAILED, [&] { failed = true; });
        assets().init();
        pumpUntil([&] { return complete || failed; });
        assets().removeEventListener(onComplete);
        assets().removeEventListener(onFailed);
        return complete;
    }

    TempFolder app;
    TempFolder storage;
    std::shared_ptr<engine::CurlHttpClient> client;
    LogCapture log;

private:
    static void resetAll() {
        GameAssetManager::resetInstance();
        CustomEventDispatcher::resetInstance();
        FlashCookies::reset();
        AppSettings::reset();
        AppConstants::reset();
        UiBuilder::resetForTests();
    }
};

}  // namespace vortalis::test
