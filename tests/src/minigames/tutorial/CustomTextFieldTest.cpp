// How a coach's text marks its coloured words, and what a text whose marks are broken shows.
#include "minigames/tutorial/CustomTextField.h"

#include <gtest/gtest.h>

namespace vortalis::test {
namespace {

TEST(CustomTextField, MarkedWordsLoseTheirTagsAndTakeTheirColour) {
    struct Case {
        const char* name;
        const char* marked;
        const char* shown;
        // Character positions of the coloured run, the end not included: "these two" covers 5 to
        // 13 and is given as 5, 14. A start of -1 means no run.
        long start, end;
        std::uint32_t colour;
    };
    // In "Café noir" the accented letter takes two bytes but counts as one character, so the run
    // is 5 to 9, where bytes would give 6 to 10. A text with a broken mark is shown whole, tags
    // included, and colours nothing.
    const Case cases[] = {
        {"no marks", "Line up three gems.", "Line up three gems.", -1, -1, 0},
        {"words inside", "Swap <font color='0xFFD24A'>these two</font> gems.", "Swap these two gems.", 5, 14, 0xFFD24A},
        {"at the start", "<font color='0x00ff00'>Green</font> first", "Green first", 0, 5, 0x00FF00},
        {"counted in characters, not bytes", "Café <font color='0x112233'>noir</font>", "Café noir", 5, 9, 0x112233},
        {"only the first run", "<font color='0x112233'>a</font> <font color='0x445566'>b</font>",
         "a <font color='0x445566'>b</font>", 0, 1, 0x112233},
        {"no closing tag: as written", "Swap <font color='0xFFD24A'>these", "Swap <font color='0xFFD24A'>these", -1, -1, 0},
        {"no colour: as written", "<font size='3'>big</font>", "<font size='3'>big</font>", -1, -1, 0},
        {"a colour that is no number: as written", "<font color='#FFD24A'>x</font>", "<font color='#FFD24A'>x</font>", -1, -1, 0},
        {"an unclosed opening tag: as written", "Swap <font color='0xFFD24A'", "Swap <font color='0xFFD24A'", -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto field = CustomTextField::create(420, 90, {}, "OpenSans-Light", 20, 0xFFFFFF);
        field->setMarkedText(c.marked);
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(field->colorSpan().start, c.start);
        // Without a run, the end and colour in the table are mere fillers and are not compared.
        if (c.start >= 0) {
            EXPECT_EQ(field->colorSpan().end, c.end);
            EXPECT_EQ(field->colorSpan().color, c.colour);
        }
        EXPECT_EQ(field->format().color, 0xFFFFFFu) << "the field keeps its own colour";
    }
}

TEST(CustomTextField, ANewTextWithoutMarksDropsTheLastRun) {
    auto field = CustomTextField::create(420, 90, {}, "OpenSans-Light", 20, 0xFFFFFF);
    // Sets a run over characters 0 to 4 first, so the plain text has one to drop.
    field->setMarkedText("<font color='0xFFD24A'>gold</font> words");
    field->setMarkedText("plain words");
    EXPECT_EQ(field->colorSpan().start, -1) << "no stale run over the next text";
    // A negative start sets no run, even with a valid end. The later call with 0 and 5 colours the
    // five letters of "plain".
    field->setTextColor(0x00FF00, -1, 4);
    EXPECT_EQ(field->colorSpan().start, -1);
    field->setTextColor(0x00FF00, 0, 5);
    EXPECT_EQ(field->colorSpan(), (engine::ColorSpan{0x00FF00, 0, 5}));
}

}  // namespace
}  // namespace vortalis::test
