// The shared frames and badges: the frame table's refusals, the frame merged around an object, and
// the hero and aura badges a reward popup fills.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/display/Mesh.h"
#include "engine/display/Scale9Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "support/LogCapture.h"
#include "utils/ui/UiBuilder.h"
#include "utils/ui/WidgetUtils.h"

using namespace vortalis;

namespace {

class WidgetUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* id :
             {"frame_sharp_lite", "dsxx", "rewardHeroMasteryBase", "heroMastery_icon", "auraSelectedLargeTier1",
              "auraSelectedLargeTier3", "auraSelectedLargeTierLocked", "icon-aura-FuryAura", "hero-knight"})
            textures[id] = engine::Texture::fromColor(60, 80, 0xFF808080);
        UiBuilder::setTextureFactory([this](std::string_view id) -> std::shared_ptr<engine::Texture> {
            const auto found = textures.find(std::string(id));
            return found == textures.end() ? nullptr : found->second;
        });
    }
    void TearDown() override { UiBuilder::resetForTests(); }
    static std::shared_ptr<engine::Image> imageNamed(const engine::DisplayObjectContainer& frame,
                                                     std::string_view name) {
        return std::dynamic_pointer_cast<engine::Image>(frame.getChildByName(name));
    }
    std::map<std::string, std::shared_ptr<engine::Texture>> textures;
    test::LogCapture log;
};

}  // namespace

TEST_F(WidgetUtilsTest, AFrameIsMadeOnlyFromANineSliceEntryWhosePictureIsLoaded) {
    struct Case {
        const char* frame;
        bool made;
        const char* error;
    };
    const Case cases[] = {
        {"frame_sharp_lite", true, nullptr},
        {"noSuchFrame", false, "Can't find frame data with name: noSuchFrame"},
        {"dsxx", false, "Wrong data for scale9Texture with name: dsxx"},
        {"frame_sharp_heavy", false, nullptr},  // in the table, its picture not loaded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        log.clear();
        EXPECT_EQ(WidgetUtils::createFrame9Image(c.frame) != nullptr, c.made);
        if (c.error)
            EXPECT_TRUE(log.anywhereContains(c.error));
        else
            EXPECT_FALSE(log.anywhereContains("frame data")) << "no word of its own";
    }
}

TEST_F(WidgetUtilsTest, MergeWithFramePadsTheObjectOnEachSide) {
    struct Case {
        const char* name;
        double padding, top, bottom, left, right;
        double x, y, width, height;
    };
    const Case cases[] = {
        {"one padding for all", 8, 0, 0, 0, 0, 8, 8, 116, 56},
        {"a side of 0 takes the padding", 6, 0, 0, 0, 0, 6, 6, 112, 52},
        {"a negative top overlaps the frame", 0, -10, 0, 5, 5, 5, -10, 110, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = engine::Quad::create(100, 40);
        auto merged =
            WidgetUtils::mergeWithFrame(object, "frame_sharp_lite", c.padding, c.top, c.bottom, c.left, c.right);
        ASSERT_TRUE(merged);
        ASSERT_EQ(merged->numChildren(), 2);
        EXPECT_EQ(merged->getChildAt(1), object) << "the object above its frame";
        EXPECT_DOUBLE_EQ(object->x(), c.x);
        EXPECT_DOUBLE_EQ(object->y(), c.y);
        auto frame = merged->getChildAt(0);
        EXPECT_DOUBLE_EQ(frame->x(), 0);
        EXPECT_DOUBLE_EQ(frame->width(), c.width);
        EXPECT_DOUBLE_EQ(frame->height(), c.height);
    }
    auto object = engine::Quad::create(100, 40);
    object->setPosition(3, 4);
    EXPECT_EQ(WidgetUtils::mergeWithFrame(object, "noSuchFrame", 8), nullptr);
    EXPECT_DOUBLE_EQ(object->x(), 3) << "left where it was";
    EXPECT_EQ(WidgetUtils::mergeWithFrame(nullptr, "frame_sharp_lite"), nullptr);
}

TEST_F(WidgetUtilsTest, TheHeroFrameShowsThePictureAndTheLevelOnlyWithItsBadge) {
    for (const bool withBadge : {true, false}) {
        SCOPED_TRACE(withBadge);
        auto frame = WidgetUtils::createHeroFrame();
        WidgetUtils::fillHeroFrame(frame, "hero-knight", 12, withBadge);
        auto level = std::dynamic_pointer_cast<engine::TextField>(frame->getChildByName("heroLevel"));
        ASSERT_TRUE(level);
        EXPECT_EQ(level->text(), withBadge ? "12" : "");
        EXPECT_EQ(frame->getChildByName("badge")->visible(), withBadge);
        auto* picture = frame->getChildByName("container")->asContainer();
        ASSERT_EQ(picture->numChildren(), 1);
        EXPECT_DOUBLE_EQ(picture->getChildAt(0)->pivotX(), WidgetUtils::HERO_FRAME_OFFSET_X);
        EXPECT_DOUBLE_EQ(picture->getChildAt(0)->pivotY(), WidgetUtils::HERO_FRAME_OFFSET_Y);
    }
    auto noPicture = WidgetUtils::createHeroFrame();
    WidgetUtils::fillHeroFrame(noPicture, "hero-nobody", 3);
    EXPECT_EQ(noPicture->getChildByName("container")->asContainer()->numChildren(), 0) << "no picture is added";
}

TEST_F(WidgetUtilsTest, TheAuraFrameWearsTheTierOfItsLevel) {
    struct Case {
        int created, filled;
        const char* tier;
    };
    const Case cases[] = {
        {0, 0, "auraSelectedLargeTierLocked"},
        {1, 1, "auraSelectedLargeTier1"},
        {1, 3, "auraSelectedLargeTier3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tier);
        auto frame = WidgetUtils::createAuraFrame(c.created);
        WidgetUtils::fillAuraFrame(frame, "icon-aura-FuryAura", c.filled);
        auto left = imageNamed(*frame, "left");
        auto right = imageNamed(*frame, "right");
        ASSERT_TRUE(left && right);
        EXPECT_EQ(left->texture(), textures[c.tier]);
        EXPECT_EQ(right->texture(), textures[c.tier]);
        EXPECT_LT(right->scaleX(), 0) << "mirrored";
        EXPECT_DOUBLE_EQ(right->x(), 2 * 60 - 1) << "the halves overlap by one unit";
        EXPECT_EQ(frame->getChildByName("container")->asContainer()->numChildren(), 1);
    }
}
