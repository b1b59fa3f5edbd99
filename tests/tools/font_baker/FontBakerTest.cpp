/*
 * Tests a font baker from both ends: fonts already baked by the build are loaded through the
 * engine and measured, and fresh bakes into temporary folders are checked for repeatable bytes and
 * for refusals with a reason. The build's font list drives the first kind, so a font added there
 * is covered without a change here. The fresh bakes start from optionsFor(), and a test then
 * spoils or swaps single fields. Character set parsing is tested apart, on plain strings.
 */
#include "tools/font_baker/FontBaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempFolder.h"
#include "engine/render/PngFile.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/BitmapFontParser.h"

namespace engine::fontbaker {
namespace {

// Binary mode keeps line endings as they are on disk, which the byte comparison below depends on.
// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

nlohmann::json fontList() { return nlohmann::json::parse(readFile(VORTALIS_FONT_LIST)); }

std::string systemFace(const std::string& relative) { return std::string(VORTALIS_SYSTEM_FONT_DIR) + "/" + relative; }

// What loadBaked() managed to load. The font stays null if any step fails, so callers test that
// pointer before they use the rest.
struct LoadedFont {
    BitmapFontDescription description;
    PixelBuffer page;
    std::shared_ptr<BitmapFont> font;
};

// The font as the game loads it: the description through the engine's parser, its page
// through the PNG reader, joined into a bitmap font.
LoadedFont loadBaked(const std::filesystem::path& folder, const std::string& id) {
    LoadedFont loaded;
    const BitmapFontParseResult parsed = BitmapFontParser::parse(readFile(folder / (id + ".fnt")), id + ".fnt");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    // The fatal ASSERT macros need a function that returns void. This one returns a value, so it
    // records the failure with EXPECT and then leaves by hand, before the missing result is
    // dereferenced.
    if (!parsed.ok()) return loaded;
    loaded.description = *parsed.font;
    EXPECT_EQ(loaded.description.pages.size(), 1u);
    EXPECT_EQ(loaded.description.pages.at(0), id + ".png");
    std::string error;
    loaded.page = PngFile::load((folder / loaded.description.pages.at(0)).string(), &error);
    EXPECT_FALSE(loaded.page.isEmpty()) << error;
    if (loaded.page.isEmpty()) return loaded;
    auto texture = Texture::fromPixels(loaded.page.width, loaded.page.height, loaded.page.rgba);
    loaded.font = BitmapFont::create(loaded.description, {texture}, &error);
    EXPECT_NE(loaded.font, nullptr) << error;
    return loaded;
}

// A power of two has a single bit set, and subtracting one clears it and sets the bits below: 256
// & 255 is 0, while 96 & 95 is 64. Zero would pass the bit test, hence the check for a positive
// value.
bool isPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// Valid options for a face below the system font folder. Callers change one field afterwards to
// make their case, so whatever is set here must itself be bakeable.
BakeOptions optionsFor(const std::string& face, const std::string& name, int size,
                       const std::filesystem::path& folder) {
    BakeOptions options;
    options.fontFile = systemFace(face);
    options.name = name;
    options.size = size;
    options.padding = 2;
    options.codePoints = defaultCharacterSet();
    options.outputDirectory = folder.string();
    return options;
}

// Every game font the build baked: it loads as the game loads it, has every character of the
// list, its glyphs sit apart inside a power-of-two page, and text set in it has a plausible
// width; kerning is there for every face that carries a kerning table.
TEST(FontBaker, GameFontsLoadAndLayOut) {
    const nlohmann::json list = fontList();
    std::vector<char32_t> characters;
    std::string error;
    ASSERT_TRUE(parseCharacterSet(list.at("characters").get<std::string>(), characters, error)) << error;
    ASSERT_FALSE(list.at("fonts").empty());
    for (const nlohmann::json& entry : list.at("fonts")) {
        const std::string id = entry.at("id").get<std::string>();
        SCOPED_TRACE(id);
        const LoadedFont loaded = loadBaked(VORTALIS_FONT_OUTPUT_DIR, id);
        // loadBaked() has already recorded why the font is missing, so the loop moves on and the
        // remaining fonts still get their checks.
        if (!loaded.font) continue;
        const BitmapFontDescription& description = loaded.description;
        EXPECT_EQ(description.face, id);
        EXPECT_EQ(description.size, entry.at("size").get<double>());
        EXPECT_TRUE(isPowerOfTwo(loaded.page.width) && isPowerOfTwo(loaded.page.height));
        // Loose bounds that catch metrics in the wrong unit or swapped. For a font of size 20 the
        // line height must exceed 18, and the baseline must lie between 12 and the line height.
        EXPECT_GT(description.lineHeight, description.size * 0.9);
        EXPECT_GT(description.baseline, description.size * 0.6);
        EXPECT_LT(description.baseline, description.lineHeight);

        // The game's texts are Latin: letters, digits and common punctuation must all be there.
        for (char32_t c = 32; c <= 126; ++c) EXPECT_NE(loaded.font->getChar(int(c)), nullptr) << int(c);
        for (char32_t c : {U'é', U'ü', U'ñ', U'ß', U'…', U'’'}) EXPECT_NE(loaded.font->getChar(int(c)), nullptr) << int(c);

        // No two pictures overlap and all lie on the page.
        std::vector<const BitmapGlyphDescription*> drawn;
        for (const auto& glyph : description.glyphs) {
            // A glyph without width, as a space may be, has no picture to place, so its position
            // means nothing here.
            if (glyph.width == 0) continue;
            EXPECT_GE(glyph.x, 0);
            EXPECT_GE(glyph.y, 0);
            EXPECT_LE(glyph.x + glyph.width, loaded.page.width);
            EXPECT_LE(glyph.y + glyph.height, loaded.page.height);
            for (const auto* other : drawn) {
                // Two boxes are apart when one ends at or before the start of the other on either
                // axis. Touching edges count as apart: x 10 with width 5 ends at 15, where a
                // neighbour at x 15 may begin.
                const bool apart = glyph.x + glyph.width <= other->x || other->x + other->width <= glyph.x ||
                                   glyph.y + glyph.height <= other->y || other->y + other->height <= glyph.y;
                EXPECT_TRUE(apart) << glyph.id << " overlaps " << other->id;
            }
            // Adding the glyph after its own comparison means each pair is tested once and no
            // glyph meets itself. The pointers stay valid because the description is not changed
            // during the loop.
            drawn.push_back(&glyph);
        }

        // The "I" picture has ink on the page: the description points at the right pixels.
        const BitmapGlyphDescription* letter = nullptr;
        for (const auto& glyph : description.glyphs) {
            if (glyph.id == 'I') letter = &glyph;
        }
        ASSERT_NE(letter, nullptr);
        int ink = 0;
        for (int y = int(letter->y); y < int(letter->y + letter->height); ++y) {
            // Index 3 is the alpha byte of an RGBA pixel. The comparison adds one for a pixel that
            // is more than half opaque.
            for (int x = int(letter->x); x < int(letter->x + letter->width); ++x) ink += loaded.page.pixel(x, y)[3] > 128;
        }
        EXPECT_GT(ink, 0);

        // The box is 2000 wide while the sample should need at most 480, so a second line would
        // mean a layout error and not a lack of room. The bounds below work out as 192 to 480 for
        // the width and 12 to 30 for the height.
        TextFormat format;
        format.font = id;
        format.size = 20;
        const TextLayout line = loaded.font->arrange(2000, 100, "The quick brown fox, 1234567890!", format,
                                                     TextOptions{false, false});
        EXPECT_EQ(line.numLines, 1);
        // About half an em a character for these faces at 20 points: 32 characters.
        EXPECT_GT(line.width(), 32 * 20 * 0.3);
        EXPECT_LT(line.width(), 32 * 20 * 0.75);
        EXPECT_GT(line.height(), 20 * 0.6);
        EXPECT_LT(line.height(), 20 * 1.5);

        // League Spartan keeps its kerning in GPOS only, which the baker does not read.
        const bool faceHasKerning = entry.at("face").get<std::string>().find("league-spartan") == std::string::npos;
        // The same text is set twice with only the kerning switch changed. Pairs such as "AV" move
        // closer together, so the kerned width must be strictly smaller; equal widths would mean
        // the pairs were baked but not applied.
        if (faceHasKerning) {
            EXPECT_FALSE(description.kernings.empty());
            format.kerning = true;
            const double kerned = loaded.font->arrange(2000, 100, "AVATAR To", format, TextOptions{false, false}).width();
            format.kerning = false;
            const double plain = loaded.font->arrange(2000, 100, "AVATAR To", format, TextOptions{false, false}).width();
            EXPECT_LT(kerned, plain);
        }
    }
}

TEST(FontBaker, SameInputGivesSameBytes) {
    // Separate folders make sure the second bake writes its own files, so the comparison is
    // between two runs.
    TempFolder first, second;
    const std::string face = "truetype/open-sans/OpenSans-Regular.ttf";
    const BakeResult a = bake(optionsFor(face, "Same", 24, first.path()));
    const BakeResult b = bake(optionsFor(face, "Same", 24, second.path()));
    ASSERT_TRUE(a.ok) << a.error;
    ASSERT_TRUE(b.ok) << b.error;
    // Without kerning pairs the comparison would say nothing about whether they are written in a
    // stable order.
    EXPECT_GT(a.kerningCount, 0);
    for (const char* file : {"Same.fnt", "Same.png"}) {
        SCOPED_TRACE(file);
        const std::string bytes = readFile(first.path() / file);
        // readFile() gives an empty string for a missing file, so two missing files would compare
        // equal without this check.
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, readFile(second.path() / file));
    }
}

TEST(FontBaker, RefusesBadInputWithTheReason) {
    TempFolder folder;
    struct Case {
        const char* name;
        BakeOptions options;
        const char* message;
    };
    BakeOptions missing = optionsFor("truetype/none/NoSuchFace.ttf", "Missing", 24, folder.path());
    // The empty face name is a filler: the next line replaces the font path with the JSON font
    // list, a file that exists but holds no font.
    BakeOptions notAFont = optionsFor("", "NotAFont", 24, folder.path());
    notAFont.fontFile = VORTALIS_FONT_LIST;
    BakeOptions zeroSize = optionsFor("truetype/open-sans/OpenSans-Regular.ttf", "Zero", 0, folder.path());
    BakeOptions noGlyphs = optionsFor("truetype/open-sans/OpenSans-Regular.ttf", "NoGlyphs", 24, folder.path());
    noGlyphs.codePoints = {0xE000};  // a private-use code point no face here carries
    // The temporary folder exists but the nested one does not, and the bake is expected to fail on
    // writing instead of creating it. The face, size and characters are good, so the error can
    // only come from the output step.
    BakeOptions unwritable = optionsFor("truetype/open-sans/OpenSans-Regular.ttf", "Nowhere", 24,
                                        folder.path() / "no" / "such" / "folder");
    const Case cases[] = {
        {"missing font file names the path", missing, "Cannot open font file"},
        {"a file that is no font", notAFont, "Cannot open font file"},
        {"size zero", zeroSize, "Bad font size 0"},
        {"no character of the set in the face", noGlyphs, "None of the characters"},
        {"output folder missing", unwritable, "Nowhere.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BakeResult result = bake(c.options);
        EXPECT_FALSE(result.ok);
        // A fragment is enough to tell which check refused the input, and it leaves the rest of
        // the wording free to change.
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
    EXPECT_NE(bake(missing).error.find("NoSuchFace.ttf"), std::string::npos);
    // A refused bake must not leave a description behind that a later step could take for a
    // finished font.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Missing.fnt"));
}

// A set is written as decimal code points and inclusive ranges, joined by commas: "65-67,97"
// becomes 65, 66, 67, 97. A range that runs backwards is refused, not swapped, and letters are not
// accepted in place of numbers.
TEST(FontBaker, ParsesCharacterSets) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<char32_t> expected;
    };
    const Case cases[] = {
        {"65", true, {65}},
        {"65-67,97", true, {65, 66, 67, 97}},
        {"97,65-66,66", true, {65, 66, 97}},  // sorted, repeats dropped
        {"67-65", false, {}},
        {"a-z", false, {}},
        {"65-66x", false, {}},
        {"1114112", false, {}},  // past the last code point
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char32_t> out;
        std::string error;
        EXPECT_EQ(parseCharacterSet(c.text, out, error), c.ok);
        if (c.ok) EXPECT_EQ(out, c.expected);
        else EXPECT_NE(error.find(c.text), std::string::npos);
    }
}

}  // namespace
}  // namespace engine::fontbaker
