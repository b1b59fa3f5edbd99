/*
 * Checks the marquee that replaces a text field's text with a strip, scrolled when the text is too
 * wide for the box. Each test starts from a 60-unit field with one sibling above it, calls
 * initMarquee(), then moves time by passing seconds to advanceTime(). Scrolling shows in the
 * strip's pivot and clip rectangle, and replacing or cleaning shows in the parent's child count.
 */
#include "utils/ui/MarqueeTextfield.h"

#include <gtest/gtest.h>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Sprite.h"
#include "engine/display/Texture.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/BitmapFontParser.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextField.h"
#include "support/MonoFontFixture.h"

namespace vortalis {
namespace {

// The mono font advances 6 per letter and 4 per space; "." is not in it and adds nothing.
class MarqueeTextfieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto parsed = engine::BitmapFontParser::parse(test::monoFontText(), "mono.fnt");
        // A failed ASSERT in SetUp keeps the test body from running, so no test works with a
        // missing font.
        ASSERT_TRUE(parsed.ok());
        auto font = engine::BitmapFont::create(*parsed.font, {engine::Texture::fromColor(128, 64, 0xFFFFFFFF)});
        ASSERT_TRUE(font);
        // The field's own format names no font; the strip depends on this registry entry, and
        // without it none is built.
        engine::FontRegistry::registerFont("OpenSans-Light", font);
        parent = std::make_shared<engine::Sprite>();
        field = engine::TextField::create(60, 12, "old", engine::TextFormat{.font = {}, .size = 10, .color = 0x123456});
        field->setPosition(7, 9);
        parent->addChild(field);
        // A sibling above the field lets the index check tell a strip placed directly over the
        // field from one added at the end.
        parent->addChild(std::make_shared<engine::Sprite>());
    }
    void TearDown() override { engine::FontRegistry::reset(); }

    std::shared_ptr<engine::Sprite> parent;
    std::shared_ptr<engine::TextField> field;
};

TEST_F(MarqueeTextfieldTest, AShortTextStaysStillAboveTheField) {
    MarqueeTextfield marquee;
    marquee.initMarquee(field, "abc");
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(marquee.animate());
    ASSERT_TRUE(marquee.strip());
    EXPECT_EQ(parent->getChildIndex(marquee.strip().get()), parent->getChildIndex(field.get()) + 1);
    EXPECT_DOUBLE_EQ(marquee.strip()->x(), 7);
    EXPECT_DOUBLE_EQ(marquee.strip()->y(), 9);
    marquee.advanceTime(5);
    EXPECT_DOUBLE_EQ(marquee.strip()->pivotX(), 0);
}

TEST_F(MarqueeTextfieldTest, ALongTextScrollsOnTheSteppedClockAndWraps) {
    MarqueeTextfield marquee;
    marquee.initMarquee(field, "abcdefghijklmn");  // 14 letters: wider than the 60-unit box
    EXPECT_TRUE(marquee.animate());
    // 14 letters make 13 advances of 6 plus a last glyph drawn 5 wide, 83 in all.
    EXPECT_EQ(marquee.WIDTH, 13 * 6 + 5);  // the glyphs' drawn width, the missing "." adding nothing
    const double width = marquee.WIDTH;
    ASSERT_TRUE(marquee.strip()->clipRect());
    EXPECT_DOUBLE_EQ(marquee.strip()->clipRect()->width, 60 - 11);

    marquee.advanceTime(1);
    EXPECT_DOUBLE_EQ(marquee.strip()->pivotX(), 20);
    // The clip rectangle moves along with the pivot, so the visible window stays in place while
    // the text passes under it.
    EXPECT_DOUBLE_EQ(marquee.strip()->clipRect()->x, 20);
    // The limit of 100 keeps a strip that does not move from looping forever. At 20 units a second
    // each step adds 10, so the pivot reaches 90, and the wrap frame leaves 90 - 83 = 7.
    for (int i = 0; i < 100 && marquee.strip()->pivotX() < width; ++i) marquee.advanceTime(0.5);
    const double reached = marquee.strip()->pivotX();
    EXPECT_GE(reached, width);
    marquee.advanceTime(0.5);  // the wrap frame drops by WIDTH instead of growing
    EXPECT_DOUBLE_EQ(marquee.strip()->pivotX(), reached - width);
    EXPECT_DOUBLE_EQ(marquee.strip()->clipRect()->x, reached - width);
}

TEST_F(MarqueeTextfieldTest, ANewTextReplacesTheStripAndCleanRemovesIt) {
    MarqueeTextfield marquee;
    marquee.initMarquee(field, "abcdefghijklmn");
    // Holding the old strip keeps it alive, so its missing parent can be checked after the
    // replacement.
    const auto first = marquee.strip();
    marquee.setText("ab");
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_FALSE(marquee.animate());
    // Field, sibling and the new strip: the old one was not left behind.
    EXPECT_EQ(parent->numChildren(), 3);

    marquee.clean();
    EXPECT_FALSE(marquee.strip());
    EXPECT_EQ(parent->numChildren(), 2);
    marquee.advanceTime(3);  // after clean nothing moves and nothing crashes
    // After clean(), setText() alone does not bring a strip back.
    marquee.setText("again");
    EXPECT_FALSE(marquee.strip());
}

TEST_F(MarqueeTextfieldTest, WithoutTheFontNoStripIsBuilt) {
    engine::FontRegistry::reset();
    MarqueeTextfield marquee;
    marquee.initMarquee(field, "abcdefghijklmn");
    EXPECT_FALSE(marquee.strip());
    // Time may still be passed in when no strip was built.
    marquee.advanceTime(1);
    EXPECT_EQ(parent->numChildren(), 2);
}

}  // namespace
}  // namespace vortalis
