/*
 * Packs and unpacks raw DEFLATE data through deflateRaw and inflateRaw, using zlib directly where
 * a stream has to be built outside the code under test. inflateRaw answers with an optional: the
 * full output for one complete stream, or nothing when the input is damaged, cut short or would
 * grow past MAX_INFLATED_BYTES. The random inputs come from fixed seeds, so a failing case fails
 * again on the next run.
 */
#include "engine/crypto/Deflate.h"

#include <random>

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/crypto/Hex.h"

namespace Deflate = engine::Deflate;

namespace {

std::string fromHex(std::string_view hex) { return engine::Hex::decode(hex).bytes; }

std::string randomBytes(std::size_t count, unsigned seed) {
    // The standard fixes the output of mt19937 for a given seed, and no distribution is used, so
    // the bytes are the same on each platform.
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& b : bytes) b = static_cast<char>(generator() & 0xff);
    return bytes;
}

// A raw stream of `count` zero bytes, made without holding them all: the shape of a
// decompression bomb.
std::string zerosStream(std::size_t count) {
    // Zeroing the struct leaves the allocator hooks null, which makes zlib use its own. The window
    // size of -15 below asks for a raw stream without header or checksum.
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    std::size_t left = count;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        // Input is refilled only once zlib has used up the last piece, since overwriting avail_in
        // earlier would drop bytes. The same block of zeros serves for each piece.
        if (stream.avail_in == 0 && left > 0) {
            const std::size_t piece = std::min(left, zeros.size());
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
            stream.avail_in = static_cast<uInt>(piece);
            left -= piece;
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        // Z_FINISH is passed as soon as the last piece is handed over, and again on each later
        // turn because left stays 0. zlib needs that until it reports Z_STREAM_END, as the output
        // may not fit one buffer.
        status = deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    deflateEnd(&stream);
    return out;
}

}  // namespace

struct RoundTripCase { const char* name; std::string bytes; int level; };

TEST(Deflate, RoundTripsAnyBytesAtAnyLevel) {
    // A stored block holds at most 65535 bytes, so the 100000 bytes at level 0 need more than one
    // block. zlib itself refuses a level of 42, so that case passes only if the level is brought
    // into range first.
    const RoundTripCase cases[] = {
        {"empty", "", 9},
        {"short text", "{\"a\":1}", 9},
        {"stored blocks", std::string(100000, 'x'), 0},
        {"incompressible bytes", randomBytes(200000, 7), 6},
        {"embedded zero bytes", std::string("a\0b\0c", 5), 9},
        {"level above range is clamped", "clamped", 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string packed = Deflate::deflateRaw(c.bytes, c.level);
        auto unpacked = Deflate::inflateRaw(packed);
        ASSERT_TRUE(unpacked.has_value());
        EXPECT_EQ(*unpacked, c.bytes);
    }
}

TEST(Deflate, ReadsStreamsOfOtherEncodersAndIgnoresWhatFollows) {
    // Made by another DEFLATE writer with a negative window, as the servers make theirs.
    const std::string stream = fromHex("cb48cdc9c957c8409000");
    EXPECT_EQ(Deflate::inflateRaw(stream), "hello hello hello");
    // The padding of a whole cipher block after the stream's end is not part of it.
    EXPECT_EQ(Deflate::inflateRaw(stream + std::string(6, '\x5a')), "hello hello hello");
    // The output is raw: no zlib header for the reader to expect.
    EXPECT_NE(Deflate::deflateRaw("hello").substr(0, 2), fromHex("789c"));
}

struct BadStreamCase { const char* name; std::string bytes; };

TEST(Deflate, RefusesWhatIsNotOneCompleteRawStream) {
    // A raw block starts with a last-block bit and two type bits, of which one combination is
    // reserved. A stored block repeats its length as a one's complement, and the two must agree.
    const BadStreamCase cases[] = {
        {"empty input", ""},
        {"zlib-wrapped stream", fromHex("789ccb48cdc9c90700062c0215")},
        {"plain JSON text", "{\"plain\": true}"},
        {"reserved block type", fromHex("07")},
        {"stored block whose length check fails", fromHex("010500aaaa68656c6c6f")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Deflate::inflateRaw(c.bytes), std::nullopt);
    }
}

TEST(Deflate, EveryTruncationIsRefused) {
    // The run of sevens packs into very little, while the random tail hardly shrinks, so the cuts
    // fall in both kinds of data.
    const std::string original = "{\"descriptions\": [" + std::string(3000, '7') + "]}" + randomBytes(500, 3);
    const std::string packed = Deflate::deflateRaw(original);
    // The full length is left out on purpose, since only the strict prefixes are incomplete.
    for (std::size_t length = 0; length < packed.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(Deflate::inflateRaw(std::string_view(packed).substr(0, length)), std::nullopt);
    }
}

TEST(Deflate, SurvivesDamagedAndRandomInput) {
    const std::string packed = Deflate::deflateRaw(randomBytes(4000, 11) + std::string(4000, 'q'));
    std::mt19937 generator(5);
    for (int round = 0; round < 2000; ++round) {
        std::string damaged = packed;
        // The mask lies between 1 and 255 and is never 0, so the chosen byte really changes.
        damaged[generator() % damaged.size()] ^= static_cast<char>(1 + generator() % 255);
        // A raw stream carries no checksum, so a changed byte can still unpack, only to different
        // output. The size limit is therefore the one thing to check.
        auto result = Deflate::inflateRaw(damaged);  // any answer is fine, as long as one comes
        if (result) {
            EXPECT_LE(result->size(), Deflate::MAX_INFLATED_BYTES);
        }
        (void)Deflate::inflateRaw(randomBytes(1 + generator() % 300, static_cast<unsigned>(round)));
    }
}

TEST(Deflate, RefusesOutputBeyondTheCap) {
    // The cap is inclusive: exactly MAX_INFLATED_BYTES passes, and one byte more gives no result
    // rather than a shortened one.
    auto atCap = Deflate::inflateRaw(zerosStream(Deflate::MAX_INFLATED_BYTES));
    ASSERT_TRUE(atCap.has_value());
    EXPECT_EQ(atCap->size(), Deflate::MAX_INFLATED_BYTES);
    EXPECT_EQ(Deflate::inflateRaw(zerosStream(Deflate::MAX_INFLATED_BYTES + 1)), std::nullopt);
}
