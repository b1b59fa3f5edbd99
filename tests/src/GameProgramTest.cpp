#include "GameProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/AppConstants.h"
#include "config/AppSettings.h"
#include "engine/core/Json.h"

namespace vortalis::test {
namespace {

namespace fs = std::filesystem;

std::string withoutQuery(const std::string& path) { return path.substr(0, path.find('?')); }

std::string readFile(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The "local" environment names only files that a fresh build has: the repository's data files,
// both asset lists and every file they list.
TEST(GameProgramLocalFiles, EveryFileTheLocalEnvironmentNamesExists) {
    AppSettings::reset();
    AppConstants::reset();
    AppConstants::setupConstants("file://");
    EXPECT_TRUE(fs::exists(withoutQuery(AppConstants::descriptionFilePath))) << AppConstants::descriptionFilePath;
    EXPECT_TRUE(fs::exists(withoutQuery(AppConstants::stringsFilePath))) << AppConstants::stringsFilePath;
    for (const char* listName : {"asset_list_sd.json", "asset_list_hd.json"}) {
        SCOPED_TRACE(listName);
        const fs::path list = AppConstants::assetListPath + listName;
        ASSERT_TRUE(fs::exists(list));
        const auto parsed = engine::Json::parse(readFile(list));
        ASSERT_TRUE(parsed.ok());
        const engine::Value scenes = parsed.value.get("scenes");
        ASSERT_GT(scenes.size(), 0u);
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            for (const char* kind : {"assets", "optional", "lazy", "raw"}) {
                const engine::Value paths = scenes.at(i).get(kind);
                for (std::size_t j = 0; j < paths.size(); ++j) {
                    const std::string path = paths.at(j).isString() ? paths.at(j).toText() : paths.at(j).get("path").toText();
                    EXPECT_TRUE(fs::exists(AppConstants::assetPath + path)) << path;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vortalis::test
