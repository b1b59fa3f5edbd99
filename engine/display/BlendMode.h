#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Blend factors in OpenGL's numbering, which SDL's custom blend modes and every GPU back end
// understand.
namespace BlendFactor {
constexpr std::uint32_t ZERO = 0;
constexpr std::uint32_t ONE = 1;
constexpr std::uint32_t SRC_COLOR = 0x0300;
constexpr std::uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
constexpr std::uint32_t SRC_ALPHA = 0x0302;
constexpr std::uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr std::uint32_t DST_ALPHA = 0x0304;
constexpr std::uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
constexpr std::uint32_t DST_COLOR = 0x0306;
constexpr std::uint32_t ONE_MINUS_DST_COLOR = 0x0307;
}  // namespace BlendFactor

// How an object's pixels combine with what is already drawn. `Auto` takes the parent's mode
// (the stage counts as normal); `Custom` uses the given source and destination factors.
struct BlendMode {
    enum class Kind : std::uint8_t { Auto, None, Normal, Add, Multiply, Screen, Erase, Custom };

    Kind kind = Kind::Auto;
    std::uint32_t sourceFactor = BlendFactor::ONE;
    std::uint32_t destinationFactor = BlendFactor::ONE_MINUS_SRC_ALPHA;

    static constexpr BlendMode of(Kind kind) { return {kind}; }
    static constexpr BlendMode custom(std::uint32_t source, std::uint32_t destination) {
        return {Kind::Custom, source, destination};
    }

    // The mode's name as layouts and effects write it ("normal", "add", "multiply", "screen",
    // "erase", "none", "auto"); an unknown name gives nothing.
    static bool fromName(std::string_view name, BlendMode& out);

    // The factors to draw with, for colours premultiplied by alpha or not. Auto resolves to
    // normal here; callers resolve it against the parent first.
    struct Factors {
        std::uint32_t source;
        std::uint32_t destination;
        friend bool operator==(const Factors&, const Factors&) = default;
    };
    Factors factors(bool premultipliedAlpha = true) const;

    friend bool operator==(const BlendMode& l, const BlendMode& r) {
        if (l.kind != r.kind) return false;
        return l.kind != Kind::Custom || (l.sourceFactor == r.sourceFactor && l.destinationFactor == r.destinationFactor);
    }
};

}  // namespace engine
