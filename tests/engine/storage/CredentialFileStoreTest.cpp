/*
 * Checks that a credential store keeps its secrets in one private file, across restarts and in the
 * face of loose permissions, symbolic links, damaged content and an unusable folder. Each test
 * works in a temporary folder, often preparing the file by hand before the store is built, and
 * then compares what the store returns with what is on disk. A second store on the same folder
 * stands in for a restart.
 */
#include "engine/storage/CredentialFileStore.h"

#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::CredentialFileStore;

namespace {

// Uses lstat so that a symbolic link would report its own mode, not its target's. The zeroed
// struct makes a missing file give 0, which matches no expected mode, and the mask drops the file
// type bits.
mode_t permissions(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 0777;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next line runs.
void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class CredentialFileStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    // The fixture only names this folder. Tests that plant a file create it first; the others
    // leave that to the store.
    fs::path secure() const { return folder.path() / "secure"; }
    fs::path file() const { return secure() / "credentials.json"; }
};

}  // namespace

TEST_F(CredentialFileStoreTest, SecretsSurviveARestartInAFileOnlyTheUserCanRead) {
    {
        CredentialFileStore store(secure());
        ASSERT_TRUE(store.write("guest", "s3cret"));
        ASSERT_TRUE(store.write("email", "hunter2"));
        ASSERT_TRUE(store.remove("email"));
        // Removing a key that was never stored counts as success.
        EXPECT_TRUE(store.remove("never-stored"));
    }
    EXPECT_EQ(permissions(file()), 0600u);
    EXPECT_EQ(permissions(file().parent_path()), 0700u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator{}), 1);

    CredentialFileStore restarted(secure());
    EXPECT_EQ(restarted.read("guest"), "s3cret");
    EXPECT_EQ(restarted.read("email"), std::nullopt);
}

TEST_F(CredentialFileStoreTest, AFileOpenToOthersIsTightenedBeforeUse) {
    fs::create_directories(file().parent_path());
    writeFile(file(), R"({"guest":"old"})");
    ::chmod(file().c_str(), 0644);

    CredentialFileStore store(secure());
    EXPECT_EQ(store.read("guest"), "old");
    EXPECT_EQ(permissions(file()), 0600u);
    const auto notices = store.takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("now 0600"), std::string::npos);
    // The search includes the closing quote because a bare "old" would also match inside a word
    // such as "folder".
    EXPECT_EQ(notices[0].find("old\""), std::string::npos) << "a notice never carries a secret";
}

TEST_F(CredentialFileStoreTest, ASymbolicLinkIsNeverFollowed) {
    fs::create_directories(file().parent_path());
    const fs::path elsewhere = folder.path() / "elsewhere.json";
    writeFile(elsewhere, R"({"guest":"planted"})");
    fs::create_symlink(elsewhere, file());

    CredentialFileStore store(secure());
    EXPECT_EQ(store.read("guest"), std::nullopt);
    // The write must succeed even though reading through the link was refused.
    ASSERT_TRUE(store.write("guest", "mine"));
    // The link was replaced by a file of our own; the target was not written through it.
    EXPECT_FALSE(fs::is_symlink(file()));
    EXPECT_EQ(readFile(elsewhere), R"({"guest":"planted"})");
}

TEST_F(CredentialFileStoreTest, ADamagedFileReadsAsEmptyAndIsReplacedByTheNextWrite) {
    fs::create_directories(file().parent_path());
    writeFile(file(), "{\"guest\": \"trunc");
    ::chmod(file().c_str(), 0600);
    CredentialFileStore store(secure());
    EXPECT_EQ(store.read("guest"), std::nullopt);
    // Checks each entry whatever its name, so anything set beside the damaged file must be just as
    // private.
    for (const auto& entry : fs::directory_iterator(secure())) EXPECT_EQ(permissions(entry.path()), 0600u);
    ASSERT_TRUE(store.write("guest", "fresh"));
    // A new store has to load the value from disk, so this proves the write reached the file.
    EXPECT_EQ(CredentialFileStore(secure()).read("guest"), "fresh");
}

TEST_F(CredentialFileStoreTest, AFailedWriteChangesNothing) {
    // A plain file where the folder should be: nothing can be created below it.
    writeFile(folder.path() / "blocked", "");
    CredentialFileStore store(folder.path() / "blocked" / "credentials");
    EXPECT_FALSE(store.write("guest", "s3cret"));
    // The refused secret must not linger in memory either, or this run would see a value that the
    // next one lacks.
    EXPECT_EQ(store.read("guest"), std::nullopt);
    for (const auto& notice : store.takeNotices()) EXPECT_EQ(notice.find("s3cret"), std::string::npos);
}
