#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace vortalis::test {

// Bounded random inputs for parsers: pure noise, or a valid sample with bytes replaced,
// inserted, cut away or truncated, so both the tokenizer and the deeper checks are reached.
// Seeded, so a failing case comes back on every run.
class RandomInput {
public:
    explicit RandomInput(std::uint32_t seed) : _random(seed) {}

    std::string noise(std::size_t maxLength) {
        std::string out(pick(maxLength + 1), '\0');
        for (char& c : out) c = static_cast<char>(pick(256));
        return out;
    }

    std::string mutate(std::string sample) {
        static const char INTERESTING[] = "<>=\"' \n\r\t/-+.0123456789eE&;x";
        const std::size_t edits = 1 + pick(6);
        for (std::size_t i = 0; i < edits; ++i) {
            const std::size_t at = sample.empty() ? 0 : pick(sample.size());
            switch (pick(5)) {
                case 0:
                    if (!sample.empty()) sample[at] = static_cast<char>(pick(256));
                    break;
                case 1:
                    sample.insert(at, 1, INTERESTING[pick(sizeof INTERESTING - 1)]);
                    break;
                case 2:
                    sample.erase(at, pick(8));
                    break;
                case 3:
                    sample.resize(at);
                    break;
                default:
                    if (!sample.empty()) sample[at] = INTERESTING[pick(sizeof INTERESTING - 1)];
                    break;
            }
        }
        return sample;
    }

    // Noise one time in four, otherwise a mutation of the sample.
    std::string next(const std::string& sample, std::size_t maxNoise = 256) {
        return pick(4) == 0 ? noise(maxNoise) : mutate(sample);
    }

    std::size_t pick(std::size_t bound) {
        return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(_random);
    }

private:
    std::mt19937 _random;
};

// Checks a message against the whole expected text or, when that ends in "…", against its start
// (for the parts that come from a library, such as an XML parser's own wording).
inline void expectMessage(const std::string& actual, std::string_view expected) {
    constexpr std::string_view ELLIPSIS = "…";
    if (expected.ends_with(ELLIPSIS))
        EXPECT_TRUE(actual.starts_with(expected.substr(0, expected.size() - ELLIPSIS.size()))) << actual;
    else
        EXPECT_EQ(actual, expected);
}

}  // namespace vortalis::test
