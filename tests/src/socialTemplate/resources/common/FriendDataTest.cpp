/*
 * Checks how a FriendData record turns JSON into a name, a level and a picture address, and when
 * it asks for a host to be trusted. The fixture installs a hook that gathers the requested hosts
 * in a vector, and the tests compare that vector with the address the record gives. The hook and
 * the host setting are static state, so they are put back after each test.
 */
#include "socialTemplate/resources/common/FriendData.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/AppSettings.h"
#include "engine/core/Json.h"

using vortalis::AppSettings;
using vortalis::FriendData;

namespace {

class FriendDataTest : public testing::Test {
protected:
    void SetUp() override {
        // The hook captures the fixture itself, so it must not stay installed once the test object
        // is gone.
        FriendData::hostTrustRequest([this](std::string_view host) { trusted.emplace_back(host); });
    }
    void TearDown() override {
        FriendData::resetSettings();
        AppSettings::reset();
    }
    std::vector<std::string> trusted;
};

TEST_F(FriendDataTest, EmptyRecordHasDefaultsAndAsksNothing) {
    FriendData empty(engine::Value::object());
    EXPECT_EQ(empty.uid(), "0");
    EXPECT_EQ(empty.level, 1);
    EXPECT_EQ(empty.xp, 0);
    EXPECT_EQ(empty.pictureUrl(), "");
    // The name is the first and last name joined by a space, so two missing parts still leave that
    // one space.
    EXPECT_EQ(empty.userName(), " ");
    EXPECT_EQ(empty.toString(), "[0]");
    EXPECT_FALSE(empty.isOwner);
    EXPECT_TRUE(trusted.empty());
}

TEST_F(FriendDataTest, RecordReadsItsKeysAndTrustsThePictureHost) {
    AppSettings::setOverride(AppSettings::SOCIAL_PICTURE_HOST, "pictures.example");
    FriendData record(engine::Json::parse(R"({"uid": "42", "userLevel": 7, "first_name": "Ada", "last_name": "L",
        "XP": 12.5, "lastUnlockedLocation": "loc-3", "lastUnlockedLocationTime": 99})").value, true, true);
    EXPECT_EQ(record.pictureUrl(), "https://pictures.example/42/picture?type=square");
    EXPECT_EQ(record.userName(), "Ada L");
    EXPECT_EQ(record.level, 7);
    EXPECT_EQ(record.xp, 12.5);
    EXPECT_EQ(record.lastUnlockedLocation, "loc-3");
    EXPECT_EQ(record.lastUnlockedLocationTime, 99);
    EXPECT_TRUE(record.isOwner);
    EXPECT_TRUE(record.isSpecialUser());
    EXPECT_EQ(trusted, std::vector<std::string>{"pictures.example"});
}

// No third-party host is built in, and the address is always https and one path segment.
TEST_F(FriendDataTest, PictureAddressesComeOnlyFromAUsableHostSetting) {
    struct Case { const char* name; const char* host; const char* uid; const char* url; };
    const Case cases[] = {
        {"no host set", nullptr, "42", ""},
        {"a host with a port", "cdn.example:8443", "42", "https://cdn.example:8443/42/picture?type=square"},
        {"a host given with a scheme", "http://cdn.example", "42", ""},
        {"a host with a path", "cdn.example/evil", "42", ""},
        {"a uid that would leave its segment", "cdn.example", "../7?x=1",
         "https://cdn.example/..%2F7%3Fx%3D1/picture?type=square"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::reset();
        // Without this the size check below would also count hosts gathered for earlier cases.
        trusted.clear();
        if (c.host) AppSettings::setOverride(AppSettings::SOCIAL_PICTURE_HOST, c.host);
        FriendData record(engine::Value::object({{"uid", c.uid}}));
        EXPECT_EQ(record.pictureUrl(), c.url);
        // An expected address that starts with the terminating zero is empty, and then no host may
        // have been asked for; a real address goes with exactly one request.
        EXPECT_EQ(trusted.size(), *c.url ? 1u : 0u);
    }
}

}  // namespace
