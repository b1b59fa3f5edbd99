/*
 * Converts bytes to hex text and back, and checks that bad text is refused with the offset of the
 * first unusable place.
 */
#include "engine/crypto/Hex.h"

#include <gtest/gtest.h>

namespace Hex = engine::Hex;

TEST(Hex, EncodesLowerCaseAndDecodesEitherCase) {
    // The explicit length of 4 is needed because the literal begins with a zero byte.
    EXPECT_EQ(Hex::encode(std::string("\x00\xff\x10\xab", 4)), "00ff10ab");
    EXPECT_EQ(Hex::encode(""), "");
    EXPECT_EQ(Hex::decode("00FF10ab").bytes, std::string("\x00\xff\x10\xab", 4));
    EXPECT_TRUE(Hex::decode("").ok());
}

struct BadHexCase { const char* name; const char* text; std::size_t offset; };

TEST(Hex, RefusesBadTextNamingThePlace) {
    // An odd count is reported at the text's end, so "abc" gives 3.
    const BadHexCase cases[] = {
        {"odd number of digits", "abc", 3},
        {"letter past f", "0g", 1},
        {"blank", "0 11", 1},
        {"sign", "-1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Hex::decode(c.text);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.offset, c.offset) << result.error;
    }
}
