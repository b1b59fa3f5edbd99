/*
 * Builds a fixed scene in a headless app and saves one picture of it. All input is made here: an
 * atlas is painted in memory, encoded as PNG and decoded again through the texture factory, then
 * cut up by an XML text, and a bitmap font is described in a second text. Both texts repeat the
 * positions paintAtlas draws at, so a change to one needs the others changed too. renderDemo adds
 * its objects to the stage, advances one frame and takes the screenshot; a step that fails ends it
 * with false.
 */
#include "tools/render_demo/RenderDemo.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/app/App.h"
#include "engine/assets/TextureAtlas.h"
#include "engine/assets/TextureFactory.h"
#include "engine/display/Scale9Image.h"
#include "engine/display/filters/GlowFilter.h"
#include "engine/render/RenderTexture.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/BitmapFontParser.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextField.h"

namespace engine::demo {

namespace {

using namespace DemoLayout;

// These sizes also stand as plain numbers in ATLAS_XML and fontDescription.
constexpr int ATLAS_WIDTH = 256;
constexpr int ATLAS_HEIGHT = 128;
constexpr int FONT_TOP = 64;  // the font page: the atlas's lower half
constexpr int GLYPH_CELL = 16;

// Dots of the letters the demo writes, five to a row, seven rows.
struct GlyphDots {
    char letter;
    const char* rows[7];
};
// The place in this table decides a letter's cell: paintAtlas and fontDescription both walk it by
// index, so new letters go into picture and description together. The 256-pixel width holds 16
// cells.
constexpr GlyphDots LETTERS[] = {
    {'V', {"X...X", "X...X", "X...X", "X...X", "X...X", ".X.X.", "..X.."}},
    {'O', {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'R', {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"}},
    {'T', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."}},
    {'A', {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
    {'L', {"X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"}},
    {'I', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "XXXXX"}},
    {'S', {".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."}},
};

void report(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Pixels are rows of four bytes, red, green, blue and alpha, and start fully transparent.
// Coordinates are used as given, so callers must keep them inside the canvas.
struct Canvas {
    int width, height;
    std::vector<std::uint8_t> rgba;
    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    void set(int x, int y, std::uint32_t rgb, int alpha = 255) {
        // On a canvas 256 wide, pixel (2, 1) starts at byte (256 + 2) * 4 = 1032.
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = static_cast<std::uint8_t>(rgb >> 16);
        p[1] = static_cast<std::uint8_t>(rgb >> 8);
        p[2] = static_cast<std::uint8_t>(rgb);
        p[3] = static_cast<std::uint8_t>(alpha);
    }
    void fill(int x0, int y0, int w, int h, std::uint32_t rgb) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) set(x, y, rgb);
    }
};

// The atlas picture: red and green squares, the scale-9 frame, a radial glow, the glyphs.
Canvas paintAtlas() {
    Canvas atlas(ATLAS_WIDTH, ATLAS_HEIGHT);
    atlas.fill(0, 0, 64, 64, 0xFF0000);
    atlas.fill(64, 0, 64, 64, 0x00FF00);
    atlas.fill(128, 0, 48, 48, FRAME_GOLD);
    // Leaves a border of 12 around a 24 by 24 centre, the same centre size the scale-9 grid in
    // renderDemo names.
    atlas.fill(128 + 12, 12, 24, 24, FRAME_CENTRE);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Measured from the pixel's middle to the centre of the square, where 1 is the radius
            // of 32. Squaring the strength makes the glow fade softly: pixel (47, 31) has distance
            // 0.485, strength 0.515 and alpha 68. The corners lie beyond 1 and are held at 0.
            const double distance = std::hypot(x + 0.5 - 32, y + 0.5 - 32) / 32;
            const double strength = std::max(0.0, 1 - distance);
            atlas.set(192 + x, y, 0xFF8000, static_cast<int>(std::lround(strength * strength * 255)));
        }
    }
    for (std::size_t i = 0; i < std::size(LETTERS); ++i) {
        const int cellX = static_cast<int>(i) * GLYPH_CELL, cellY = FONT_TOP;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                if (LETTERS[i].rows[row][column] != 'X') continue;
                atlas.fill(cellX + column * GLYPH_DOT, cellY + row * GLYPH_DOT, GLYPH_DOT, GLYPH_DOT, 0xFFFFFF);
            }
        }
    }
    return atlas;
}

bool encodePng(const Canvas& canvas, std::vector<std::uint8_t>& bytes, std::string* error) {
    // The surface borrows the canvas's memory instead of copying it, so the canvas must outlive
    // it; freeing the surface leaves the pixels alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(canvas.rgba.data()), canvas.width, canvas.height,
                                           32, canvas.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        report(error, std::string("Cannot wrap the atlas: ") + SDL_GetError());
        return false;
    }
    // A memory stream cannot grow, so the room is set aside beforehand: 131072 bytes of pixels
    // plus 4096 for this atlas.
    bytes.assign(canvas.rgba.size() + 4096, 0);  // an uncompressed picture with room for headers
    SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 0 keeps the stream open after saving, because its position is needed next.
    const bool saved = stream && IMG_SavePNG_RW(surface, stream, 0) == 0;
    // The position after saving is the length of the PNG; the unused tail is cut off.
    if (saved) bytes.resize(static_cast<std::size_t>(SDL_RWtell(stream)));
    else report(error, std::string("Cannot encode the atlas: ") + IMG_GetError());
    if (stream) SDL_RWclose(stream);
    SDL_FreeSurface(surface);
    return saved;
}

constexpr std::string_view ATLAS_XML = R"(<TextureAtlas imagePath="demo_atlas.png">
  <SubTexture name="gem_red" x="0" y="0" width="64" height="64"/>
  <SubTexture name="gem_green" x="64" y="0" width="64" height="64"/>
  <SubTexture name="frame" x="128" y="0" width="48" height="48"/>
  <SubTexture name="glow" x="192" y="0" width="64" height="64"/>
  <SubTexture name="font" x="0" y="64" width="256" height="64"/>
</TextureAtlas>)";

// Positions are relative to the atlas region named font, not to the whole atlas, so y is 0
// although the letters are painted at 64. R, at index 2, gets x 32.
std::string fontDescription() {
    std::string text =
        "info face=\"DemoDots\" size=16 bold=0 italic=0 smooth=0\n"
        "common lineHeight=18 base=14 scaleW=256 scaleH=64 pages=1\n"
        "page id=0 file=\"font\"\n";
    // One more than the letters, for the space on the next line.
    text += "chars count=" + std::to_string(std::size(LETTERS) + 1) + "\n";
    text += "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0\n";
    for (std::size_t i = 0; i < std::size(LETTERS); ++i) {
        text += "char id=" + std::to_string(int(LETTERS[i].letter)) + " x=" + std::to_string(i * GLYPH_CELL) +
                " y=0 width=10 height=14 xoffset=0 yoffset=0 xadvance=12 page=0\n";
    }
    return text;
}

}  // namespace

bool renderDemo(const std::string& pngPath, std::string* error) {
    auto app = App::createHeadless(WIDTH, HEIGHT, error);
    if (!app) return false;
    const auto& stage = app->stage();
    stage->setColor(BACKGROUND);

    std::vector<std::uint8_t> png;
    if (!encodePng(paintAtlas(), png, error)) return false;
    const TextureDecodeResult decoded = TextureFactory::fromImageBytes(png, 1, "demo_atlas.png");
    // The comma runs report first and then returns false.
    if (!decoded.ok()) return report(error, decoded.error), false;
    const AtlasParseResult parsed = TextureAtlas::parse(ATLAS_XML, "demo atlas");
    if (!parsed.ok()) return report(error, parsed.error), false;
    const TextureAtlas atlas(decoded.texture, *parsed.atlas);

    // Images from the atlas, turned and tinted; the tinted one glows through a filter.
    auto rotated = Image::create(atlas.getTexture("gem_red"));
    // Half of the 64-pixel picture, so it turns about its middle and its position names that
    // middle.
    rotated->setPivot(32, 32);
    rotated->setPosition(ROTATED_GEM.x, ROTATED_GEM.y);
    rotated->setRotation(std::numbers::pi / 4);
    stage->addChild(rotated);
    auto tinted = Image::create(atlas.getTexture("gem_green"));
    tinted->setPivot(32, 32);
    tinted->setPosition(TINTED_GEM.x, TINTED_GEM.y);
    tinted->setTint(0x8080FF);
    tinted->setFilter(GlowFilter::create(GLOW_COLOR, 1, 3, 3));
    stage->addChild(tinted);

    // The frame and its text.
    auto frame = Scale9Image::create(atlas.getTexture("frame"), {FRAME_BORDER, FRAME_BORDER, 24, 24});
    frame->setPosition(FRAME_TOP_LEFT.x, FRAME_TOP_LEFT.y);
    frame->setSize(FRAME_WIDTH, FRAME_HEIGHT);
    stage->addChild(frame);
    const BitmapFontParseResult font = BitmapFontParser::parse(fontDescription(), "demo font");
    if (!font.ok()) return report(error, font.error), false;
    auto bitmapFont = BitmapFont::create(*font.font, {atlas.getTexture("font")}, error);
    if (!bitmapFont) return false;
    // Keeps the edges of the square dots sharp when the text is scaled.
    bitmapFont->setSmoothing(TextureSmoothing::None);
    // The text format finds the font by this name, so it is registered before the title is made.
    // There is no return between here and unregisterFont.
    FontRegistry::registerFont("DemoDots", bitmapFont);
    TextFormat format;
    format.font = "DemoDots";
    format.size = TEXT_SIZE;
    format.color = TEXT_COLOR;
    format.horizontalAlign = HorizontalAlign::Left;
    format.verticalAlign = VerticalAlign::Top;
    auto title = TextField::create(260, 60, "VORTALIS", format);
    title->setPosition(TEXT_TOP_LEFT.x, TEXT_TOP_LEFT.y);
    stage->addChild(title);

    // The additive glow over its underlay.
    auto underlay = Quad::create(64, 64, GLOW_UNDERLAY);
    // The glow, doubled to 128 across, reaches 64 to each side of its centre; this 64-pixel square
    // lies under its left half only, so the blending shows on two backgrounds.
    underlay->setPosition(ADDITIVE_GLOW.x - 64, ADDITIVE_GLOW.y - 32);
    stage->addChild(underlay);
    auto glow = Image::create(atlas.getTexture("glow"));
    glow->setPivot(32, 32);
    glow->setPosition(ADDITIVE_GLOW.x, ADDITIVE_GLOW.y);
    glow->setScale(2);
    glow->setBlendMode(BlendMode::of(BlendMode::Kind::Add));
    stage->addChild(glow);

    // A render texture of a little composition, shown as an image.
    RenderTexture composition(app->renderer(), 128, 128);
    composition.draw(*Quad::create(128, 128, 0xFFFFFF));
    // Drawn second because the larger white square would otherwise cover it.
    composition.draw(*Quad::create(64, 64, 0xFF0000));
    auto shown = Image::create(composition.texture());
    shown->setPosition(RENDER_TEXTURE_TOP_LEFT.x, RENDER_TEXTURE_TOP_LEFT.y);
    stage->addChild(shown);

    app->setRendering(false);
    // Steps by a fixed 60th of a second instead of reading a clock.
    app->advanceFrame(1.0 / 60);
    const bool saved = app->saveScreenshot(pngPath, error);
    // Waits until the picture is taken, since the title uses the font, and runs whether or not
    // saving succeeded.
    FontRegistry::unregisterFont("DemoDots", bitmapFont.get());
    return saved;
}

}  // namespace engine::demo
