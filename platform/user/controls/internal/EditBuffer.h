// The text of a single-line edit control without any window: UTF-8 bytes, the selection (an
// anchor and the caret, the caret being the end that moves), moves by character and by word,
// replacing the selection within a limit of bytes, and one step of undo. Every position it hands
// out or keeps lies on a character boundary; positions it is given are moved back onto one.
// EditControl (Edit.cpp) owns one and adds the window, the keys and the painting.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace user {

class EditBuffer {
public:
    // The largest limit, and the one a new buffer has.
    static constexpr std::size_t MaxLimit = 0x7FFFFFFE;
    static constexpr std::size_t DefaultLimit = 32767;

    enum class Move { Left, Right, Home, End, WordLeft, WordRight };
    enum class Extend { No, Yes };

    const std::string& text() const { return m_text; }
    std::size_t caret() const { return m_caret; }
    std::size_t anchor() const { return m_anchor; }
    std::size_t selectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    std::size_t selectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool hasSelection() const { return m_anchor != m_caret; }
    std::string selectedText() const;

    // Replace the whole text (not limited), the caret at its start; undo and the modified flag
    // are cleared.
    void setText(std::string text);
    // Select from `anchor` to `caret` (clamped to the text, moved back onto boundaries).
    void select(std::size_t anchor, std::size_t caret);
    void selectAll() { select(0, m_text.size()); }
    // Where a move would take the caret.
    std::size_t target(Move move) const;
    // Move the caret; without Extend the selection collapses (Left and Right from a selection go
    // to its start and end).
    void move(Move move, Extend extend);
    // The word (or run of spaces or of punctuation) around `position`.
    void selectWordAt(std::size_t position);

    // What replacing the selection with `insert` would leave of `insert` under the limit: its
    // longest prefix of whole characters that fits.
    std::string_view fitting(std::string_view insert) const;
    // Replace the selection with the fitting part of `insert`, the caret after it. Typed text
    // joins the typing just before it into one step of undo. False when nothing changed.
    enum class Kind { Typing, Other };
    bool replaceSelection(std::string_view insert, Kind kind = Kind::Other, bool undoable = true);
    // Backspace and Delete: the selection if there is one, else the character (or the word)
    // before or after the caret. False when nothing changed.
    bool deleteBackward(bool word);
    bool deleteForward(bool word);

    // One step of undo: the text and selection before the last change. Undoing again redoes.
    bool canUndo() const { return m_hasUndo; }
    bool undo();
    void emptyUndo();

    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    std::size_t limit() const { return m_limit; }
    // 0 means the largest limit. The text already there stays even when longer.
    void setLimit(std::size_t limit);

    // Character boundaries of any UTF-8 text: a stray byte counts as a character of its own.
    static std::size_t previousBoundary(std::string_view text, std::size_t position);
    static std::size_t nextBoundary(std::string_view text, std::size_t position);
    static std::size_t floorBoundary(std::string_view text, std::size_t position);
    // Word moves: the start of the word before `position`, the start of the next one.
    static std::size_t wordLeft(std::string_view text, std::size_t position);
    static std::size_t wordRight(std::string_view text, std::size_t position);

private:
    void remember(Kind kind);
    void replaceRange(std::size_t start, std::size_t end, std::string_view insert);

    std::string m_text;
    std::size_t m_anchor = 0;
    std::size_t m_caret = 0;
    std::size_t m_limit = DefaultLimit;
    bool m_modified = false;

    bool m_hasUndo = false;
    std::string m_undoText;
    std::size_t m_undoAnchor = 0;
    std::size_t m_undoCaret = 0;
    // The last change was typing that ended here: more typing at this caret joins its undo.
    bool m_typing = false;
    std::size_t m_typingEnd = 0;
};

} // namespace user
