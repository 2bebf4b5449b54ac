// The edit control's text without a window: caret moves and word boundaries in ASCII and in
// Japanese UTF-8, positions that never fall inside a character, the limit, and the one step of
// undo that joins a run of typing and redoes when undone again.
#include "platform/user/controls/internal/EditBuffer.h"

#include <gtest/gtest.h>

#include <string>

using user::EditBuffer;
using Move = EditBuffer::Move;
using Extend = EditBuffer::Extend;

namespace {

// "時計の針" is four characters of three bytes each; "12" follows at byte 12.
const std::string japanese = "時計の針12 分";

EditBuffer holding(const std::string& text, std::size_t anchor, std::size_t caret) {
    EditBuffer b;
    b.setText(text);
    b.select(anchor, caret);
    return b;
}

TEST(EditBuffer, MovesLandOnCharacterBoundaries) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t caret;
        Move move;
        std::size_t expected;
    } cases[] = {
        {"left in ascii", "abc", 2, Move::Left, 1},
        {"left at the start stays", "abc", 0, Move::Left, 0},
        {"right at the end stays", "abc", 3, Move::Right, 3},
        {"right over a kanji", japanese, 3, Move::Right, 6},
        {"left over a kanji", japanese, 6, Move::Left, 3},
        {"left from the digits over a kanji", japanese, 12, Move::Left, 9},
        {"home", japanese, 14, Move::Home, 0},
        {"end", japanese, 3, Move::End, japanese.size()},
        {"word right skips the word and the spaces", "one  two", 0, Move::WordRight, 5},
        {"word right from inside a word", "one two", 1, Move::WordRight, 4},
        {"word right stops at punctuation", "ab,cd", 0, Move::WordRight, 2},
        {"word right over punctuation", "ab,cd", 2, Move::WordRight, 3},
        {"word left back over spaces to the word's start", "one  two", 5, Move::WordLeft, 0},
        {"word left from inside a word", "one two", 6, Move::WordLeft, 4},
        {"word left at the start", "one", 0, Move::WordLeft, 0},
        {"kanji then hiragana are two words", japanese, 0, Move::WordRight, 6},
        {"hiragana then kanji", japanese, 6, Move::WordRight, 9},
        {"kanji then digits", japanese, 9, Move::WordRight, 12},
        {"digits and the space after", japanese, 12, Move::WordRight, 15},
        {"word left from the end", japanese, japanese.size(), Move::WordLeft, 15},
        {"word left from the digits", japanese, 14, Move::WordLeft, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBuffer b = holding(c.text, c.caret, c.caret);
        EXPECT_EQ(b.target(c.move), c.expected);
        b.move(c.move, Extend::No);
        EXPECT_EQ(b.caret(), c.expected);
        EXPECT_FALSE(b.hasSelection());
    }
}

TEST(EditBuffer, ExtendingMovesKeepTheAnchorAndPlainOnesCollapseTheSelection) {
    EditBuffer b = holding(japanese, 3, 3);
    b.move(Move::Right, Extend::Yes);
    b.move(Move::WordRight, Extend::Yes);
    EXPECT_EQ(b.anchor(), 3u);
    EXPECT_EQ(b.caret(), 9u);
    EXPECT_EQ(b.selectedText(), "計の");
    b.move(Move::Home, Extend::Yes);
    EXPECT_EQ(b.selectionStart(), 0u);
    EXPECT_EQ(b.selectionEnd(), 3u);
    // Left and Right from a selection go to its ends, not one character further.
    b = holding(japanese, 3, 9);
    b.move(Move::Left, Extend::No);
    EXPECT_EQ(b.caret(), 3u);
    b = holding(japanese, 9, 3);
    b.move(Move::Right, Extend::No);
    EXPECT_EQ(b.caret(), 9u);
}

TEST(EditBuffer, PositionsInsideACharacterMoveBackOntoItsStart) {
    EditBuffer b = holding(japanese, 4, 8);
    EXPECT_EQ(b.anchor(), 3u);
    EXPECT_EQ(b.caret(), 6u);
    b.select(0, 1000);
    EXPECT_EQ(b.caret(), japanese.size());
    // Broken UTF-8: every stray byte is a character of its own.
    const std::string broken = "a\x80\xE3\x81z";
    EXPECT_EQ(EditBuffer::nextBoundary(broken, 1), 2u);
    EXPECT_EQ(EditBuffer::nextBoundary(broken, 2), 3u) << "a lead byte cut short";
    EXPECT_EQ(EditBuffer::floorBoundary(broken, 3), 3u);
    EXPECT_EQ(EditBuffer::previousBoundary(broken, 5), 4u);
}

TEST(EditBuffer, ADoubleClickWordIsTheRunAroundThePosition) {
    struct Case {
        std::size_t at;
        const char* word;
    } cases[] = {
        {0, "時計"},
        {4, "時計"},
        {6, "の"},
        {10, "針"},
        {13, "12"},
        {14, " "},
        {japanese.size(), "分"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EditBuffer b = holding(japanese, 0, 0);
        b.selectWordAt(c.at);
        EXPECT_EQ(b.selectedText(), c.word);
    }
}

TEST(EditBuffer, DeletingByCharacterAndByWord) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t anchor, caret;
        bool forward, word;
        const char* left;
        std::size_t caretAfter;
    } cases[] = {
        {"backspace a kanji", japanese, 6, 6, false, false, "時の針12 分", 3},
        {"delete a kanji", japanese, 6, 6, true, false, "時計針12 分", 6},
        {"backspace a word", "one two", 7, 7, false, true, "one ", 4},
        {"delete a word and its spaces", "one  two", 0, 0, true, true, "two", 0},
        {"the selection goes whatever the key", japanese, 3, 9, false, true, "時針12 分", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBuffer b = holding(c.text, c.anchor, c.caret);
        EXPECT_TRUE(c.forward ? b.deleteForward(c.word) : b.deleteBackward(c.word));
        EXPECT_EQ(b.text(), c.left);
        EXPECT_EQ(b.caret(), c.caretAfter);
        EXPECT_TRUE(b.modified());
    }
    EditBuffer b = holding("ab", 0, 0);
    EXPECT_FALSE(b.deleteBackward(false));
    b.select(2, 2);
    EXPECT_FALSE(b.deleteForward(true));
    EXPECT_FALSE(b.modified());
}

TEST(EditBuffer, TheLimitCutsAnInsertionBetweenCharacters) {
    EditBuffer b;
    b.setText("ab");
    b.setLimit(7);
    b.select(2, 2);
    // Five bytes are left: one kanji of three fits, the second would cut it.
    EXPECT_EQ(b.fitting("時計"), "時");
    EXPECT_TRUE(b.replaceSelection("時計"));
    EXPECT_EQ(b.text(), "ab時");
    EXPECT_TRUE(b.replaceSelection("xyz"));
    EXPECT_EQ(b.text(), "ab時xy");
    EXPECT_FALSE(b.replaceSelection("z")) << "full";
    // Replacing a selection frees its bytes.
    b.select(0, 2);
    EXPECT_TRUE(b.replaceSelection("123"));
    EXPECT_EQ(b.text(), "12時xy");
    b.setLimit(0);
    EXPECT_EQ(b.limit(), EditBuffer::MaxLimit);
    // A lower limit leaves the text that is there.
    b.setLimit(2);
    EXPECT_EQ(b.text(), "12時xy");
}

TEST(EditBuffer, UndoTakesBackTheLastChangeAndUndoingAgainRedoesIt) {
    EditBuffer b;
    b.setText("clock");
    EXPECT_FALSE(b.canUndo());
    b.select(5, 5);
    for (const char* c : {" ", "時", "計"})
        b.replaceSelection(c, EditBuffer::Kind::Typing);
    EXPECT_EQ(b.text(), "clock 時計");
    ASSERT_TRUE(b.canUndo());
    EXPECT_TRUE(b.undo());
    EXPECT_EQ(b.text(), "clock") << "the typing is one step";
    EXPECT_EQ(b.caret(), 5u);
    EXPECT_TRUE(b.undo());
    EXPECT_EQ(b.text(), "clock 時計") << "undo of the undo";

    // A move ends the run of typing: the next character is a step of its own.
    b.select(0, 0);
    b.replaceSelection("a", EditBuffer::Kind::Typing);
    b.select(b.text().size(), b.text().size());
    b.replaceSelection("b", EditBuffer::Kind::Typing);
    b.undo();
    EXPECT_EQ(b.text(), "aclock 時計");

    // Deleting a selection comes back with the selection.
    b.select(1, 6);
    b.deleteBackward(false);
    EXPECT_EQ(b.text(), "a 時計");
    b.undo();
    EXPECT_EQ(b.text(), "aclock 時計");
    EXPECT_EQ(b.selectedText(), "clock");

    // A change made without undo, and setText, leave nothing to undo.
    b.replaceSelection("x", EditBuffer::Kind::Other, false);
    EXPECT_FALSE(b.canUndo());
    b.replaceSelection("y");
    b.setText("new");
    EXPECT_FALSE(b.canUndo());
    EXPECT_FALSE(b.modified());
}

} // namespace
