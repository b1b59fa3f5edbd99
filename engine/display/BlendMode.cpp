/*
 * Maps blend names to kinds, and kinds to the source and destination factors that weigh the new
 * pixel and the one already drawn.
 */
#include "engine/display/BlendMode.h"

namespace engine {

bool BlendMode::fromName(std::string_view name, BlendMode& out) {
    struct Named {
        std::string_view name;
        Kind kind;
    };
    static constexpr Named names[] = {{"auto", Kind::Auto},         {"none", Kind::None},     {"normal", Kind::Normal},
                                      {"add", Kind::Add},           {"multiply", Kind::Multiply},
                                      {"screen", Kind::Screen},     {"erase", Kind::Erase}};
    // The match is exact and case-sensitive; on failure `out` keeps its old value. Custom has no
    // name here, since it needs factors.
    for (const auto& n : names) {
        if (n.name == name) {
            out = of(n.kind);
            return true;
        }
    }
    return false;
}

BlendMode::Factors BlendMode::factors(bool premultipliedAlpha) const {
    using namespace BlendFactor;
    switch (kind) {
        case Kind::None: return {ONE, ZERO};
        case Kind::Add: return {premultipliedAlpha ? ONE : SRC_ALPHA, ONE};
        // Premultiplied, a fully transparent source pixel is 0 with alpha 0, so the result is 0 +
        // dst * 1 and the background stays.
        case Kind::Multiply: return {DST_COLOR, premultipliedAlpha ? ONE_MINUS_SRC_ALPHA : ZERO};
        case Kind::Screen: return {premultipliedAlpha ? ONE : SRC_ALPHA, ONE_MINUS_SRC_COLOR};
        case Kind::Erase: return {ZERO, ONE_MINUS_SRC_ALPHA};
        case Kind::Custom: return {sourceFactor, destinationFactor};
        case Kind::Auto:
        case Kind::Normal: break;
    }
    return {premultipliedAlpha ? ONE : SRC_ALPHA, ONE_MINUS_SRC_ALPHA};
}

}  // namespace engine
