// Any bytes as a bitmap-font description (text or XML form) and as an atlas description:
// each parser gives a result or an error naming the input, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/assets/TextureAtlas.h"
#include "engine/text/BitmapFontParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto font = engine::BitmapFontParser::parse(text, "fuzz.fnt");
    (void)engine::BitmapFontParser::parseText(text, "fuzz.fnt");
    (void)engine::BitmapFontParser::parseXml(text, "fuzz.fnt");
    auto atlas = engine::TextureAtlas::parse(text, "fuzz.xml");
    (void)font;
    (void)atlas;
    return 0;
}
