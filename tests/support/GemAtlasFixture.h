#pragma once

// A gem atlas made in memory for the board's display tests: every gem picture of the test gem
// set (Match3BoardFixture.h) as a simple shape in its own colour, in two frames (normal, and
// grey for a drained board), plus small white pictures under the names of the gems' particle
// textures. Installed as the battle scene's assets while it lives. Header-only; only code that
// links the board module includes it.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/assets/TextureAtlas.h"
#include "engine/display/Texture.h"
#include "minigames/match3/managers/display/BlockAssets.h"

namespace vortalis::test {

class GemAtlasFixture {
public:
    static constexpr int GEM_SIZE = 64;
    static constexpr int EFFECT_SIZE = 8;
    // Element gems are discs of this radius; special gems are diamonds reaching as far.
    static constexpr double GEM_RADIUS = 26;

    enum class Shape { Disc, Diamond };
    struct Gem {
        const char* graphicType;
        std::uint32_t color;  // 0xRRGGBB
        Shape shape;
    };
    // The pictures of the test gem set, by graphic type.
    static const std::vector<Gem>& gems() {
        static const std::vector<Gem> list = {
            {"gemBlue", 0x1E5AE6, Shape::Disc},       {"gemGreen", 0x2DB43C, Shape::Disc},
            {"gemRed", 0xDC2828, Shape::Disc},        {"gemYellow", 0xF0C81E, Shape::Disc},
            {"gemPurple", 0x9632C8, Shape::Disc},     {"gemSwords", 0x8C8C8C, Shape::Disc},
            {"gemAmplifier", 0xF08C14, Shape::Diamond}, {"gemRedPower", 0xFF6464, Shape::Diamond},
            {"gemBomb", 0x282828, Shape::Diamond},    {"gemWild", 0xFFFFFF, Shape::Diamond},
            {"gemStone", 0x6E5A46, Shape::Diamond},   {"gemGhost", 0xC8DCFF, Shape::Diamond},
            {"gemInert", 0x3C6464, Shape::Diamond},   {"gemSkull", 0xE6E6D2, Shape::Diamond},
            {"gemVine", 0x146E1E, Shape::Diamond},
        };
        return list;
    }
    static const std::vector<std::string>& effectTextures() {
        static const std::vector<std::string> names = {"unitselect2", "pice",     "heal_texture",     "zigg",
                                                       "leaf",        "smokeTexture", "fireball_Texture",
                                                       "effectCircleLight"};
        return names;
    }
    // The grey a colour turns on a drained board.
    static std::uint32_t drained(std::uint32_t rgb) {
        const double luma = 0.299 * ((rgb >> 16) & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * (rgb & 0xFF);
        const auto grey = static_cast<std::uint32_t>(std::lround(luma));
        return (grey << 16) | (grey << 8) | grey;
    }
    static bool inside(Shape shape, double dx, double dy) {
        return shape == Shape::Disc ? dx * dx + dy * dy <= GEM_RADIUS * GEM_RADIUS
                                    : std::abs(dx) + std::abs(dy) <= GEM_RADIUS;
    }

    GemAtlasFixture() : _assets(std::make_shared<engine::AssetManager>()) {
        // One row of two frames per gem, then a row of the effect pictures.
        const int columns = 2;
        const int rows = static_cast<int>(gems().size()) + 1;
        const int width = columns * GEM_SIZE;
        const int height = rows * GEM_SIZE;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 0);
        auto put = [&](int x, int y, std::uint32_t rgb) {
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
            p[0] = static_cast<std::uint8_t>(rgb >> 16);
            p[1] = static_cast<std::uint8_t>(rgb >> 8);
            p[2] = static_cast<std::uint8_t>(rgb);
            p[3] = 255;
        };
        for (std::size_t row = 0; row < gems().size(); ++row) {
            const Gem& gem = gems()[row];
            for (int frame = 0; frame < columns; ++frame) {
                const std::uint32_t color = frame == 0 ? gem.color : drained(gem.color);
                for (int y = 0; y < GEM_SIZE; ++y)
                    for (int x = 0; x < GEM_SIZE; ++x)
                        if (inside(gem.shape, x + 0.5 - GEM_SIZE / 2.0, y + 0.5 - GEM_SIZE / 2.0))
                            put(frame * GEM_SIZE + x, static_cast<int>(row) * GEM_SIZE + y, color);
            }
        }
        const int effectRow = static_cast<int>(gems().size()) * GEM_SIZE;
        for (int y = 0; y < EFFECT_SIZE; ++y)
            for (int x = 0; x < EFFECT_SIZE; ++x) put(x, effectRow + y, 0xFFFFFF);

        auto atlas =
            std::make_shared<engine::TextureAtlas>(engine::Texture::fromPixels(width, height, std::move(pixels)));
        for (std::size_t row = 0; row < gems().size(); ++row)
            for (int frame = 0; frame < columns; ++frame)
                atlas->addRegion(std::string(gems()[row].graphicType) + std::to_string(frame),
                                 {static_cast<double>(frame * GEM_SIZE), static_cast<double>(row * GEM_SIZE),
                                  static_cast<double>(GEM_SIZE), static_cast<double>(GEM_SIZE)});
        for (const std::string& name : effectTextures())
            atlas->addRegion(name, {0, static_cast<double>(effectRow), EFFECT_SIZE, EFFECT_SIZE});
        _assets->addTextureAtlas("gems", atlas);
        BlockAssets::instance().setAssetManager(_assets);
    }
    ~GemAtlasFixture() { BlockAssets::resetInstance(); }
    GemAtlasFixture(const GemAtlasFixture&) = delete;
    GemAtlasFixture& operator=(const GemAtlasFixture&) = delete;

    engine::AssetManager& assets() const { return *_assets; }
    // The colour of a graphic type's frame 0; black for one the atlas lacks.
    static std::uint32_t colorOf(std::string_view graphicType) {
        for (const Gem& gem : gems())
            if (graphicType == gem.graphicType) return gem.color;
        return 0;
    }

private:
    std::shared_ptr<engine::AssetManager> _assets;
};

}  // namespace vortalis::test
