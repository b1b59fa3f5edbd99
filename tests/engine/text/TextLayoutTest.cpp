#include "engine/text/TextLayout.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/BitmapFont.h"
#include "engine/text/TextTesting.h"

using namespace engine;

namespace {

TextFormat topLeft(double size = 10) {
    TextFormat format;
    format.size = size;
    format.horizontalAlign = HorizontalAlign::Left;
    format.verticalAlign = VerticalAlign::Top;
    return format;
}

// Each line as the ids of its glyphs, with the x of every glyph: "ab@0,6".
std::vector<std::string> describeLines(const TextLayout& layout) {
    std::vector<std::string> lines(std::size_t(layout.numLines));
    std::vector<std::string> xs(lines.size());
    for (const GlyphPlacement& placed : layout.glyphs) {
        auto& line = lines.at(std::size_t(placed.line));
        auto& x = xs.at(std::size_t(placed.line));
        line += static_cast<char>(placed.glyph->id);
        x += (x.empty() ? "" : ",") + std::to_string(int(std::lround(placed.x)));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] += "@" + xs[i];
    return lines;
}

}  // namespace

struct LineCase {
    const char* name;
    const char* text;
    double width;
    bool wordWrap;
    std::vector<std::string> lines;
};

TEST(TextLayout, BreaksLines) {
    const LineCase cases[] = {
        {"one line with a blank", "ab cd", 100, true, {"abcd@0,6,16,22"}},
        {"wraps at the last blank before the edge", "ab cd ef", 30, true, {"abcd@0,6,16,22", "ef@0,6"}},
        {"a word longer than the line is split", "abcdefgh", 20, true, {"abc@0,6,12", "def@0,6,12", "gh@0,6"}},
        {"explicit breaks of every kind", "ab\r\ncd\ref\ngh", 100, true, {"ab@0,6", "cd@0,6", "ef@0,6", "gh@0,6"}},
        {"a break at the very end adds no line", "ab\n", 100, true, {"ab@0,6"}},
        {"an empty line in the middle counts", "ab\n\ncd", 100, true, {"ab@0,6", "@", "cd@0,6"}},
        {"without wrap the edge cuts to the next break", "abcdefgh\nab", 20, false, {"abc@0,6,12", "ab@0,6"}},
        {"a glyph wider than the box stays alone", "WW", 5, true, {"W@0", "W@0"}},
        {"kerning pulls V under A", "AVA", 100, true, {"AVA@0,4,10"}},
        {"code points the font lacks are skipped", "a\u2603b", 100, true, {"ab@0,6"}},
        {"multi-byte glyphs are found",
         "\u00e9a",
         100,
         true,
         {"\xE9"
          "a@0,6"}},
    };
    auto font = text_testing::monoFont();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout layout;
        layout.arrange(*font, c.width, 100, c.text, topLeft(), TextOptions{false, c.wordWrap});
        EXPECT_EQ(describeLines(layout), c.lines);
    }
}

TEST(TextLayout, LinesStackByLineHeightAndLeadingAndDropBelowTheBox) {
    auto font = text_testing::monoFont();
    TextFormat format = topLeft();
    format.leading = 3;
    TextLayout layout = font->arrange(100, 100, "a\nb\nc", format);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.glyphs[1].y, 15 + 2);  // line height 12, leading 3, the glyph's yoffset 2
    EXPECT_EQ(layout.glyphs[2].y, 30 + 2);

    // 27 units hold two lines (12 + 3 + 12) but not a third.
    layout = font->arrange(100, 27, "a\nb\nc", format);
    EXPECT_EQ(layout.numLines, 2);
    // The first line stays even in a box lower than a line.
    layout = font->arrange(100, 5, "a\nb", format);
    EXPECT_EQ(describeLines(layout), (std::vector<std::string>{"a@0"}));
}

struct AlignCase {
    const char* name;
    HorizontalAlign horizontal;
    VerticalAlign vertical;
    double firstX, firstY;
};

TEST(TextLayout, AlignsEachLineInTheBox) {
    // "ab" is 12 wide (to the advance of b) and one line 12 high; glyphs sit 2 below the line top.
    const AlignCase cases[] = {
        {"left top", HorizontalAlign::Left, VerticalAlign::Top, 0, 2},
        {"center center", HorizontalAlign::Center, VerticalAlign::Center, 44, 14 + 2},
        {"right bottom", HorizontalAlign::Right, VerticalAlign::Bottom, 88, 28 + 2},
    };
    auto font = text_testing::monoFont();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFormat format = topLeft();
        format.horizontalAlign = c.horizontal;
        format.verticalAlign = c.vertical;
        const TextLayout layout = font->arrange(100, 40, "ab", format);
        ASSERT_EQ(layout.glyphs.size(), 2u);
        EXPECT_DOUBLE_EQ(layout.glyphs[0].x, c.firstX);
        EXPECT_DOUBLE_EQ(layout.glyphs[0].y, c.firstY);
    }

    // Lines align one by one, and trailing blanks do not push a right-aligned line left.
    TextFormat format = topLeft();
    format.horizontalAlign = HorizontalAlign::Right;
    const TextLayout layout = font->arrange(30, 100, "abc  \na", format);
    EXPECT_EQ(describeLines(layout), (std::vector<std::string>{"abc@12,18,24", "a@24"}));
}

TEST(TextLayout, BoundsGiveTheDrawnSize) {
    auto font = text_testing::monoFont();
    TextLayout layout = font->arrange(100, 100, "ab\nW", topLeft());
    // From a's left to b's right (6 + 5), from the first line's glyph top to W's bottom (12 + 2 + 8).
    EXPECT_EQ(layout.bounds, (Rectangle{0, 2, 11, 20}));
    EXPECT_EQ(layout.width(), 11);

    // Twice the size doubles everything.
    layout = font->arrange(200, 200, "ab\nW", topLeft(20));
    EXPECT_EQ(layout.bounds, (Rectangle{0, 4, 22, 40}));

    // A negative size is a multiple of the font's own.
    layout = font->arrange(200, 200, "ab", topLeft(-2));
    EXPECT_EQ(layout.fontSize, 20);

    layout = font->arrange(100, 100, "   ", topLeft());
    EXPECT_TRUE(layout.glyphs.empty());
    EXPECT_EQ(layout.bounds, Rectangle{});
}

struct AutoScaleCase {
    const char* name;
    const char* text;
    double width, height;
    bool wordWrap;
    double fontSize;
};

TEST(TextLayout, AutoScaleShrinksUntilTheTextFits) {
    const AutoScaleCase cases[] = {
        {"fits as it is", "abc", 100, 20, true, 10},
        {"wrapping at a blank is preferred to shrinking", "abc abc", 24, 30, true, 10},
        // 60 units of one word in a 30 wide box: half the size.
        {"a word is never split", "abcdefghij", 30, 12, true, 5},
        {"without wrap the line must fit", "abc abc", 20, 100, false, 5},
        // Three lines of 12 in 24: 12 * 3 * size / 10 <= 24 first at size 6.
        {"lines must fit the height", "ab\nab\nab", 100, 24, true, 6},
        {"never below 3", "abcdefghij", 1, 1, true, 3},
    };
    auto font = text_testing::monoFont();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout layout = font->arrange(c.width, c.height, c.text, topLeft(), TextOptions{true, c.wordWrap});
        EXPECT_EQ(layout.fontSize, c.fontSize);
    }

    // The shrunk text is placed at its shrunk size.
    const TextLayout layout = font->arrange(30, 12, "abcdefghij", topLeft(), TextOptions{true, true});
    ASSERT_EQ(layout.glyphs.size(), 10u);
    EXPECT_DOUBLE_EQ(layout.glyphs[1].x, 3);
    EXPECT_DOUBLE_EQ(layout.glyphs[1].scale, 0.5);
}
