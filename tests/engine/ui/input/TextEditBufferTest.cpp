/*
 * Checks the text, caret and selection of an edit buffer after typing, deleting and moving.
 * Positions count code points, and an edit returns whether it changed anything.
 */
#include "engine/ui/input/TextEditBuffer.h"

#include <string>

#include <gtest/gtest.h>

using namespace engine;

TEST(TextEditBuffer, TypingReplacesTheSelectionAndDropsLineBreaks) {
    TextEditBuffer buffer;
    buffer.setText("hello world");
    // The end is exclusive: 6 to 11 covers the five letters of "world".
    buffer.selectRange(6, 11);
    EXPECT_EQ(buffer.selectedText(), "world");
    // The line break is dropped, so five characters go in at 6 and the caret ends at 11.
    EXPECT_TRUE(buffer.insert("the\nre"));
    EXPECT_EQ(buffer.text(), "hello there");
    EXPECT_EQ(buffer.caretIndex(), 11u);
    EXPECT_FALSE(buffer.hasSelection());
}

TEST(TextEditBuffer, EditsCountCodePointsNotBytes) {
    TextEditBuffer buffer;
    buffer.setText("caf\xC3\xA9");  // café
    EXPECT_EQ(buffer.length(), 4u);
    EXPECT_TRUE(buffer.deleteBackward());
    EXPECT_EQ(buffer.text(), "caf");
    buffer.moveHome();
    // Passing true extends the selection, here over "c", which the next insert replaces.
    buffer.moveRight(true);
    buffer.insert("\xE2\x82\xAC");  // €
    // The literal is split because "af" would otherwise be read as more hex digits of the escape.
    EXPECT_EQ(buffer.text(), "\xE2\x82\xAC" "af");
}

TEST(TextEditBuffer, CaretMovesAndSelections) {
    TextEditBuffer buffer;
    buffer.setText("abcd");
    // The caret starts at the end, 4, and goes to 3; the two extending moves then take it to 1,
    // selecting "bc".
    buffer.moveLeft();
    buffer.moveLeft(true);
    buffer.moveLeft(true);
    EXPECT_EQ(buffer.selectedText(), "bc");
    buffer.moveRight();  // lands on the selection's right side
    EXPECT_EQ(buffer.caretIndex(), 3u);
    EXPECT_FALSE(buffer.hasSelection());
    buffer.selectAll();
    EXPECT_TRUE(buffer.deleteForward());
    EXPECT_EQ(buffer.text(), "");
    EXPECT_FALSE(buffer.deleteBackward());
    EXPECT_FALSE(buffer.deleteForward());
}

TEST(TextEditBuffer, MaxCharsCutsTypedAndPastedText) {
    TextEditBuffer buffer;
    buffer.setMaxChars(5);
    buffer.setText("abcdefg");
    EXPECT_EQ(buffer.text(), "abcde");
    EXPECT_FALSE(buffer.insert("x"));
    buffer.selectRange(1, 3);
    EXPECT_TRUE(buffer.insert("wxyz"));  // two freed, two fit
    EXPECT_EQ(buffer.text(), "awxde");
}
