// The behaviour every local storage shares, checked against the file storage and its test
// double alike, so the double can stand in for the real thing.
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "engine/core/Json.h"
#include "engine/storage/FileLocalStorage.h"
#include "engine/storage/MemoryLocalStorage.h"

using engine::ILocalStorage;
namespace Json = engine::Json;
using engine::StoreWriteStatus;
using engine::Value;

namespace {

// One storage "device": each restart() gives a new storage over the same stored content.
class Device {
public:
    virtual ~Device() = default;
    // The content has to live in the device and not in the storage it hands out, because a test
    // may call this several times, even while a store from an earlier call is still open.
    virtual std::shared_ptr<ILocalStorage> restart() = 0;
    // Writes behind the storage's back, which is how a test plants damaged content. The entry is a
    // logical name such as "Vrt_Account"; each device maps it to its own place.
    virtual void putStoredText(const std::string& entry, const std::string& text) = 0;
    // An absent entry gives nullopt, an existing but empty one gives "". The damaged-copy test
    // relies on that difference for its "empty file" case.
    virtual std::optional<std::string> storedText(const std::string& entry) = 0;
};

class FileDevice final : public Device {
public:
    std::shared_ptr<ILocalStorage> restart() override {
        return std::make_shared<engine::FileLocalStorage>(_folder.path());
    }
    void putStoredText(const std::string& entry, const std::string& text) override {
        // Binary mode keeps the bytes as given, with no line-end translation. The stream is a
        // temporary, so it is flushed and closed at the end of this statement, before a storage
        // opens the file.
        std::ofstream(_folder.path() / fileName(entry), std::ios::binary) << text;
    }
    std::optional<std::string> storedText(const std::string& entry) override {
        std::ifstream in(_folder.path() / fileName(entry), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream content;
        // For an empty file this insertion extracts nothing and sets failbit on content, but str()
        // still returns "", so the file is not mistaken for an absent one.
        content << in.rdbuf();
        return content.str();
    }

private:
    // "<name>" is the store itself, "<name>.corrupt-<n>" a copy set aside.
    static std::string fileName(const std::string& entry) {
        // The extension goes before the mark, not at the end: "Vrt_Account.corrupt-1" has its mark
        // at 11 and becomes "Vrt_Account.json.corrupt-1", while plain "Vrt_Account" becomes
        // "Vrt_Account.json".
        const auto mark = entry.find(".corrupt-");
        if (mark == std::string::npos) return entry + ".json";
        return entry.substr(0, mark) + ".json" + entry.substr(mark);
    }
    TempFolder _folder;
};

class MemoryDevice final : public Device {
public:
    std::shared_ptr<ILocalStorage> restart() override { return std::make_shared<engine::MemoryLocalStorage>(_disk); }
    void putStoredText(const std::string& entry, const std::string& text) override { _disk->files[entry] = text; }
    // Looks up with find, because operator[] would create an empty entry and a later check for
    // absence would then fail.
    std::optional<std::string> storedText(const std::string& entry) override {
        auto found = _disk->files.find(entry);
        if (found == _disk->files.end()) return std::nullopt;
        return found->second;
    }

private:
    // Every storage from restart() receives this same pointer, so what one writes is there for the
    // next.
    std::shared_ptr<engine::MemoryLocalStorage::Disk> _disk = std::make_shared<engine::MemoryLocalStorage::Disk>();
};

struct DeviceKind {
    const char* name;
    std::function<std::unique_ptr<Device>()> make;
};

class LocalStorageContract : public ::testing::TestWithParam<DeviceKind> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() works in a
    // member initialiser. Each test has its own fixture and therefore its own fresh device.
    std::unique_ptr<Device> device = GetParam().make();
};

// Mixes nesting, an array of several types, null, booleans, and text with a quote, a line break
// and a non-ASCII letter. 0.25 is exact in binary, so rounding cannot blur the comparison.
Value sampleData() {
    Value settings = Value::object({{"volume", 0.25}, {"tags", Value::array({"b", "a", 3, nullptr, true})}});
    return Value::object({{"ACCUONT_DATA", settings}, {"IS_GUEST", false}, {"empty", nullptr}, {"text", "é\"\n"}});
}

}  // namespace

TEST_P(LocalStorageContract, WrittenDataSurvivesARestart) {
    {
        // The storage pointer is a temporary that ends with this statement, so the store has to
        // stay usable without the caller holding its storage.
        auto opened = device->restart()->open("Vrt_Account");
        ASSERT_TRUE(opened.ok()) << opened.error;
        const Value sample = sampleData();
        for (const auto& [key, value] : sample.asObject()) opened.store->data().set(key, value);
        EXPECT_EQ(opened.store->flush(1024).status, StoreWriteStatus::Written);
        EXPECT_EQ(opened.store->size(), device->storedText("Vrt_Account")->size());
    }
    // The first store's handle went out of scope with the block above, and this is a new storage,
    // so the data has to come from the stored content.
    auto reopened = device->restart()->open("Vrt_Account");
    ASSERT_TRUE(reopened.ok()) << reopened.error;
    EXPECT_TRUE(reopened.notices.empty());
    EXPECT_EQ(Json::stringify(reopened.store->data()), Json::stringify(sampleData()));
}

TEST_P(LocalStorageContract, UnwrittenChangesAreLostAndOpeningTwiceSharesTheStore) {
    // This storage is kept in a variable because sharing is expected between two opens of one
    // storage, not across a restart.
    auto storage = device->restart();
    auto first = storage->open("Vrt_Account").store;
    auto second = storage->open("Vrt_Account").store;
    EXPECT_EQ(first, second);
    first->data().set("kept", 1);
    first->flush(0);
    first->data().set("only in memory", 2);
    // The first store is still open with its unwritten change here. The new storage must see only
    // what the flush stored.
    auto afterRestart = device->restart()->open("Vrt_Account").store;
    EXPECT_EQ(Json::stringify(afterRestart->data()), "{\"kept\":1}");
}

struct DamagedCase { const char* name; std::string text; };

TEST_P(LocalStorageContract, DamagedCopyIsSetAsideAndTheStoreStartsEmpty) {
    const DamagedCase cases[] = {
        {"cut-off JSON", "{\"NEW_USER\": \"tr"},
        {"a list, not an object", "[1, 2]"},
        {"empty file", ""},
        {"binary garbage", std::string("\x00\xff\x13{", 4)},
    };
    // The device is the same for all cases, so the copies pile up: the first case leaves
    // ".corrupt-1", the fourth ".corrupt-4".
    int setAside = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->putStoredText("Vrt_Account", c.text);
        auto opened = device->restart()->open("Vrt_Account");
        ASSERT_TRUE(opened.ok()) << opened.error;
        EXPECT_EQ(opened.store->data().size(), 0u);
        ASSERT_EQ(opened.notices.size(), 1u);
        const std::string aside = "Vrt_Account.corrupt-" + std::to_string(++setAside);
        EXPECT_NE(opened.notices[0].find(".corrupt-" + std::to_string(setAside)), std::string::npos)
            << opened.notices[0];
        EXPECT_EQ(device->storedText(aside), c.text);  // earlier copies are never overwritten
        // The damaged entry is moved aside, not copied, so nothing remains under the store's own
        // name until the next flush.
        EXPECT_EQ(device->storedText("Vrt_Account"), std::nullopt);
    }
    // The store works again afterwards, and the damaged copies stay.
    auto store = device->restart()->open("Vrt_Account").store;
    store->data().set("IS_GUEST", true);
    EXPECT_TRUE(store->flush(0).written());
    EXPECT_EQ(device->storedText("Vrt_Account"), "{\"IS_GUEST\":true}");
    EXPECT_EQ(device->storedText("Vrt_Account.corrupt-1"), cases[0].text);
}

TEST_P(LocalStorageContract, ClearRemovesEveryKeyInMemoryAndStored) {
    auto store = device->restart()->open("Vrt_Account").store;
    store->data().set("mute", Value::object({{"music", true}}));
    // Without this flush there would be no stored entry, and the check below that clear() removes
    // it would prove nothing.
    store->flush(0);
    EXPECT_TRUE(store->clear());
    EXPECT_EQ(store->data().size(), 0u);
    EXPECT_EQ(device->storedText("Vrt_Account"), std::nullopt);
    EXPECT_EQ(device->restart()->open("Vrt_Account").store->data().size(), 0u);
}

struct NameCase { const char* name; std::string storeName; };

TEST_P(LocalStorageContract, NamesThatCouldLeaveTheFolderAreRefused) {
    // The zero-byte name needs its explicit length of 5, as a plain literal would end after "Vrt"
    // and be a valid name. "a..b" is refused although it holds no separator.
    const NameCase cases[] = {
        {"empty", ""},
        {"current folder", "."},
        {"parent folder", ".."},
        {"climbs out", "../escape"},
        {"dots inside", "a..b"},
        {"sub-folder", "a/b"},
        {"absolute path", "/etc/passwd"},
        {"backslash", "a\\b"},
        {"zero byte", std::string("Vrt\0x", 5)},
        {"line break", "a\nb"},
        {"too long", std::string(129, 'n')},
    };
    auto storage = device->restart();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto opened = storage->open(c.storeName);
        EXPECT_FALSE(opened.ok());
        // Looks for the words "store name" so that a failure for some other reason, such as a
        // missing file, does not pass as a refusal.
        EXPECT_NE(opened.error.find("store name"), std::string::npos) << opened.error;
    }
    EXPECT_TRUE(storage->open("SoundManager").ok());
    // 128 characters is the longest accepted name; the 129 in the table is the first length
    // refused.
    EXPECT_TRUE(storage->open(std::string(128, 'n')).ok());
}

// The last argument turns each kind's name into the test name's suffix, so names must be unique
// and use only characters GoogleTest allows. Another storage joins the contract by adding a
// DeviceKind here.
INSTANTIATE_TEST_SUITE_P(Storages, LocalStorageContract,
                         ::testing::Values(DeviceKind{"File", [] { return std::unique_ptr<Device>(new FileDevice); }},
                                           DeviceKind{"Memory",
                                                      [] { return std::unique_ptr<Device>(new MemoryDevice); }}),
                         [](const auto& info) { return std::string(info.param.name); });
