/*
 * Draws a settled match-three board offscreen and compares sampled pixels with the colours its
 * gems should have. The fixture hands its display manager and input controller to the engine,
 * hangs the manager's layers under one shifted container and sizes a renderer to fit. Tests then
 * call draw() for a pixel buffer and at() to turn a board point into a pixel of it. A buffer shows
 * the board as it was when drawn, so a change to the display needs another draw().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/display/filters/ColorMatrixFilter.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlRenderer.h"
#include "minigames/match3/managers/actionControl/DefaultActionController.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/match3/managers/display/Match3DisplayManager.h"
#include "support/GemAtlasFixture.h"
#include "support/PixelTesting.h"
#include "support/TempFolder.h"
#include "tests/support/Match3EngineFixture.h"

namespace vortalis::test {
namespace {

constexpr std::uint32_t BACKGROUND = 0x102030;
constexpr double MARGIN = 16;

// Takes 0xRRGGBB, ignores any higher bits and sets full alpha: 0x102030 becomes 16, 32, 48, 255.
Rgba rgbaOf(std::uint32_t rgb) {
    return {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF),
            255};
}

// The shipped level filled and dropped by the engine, drawn through the real display layers
// with gems from an atlas, offscreen.
class BoardRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        board = EngineFixture::filledLevel(EngineFixture::repositoryFile("content/levels/level_7x7.xml"), 7, 1.0 / 60,
                                           {display, input, BlockAssets::imageSource()});
        // The cells' centres span the board less one cell; the picture adds a cell and a margin.
        for (const auto& cell : board->settings().nodesList()) {
            left = std::min(left, cell->position().x);
            top = std::min(top, cell->position().y);
            right = std::max(right, cell->position().x);
            bottom = std::max(bottom, cell->position().y);
        }
        const double cell = board->settings().blockWidth();
        root = engine::DisplayObjectContainer::create();
        root->addChild(boardContainer);
        // Moves the leftmost and topmost centres to MARGIN plus half a cell, so the outer edges of
        // those cells lie 16 pixels inside the picture.
        boardContainer->setPosition(MARGIN + cell / 2 - left, MARGIN + cell / 2 - top);
        for (const auto* layer : {&display->layerBottom(), &display->layer(), &display->layerTop()})
            boardContainer->addChild(*layer);
        std::string error;
        // With seven columns one cell width apart, the centres span six widths. Adding one cell
        // gives seven, and the two margins add 32 pixels. The cast drops any fraction.
        renderer = engine::SdlRenderer::createOffscreen(static_cast<int>(right - left + cell + 2 * MARGIN),
                                                        static_cast<int>(bottom - top + cell + 2 * MARGIN), &error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // renderer without checking it again.
        ASSERT_NE(renderer, nullptr) << error;
    }

    engine::PixelBuffer draw() {
        renderer->beginFrame(BACKGROUND);
        renderer->drawTree(*root);
        renderer->endFrame();
        return renderer->readPixels();
    }
    // The picture's pixel under a board point.
    static Rgba at(const engine::PixelBuffer& picture, const engine::DisplayObject& space, engine::Point point) {
        const engine::Point global = space.localToGlobal(point);
        // Rounds down to the pixel that contains the point, so 40.7 reads pixel 40.
        return pixelAt(picture, static_cast<int>(std::floor(global.x)), static_cast<int>(std::floor(global.y)));
    }
    // The cell must hold a block, as the pointer is followed unchecked. The first test asserts
    // this for every cell before it samples colours.
    static std::uint32_t colorOf(const Node& cell) {
        return GemAtlasFixture::colorOf(cell.block()->blockData()->graphicType);
    }

    GameplayClockFixture clock;
    GemSetFixture gems;
    GemAtlasFixture atlas;
    std::shared_ptr<Match3DisplayManager> display = std::make_shared<Match3DisplayManager>();
    std::shared_ptr<DefaultActionController> input = std::make_shared<DefaultActionController>();
    std::unique_ptr<EngineFixture> board;
    std::shared_ptr<engine::DisplayObjectContainer> root;
    std::shared_ptr<engine::DisplayObjectContainer> boardContainer = engine::DisplayObjectContainer::create();
    std::shared_ptr<engine::SdlRenderer> renderer;
    // The limits start inverted, so the first cell visited replaces all four.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};

TEST_F(BoardRenderTest, TheBoardAfterItsInitialDropShowsEveryGemInItsCell) {
    const auto& cells = board->settings().nodesList();
    ASSERT_EQ(cells.size(), 49u);
    for (const auto& cell : cells) {
        ASSERT_NE(cell->block(), nullptr);
        // Exact comparison is intended: a gem still falling or fading would make the pixel samples
        // below miss their colour.
        EXPECT_EQ(cell->block()->x(), cell->position().x);
        EXPECT_EQ(cell->block()->y(), cell->position().y);
        EXPECT_EQ(cell->block()->alpha(), 1);
    }

    TempFolder folder;
    const std::string path = (folder.path() / "board.png").string();
    std::string error;
    ASSERT_TRUE(engine::PngFile::save(draw(), path, &error)) << error;
    // The samples are read from the reloaded file, so they cover saving and loading the PNG as
    // well as the drawing.
    const engine::PixelBuffer picture = engine::PngFile::load(path, &error);
    ASSERT_FALSE(picture.isEmpty()) << error;
    EXPECT_EQ(picture.width, renderer->outputWidth());

    const engine::DisplayObject& layer = *display->layer();
    for (const auto& cell : cells) {
        SCOPED_TRACE("cell " + std::to_string(cell->id()));
        const engine::Point centre = cell->position();
        const Rgba gem = rgbaOf(colorOf(*cell));
        // The gem's centre and a point well inside its shape, in the colour of its type.
        EXPECT_THAT(at(picture, layer, centre), NearColor(gem, 2));
        EXPECT_THAT(at(picture, layer, {centre.x + 18, centre.y - 4}), NearColor(gem, 2));
        // The cell's corner, outside every gem's shape, shows the background.
        EXPECT_THAT(at(picture, layer, {centre.x + 30, centre.y + 30}), NearColor(rgbaOf(BACKGROUND), 2));
    }
    // Beyond the board only the background.
    EXPECT_THAT(pixelAt(picture, 2, 2), NearColor(rgbaOf(BACKGROUND), 2));
}

TEST_F(BoardRenderTest, ADimmedBoardDarkensTheGemsOnly) {
    display->dimDisplay();
    const engine::PixelBuffer picture = draw();
    const engine::DisplayObject& layer = *display->layer();
    for (const auto& cell : board->settings().nodesList()) {
        SCOPED_TRACE("cell " + std::to_string(cell->id()));
        // The expected colour comes from the display's own filter, so the test follows any change
        // in dimming strength. The filter is given an opaque colour, and the alpha byte is masked
        // off again because rgbaOf supplies its own.
        const std::uint32_t dimmed = display->dimFilter()->transformColor(0xFF000000 | colorOf(*cell));
        EXPECT_THAT(at(picture, layer, cell->position()), NearColor(rgbaOf(dimmed & 0xFFFFFF), 3));
    }
    display->undimDisplay();
    // A second draw is needed because the first buffer still holds the dimmed pixels. One cell is
    // enough here to show that the gems have their plain colour back.
    const engine::PixelBuffer undimmed = draw();
    const auto& first = *board->settings().nodesList().front();
    EXPECT_THAT(at(undimmed, layer, first.position()), NearColor(rgbaOf(colorOf(first)), 2));
}

}  // namespace
}  // namespace vortalis::test
