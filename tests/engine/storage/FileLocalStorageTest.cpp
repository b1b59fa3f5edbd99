/*
 * Checks that each local store is one JSON file, replaced in a way that leaves the last good copy
 * after an interrupted or refused write, and that the default folder follows the environment.
 * Tests open a store by name, change its data in memory and call flush, which alone writes to disk
 * and reports the outcome. The two sides are compared separately, because a failed flush leaves
 * the new value in memory and the old one in the file.
 */
#include "engine/storage/FileLocalStorage.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "engine/core/Json.h"

namespace fs = std::filesystem;
using engine::FileLocalStorage;
using engine::StoreWriteStatus;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Directory iteration has no fixed order, so the names are sorted to compare reliably with a list.
std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileLocalStorageTest : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path storeFile() const { return folder.path() / "Vrt_Account.json"; }
};

}  // namespace

TEST_F(FileLocalStorageTest, StoreIsOneJsonFileNamedAfterIt) {
    FileLocalStorage storage(folder.path() / "nested" / "data");  // missing folders are made
    auto store = storage.open("Vrt_Account").store;
    ASSERT_TRUE(store);
    store->data().set("trackingid", engine::Value::object({{"id", 12345}}));
    ASSERT_TRUE(store->flush(1024).written());
    // The exact list also shows that a finished flush leaves no temporary file behind.
    EXPECT_EQ(folderEntries(storage.folder()), std::vector<std::string>{"Vrt_Account.json"});
    EXPECT_EQ(readFile(storage.folder() / "Vrt_Account.json"), "{\"trackingid\":{\"id\":12345}}");
}

// Pairs a label for the failure trace with the step at which the write is cut off.
struct CrashCase { const char* name; FileLocalStorage::WriteStep step; };

TEST_F(FileLocalStorageTest, AWriteCutShortKeepsTheLastGoodCopy) {
    const CrashCase cases[] = {
        {"after the new content reached the device", FileLocalStorage::WriteStep::TemporaryWritten},
        {"just before it replaced the store", FileLocalStorage::WriteStep::BeforeRename},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // This block is the first run of the program: its storage and store are gone before
            // the folder is opened again below.
            FileLocalStorage storage(folder.path());
            auto store = storage.open("Vrt_Account").store;
            store->data().set("NEW_USER", "false");
            ASSERT_TRUE(store->flush(0).written());
            // Returning true makes the write stop at that step, as a crash would. The hook is set
            // only after the first flush, so a complete copy with "false" already exists.
            storage.setFaultInjection([&](FileLocalStorage::WriteStep step) { return step == c.step; });
            store->data().set("NEW_USER", "true");
            auto result = store->flush(0);
            EXPECT_EQ(result.status, StoreWriteStatus::Failed);
            EXPECT_EQ(store->data().get("NEW_USER").string(), "true");  // still seen in this run
            EXPECT_EQ(folderEntries(folder.path()).size(), 2u);        // the leftover of the "crash"
        }
        // A new storage has no hook and knows only what is on disk.
        FileLocalStorage afterRestart(folder.path());
        auto reopened = afterRestart.open("Vrt_Account");
        ASSERT_TRUE(reopened.ok()) << reopened.error;
        EXPECT_EQ(reopened.store->data().get("NEW_USER").string(), "false");
        // Opening the store is what finds the leftover, reports it once and deletes it, so only
        // the store's file remains.
        ASSERT_EQ(reopened.notices.size(), 1u);
        EXPECT_NE(reopened.notices[0].find("unfinished write"), std::string::npos);
        EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"Vrt_Account.json"});
    }
}

TEST_F(FileLocalStorageTest, FailedWritesChangeNothingOnDisk) {
    FileLocalStorage storage(folder.path() / "data");
    auto store = storage.open("Vrt_Account").store;
    store->data().set("IS_GUEST", true);
    ASSERT_TRUE(store->flush(0).written());

    // Room beyond any disk: refused before anything is touched.
    store->data().set("IS_GUEST", false);
    // The argument is the room that must be available, here 2^62 bytes. The 1 is made a size_t
    // first, because shifting a plain int that far is undefined.
    auto noRoom = store->flush(std::size_t{1} << 62);
    EXPECT_EQ(noRoom.status, StoreWriteStatus::Failed);
    EXPECT_NE(noRoom.error.find("disk space"), std::string::npos);
    EXPECT_EQ(readFile(storage.folder() / "Vrt_Account.json"), "{\"IS_GUEST\":true}");

    // The folder vanished under the running program.
    fs::remove_all(storage.folder());
    // flush does not recreate a folder that disappeared after the store was opened; it fails with
    // a message.
    auto noFolder = store->flush(0);
    EXPECT_EQ(noFolder.status, StoreWriteStatus::Failed);
    EXPECT_FALSE(noFolder.error.empty());
    // The false set before the first refused flush is still in memory, although neither attempt
    // wrote it.
    EXPECT_FALSE(store->data().get("IS_GUEST").boolean());
}

// A null pointer means the variable is not set at all for that case.
struct FolderCase { const char* name; const char* dataDir; const char* xdg; const char* home; const char* expected; };

TEST(FileLocalStorageFolder, DefaultFolderFollowsTheEnvironment) {
    // The rows follow the order of precedence: the explicit folder is used exactly as given, while
    // the XDG and home locations get a vortalis folder beneath them. A relative XDG path is passed
    // over in favour of the home folder.
    const FolderCase cases[] = {
        {"explicit data folder wins", "/srv/vrt", "/xdg", "/home/p", "/srv/vrt"},
        {"XDG data home", nullptr, "/xdg", "/home/p", "/xdg/vortalis"},
        {"relative XDG data home is ignored", nullptr, "rel", "/home/p", "/home/p/.local/share/vortalis"},
        {"empty values count as unset", "", "", "/home/p", "/home/p/.local/share/vortalis"},
    };
    // setenv needs a real string, so null goes to unsetenv instead. The final 1 lets a case
    // overwrite the value left by the one before it.
    auto setOrClear = [](const char* variable, const char* value) {
        if (value) ::setenv(variable, value, 1);
        else ::unsetenv(variable);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The environment belongs to the whole process, so each case sets or clears all three
        // variables before asking for the folder.
        setOrClear("VORTALIS_DATA_DIR", c.dataDir);
        setOrClear("XDG_DATA_HOME", c.xdg);
        setOrClear("HOME", c.home);
        EXPECT_EQ(FileLocalStorage::defaultFolder(), fs::path(c.expected));
    }
}
