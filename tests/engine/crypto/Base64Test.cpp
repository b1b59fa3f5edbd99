/*
 * Runs known byte strings and long input through Base64::encode and Base64::decode, then feeds
 * decode malformed text. Good text must give back the exact bytes. Bad text must give no bytes at
 * all, plus the offset of the first place that cannot be accepted.
 */
#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>

namespace Base64 = engine::Base64;

struct CodingCase { const char* bytes; const char* text; };

TEST(Base64, EncodesAndDecodesTheReferenceVectors) {
    const CodingCase cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64::encode(c.bytes), c.text);
        auto decoded = Base64::decode(c.text);
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        EXPECT_EQ(decoded.bytes, c.bytes);
    }
}

TEST(Base64, RoundTripsEveryByteValueAndLongInput) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    std::string longInput;
    // 256 and 256000 both leave a remainder of 1 when divided by 3, so both inputs also end in a
    // two-character pad.
    for (int i = 0; i < 1000; ++i) longInput += all;  // crosses the internal chunk size
    for (const std::string& bytes : {all, longInput}) {
        const std::string text = Base64::encode(bytes);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(Base64::decode(text).bytes, bytes);
    }
}

TEST(Base64, AcceptsTextWithoutPadding) {
    EXPECT_EQ(Base64::decode("Zg").bytes, "f");
    EXPECT_EQ(Base64::decode("Zm9vYmE").bytes, "fooba");
}

// The text is a std::string because one case holds a zero byte, which would end a plain C string
// early.
struct BadTextCase { const char* name; std::string text; std::size_t offset; };

TEST(Base64, RefusesBadTextNamingThePlace) {
    const BadTextCase cases[] = {
        {"character outside the alphabet", "Zm9v!mFy", 4},
        {"URL-safe minus is not standard", "Zm9-", 3},
        {"blank", "Zm9v Zg==", 4},
        {"line break", "Zm9v\nZg==", 4},
        {"zero byte", std::string("Zm\0v", 4), 2},
        {"padding in the middle", "Zm=vYmFy", 2},
        {"padding alone", "====", 0},
        {"three padding characters", "Z===", 1},
        {"incomplete padding", "Zg=", 2},
        {"one character cannot stand for a byte", "Zm9vY", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Base64::decode(c.text);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.bytes.empty());
        // When something is missing rather than wrong, the offset is the text's length: "Zm9vY"
        // leaves one character over after a full group of four and reports 5.
        EXPECT_EQ(result.offset, c.offset) << result.error;
    }
}
