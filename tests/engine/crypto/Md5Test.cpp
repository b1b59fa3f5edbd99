/*
 * Compares MD5 digests with known values, both as lower-case hex text and by the length of the raw
 * form.
 */
#include "engine/crypto/Md5.h"

#include <gtest/gtest.h>

// The bytes are a std::string so that a case can carry a zero byte and still be hashed to its full
// length.
struct DigestCase { const char* name; std::string bytes; const char* hex; };

TEST(Md5, HexDigestMatchesTheReferenceVectors) {
    const DigestCase cases[] = {
        {"empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"sentence", "The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"board checksum text", "n:0:fire|n:1:null|", "8272b7d8a7667c2f0370c52f212c07a4"},
        {"bytes past a zero byte count", std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::Md5::hexDigest(c.bytes), c.hex);
        EXPECT_EQ(engine::Md5::digest(c.bytes).size(), 16u);
    }
}
