// The art descriptions under content/art/ are laid out by content/art/design/make_art.py; a
// description edited by hand and not in the script is lost the next time someone runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/RepositoryRoot.h"
#include "support/TempFolder.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ArtDesignScript, WritesTheDescriptionsExactlyAsCommitted) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    TempFolder out;
    const std::string root = vortalis::test::repositoryRoot();
    const std::string command = "python3 " + root + "content/art/design/make_art.py --out " + out.path().string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out.path())) {
        SCOPED_TRACE(entry.path().filename().string());
        ++written;
        const std::filesystem::path committed = root + "content/art/" + entry.path().filename().string();
        ASSERT_TRUE(std::filesystem::exists(committed));
        EXPECT_TRUE(readFile(entry.path()) == readFile(committed)) << "run make_art.py and commit what it writes";
    }
    EXPECT_GT(written, 0);
}

}  // namespace
