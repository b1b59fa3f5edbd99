// The level pictures of a player's card, the account header and the card frame: which picture
// each level gets, how the header is placed and where its number sits, and what is left
// without the art.
#include <string>

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "manager/XpManager.h"
#include "support/PixelTesting.h"
#include "support/PopupSceneFixture.h"
#include "support/RenderTesting.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/Scale9LayoutedImage.h"

namespace vortalis::test {
namespace {

class LevelPictures : public PopupSceneFixture {
protected:
    static std::shared_ptr<engine::Texture> picture(const std::string& name) {
        return GameAssetManager::instance().getTexture(name);
    }
};

TEST_F(LevelPictures, EachLevelGetsTheHeaderAndFrameOfItsBand) {
    struct Row { int level; const char* header; const char* frame; };
    const Row rows[] = {
        {-3, "accountHeader_level1", "cardFrame_level1"},  {0, "accountHeader_level1", "cardFrame_level1"},
        {2, "accountHeader_level1", "cardFrame_level1"},   {3, "accountHeader_level3", "cardFrame_level3"},
        {4, "accountHeader_level3", "cardFrame_level3"},   {5, "accountHeader_level5", "cardFrame_level5"},
        {19, "accountHeader_level5", "cardFrame_level5"},  {20, "accountHeader_level20", "cardFrame_level20"},
        {50, "accountHeader_level20", "cardFrame_level20"}, {51, "accountHeader_level51", "cardFrame_level50"},
        {98, "accountHeader_level51", "cardFrame_level50"}, {99, "accountHeader_level99", "cardFrame_level99"},
        {150, "accountHeader_level99", "cardFrame_level99"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        auto header = XpManager::getLevelHeader(row.level);
        ASSERT_TRUE(header);
        auto plate = std::dynamic_pointer_cast<engine::Image>(header->getChildByName("levelHeader"));
        ASSERT_TRUE(plate);
        ASSERT_TRUE(picture(row.header));
        EXPECT_EQ(plate->texture(), picture(row.header));
        auto number = std::dynamic_pointer_cast<engine::TextField>(header->getChildByName("level"));
        ASSERT_TRUE(number);
        EXPECT_EQ(number->text(), std::to_string(row.level));

        auto frame = XpManager::getLevelFrame(row.level);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(picture(row.frame));
        EXPECT_EQ(frame->texture(), picture(row.frame));
        EXPECT_EQ(frame->name(), "frame");
        EXPECT_TRUE(frame->tiled()) << "the rim's pattern repeats along a card of any size";
        EXPECT_EQ(frame->scale9Grid(), (engine::Rectangle{24, 19, 16, 16}));
    }
}

// The header is placed by its top-left corner at any scale; its number is centred in the plate
// below the crest (the box's centre half the crest under the plate's); flattened, it keeps the
// picture it was made with.
TEST_F(LevelPictures, TheHeaderStandsByItsTopLeftCornerWithItsNumberBelowTheCrest) {
    for (double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        auto header = XpManager::getLevelHeader(42, scale, 0xFFFFFF);
        header->setPosition(200, 100);
        stage->addChild(header);
        const auto texture = picture("accountHeader_level20");
        const auto bounds = header->getBounds(nullptr);
        EXPECT_NEAR(bounds.x, 200, 0.01);
        EXPECT_NEAR(bounds.y, 100, 0.01);
        EXPECT_NEAR(bounds.width, texture->width() * scale, 0.01);
        EXPECT_NEAR(bounds.height, texture->height() * scale, 0.01);
        const auto box = header->getChildByName("level")->getBounds(nullptr);
        EXPECT_NEAR(box.x, 200, 0.01);
        EXPECT_NEAR(box.width, texture->width() * scale, 0.01);
        EXPECT_NEAR(box.y, 100 + 7 * scale, 0.01);
        EXPECT_NEAR(box.y + box.height, bounds.y + bounds.height, 0.01);
        EXPECT_EQ(std::dynamic_pointer_cast<engine::TextField>(header->getChildByName("level"))->format().color, 0xFFFFFFu);
        EXPECT_TRUE(header->isFlattened());
        stage->removeChild(header);
    }
}

// Every band's header and a frame the size of a card, drawn: the black number lies on the
// plate's light field, and the frame's inside stays clear for the card's own background.
TEST_F(LevelPictures, AreDrawnWithTheNumberOnTheFieldAndAClearInside) {
    struct Band { int level; Rgba metal; };
    const Band bands[] = {{1, {168, 113, 74, 255}},  {4, {159, 176, 198, 255}}, {12, {95, 191, 122, 255}},
                          {35, {90, 143, 232, 255}}, {77, {167, 123, 232, 255}}, {120, {255, 213, 106, 255}}};
    for (int i = 0; i < 6; ++i) {
        const double x = 20 + 165 * i;
        auto header = XpManager::getLevelHeader(bands[i].level);
        header->setPosition(x + 20, 40);
        stage->addChild(header);
        auto frame = XpManager::getLevelFrame(bands[i].level);
        frame->setSize(150, 330);
        frame->setPosition(x, 140);
        stage->addChild(frame);
    }
    const auto drawn = draw("levelPictures");
    ASSERT_FALSE(drawn.isEmpty());
    const int plateMiddle = static_cast<int>(picture("accountHeader_level1")->width() / 2);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(bands[i].level);
        const int x = 20 + 165 * i;
        EXPECT_GT(countNear(drawn, x + 20 + plateMiddle - 20, 40 + 18, x + 20 + plateMiddle + 20, 40 + 46, {0, 0, 0, 255}, 70), 20)
            << "the number's dark strokes on the plate's field, below the crest";
        EXPECT_THAT(pixelAt(drawn, x + 4, 300), NearColor(bands[i].metal, 40)) << "the band's metal down the rim";
        EXPECT_EQ(pixelAt(drawn, x + 75, 300), (Rgba{0, 0, 0, 255})) << "the frame's inside shows what lies under it";
    }
}

TEST_F(LevelPictures, WithoutTheArtTheHeaderShowsItsNumberAndThereIsNoFrame) {
    GameAssetManager::resetInstance();
    auto header = XpManager::getLevelHeader(7);
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->getChildByName("levelHeader"));
    auto number = std::dynamic_pointer_cast<engine::TextField>(header->getChildByName("level"));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->text(), "7");
    EXPECT_FALSE(XpManager::getLevelFrame(7));
}

}  // namespace
}  // namespace vortalis::test
