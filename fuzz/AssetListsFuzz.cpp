// Any text as an asset list and as a version map: the asset list fills the groups or is refused,
// and the version map's paths are recorded, refused when unsafe, and resolve list entries
// without a fault. Nothing is downloaded: the check prepares downloads and they are dropped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "utils/Debug.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/DynamicLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vortalis::Debug::logToConsole(false);
    vortalis::Debug::logToInAppConsole(false);
    vortalis::AppConstants::assetPath = "./assets/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The application and storage folders do not exist: every file counts as missing.
    vortalis::DynamicLoader loader("/nonexistent/vortalis-fuzz/app", "/nonexistent/vortalis-fuzz/storage");

    pugi::xml_document versionMap;
    if (versionMap.load_buffer(text.data(), text.size())) {
        for (pugi::xml_node child = versionMap.document_element().first_child(); child; child = child.next_sibling()) {
            const std::string path = child.attribute("path").value();
            if (loader.checkIfFileIsUpToDate("https://bundle.example/assets_external/ios/", path, true)) __builtin_trap();
            if (!vortalis::DynamicLoader::isSafeRelativePath(path)) continue;
            // A safe path stays inside the storage's asset folder.
            const std::string local = vortalis::DynamicLoader::localPathOf(path);
            if (local.find("..") != std::string::npos && path.find("..") == std::string::npos) __builtin_trap();
            (void)vortalis::DynamicLoader::shortName(path);
        }
    }

    const engine::JsonParseResult parsed = engine::Json::parse(text);
    if (!parsed.ok()) return 0;
    const engine::Value scenes = parsed.value.get("scenes");
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const engine::Value entry = scenes.at(i);
        auto group = vortalis::CustomAssetManager::create();
        group->initAssetList(entry.get("sceneName").toText(), entry.get("assets"), entry.get("optional"),
                             entry.get("lazy"), entry.get("raw"));
        group->rewritePaths([&](const std::string& path) { return loader.getDownloadedFileUrl(path); });
        for (const auto& [id, path] : group->optionalAssetName())
            if (path.empty()) __builtin_trap();
        (void)group->findRawAssetPath(entry.get("sceneName").toText());
    }
    loader.clean();
    return 0;
}
