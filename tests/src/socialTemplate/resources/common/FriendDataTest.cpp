#include "socialTemplate/resources/common/FriendData.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Json.h"

using vortalis::FriendData;

namespace {

class FriendDataTest : public testing::Test {
protected:
    void SetUp() override {
        FriendData::hostTrustRequest([this](std::string_view host) { trusted.emplace_back(host); });
    }
    void TearDown() override { FriendData::resetSettings(); }
    std::vector<std::string> trusted;
};

TEST_F(FriendDataTest, EmptyRecordHasDefaultsAndAsksNothing) {
    FriendData empty(engine::Value::object());
    EXPECT_EQ(empty.uid(), "0");
    EXPECT_EQ(empty.level, 1);
    EXPECT_EQ(empty.xp, 0);
    EXPECT_EQ(empty.pictureUrl(), "");
    EXPECT_EQ(empty.userName(), " ");
    EXPECT_EQ(empty.toString(), "[0]");
    EXPECT_FALSE(empty.isOwner);
    EXPECT_TRUE(trusted.empty());
}

TEST_F(FriendDataTest, RecordReadsItsKeysAndTrustsThePictureHost) {
    FriendData::pictureHost("pictures.example");
    FriendData record(engine::Json::parse(R"({"uid": "42", "userLevel": 7, "first_name": "Ada", "last_name": "L",
        "XP": 12.5, "lastUnlockedLocation": "loc-3", "lastUnlockedLocationTime": 99})").value, true, true);
    EXPECT_EQ(record.pictureUrl(), "http://pictures.example/42/picture?type=square");
    EXPECT_EQ(record.userName(), "Ada L");
    EXPECT_EQ(record.level, 7);
    EXPECT_EQ(record.xp, 12.5);
    EXPECT_EQ(record.lastUnlockedLocation, "loc-3");
    EXPECT_EQ(record.lastUnlockedLocationTime, 99);
    EXPECT_TRUE(record.isOwner);
    EXPECT_TRUE(record.isSpecialUser());
    EXPECT_EQ(trusted, std::vector<std::string>{"pictures.example"});
}

}  // namespace
