/*
 * Checks the built-in console font through the font object itself: its character range, its fixed
 * advance, two glyph shapes read back from the page's pixels, and its registration under a shared
 * name.
 */
#include "engine/ui/console/ConsoleFont.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/text/BitmapFont.h"
#include "engine/text/FontRegistry.h"

namespace {

using engine::ConsoleFont;

// The glyph's picture read back from the font page, as rows of '#' and '.'.
std::string pictureOf(const engine::BitmapFont& font, char code) {
    // Only for glyphs that have a texture: the space has none, and both pointers are followed
    // unchecked.
    const engine::BitmapChar* glyph = font.getChar(code);
    const auto& texture = *glyph->texture;
    const auto* pixels = texture.root().pixels();
    const int pageWidth = texture.root().nativeWidth();
    std::string picture;
    for (int row = 0; row < ConsoleFont::GLYPH_HEIGHT; ++row) {
        if (row) picture += '|';
        for (int column = 0; column < ConsoleFont::GLYPH_WIDTH; ++column) {
            const int x = static_cast<int>(texture.region().x) + column, y = static_cast<int>(texture.region().y) + row;
            // Four bytes per pixel with alpha last: on a page 10 pixels wide, x 2 and y 1 give (10
            // + 2) * 4 + 3 = 51.
            picture += (*pixels)[static_cast<std::size_t>((y * pageWidth + x) * 4 + 3)] ? '#' : '.';
        }
    }
    return picture;
}

TEST(ConsoleFont, CoversPrintableAsciiInFixedCells) {
    const auto font = ConsoleFont::create();
    ASSERT_NE(font, nullptr);
    for (int code = 32; code < 127; ++code) {
        SCOPED_TRACE(code);
        const engine::BitmapChar* glyph = font->getChar(code);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->xAdvance, ConsoleFont::ADVANCE);
    }
    EXPECT_EQ(font->getChar(127), nullptr);
    EXPECT_EQ(font->getChar(' ')->texture, nullptr);
    EXPECT_EQ(pictureOf(*font, 'T'), "#####|..#..|..#..|..#..|..#..|..#..|..#..");
    EXPECT_EQ(pictureOf(*font, '~'), ".....|.....|.#...|#.#.#|...#.|.....|.....");
}

TEST(ConsoleFont, RegistersOnlyWhenTheNameIsFree) {
    // The registry is shared by the whole process, so it is emptied before, to make the name free,
    // and after, to leave nothing for later tests.
    engine::FontRegistry::reset();
    const auto first = ConsoleFont::registerIfMissing();
    EXPECT_EQ(engine::FontRegistry::font(ConsoleFont::NAME), first);
    EXPECT_EQ(ConsoleFont::registerIfMissing(), first);
    engine::FontRegistry::reset();
}

}  // namespace
