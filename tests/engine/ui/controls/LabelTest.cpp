/*
 * Measures labels and their text renderer by numbers, without drawing a picture. Text properties
 * are set through the label and read back as size, baseline or underline once validate() has run,
 * so each change is followed by that call before anything is checked. The renderer's own handling
 * of named properties is tested apart, without a scene.
 */
#include "engine/ui/controls/Label.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/ui/controls/TextRenderer.h"
#include "support/UiSceneFixture.h"

using namespace engine;

// The fixture font at size 10: letters advance 6, the space 4, lines are 12 high, baseline 9.
using LabelScene = vortalis::test::UiSceneFixture;

TEST_F(LabelScene, ALabelIsItsTextPlusPaddingsAndWrapsWithinAWidth) {
    auto label = Label::create("abc de");
    label->textRendererProperties()->set("font", "Mono");
    label->textRendererProperties()->set("size", 10);
    label->setPadding(2);
    label->validate();
    // "abc" is 18, the space 4, "de" 12 and the two side paddings 4: 38 in all.
    EXPECT_EQ(label->width(), 18 + 4 + 12 + 4);
    EXPECT_EQ(label->height(), 12 + 4);
    EXPECT_EQ(label->baseline(), 2 + 9);

    label->setWordWrap(true);
    // Leaves 26 inside the paddings, too little for the 34 of the whole text, so it breaks at the
    // space into two lines.
    label->setWidth(30);
    label->validate();
    EXPECT_EQ(label->height(), 2 * 12 + 4);

    // Doubling the size doubles the lines.
    label->textRendererProperties()->set("size", 20);
    // NaN takes the fixed width back and lets the label measure itself. Wrapping is still on, but
    // without a limit the text returns to one line, now 24 high.
    label->setWidth(std::numeric_limits<double>::quiet_NaN());
    label->validate();
    EXPECT_EQ(label->height(), 24 + 4);
}

struct PropertyCase {
    const char* name;
    const char* property;
    Value value;
    bool taken;
};

TEST(TextRenderer, TakesNamedPropertiesOfTheRightKind) {
    const PropertyCase cases[] = {
        {"colour as a number", "color", Value(0x352913), true},
        {"colour as hash text", "color", Value("#FFCC00"), true},
        {"colour that is no colour", "color", Value("#GG0000"), false},
        {"alignment by name", "horizontalAlign", Value("right"), true},
        {"middle is centre", "verticalAlign", Value("middle"), true},
        {"unknown alignment", "horizontalAlign", Value("justify"), false},
        {"size must be a number", "size", Value("12"), false},
        {"unknown name", "shadow", Value(true), false},
        {"underline must be a flag", "underline", Value(1), false},
        {"a whole format", "textFormat", Value::object({{"font", "Mono"}, {"bold", true}}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto renderer = TextRenderer::create();
        EXPECT_EQ(renderer->setProperty(c.property, c.value), c.taken);
    }
    auto renderer = TextRenderer::create();
    // The format names only a font, so it must leave the colour alone, whichever of the two is
    // applied first.
    renderer->setProperties(Value::object({{"color", "#FFCC00"}, {"textFormat", Value::object({{"font", "Mono"}})}}));
    EXPECT_EQ(renderer->textFormat().color, 0xFFCC00u);
    EXPECT_EQ(renderer->textFormat().font, "Mono");
}

// A link's look: a line under the letters, in their colour, below the baseline; none without text.
TEST_F(LabelScene, AnUnderlinedLabelDrawsALineUnderItsLetters) {
    auto label = Label::create("abc de");
    label->textRendererProperties()->set("font", "Mono");
    label->textRendererProperties()->set("size", 10);
    label->textRendererProperties()->set("color", 0x3366CC);
    label->textRendererProperties()->set("underline", true);
    label->setPadding(2);
    label->validate();
    const auto* renderer = dynamic_cast<const TextRenderer*>(label->textRenderer().get());
    ASSERT_NE(renderer, nullptr);
    // This reference is read again after the text changes below, so it relies on the label keeping
    // the same renderer and bar.
    const auto& line = renderer->underlineBar();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->visible());
    EXPECT_EQ(line->color(), 0x3366CCu);
    // Measured in the label's own coordinates, so x starts at the padding of 2 and the bar must
    // fit between the baseline at 11 and the bottom at 16.
    const Rectangle onLabel = line->getBounds(label.get());
    EXPECT_EQ(onLabel.x, 2) << "from the first letter";
    EXPECT_NEAR(onLabel.width, 18 + 4 + 12, 1) << "to the last one (its picture may end before its advance)";
    EXPECT_GT(onLabel.y, label->baseline()) << "below the baseline";
    EXPECT_LE(onLabel.bottom(), label->height());
    EXPECT_EQ(onLabel.height, 1);

    label->setText("");
    label->validate();
    EXPECT_FALSE(line->visible()) << "no text, no line";
    // Text comes back before the flag goes off, so the line can be hidden only because of the
    // flag.
    label->setText("abc");
    label->textRendererProperties()->set("underline", false);
    label->validate();
    EXPECT_FALSE(line->visible());
}
