/*
 * Feeds font descriptions to the parser and checks what comes back: a filled description or a
 * message that names the source and line. One small font written in both the text and the XML form
 * must pass a single set of expectations. A table of faulty inputs then pins the wording and the
 * line of each error. Last, altered copies of good samples go through parsing, font building and
 * layout in turn, to show that whatever the parser accepts can be used by the later stages.
 */
#include "engine/text/BitmapFontParser.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/text/BitmapFont.h"
#include "support/MonoFontFixture.h"
#include "support/ParserTesting.h"

using namespace engine;

namespace {

// Varies what a reader may meet: one line ends in \r\n, the char lines have runs of blanks, a file
// name contains a blank, and an offset and a kerning amount are negative.
const char* const TINY_TEXT =
    "info face=\"Tiny\" size=-24 bold=0 smooth=0\n"
    "common lineHeight=30 base=22 scaleW=64 scaleH=64 pages=2\r\n"
    "page id=0 file=\"tiny_0.png\"\n"
    "page id=1 file=\"tiny 1.png\"\n"
    "chars count=2\n"
    "char id=65   x=1 y=2 width=10 height=12 xoffset=-1 yoffset=3 xadvance=11 page=1 chnl=15\n"
    "char id=233  x=12 y=2 width=8 height=9 xoffset=0 yoffset=6 xadvance=9 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=233 amount=-1.5\n";

// Describes the same font as TINY_TEXT, so a change to one needs the same change in the other. It
// starts with a UTF-8 byte order mark and lists page 1 before page 0, so pages have to be placed
// by id and not by order of appearance.
const char* const TINY_XML =
    "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n"
    "<font>\n"
    "  <info face=\"Tiny\" size=\"-24\" bold=\"0\" smooth=\"0\"/>\n"
    "  <common lineHeight=\"30\" base=\"22\" scaleW=\"64\" scaleH=\"64\" pages=\"2\"/>\n"
    "  <pages><page id=\"1\" file=\"tiny 1.png\"/><page id=\"0\" file=\"tiny_0.png\"/></pages>\n"
    "  <chars count=\"2\">\n"
    "    <char id=\"65\" x=\"1\" y=\"2\" width=\"10\" height=\"12\" xoffset=\"-1\" yoffset=\"3\" xadvance=\"11\" "
    "page=\"1\"/>\n"
    "    <char id=\"233\" x=\"12\" y=\"2\" width=\"8\" height=\"9\" xoffset=\"0\" yoffset=\"6\" xadvance=\"9\" "
    "page=\"0\"/>\n"
    "  </chars>\n"
    "  <kernings count=\"1\"><kerning first=\"65\" second=\"233\" amount=\"-1.5\"/></kernings>\n"
    "</font>\n";

}  // namespace

TEST(BitmapFontParser, TextAndXmlFormsGiveTheSameDescription) {
    const std::pair<const char*, const char*> forms[] = {{"text form", TINY_TEXT}, {"xml form", TINY_XML}};
    for (const auto& [name, source] : forms) {
        SCOPED_TRACE(name);
        const BitmapFontParseResult result = BitmapFontParser::parse(source, "tiny.fnt");
        // Has to be an ASSERT, since the next line dereferences result.font, which a failed parse
        // would not supply.
        ASSERT_TRUE(result.ok()) << result.error;
        const BitmapFontDescription& font = *result.font;
        EXPECT_EQ(font.face, "Tiny");
        EXPECT_EQ(font.size, 24);  // a negative size means "matched to the cell height"
        EXPECT_EQ(font.lineHeight, 30);
        EXPECT_EQ(font.baseline, 22);
        EXPECT_FALSE(font.smooth);
        EXPECT_EQ(font.pages, (std::vector<std::string>{"tiny_0.png", "tiny 1.png"}));
        ASSERT_EQ(font.glyphs.size(), 2u);
        const BitmapGlyphDescription& a = font.glyphs[0];
        EXPECT_EQ(a.id, 65);
        EXPECT_EQ(a.x, 1);
        EXPECT_EQ(a.y, 2);
        EXPECT_EQ(a.width, 10);
        EXPECT_EQ(a.height, 12);
        EXPECT_EQ(a.xOffset, -1);
        EXPECT_EQ(a.yOffset, 3);
        EXPECT_EQ(a.xAdvance, 11);
        EXPECT_EQ(a.page, 1);
        EXPECT_EQ(font.glyphs[1].id, 233);
        ASSERT_EQ(font.kernings.size(), 1u);
        EXPECT_EQ(font.kernings[0].first, 65);
        EXPECT_EQ(font.kernings[0].second, 233);
        // Exact comparison is fine here because -1.5 has an exact binary form.
        EXPECT_EQ(font.kernings[0].amount, -1.5);
    }
}

TEST(BitmapFontParser, ErrorsNameTheSourceAndTheLine) {
    const std::string head = "info face=\"x\" size=10\ncommon lineHeight=12 base=9\npage id=0 file=\"x.png\"\n";
    // name, input, the whole message (or its start, when it ends in "…")
    const std::string cases[][3] = {
        {"no common", "info size=10\npage id=0 file=\"x.png\"",
         "bad.fnt line 2: no \"common\" with lineHeight and base"},
        {"no info", "common lineHeight=1 base=1\npage id=0 file=\"x.png\"",
         "bad.fnt line 2: no \"info\" with the font size"},
        {"font size 0", "info size=0\ncommon lineHeight=1 base=1\npage id=0 file=\"x.png\"",
         "bad.fnt line 1: font size is 0"},
        {"no page", "info size=10\ncommon lineHeight=1 base=1", "bad.fnt line 2: no page"},
        {"unterminated quote", "info face=\"x size=10", "bad.fnt line 1: unterminated quote in \"face\""},
        {"attribute without value", "info size=10 bold\n", "bad.fnt line 1: expected '=' after \"bold\""},
        {"number that is not one", head + "char id=65 x=abc", "bad.fnt line 4: char x is not a number: \"abc\""},
        {"fractional id", head + "char id=6.5", "bad.fnt line 4: char id is not a whole number: \"6.5\""},
        {"code point out of range", head + "char id=1114112", "bad.fnt line 4: char id is out of range: 1114112"},
        {"negative glyph size", head + "char id=65 width=-3", "bad.fnt line 4: char 65 has a negative size"},
        {"glyph on a missing page", head + "char id=65 page=3",
         "bad.fnt line 4: char 65 is on page 3, which does not exist"},
        {"gap in the pages", head + "page id=2 file=\"y.png\"",
         "bad.fnt line 4: page 1 is missing (pages must be numbered from 0)"},
        {"page twice", head + "page id=0 file=\"y.png\"", "bad.fnt line 4: page 0 is given twice"},
        {"kerning without amount", head + "kerning first=1 second=2", "bad.fnt line 4: kerning has no amount"},
        {"broken xml", "<font>\n<info size=\"10\">\n</font>", "bad.fnt line 3: column 3: …"},
        {"xml of another kind", "<TextureAtlas/>", "bad.fnt line 1: the root element is <TextureAtlas>, not <font>"},
        {"xml attribute that is no number",
         "<font>\n<info size=\"10\"/>\n<common lineHeight=\"x\" base=\"1\"/>\n</font>",
         "bad.fnt line 3: common lineHeight is not a number: \"x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        const BitmapFontParseResult result = BitmapFontParser::parse(c[1], "bad.fnt");
        // An EXPECT, so one wrong case does not hide the results of those after it.
        EXPECT_FALSE(result.ok());
        vortalis::test::expectMessage(result.error, c[2]);
    }
}

// Whatever the bytes, the parser answers with a font or a placed error, and a font it accepts
// can be built and laid out.
TEST(BitmapFontParser, RandomInputNeverBreaksIt) {
    vortalis::test::RandomInput random(20240611);
    const std::string samples[] = {vortalis::test::monoFontText(), TINY_TEXT, TINY_XML};
    // One small texture serves as every page. Glyphs may reach past its edge: char 233 of the tiny
    // font spans x 12 to 20 on a page 16 wide, and create() must still return a font.
    auto page = Texture::fromColor(16, 16, 0xFFFFFFFF);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        // The samples take turns, so each is the starting point for 1000 of the 3000 rounds.
        const std::string input = random.next(samples[round % 3]);
        const BitmapFontParseResult result = BitmapFontParser::parse(input, "random.fnt");
        if (!result.ok()) {
            ASSERT_TRUE(result.error.starts_with("random.fnt line ")) << result.error;
            continue;
        }
        ASSERT_TRUE(result.error.empty());
        ++accepted;
        // create() refuses a number of textures that differs from the number of pages, so the list
        // is sized from the parsed font.
        std::vector<std::shared_ptr<Texture>> pages(result.font->pages.size(), page);
        auto font = BitmapFont::create(*result.font, pages);
        ASSERT_NE(font, nullptr);
        TextFormat format;
        // Subtracting 5 lets small picks give zero and negative sizes; a negative size is a
        // multiple of the font's own.
        format.size = double(random.pick(40)) - 5;
        // The flags are auto-scaling and then word wrap, drawn separately so that their
        // combinations can come up.
        TextOptions options{random.pick(2) == 0, random.pick(2) == 0};
        // The layout itself is not checked. The call only has to return for whatever box, text and
        // format it is given.
        font->arrange(double(random.pick(300)), double(random.pick(100)), random.noise(40), format, options);
    }
    // Both outcomes are reached, so the checks behind the tokenizer are exercised too.
    EXPECT_GT(accepted, 300);
    // Together with the line above, this wants more than a tenth and less than nine tenths of the
    // 3000 rounds accepted. A change to the samples or the random generator can move that share.
    EXPECT_LT(accepted, 2700);
}
