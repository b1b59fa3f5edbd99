/*
 * Exercises a process-wide key/value store that is saved as one JSON object under the name given
 * to init, through a replaceable LocalStorage provider. init has to come first; after that setData
 * writes at once, while setDataSoon keeps the value readable in memory until a later frame, an
 * immediate write or writePending takes it to the disk. Most tests use an in-memory disk that the
 * fixture holds, so they can inspect the stored text and reopen it as a restarted program would.
 * Store, provider and debug output are static, so each test resets them before and after its run.
 */
#include "utils/FlashCookies.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/storage/FileLocalStorage.h"
#include "engine/storage/LocalStorage.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "support/TempFolder.h"
#include "utils/Debug.h"

using engine::MemoryLocalStorage;
using engine::StoreWriteStatus;
using engine::Value;
using vortalis::Debug;
using vortalis::FlashCookies;

namespace {

class FlashCookiesTest : public ::testing::Test {
protected:
    // The files live in this object and not in the provider, so they outlast a provider that
    // restart() replaces.
    std::shared_ptr<MemoryLocalStorage::Disk> disk = std::make_shared<MemoryLocalStorage::Disk>();
    std::shared_ptr<MemoryLocalStorage> storage = std::make_shared<MemoryLocalStorage>(disk);
    std::vector<std::string> output;

    void SetUp() override {
        FlashCookies::reset();
        Debug::reset();
        // The lambda points at this fixture, so it must not be called once the fixture has been
        // destroyed.
        Debug::setOutput([this](std::string_view line) { output.emplace_back(line); });
        engine::LocalStorage::setProvider(storage);
    }
    void TearDown() override {
        FlashCookies::reset();
        engine::LocalStorage::setProvider(nullptr);
        Debug::reset();
    }
    // The program ends and starts again on the same device.
    void restart() {
        // Dropping the static state first means that values read afterwards can only come from the
        // disk. From here on the storage member no longer names the provider in use.
        FlashCookies::reset();
        engine::LocalStorage::setProvider(std::make_shared<MemoryLocalStorage>(disk));
    }
};

}  // namespace

// Before init a read gives an empty object, but after init an absent key gives null. Callers that
// test for null therefore see a difference between a closed store and an open one.
TEST_F(FlashCookiesTest, BeforeInitNothingIsStoredAndEveryReadIsAnEmptyObject) {
    EXPECT_FALSE(FlashCookies::isObjectRegistered());
    // The -1 marks a store that is not open; an open store that holds no keys has size 2 instead,
    // the length of its text.
    EXPECT_EQ(FlashCookies::size(), -1);
    for (const char* key : {"NEW_USER", "mute", ""}) {
        const Value read = FlashCookies::data(key);
        ASSERT_TRUE(read.isObject()) << key;
        EXPECT_EQ(read.size(), 0u);
    }
    // A fresh object each time: writing into one read does not show in the next.
    FlashCookies::data("mute").set("music", true);
    EXPECT_EQ(FlashCookies::data("mute").size(), 0u);

    // The refused value is not kept for later: once init has run, the key still reads as null.
    EXPECT_FALSE(FlashCookies::setData("trackingid", Value::object({{"id", 7}})));
    FlashCookies::init("Vrt_Account");
    EXPECT_TRUE(FlashCookies::isObjectRegistered());
    EXPECT_TRUE(FlashCookies::data("trackingid").isNull());
    EXPECT_EQ(disk->files.count("Vrt_Account"), 0u);  // nothing was written
}

TEST_F(FlashCookiesTest, TheFirstInitWins) {
    FlashCookies::init("Vrt_Account");
    // Neither the name nor the 4096 of this second call takes effect, so the value below lands
    // under Vrt_Account.
    FlashCookies::init("SoundManager", 4096);
    EXPECT_TRUE(FlashCookies::setData("mute", Value::object({{"music", true}}), 8192));
    EXPECT_EQ(disk->files.count("SoundManager"), 0u);
    EXPECT_EQ(disk->files.at("Vrt_Account"), "{\"mute\":{\"music\":true}}");
    // The first call's space, not the later call's nor the argument.
    EXPECT_EQ(disk->lastMinimumDiskSpace, 1024u);
}

TEST_F(FlashCookiesTest, ValuesReadBackWithTheirShapeAfterARestart) {
    FlashCookies::init("Vrt_Account");
    Value state = Value::object({{"resources", Value::object({{"hero_1", Value::object({{"lvl", 3}})}})},
                                 {"order", Value::array({"c", "a", "b", 2.5, false})}});
    EXPECT_TRUE(FlashCookies::setData("ACCUONT_DATA", state));
    // nullptr is null and Value() is undefined, yet both read back as null after the restart.
    // Since an absent key reads as null too, the file text has to be searched to prove that
    // IS_GUEST was stored.
    EXPECT_TRUE(FlashCookies::setData("IS_GUEST", nullptr));
    EXPECT_TRUE(FlashCookies::setData("NEW_USER", Value()));
    state.set("changed later", true);  // the store keeps what was written

    restart();
    FlashCookies::init("Vrt_Account");
    EXPECT_EQ(engine::Json::stringify(FlashCookies::data("ACCUONT_DATA")),
              "{\"resources\":{\"hero_1\":{\"lvl\":3}},\"order\":[\"c\",\"a\",\"b\",2.5,false]}");
    EXPECT_TRUE(FlashCookies::data("IS_GUEST").isNull());
    EXPECT_TRUE(FlashCookies::data("NEW_USER").isNull());
    EXPECT_NE(disk->files.at("Vrt_Account").find("\"IS_GUEST\":null"), std::string::npos);  // present, as null
    // The size is the length of the stored JSON text, not the number of keys.
    EXPECT_EQ(FlashCookies::size(), static_cast<std::int32_t>(disk->files.at("Vrt_Account").size()));
}

struct WriteFailureCase { const char* name; StoreWriteStatus status; };

TEST_F(FlashCookiesTest, AFailedWriteAnswersFalseButTheRunStillSeesTheValue) {
    const WriteFailureCase cases[] = {{"write pending", StoreWriteStatus::Pending},
                                      {"write failed", StoreWriteStatus::Failed}};
    FlashCookies::init("Vrt_Account");
    // This successful write fixes the file text that both failures below must leave untouched.
    ASSERT_TRUE(FlashCookies::setData("hdSupportStatusCheck", "success"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        output.clear();
        storage->failNextWrites(c.status);
        // Memory is updated even though the write fails, so the run and the disk differ from here
        // on. In the second round the key already holds an equal value in memory, and the answer
        // is still false.
        EXPECT_FALSE(FlashCookies::setData("LOGIN_DATA_V2", Value::object({{"pass", "hunter2"}})));
        EXPECT_EQ(FlashCookies::data("LOGIN_DATA_V2").get("pass").string(), "hunter2");
        EXPECT_EQ(disk->files.at("Vrt_Account"), "{\"hdSupportStatusCheck\":\"success\"}");
        ASSERT_FALSE(output.empty());
        // The log may report the failure but must not contain the stored value, which can be a
        // password.
        for (const auto& line : output) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
    }
}

// A value set soon is read at once and reaches the disk two frames on (the frame that set it may
// still be running at the first call), with the next immediate write, or when asked.
TEST_F(FlashCookiesTest, AValueSetSoonIsWrittenAFrameLater) {
    FlashCookies::init("Vrt_Account");
    ASSERT_TRUE(FlashCookies::setData("NEW_USER", "false"));
    const int writes = disk->writes;
    const Value choices = Value::object({{"player", "emily"}, {"potions", Value::array({"potion-1"})}});
    // The name emily occurs in no other stored value, so finding it in the file shows that
    // lastChoices was written.
    const auto onDisk = [this] { return disk->files.at("Vrt_Account").find("emily") != std::string::npos; };

    ASSERT_TRUE(FlashCookies::setDataSoon("lastChoices", choices));
    EXPECT_EQ(FlashCookies::data("lastChoices").get("player").string(), "emily");
    EXPECT_TRUE(FlashCookies::hasPendingWrite());
    FlashCookies::nextFrame();
    // The first call after setDataSoon only lets the current frame pass; the second one writes and
    // raises the count by one.
    EXPECT_EQ(disk->writes, writes) << "the frame that set it";
    FlashCookies::nextFrame();
    EXPECT_EQ(disk->writes, writes + 1);
    EXPECT_TRUE(onDisk());
    EXPECT_FALSE(FlashCookies::hasPendingWrite());
    for (int frame = 0; frame < 3; ++frame) FlashCookies::nextFrame();
    EXPECT_EQ(disk->writes, writes + 1) << "written once";

    // The same choices again: nothing to write.
    ASSERT_TRUE(FlashCookies::setDataSoon("lastChoices", choices));
    // The new value equals the stored one by content, so no write is scheduled.
    EXPECT_FALSE(FlashCookies::hasPendingWrite());

    // An immediate write takes a value set soon with it; at exit what waits is written.
    ASSERT_TRUE(FlashCookies::setDataSoon("lastChoices", Value::object({{"player", "vexor"}})));
    ASSERT_TRUE(FlashCookies::setData("IS_GUEST", true));
    EXPECT_FALSE(FlashCookies::hasPendingWrite());
    EXPECT_NE(disk->files.at("Vrt_Account").find("vexor"), std::string::npos);
    ASSERT_TRUE(FlashCookies::setDataSoon("lastChoices", choices));
    // The flush needs no frame to pass: it writes at once, and emily replaces vexor in the file.
    EXPECT_TRUE(FlashCookies::writePending());
    EXPECT_TRUE(onDisk());

    restart();
    FlashCookies::init("Vrt_Account");
    EXPECT_EQ(engine::Json::stringify(FlashCookies::data("lastChoices")), engine::Json::stringify(choices));
    EXPECT_EQ(FlashCookies::data("IS_GUEST").boolean(), true);
}

// A write of values set soon that fails is logged once, by key, and not tried every frame; the
// run still reads the value. A cleared store has nothing left to write.
TEST_F(FlashCookiesTest, AFailedWriteOfAValueSetSoonIsLoggedOnceAndClearDropsWhatWaits) {
    FlashCookies::init("Vrt_Account");
    ASSERT_TRUE(FlashCookies::setData("NEW_USER", "false"));
    storage->failNextWrites(StoreWriteStatus::Failed);
    output.clear();
    ASSERT_TRUE(FlashCookies::setDataSoon("LOGIN_DATA_V2", Value::object({{"pass", "hunter2"}})));
    // The write is tried and fails on the second frame. The three frames after it must add no
    // further log line, which is why exactly one is expected.
    for (int frame = 0; frame < 5; ++frame) FlashCookies::nextFrame();
    ASSERT_EQ(output.size(), 1u);
    EXPECT_NE(output[0].find("\"LOGIN_DATA_V2\""), std::string::npos) << output[0];
    EXPECT_EQ(output[0].find("hunter2"), std::string::npos) << output[0];
    EXPECT_EQ(FlashCookies::data("LOGIN_DATA_V2").get("pass").string(), "hunter2");
    // A failed value no longer counts as waiting although the run still reads it, and this is what
    // stops a retry in each later frame.
    EXPECT_FALSE(FlashCookies::hasPendingWrite());

    // The count is taken after the failed attempt, so it does not matter whether that attempt
    // raised it.
    const int writes = disk->writes;
    ASSERT_TRUE(FlashCookies::setDataSoon("lastChoices", Value::object({{"player", "emily"}})));
    FlashCookies::clear();
    for (int frame = 0; frame < 3; ++frame) FlashCookies::nextFrame();
    // With nothing waiting, writePending answers true and writes nothing. The unchanged count also
    // covers clear itself and the three frames after it.
    EXPECT_TRUE(FlashCookies::writePending());
    EXPECT_EQ(disk->writes, writes);
    EXPECT_TRUE(FlashCookies::data("lastChoices").isNull());
}

TEST_F(FlashCookiesTest, AValueThatContainsItselfIsRefusedAndTheKeyKeepsItsValue) {
    FlashCookies::init("Vrt_Account");
    ASSERT_TRUE(FlashCookies::setData("mute", Value::object({{"music", true}})));
    const std::string written = disk->files.at("Vrt_Account");
    Value loop = Value::object({{"list", Value::array()}});
    // push shares the object, so loop holds a list that holds loop again. JSON has no form for
    // such a cycle.
    loop.get("list").push(loop);
    EXPECT_FALSE(FlashCookies::setData("mute", loop));
    // A value that cannot be stored is refused before it replaces anything. This differs from a
    // failed disk write, after which memory holds the new value.
    EXPECT_TRUE(FlashCookies::data("mute").get("music").boolean());
    EXPECT_EQ(disk->files.at("Vrt_Account"), written);
    ASSERT_FALSE(output.empty());
    EXPECT_NE(output.back().find("\"mute\""), std::string::npos) << output.back();
    loop.get("list").asArray().entries.clear();  // break the cycle so it can be freed
}

TEST_F(FlashCookiesTest, AStoreThatCannotBeOpenedStaysClosed) {
    disk->openError = "disk unavailable";
    // The call that throws still uses up the one init, so repairing the disk afterwards does not
    // open the store in this run.
    EXPECT_THROW(FlashCookies::init("Vrt_Account"), FlashCookies::Error);
    disk->openError.clear();
    FlashCookies::init("Vrt_Account");  // init was called: this does nothing
    EXPECT_FALSE(FlashCookies::isObjectRegistered());
    // The store now behaves as it does before init: writes are refused and reads give an empty
    // object.
    EXPECT_FALSE(FlashCookies::setData("mute", true));
    EXPECT_TRUE(FlashCookies::data("mute").isObject());
}

TEST_F(FlashCookiesTest, ADamagedStoreIsReportedAndStartsEmpty) {
    disk->files["Vrt_Account"] = "{\"NEW_USER\": tru";
    FlashCookies::init("Vrt_Account");
    EXPECT_TRUE(FlashCookies::isObjectRegistered());
    EXPECT_TRUE(FlashCookies::data("NEW_USER").isNull());
    // The unreadable text is kept under a name with a suffix, so starting empty does not destroy
    // the user's data.
    EXPECT_EQ(disk->files.at("Vrt_Account.corrupt-1"), "{\"NEW_USER\": tru");
    ASSERT_EQ(output.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(output[0].rfind("WARNING: ", 0), 0u) << output[0];
}

TEST_F(FlashCookiesTest, ClearRemovesEveryKey) {
    FlashCookies::init("Vrt_Account");
    FlashCookies::setData("mute", Value::object());
    FlashCookies::setData("trackingid", Value::object({{"id", 1}}));
    FlashCookies::clear();
    EXPECT_TRUE(FlashCookies::data("mute").isNull());
    EXPECT_EQ(FlashCookies::size(), 2);  // "{}"
    // Reopening shows that the keys are gone from the disk as well, not just from memory.
    restart();
    FlashCookies::init("Vrt_Account");
    EXPECT_TRUE(FlashCookies::data("trackingid").isNull());
}

TEST(FlashCookiesOnDisk, KeysSurviveARestartOfTheProgram) {
    // This test has no fixture, so it resets the static state itself. It repeats the restart with
    // a file-backed provider: two separate provider objects share nothing but the folder.
    TempFolder folder;
    FlashCookies::reset();
    engine::LocalStorage::setProvider(std::make_shared<engine::FileLocalStorage>(folder.path()));
    FlashCookies::init("Vrt_Account");
    ASSERT_TRUE(FlashCookies::setData("trackingid", Value::object({{"id", 123456789}})));

    FlashCookies::reset();
    engine::LocalStorage::setProvider(std::make_shared<engine::FileLocalStorage>(folder.path()));
    FlashCookies::init("Vrt_Account");
    EXPECT_EQ(FlashCookies::data("trackingid").get("id").number(), 123456789);
    FlashCookies::reset();
    engine::LocalStorage::setProvider(nullptr);
}
