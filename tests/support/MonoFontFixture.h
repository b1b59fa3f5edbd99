#pragma once

#include <string>

namespace vortalis::test {

// A small BMFont description with easy metrics, in the text form:
// "Mono", size 10, lineHeight 12, base 9. Letters a-z, A-Z, digits and U+00E9 are 5 x 8
// pictures at yoffset 2 advancing 6; "W" is 9 wide advancing 10; the space advances 4 and has
// no picture; "V" after "A" kerns by -2. Glyphs sit in 10 x 10 cells of a 128 x 64 page,
// twelve to a row, in the order space, a-z, A-Z, 0-9, U+00E9.
inline std::string monoFontText(const std::string& pageFile = "mono.png") {
    std::string text =
        "info face=\"Mono\" size=10 bold=0 italic=0 smooth=1 padding=0,0,0,0\n"
        "common lineHeight=12 base=9 scaleW=128 scaleH=64 pages=1 packed=0\n"
        "page id=0 file=\"" +
        pageFile +
        "\"\n"
        "chars count=64\n";
    std::string ids = " ";
    for (char c = 'a'; c <= 'z'; ++c) ids += c;
    for (char c = 'A'; c <= 'Z'; ++c) ids += c;
    for (char c = '0'; c <= '9'; ++c) ids += c;
    int cell = 0;
    const auto add = [&](int id) {
        const int x = cell % 12 * 10, y = cell / 12 * 10;
        ++cell;
        const bool blank = id == ' ';
        const int width = blank ? 0 : id == 'W' ? 9 : 5;
        const int height = blank ? 0 : 8;
        const int advance = blank ? 4 : id == 'W' ? 10 : 6;
        text += "char id=" + std::to_string(id) + " x=" + std::to_string(x) + " y=" + std::to_string(y) +
                " width=" + std::to_string(width) + " height=" + std::to_string(height) +
                " xoffset=0 yoffset=" + std::to_string(id == ' ' ? 0 : 2) + " xadvance=" + std::to_string(advance) +
                " page=0 chnl=15\n";
    };
    for (char c : ids) add(static_cast<unsigned char>(c));
    add(0xE9);
    text += "kernings count=1\nkerning first=65 second=86 amount=-2\n";
    return text;
}

}  // namespace vortalis::test
