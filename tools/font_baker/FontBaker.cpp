/*
 * Renders characters of one font face with FreeType, packs their coverage onto a single page and
 * writes that page as a PNG beside a BMFont text description. The steps of bake feed each other:
 * options are checked, glyphs rendered, ever larger pages tried until one holds them, and only
 * then is anything painted and described. The glyph list keeps the order of the requested
 * characters for the description, while a list of pointers into it, sorted by height, drives
 * packing and painting. A failure ends the bake with a message in the result, and the files come
 * last, so earlier failures write nothing.
 */
#include "tools/font_baker/FontBaker.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/display/PixelBuffer.h"
#include "engine/render/PngFile.h"

namespace engine::fontbaker {

namespace {

// The longest page side tried; glyphs that need more make the bake fail, since the description
// names just one page.
constexpr int MAX_PAGE_SIZE = 4096;

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// 26.6 fixed point to whole pixels, halves away from zero, the same on every machine.
int roundPixels(FT_Pos value) { return value >= 0 ? int((value + 32) >> 6) : -int((-value + 32) >> 6); }

// Holds its own copy of the coverage, because FreeType renders each character into the same slot
// and the next load overwrites it.
struct Glyph {
    char32_t id = 0;
    FT_UInt index = 0;
    int width = 0, height = 0;  // the coverage picture, without padding
    int left = 0, top = 0;      // bearing of the picture from the pen position
    int advance = 0;
    std::vector<std::uint8_t> coverage;
    int x = 0, y = 0;  // where the padded picture sits on the page
};

// Shelf packing in a fixed order (tallest first, then by code point) so the page is the same
// on every run. False when the glyphs do not fit the page.
bool pack(std::vector<Glyph*>& order, int padding, int pageWidth, int pageHeight) {
    // A shelf is a row of glyphs whose height is that of its tallest one. Positions are written
    // even when the packing fails; a later try with a larger page overwrites them.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    for (Glyph* glyph : order) {
        const int width = glyph->width + 2 * padding;
        const int height = glyph->height + 2 * padding;
        if (width > pageWidth) return false;
        // Opens a new shelf when the row is full. On a page 64 wide with padding 1, glyphs of 20
        // by 30 take 22 by 32 each: two sit at x 0 and 22, the third would end at 66 and goes to x
        // 0, y 32.
        if (shelfX + width > pageWidth) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        if (shelfY + height > pageHeight) return false;
        glyph->x = shelfX;
        glyph->y = shelfY;
        shelfX += width;
        shelfHeight = std::max(shelfHeight, height);
    }
    return true;
}

BakeResult fail(std::string error) {
    BakeResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

std::vector<char32_t> defaultCharacterSet() {
    std::vector<char32_t> set;
    for (char32_t c = 32; c <= 126; ++c) set.push_back(c);
    // The gap from 127 to 159 holds control characters, which have no picture.
    for (char32_t c = 160; c <= 255; ++c) set.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC}) set.push_back(c);
    return set;
}

// Clears the output first and may leave part of the ranges in it on failure, so the result must be
// checked before the set is used.
bool parseCharacterSet(const std::string& text, std::vector<char32_t>& out, std::string& error) {
    out.clear();
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        unsigned long first = 0, last = 0;
        char extra = 0;
        // The count tells the forms apart: 65 reads one number, 65-90 reads two, and 65-90x reads
        // a third item and is refused. An empty item, as in 32,,40, reads nothing and is refused
        // as well.
        const int read = std::sscanf(item.c_str(), "%lu-%lu%c", &first, &last, &extra);
        if (read == 1) {
            last = first;
        } else if (read != 2) {
            error = "Bad character range \"" + item + "\" in \"" + text + "\"";
            return false;
        }
        // The upper bound is the last Unicode code point; it also limits how much the loop below
        // can add.
        if (first > last || last > 0x10FFFF) {
            error = "Bad character range \"" + item + "\" in \"" + text + "\"";
            return false;
        }
        for (unsigned long c = first; c <= last; ++c) out.push_back(char32_t(c));
    }
    // Sorting has to come first, since unique removes only neighbouring repeats: 32-40,36-50 ends
    // as 32 to 50, each once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    if (out.empty()) {
        error = "Empty character set \"" + text + "\"";
        return false;
    }
    return true;
}

BakeResult bake(const BakeOptions& options) {
    if (options.size <= 0 || options.size > 512) return fail("Bad font size " + std::to_string(options.size));
    if (options.padding < 0 || options.padding > 64) return fail("Bad padding " + std::to_string(options.padding));
    if (options.name.empty()) return fail("No font name given");
    if (options.codePoints.empty()) return fail("No characters to bake for " + options.name);

    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) return fail("Cannot start FreeType");
    LibraryHandle library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), options.fontFile.c_str(), 0, &rawFace) != 0) {
        return fail("Cannot open font file " + options.fontFile);
    }
    // Declared after the library handle, so it is destroyed first: a face must be closed before
    // the library that owns it.
    FaceHandle face(rawFace);
    // Bitmap-only faces come in fixed sizes and could not follow an arbitrary pixel size.
    if (!FT_IS_SCALABLE(face.get())) return fail("Not a scalable font: " + options.fontFile);
    // A width of 0 tells FreeType to use the same value as the height.
    if (FT_Set_Pixel_Sizes(face.get(), 0, FT_UInt(options.size)) != 0) {
        return fail("Cannot set size " + std::to_string(options.size) + " on " + options.fontFile);
    }

    std::vector<Glyph> glyphs;
    glyphs.reserve(options.codePoints.size());
    for (char32_t id : options.codePoints) {
        const FT_UInt index = FT_Get_Char_Index(face.get(), FT_ULong(id));
        // A missing glyph is left out rather than drawn as the face's empty box.
        if (index == 0) continue;
        if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
            return fail("Cannot render character " + std::to_string(id) + " of " + options.fontFile);
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // Characters without a picture, such as the space, have no rows, so their format does not
        // matter.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0) {
            return fail("Unexpected glyph picture format in " + options.fontFile);
        }
        Glyph glyph;
        glyph.id = id;
        glyph.index = index;
        glyph.width = int(bitmap.width);
        glyph.height = int(bitmap.rows);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        // FreeType gives the advance in 64ths of a pixel: 608 is 9.5 pixels and becomes 10.
        glyph.advance = roundPixels(slot->advance.x);
        glyph.coverage.resize(std::size_t(glyph.width) * std::size_t(glyph.height));
        for (int row = 0; row < glyph.height; ++row) {
            // Rows are copied one by one because the pitch, the distance between row starts in
            // bytes, can be larger than the width.
            const std::uint8_t* source = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
            std::copy(source, source + glyph.width, glyph.coverage.begin() + std::ptrdiff_t(row) * glyph.width);
        }
        glyphs.push_back(std::move(glyph));
    }
    if (glyphs.empty()) return fail("None of the characters is in " + options.fontFile);

    std::vector<Glyph*> order;
    // Pointers are taken only once the list is complete, as growing it could move the glyphs.
    // Blank glyphs need no room on the page but stay in the list for their advance.
    for (Glyph& glyph : glyphs) {
        if (glyph.width > 0 && glyph.height > 0) order.push_back(&glyph);
    }
    // Equal heights fall back to the code point, so the order of the input does not change the
    // page.
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) {
        if (a->height != b->height) return a->height > b->height;
        return a->id < b->id;
    });
    // The smallest power-of-two page that holds everything, wide before tall.
    int pageWidth = 0, pageHeight = 0;
    // Tries 32x16, 32x32, 64x32, 64x64 and so on up to 4096x4096. If every glyph is blank, the
    // first size is taken at once.
    for (int side = 32; side <= MAX_PAGE_SIZE && pageWidth == 0; side *= 2) {
        for (int height : {side / 2, side}) {
            if (pack(order, options.padding, side, height)) {
                pageWidth = side;
                pageHeight = height;
                break;
            }
        }
    }
    if (pageWidth == 0) return fail("The glyphs of " + options.name + " do not fit one page");

    // White glyphs whose alpha is the coverage: text colour comes from tinting.
    PixelBuffer page(pageWidth, pageHeight);
    for (const Glyph* glyph : order) {
        for (int row = 0; row < glyph->height; ++row) {
            for (int column = 0; column < glyph->width; ++column) {
                std::uint8_t* pixel = page.pixel(glyph->x + options.padding + column, glyph->y + options.padding + row);
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = glyph->coverage[std::size_t(row) * std::size_t(glyph->width) + std::size_t(column)];
            }
        }
    }

    const FT_Size_Metrics& metrics = face->size->metrics;
    // The ascender is the distance from the top of the line to the baseline, from which the
    // vertical offsets below are measured.
    const int base = roundPixels(metrics.ascender);
    const int lineHeight = roundPixels(metrics.height);
    const std::string pageFile = options.name + ".png";

    std::ostringstream fnt;
    fnt << "info face=\"" << options.name << "\" size=" << options.size << " bold=0 italic=0 charset=\"\" unicode=1"
        << " stretchH=100 smooth=1 aa=1 padding=" << options.padding << ',' << options.padding << ','
        << options.padding << ',' << options.padding << " spacing=0,0\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageWidth
        << " scaleH=" << pageHeight << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << pageFile << "\"\n";
    fnt << "chars count=" << glyphs.size() << '\n';
    for (const Glyph& glyph : glyphs) {
        // A blank glyph gets zeros for its picture and keeps its advance. For others, base 20, top
        // 15 and padding 1 give a yoffset of 4: the padded picture starts 4 pixels below the line
        // top and its ink at 5.
        const bool blank = glyph.width == 0 || glyph.height == 0;
        // The picture includes its padding, so the offsets step back by it.
        fnt << "char id=" << std::uint32_t(glyph.id) << " x=" << (blank ? 0 : glyph.x) << " y=" << (blank ? 0 : glyph.y)
            << " width=" << (blank ? 0 : glyph.width + 2 * options.padding)
            << " height=" << (blank ? 0 : glyph.height + 2 * options.padding)
            << " xoffset=" << (blank ? 0 : glyph.left - options.padding)
            << " yoffset=" << (blank ? 0 : base - glyph.top - options.padding) << " xadvance=" << glyph.advance
            << " page=0 chnl=15\n";
    }
    // Collected apart from the main text because the count has to be written before the pairs.
    std::ostringstream kernings;
    int kerningCount = 0;
    if (FT_HAS_KERNING(face.get())) {
        for (const Glyph& first : glyphs) {
            // Every ordered pair is asked for, a glyph with itself included, so 200 glyphs mean
            // 40000 lookups.
            for (const Glyph& second : glyphs) {
                FT_Vector delta{};
                if (FT_Get_Kerning(face.get(), first.index, second.index, FT_KERNING_DEFAULT, &delta) != 0) continue;
                const int amount = roundPixels(delta.x);
                // Kerning of less than half a pixel rounds to nothing and gets no line.
                if (amount == 0) continue;
                kernings << "kerning first=" << std::uint32_t(first.id) << " second=" << std::uint32_t(second.id)
                         << " amount=" << amount << '\n';
                ++kerningCount;
            }
        }
    }
    fnt << "kernings count=" << kerningCount << '\n' << kernings.str();

    const std::string basePath = options.outputDirectory.empty() ? options.name : options.outputDirectory + "/" + options.name;
    std::string pngError;
    // The page goes first, so the description is written only after its picture has been saved.
    if (!PngFile::save(page, basePath + ".png", &pngError)) return fail(pngError);
    std::ofstream out(basePath + ".fnt", std::ios::binary | std::ios::trunc);
    out << fnt.str();
    // Closing flushes the stream, so the check after it also catches a write that failed at the
    // very end.
    out.close();
    if (!out) return fail("Cannot write " + basePath + ".fnt");

    BakeResult result;
    result.ok = true;
    result.pageWidth = pageWidth;
    result.pageHeight = pageHeight;
    result.glyphCount = int(glyphs.size());
    result.kerningCount = kerningCount;
    return result;
}

}  // namespace engine::fontbaker
